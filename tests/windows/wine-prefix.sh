# Makes a wine prefix at $WINEPREFIX with the fonts a Windows system has that
# the program uses, and keeps its wine server up until wine_stop; sourced by
# the wine tests and the Windows benchmark. No messages of wine itself, no
# menu entries and no offer to install .NET or a browser engine. The fonts
# are fonts-wine's Tahoma and MS Sans Serif, copied into the prefix's Fonts
# folder and registered as Windows registers its own. (fonts-wine's Tahoma
# Bold is left out: wine draws it with pixels missing at the program's sizes;
# without it wine emboldens the regular face.) A test may set `wine` and
# `wineserver` beforehand, to commands that run them as another user.
wine=${wine:-/usr/lib/wine/wine64}
wineserver=${wineserver:-/usr/lib/wine/wineserver}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"

# The Windows form of a path of this system.
wine_path() {
    "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'
}

wine_stop() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
}

mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/{tahoma.ttf,sserife.fon} "$WINEPREFIX/drive_c/windows/Fonts/"
printf '%s\r\n' REGEDIT4 "" \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]' \
    '"Tahoma (TrueType)"="tahoma.ttf"' '"MS Sans Serif 8,10,12,14,18,24"="sserife.fon"' \
    >"$WINEPREFIX/fonts.reg"
"$wine" regedit /S "$(wine_path "$WINEPREFIX/fonts.reg")" 2>/dev/null
