#!/usr/bin/env bash
# The AppStream metadata a software centre shows, as appstreamcli validates
# it (pedantic, without the network): installed with the desktop entry it
# launches and the icons (validate-tree, which finds the entry by its id),
# and with its screenshots, as a build given the address of the project's
# pictures writes it. Then what the centre reads from it: the summary and
# every paragraph in English and Russian, the licences, the content rating,
# the entry, the pictures of the runner and the editor from docs/screenshots/,
# and a newest release that is the changelog's.
#   appstream.sh SOURCE-FOLDER BUILD-FOLDER
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# appstreamcli's report, given back in full, with any error, warning or
# note: only pedantic hints may remain, and the one seen is the id's capital
# letters, which the file's name org.zet.Zet carries.
validate() {
    local report status=0
    report=$(appstreamcli "$@" 2>&1) || status=$?
    echo "$report"
    [ "$status" -eq 0 ] || fail "appstreamcli $* fails (exit code $status)"
    ! grep -E '^ *[EWI]: ' <<<"$report" >/dev/null || fail "appstreamcli $* reports more than pedantic hints"
}

cmake --install "$build" --prefix "$work/tree/usr" >/dev/null
metainfo=$work/tree/usr/share/metainfo/org.zet.Zet.metainfo.xml
[ -f "$metainfo" ] || fail "no usr/share/metainfo/org.zet.Zet.metainfo.xml installed"
validate validate-tree --pedantic --no-net "$work/tree"

# The reserved .example domain stands in for the address of the pictures.
url=https://zet.example/docs/screenshots/
with_pictures=$work/with-screenshots/org.zet.Zet.metainfo.xml
mkdir "$(dirname "$with_pictures")"
cmake -DTEMPLATE="$source_dir/resources/org.zet.Zet.metainfo.xml.in" -DOUTPUT="$with_pictures" \
    -DSCREENSHOTS_URL="$url" -P "$source_dir/packaging/metainfo.cmake"
validate validate --pedantic --no-net "$with_pictures"

changelog=$source_dir/packaging/debian/changelog
/usr/bin/python3 - "$metainfo" "$with_pictures" "$url" "$source_dir" \
    "$(dpkg-parsechangelog -l "$changelog" -S Version)" \
    "$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)" <<'PYTHON'
import os
import sys
import xml.etree.ElementTree as ET

installed, with_pictures, url, source, version, date = sys.argv[1:]
lang = "{http://www.w3.org/XML/1998/namespace}lang"
problems = []

def check(condition, problem):
    if not condition:
        problems.append(problem)

component = ET.parse(installed).getroot()
check(component.get("type") == "desktop-application", "not a desktop application")
check(component.findtext("id") == "org.zet.Zet", "the id is not org.zet.Zet")
check(component.findtext("project_license") == "GPL-3.0-or-later", "the project licence is not GPL-3.0-or-later")
check(component.findtext("metadata_license") == "CC0-1.0", "the metadata licence is not CC0-1.0")
summaries = {element.get(lang): element.text for element in component.findall("summary")}
check(set(summaries) == {None, "ru"}, f"summaries in {sorted(map(str, summaries))}, not English and Russian")
paragraphs = component.findall("description/p")
english = [p for p in paragraphs if p.get(lang) is None]
russian = [p for p in paragraphs if p.get(lang) == "ru"]
check(english and len(english) == len(russian) == len(paragraphs) / 2,
      f"{len(english)} English and {len(russian)} Russian paragraphs of {len(paragraphs)}")
launchable = component.find("launchable")
check(launchable is not None and launchable.get("type") == "desktop-id"
      and launchable.text == "org.zet.Zet.desktop", "it launches no org.zet.Zet.desktop")
check(os.path.isfile(os.path.join(source, "resources", "org.zet.Zet.desktop")), "resources/ has no org.zet.Zet.desktop")
rating = component.find("content_rating")
check(rating is not None and rating.get("type", "").startswith("oars-"), "no OARS content rating")
releases = component.findall("releases/release")
check(releases and releases[0].get("version") == version and releases[0].get("date") == date,
      f"the newest release is {releases[0].attrib if releases else None}, the changelog's {version} of {date}")
check(component.find("screenshots") is None and "@" not in open(installed).read(),
      "without the pictures' address the metadata still names screenshots")

shots = ET.parse(with_pictures).getroot().findall("screenshots/screenshot")
images = [shot.findtext("image") for shot in shots]
check([shot.get("type") for shot in shots].count("default") == 1, "not exactly one default screenshot")
check(sorted(images) == sorted(url + name for name in ("runner-question.png", "editor-question.png")),
      f"the screenshots are {images}")
for shot in shots:
    captions = {caption.get(lang) for caption in shot.findall("caption")}
    check(captions == {None, "ru"}, f"a screenshot's captions are in {sorted(map(str, captions))}")
for image in images:
    picture = os.path.join(source, "docs", "screenshots", image[len(url):])
    check(os.path.isfile(picture), f"{picture} does not exist")

if problems:
    print("FAIL: " + "; ".join(problems), file=sys.stderr)
    sys.exit(1)
PYTHON
echo "PASS: the metadata is valid with its entry and icons, and with the pictures of the runner and the editor"
