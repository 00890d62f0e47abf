# Debian packages the scripts install when they are missing. Sourced by
# scripts/run.sh and scripts/test.sh.

# To build and run the program: the compiler, CMake, Qt 6 Widgets (with xcb for
# keeping the small windows off the taskbar under X11), and the
# fonts it shows its texts in (Tahoma from fonts-wine, DejaVu as fallback).
BUILD_PACKAGES=(g++ make cmake qt6-base-dev qt6-translations-l10n libxkbcommon-dev libxcb1-dev fonts-wine fonts-dejavu-core)

# To run every test: GoogleTest, a real X server with a small window manager
# and the tools that look at its windows, and clang-format for the style check.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb openbox xdotool wmctrl x11-utils imagemagick clang-format dbus clang libclang-rt-14-dev valgrind at-spi2-core python3-pyatspi desktop-file-utils dpkg-dev)

# Installs those of the given packages that are not installed yet.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}" >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
