#!/usr/bin/env bash
# `cmake --install` of a build folder into a fresh prefix: the executable, the
# desktop entry, the icon as a hicolor tree, the AppStream metadata, the
# manual page in English and Russian, the copyright file and the changelog,
# each where GNUInstallDirs puts it, and nothing else. The entry names an icon
# and a command that exist.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(bin/zet share/applications/org.zet.Zet.desktop share/metainfo/org.zet.Zet.metainfo.xml
    share/man/man1/zet.1.gz share/man/ru/man1/zet.1.gz share/doc/zet/copyright share/doc/zet/changelog.gz)
for size in 32 48 64 96 128; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/org.zet.Zet.png")
done
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "installed files differ:
$(diff <(echo "$wanted") <(echo "$actual"))"

[ -x "$prefix/bin/zet" ] || fail "bin/zet is not executable"
for size in 32 48 64 96 128; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/org.zet.Zet.png"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "$icon is not ${size}x${size}"
done

entry="$prefix/share/applications/org.zet.Zet.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
field() { sed -n "s/^$1=//p" "$entry"; }
[ "$(field Icon)" = org.zet.Zet ] || fail "Icon is '$(field Icon)'"
[ "$(field Exec)" = zet ] || fail "Exec is '$(field Exec)'"
[ -n "$(field 'Name\[ru\]')" ] && [ -n "$(field 'Comment\[ru\]')" ] || fail "no Russian Name or Comment"
field Categories | grep -q '^Education;' || fail "Categories are '$(field Categories)'"
echo "PASS: ${#expected[@]} files installed under GNUInstallDirs paths"
