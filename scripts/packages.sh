# Debian packages the scripts install when they are missing. Sourced by
# scripts/run.sh and scripts/test.sh.

# To build and run the program: the compiler, CMake, Qt 6 Widgets (with xcb for
# keeping the small windows off the taskbar under X11), and the
# fonts it shows its texts in (Tahoma from fonts-wine, DejaVu as fallback).
BUILD_PACKAGES=(g++ make cmake qt6-base-dev qt6-translations-l10n libxkbcommon-dev libxcb1-dev fonts-wine fonts-dejavu-core)

# To run every test: GoogleTest, the tools that set and show access control
# lists (acl), a real X server with a small window manager and the tools that
# drive and look at its windows (setxkbmap among them),
# ImageMagick for the pictures, clang-format for the style check, clang for the
# fuzz run, valgrind, the accessibility bus with Python's bindings, the Orca
# screen reader with speech-dispatcher (whose dummy output speaks nothing), the
# desktop entry's validator, and what CPack needs for the Debian package (dpkg-dev's
# dpkg-shlibdeps and the file utility), and for the core's Windows build the
# mingw-w64 cross compiler, wine and GoogleTest's sources; for the whole
# program's Windows build (Qt for Windows is built from Debian's source with
# dpkg-dev and ninja) and its tests under wine, NSIS for the installer, the
# clipboard tool, OCR with its Russian data to read the screen back, and the
# locale sources for a Russian wine.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev acl xvfb openbox xdotool wmctrl x11-utils x11-xkb-utils imagemagick clang-format dbus clang libclang-rt-14-dev valgrind at-spi2-core python3 python3-pyatspi orca speech-dispatcher desktop-file-utils dpkg-dev file g++-mingw-w64-x86-64-posix wine64 googletest ninja-build nsis xclip tesseract-ocr tesseract-ocr-rus locales)
# And for the checks of the packages: Debian's checker of packages (lintian),
# the AppStream validator, man to render the manual pages and 7-Zip to unpack
# the Windows installer.
TEST_PACKAGES+=(lintian appstream man-db p7zip-full)
# And xauth, for the start-up check's test against an X server that asks for a
# cookie.
TEST_PACKAGES+=(xauth)

# Whether the Debian package is installed.
package_installed() {
    [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

# dconf, which the accessibility bus's settings need, asks for a session bus
# package. Where there is none yet, dbus-x11 is that package: apt would
# otherwise choose dbus-user-session, which brings systemd into a minimal
# system.
package_installed dbus-user-session || TEST_PACKAGES+=(dbus-x11)

# Installs those of the given packages that are not installed yet, as root or
# through sudo. Where neither is possible, says in one line what to do and
# exits before anything is changed.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        package_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing Debian packages that this user cannot install: run this again as root, or install sudo, or run as root: apt-get install -y --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing the missing Debian packages (${#missing[@]}; a few minutes on a new machine): ${missing[*]}" >&2
    local log
    log=$(mktemp)
    if ! { "${sudo[@]}" apt-get update -qq &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        echo "Installing the packages failed (apt-get's output is above)." >&2
        exit 1
    fi
    rm -f "$log"
}
