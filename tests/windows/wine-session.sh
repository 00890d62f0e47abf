# Runs Windows programs under wine on the virtual X server of
# ../app/xvfb-session.sh, which is sourced first; sourced itself. Wine gets a
# prefix of its own below the session's folder, with no messages of wine
# itself, no menu entries and no offer to install .NET or a browser engine,
# and with the fonts a Windows system has that the program uses: fonts-wine's
# Tahoma and MS Sans Serif, copied into the prefix's Fonts folder and
# registered as Windows registers its own. (fonts-wine's Tahoma Bold is left
# out: wine draws it with pixels missing at the program's sizes; without it
# wine emboldens the regular face, as Windows would.) The wine server stays
# up for the whole test and is stopped with the X server.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
source "$(dirname "${BASH_SOURCE[0]}")/../app/xvfb-session.sh"

export WINEPREFIX=$xvfb_work/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
wine_cleanup() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    xvfb_cleanup
}
trap wine_cleanup EXIT

# The Windows form of a path of this system.
wine_path() {
    "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'
}

# Waits until a window captioned exactly `caption` is shown and prints its id;
# fails after ten seconds.
wine_window() {
    local caption=$1 id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -1)
        [ -n "$id" ] && { sleep 0.3; echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
cp /usr/share/wine/fonts/{tahoma.ttf,sserife.fon} "$fonts/"
cat >"$xvfb_work/fonts.reg" <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"Tahoma (TrueType)"="tahoma.ttf"
"MS Sans Serif 8,10,12,14,18,24"="sserife.fon"
REG
"$wine" regedit /S "$(wine_path "$xvfb_work/fonts.reg")" 2>/dev/null
