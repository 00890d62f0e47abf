#!/usr/bin/env bash
# Builds Qt (qtbase: Core, Gui, Widgets) for 64-bit Windows, statically, with
# Debian's mingw-w64 and from Debian's own source of the Qt the program is
# built with on Linux, once: the result is kept under the user's cache folder,
# in a folder named after Qt's version, the compiler's and a digest of the
# options, and later runs only print that folder. Qt's build tools (moc, rcc,
# uic) are the installed Linux ones.
#
# Beside it, in licenses/qt-third-party.txt, go the notices and licence texts
# of the code of others that this Qt holds (HarfBuzz, libpng, PCRE2, zlib and
# more; scripts/windows-qt-licenses.py), read from the same source: a built Qt
# that lacks them gets them from the source alone, without building again.
#
# The source is fetched with apt from the deb-src twins of the system's own
# Debian sources, through a sources file and state folders of this script's
# own in a temporary folder: the system's apt set-up is neither read for
# writing nor changed.
#
# Prints the installed Qt's folder (the CMAKE_PREFIX_PATH for the program's
# Windows build) as its one line on stdout; progress goes to stderr.
#   windows-qt.sh
set -euo pipefail

compiler=x86_64-w64-mingw32-g++-posix
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
compiler_version="$($compiler -dumpfullversion)-$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"

# What the program does not use is left out: smaller and quicker to build.
# Debian's source drops sqlite and wintab (hence no sql, no tablet events);
# Qt 6.4 fails to link DirectWrite 3 without Direct2D. (XPM stays: without it
# Qt 6.4 turns drag and drop off, and its QApplication then fails to compile.) Sections of their own
# for every function and datum let the program's link keep only what it
# calls.
options=(-release -static -static-runtime -optimize-size
    -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-freetype -no-fontconfig
    -no-feature-sql -no-feature-tabletevent -no-feature-directwrite3
    -no-feature-network -no-feature-printsupport -no-feature-concurrent
    -no-feature-testlib -no-feature-xml -no-feature-vulkan
    -no-feature-imageformat_jpeg -no-feature-jpeg
    -no-feature-imageformat_ppm -no-feature-imageformat_xbm)
compile_flags="-ffunction-sections -fdata-sections"

digest=$(printf '%s\n' "${options[@]}" "$compile_flags" | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/zet-windows-qt
prefix=$cache/qt-$qt_version-mingw-$compiler_version-$digest
licenses=$prefix/licenses/qt-third-party.txt
if [ -f "$prefix/.complete" ] && [ -f "$licenses" ]; then
    echo "$prefix"
    exit 0
fi

if [ -f "$prefix/.complete" ]; then
    echo "Reading the licences of the code bundled in Qt $qt_version into $prefix" >&2
else
    echo "Building Qt $qt_version for Windows into $prefix (once; a few minutes)" >&2
fi
mkdir -p "$cache"
work=$(mktemp -d "$cache/build.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The deb-src twins of the system's Debian sources for this release, in both
# of apt's formats.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
        function flush() {
            if (stanza != "" && types ~ /(^|[ \t])deb([ \t]|$)/ && suites ~ codename)
                print stanza "\n"
            stanza = ""; types = ""; suites = ""
        }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        /^Types:/ { types = $0; sub(/^Types:.*/, "Types: deb-src") }
        /^Suites:/ { suites = $0 }
        { stanza = stanza (stanza == "" ? "" : "\n") $0 }
        END { flush() }' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n "s/^deb \(.* $codename[-a-z]* .*\)/deb-src \1/p" "$file"
done >"$apt_dir/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")
echo "Fetching the source package qt6-base $qt_version" >&2
apt-get "${apt_options[@]}" update -qq >&2
(cd "$work" && apt-get "${apt_options[@]}" source -qq "qt6-base=$qt_version" >"$work/source.log" 2>&1) || {
    cat "$work/source.log" >&2
    exit 1
}
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

scripts=$(cd "$(dirname "$0")" && pwd)
if [ -f "$prefix/.complete" ]; then
    /usr/bin/python3 "$scripts/windows-qt-licenses.py" "$source_dir" "$qt_version" "$prefix"
    echo "$prefix"
    exit 0
fi

toolchain=$scripts/../cmake/mingw-w64-x86_64.cmake
echo "Configuring Qt" >&2
mkdir "$work/build"
(cd "$work/build" && "$source_dir/configure" -prefix "$prefix" "${options[@]}" \
    -qt-host-path /usr -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "-DCMAKE_TOOLCHAIN_FILE=$toolchain" "-DCMAKE_C_FLAGS=$compile_flags" \
    "-DCMAKE_CXX_FLAGS=$compile_flags" -DCMAKE_CROSSCOMPILING_EMULATOR= \
    >"$work/configure.log" 2>&1) || {
    cp "$work/configure.log" "$cache/failed-configure.log"
    tail -40 "$work/configure.log" >&2
    echo "Configuring Qt failed; its whole output: $cache/failed-configure.log" >&2
    exit 1
}
jobs=${ZET_QT_JOBS:-$(nproc)}
echo "Building Qt with $jobs jobs" >&2
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || {
    cp "$work/build.log" "$cache/failed-build.log"
    grep -A20 -m1 '^FAILED' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2
    echo "Building Qt failed; its whole output: $cache/failed-build.log" >&2
    exit 1
}
rm -rf "$prefix"
cmake --install "$work/build" >/dev/null
touch "$prefix/.complete"
/usr/bin/python3 "$scripts/windows-qt-licenses.py" "$source_dir" "$qt_version" "$prefix"
echo "$prefix"
