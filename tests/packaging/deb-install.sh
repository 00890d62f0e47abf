#!/usr/bin/env bash
# The Debian package on this machine: CPack makes it from the build folder, its
# dependencies are the ones dpkg-shlibdeps read from the shared libraries,
# apt-get installs it, man finds its manual page, the installed /usr/bin/zet
# starts from an empty folder under Xvfb and shows its window, writing no
# file, and purging the package leaves none of its files behind.
#
# Needs root (or sudo without a password); skipped otherwise. Installs and
# removes the system-wide package "zet".
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "SKIP: needs root or sudo without a password"; exit 77; }
    sudo=(sudo -n)
fi

# Two runs at once would install and remove the same package under each other.
exec 9>/tmp/zet-deb-install-test.lock
flock -w 300 9 || fail "another run of this test holds the lock"

source "$here/../app/xvfb-session.sh"
installed=false
remove_package() {
    if $installed; then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=120 zet >/dev/null
    fi
}
trap 'remove_package; xvfb_cleanup' EXIT

if dpkg-query -W -f='${Status}' zet 2>/dev/null | grep -q 'install ok installed'; then
    fail "a zet package is installed already; remove it first"
fi

# The package, with the project's CPack settings, of the tree that
# `cmake --install` makes from the build as it is: a plain `cpack` would first
# rebuild whatever changed in the sources since.
cmake --install "$build" --prefix "$xvfb_work/tree/usr" --strip >/dev/null
cpack --config "$build/CPackConfig.cmake" -B "$xvfb_work/package" \
    -D CPACK_INSTALL_CMAKE_PROJECTS= -D "CPACK_INSTALLED_DIRECTORIES=$xvfb_work/tree;." >/dev/null
deb=$(ls "$xvfb_work"/package/zet_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
    echo "$depends" | grep -q "$library (>= " || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "fonts-wine, qt6-translations-l10n" ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|')
echo "$files" | grep -qx /usr/bin/zet || fail "the package holds no /usr/bin/zet"

# Installed.
installed=true
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=120 "$deb" >/dev/null
dpkg-query -W -f='${Status}' zet | grep -q 'install ok installed' || fail "the package is not installed"
for file in $files; do
    [ -e "$file" ] || fail "$file is missing after installing"
done
# man finds the installed manual page, in Russian for a Russian reader.
for language in C:/usr/share/man/man1 ru:/usr/share/man/ru/man1; do
    found=$(man -w -L "${language%%:*}" zet 2>/dev/null) || true
    [ "$found" = "${language#*:}/zet.1.gz" ] || fail "man zet for the language ${language%%:*} finds '$found'"
done

# Started from an empty folder with an empty home: one window, then closed
# through the window manager with exit code 0, having written nothing.
mkdir "$xvfb_work/folder" "$xvfb_work/home"
cd "$xvfb_work/folder"
HOME="$xvfb_work/home" /usr/bin/zet &
zet_pid=$!
window=$(xvfb_windows_of "$zet_pid") || fail "the installed program shows no window"
[ "$(echo "$window" | wc -l)" -eq 1 ] || fail "expected one window, got: $window"
caption=$(xprop -id "$window" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[ "$caption" = "Тестер by ZET" ] || fail "caption is '$caption'"
xprop -id "$window" WM_CLASS | grep -q '"zet"' || fail "WM_CLASS is $(xprop -id "$window" WM_CLASS)"
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
for size in 32 48 64 96 128; do
    [[ "$icons" == *"Icon ($size x $size)"* ]] || fail "the window's icons are $icons"
done
xvfb_close_expecting_exit_0 "$zet_pid" "$window"
cd /
[ -z "$(ls -A "$xvfb_work/folder")" ] || fail "the program wrote into its folder: $(ls -A "$xvfb_work/folder")"
[ -z "$(find "$xvfb_work/home" -mindepth 1)" ] || fail "the program wrote into its home: $(find "$xvfb_work/home" -mindepth 1)"

# Removed.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=120 zet >/dev/null
installed=false
dpkg-query -W -f='${Status}' zet 2>/dev/null | grep -q 'installed' && fail "the package is still installed"
for file in $files; do
    [ ! -e "$file" ] || fail "$file is left after removing the package"
done
echo "PASS: $(basename "$deb") installed, showed '$caption', removed without a trace"
