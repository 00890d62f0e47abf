#!/usr/bin/env bash
# The Debian package as Debian's own checker sees it: CPack makes it from the
# build folder, as deb-install.sh does, and lintian, run as an ordinary user
# (run as root it only warns that it is), reports no error and no warning,
# pedantic and experimental tags shown. Beside lintian's own checks of them:
# the copyright file is in Debian's machine-readable format and names the
# licences of the program and of Qt, the changelog's newest entry is the
# package's version, and both manual pages are there.
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v lintian >/dev/null || fail "lintian is not installed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
cmake --install "$build" --prefix "$work/tree/usr" --strip >/dev/null
cpack --config "$build/CPackConfig.cmake" -B "$work/package" \
    -D CPACK_INSTALL_CMAKE_PROJECTS= -D "CPACK_INSTALLED_DIRECTORIES=$work/tree;." >/dev/null
deb=$(ls "$work"/package/zet_*.deb)
chmod -R a+rX "$work/package"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work")
fi
status=0
report=$(cd "$work" && "${as_user[@]}" lintian --pedantic --display-experimental --display-info \
    --fail-on error,warning "$deb" 2>&1) || status=$?
echo "$report"
[ "$status" -eq 0 ] || fail "lintian fails the package (exit code $status)"
if grep -E '^[EW]: ' <<<"$report"; then
    fail "lintian reports errors or warnings"
fi

dpkg-deb -x "$deb" "$work/unpacked"
doc=$work/unpacked/usr/share/doc/zet
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
for text in 'License: GPL-3+' '/usr/share/common-licenses/GPL-3' 'Qt' '/usr/share/common-licenses/LGPL-3' '^Source: '; do
    grep -q -- "$text" "$doc/copyright" || fail "the copyright file does not say '$text'"
done
version=$(dpkg-deb -f "$deb" Version)
[ "$(zcat "$doc/changelog.gz" | head -1)" = "zet ($version) unstable; urgency=medium" ] ||
    fail "the changelog begins with '$(zcat "$doc/changelog.gz" | head -1)', not version $version"
for page in usr/share/man/man1/zet.1.gz usr/share/man/ru/man1/zet.1.gz; do
    [ -f "$work/unpacked/$page" ] || fail "no manual page $page"
done
echo "PASS: lintian finds nothing to report in $(basename "$deb")"
