#!/usr/bin/env bash
# The Windows package as a Windows user gets it. The zip holds zet.exe, the
# very file that was built, and its text. The installer, run silently under
# wine, puts zet.exe and the text in Program Files\ZET, makes a Start-menu
# entry that starts the program, and an "Apps and features" entry; its
# uninstaller then removes all of them again.
#   package-under-wine.sh WINDOWS-BUILD-FOLDER
set -euo pipefail
build=$(realpath "$1")
zet_exe=$build/src/zet.exe
zip=$(ls "$build"/zet-*-windows-x64.zip 2>/dev/null | head -1)
setup=$(ls "$build"/zet-*-windows-x64-setup.exe 2>/dev/null | head -1)
if [ ! -f "$zet_exe" ] || [ -z "$zip" ]; then
    echo "SKIP: the Windows program and its package were not built"
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
export LC_CTYPE=C.UTF-8
source "$here/wine-session.sh"
source "$here/program-steps.sh"

unpacked=$xvfb_work/unpacked
mkdir "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
[ "$(cd "$unpacked" && ls | sort | tr '\n' ' ')" = "readme.txt zet.exe " ] ||
    steps_fail "the zip holds: $(ls "$unpacked")"
cmp "$unpacked/zet.exe" "$zet_exe" || steps_fail "the zip's zet.exe is not the one built"
grep -q "zet.exe" "$unpacked/readme.txt" || steps_fail "the zip's text does not name zet.exe"
echo "zip: zet.exe and readme.txt"

[ -n "$setup" ] || { echo "PASS: the zip (no installer: nsis is not installed)"; exit 0; }
"$wine" "$setup" /S >/dev/null 2>&1
folder="$WINEPREFIX/drive_c/Program Files/ZET"
entry="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ZET.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZET'
cmp "$folder/zet.exe" "$zet_exe" || steps_fail "the installer put no zet.exe or another one in $folder"
[ -f "$folder/readme.txt" ] && [ -f "$folder/uninstall.exe" ] || steps_fail "installed: $(ls "$folder")"
[ -f "$entry" ] || steps_fail "no Start-menu entry ZET.lnk"
"$wine" reg query "$key" /v DisplayName 2>/dev/null | grep -q "ZET" || steps_fail "no uninstall entry"
echo "installer: $(ls "$folder" | tr '\n' ' ')and the Start-menu entry"

# The Start-menu entry starts the program.
"$wine" start "$(wine_path "$entry")" >/dev/null 2>&1
runner=$(steps_window "Тестер by ZET")
wmctrl -i -c "$runner"
steps_window_gone "Тестер by ZET"
echo "the Start-menu entry started the program"

# The uninstaller runs from a copy of itself, so its end is awaited by what it
# removes.
"$wine" "$(wine_path "$folder/uninstall.exe")" /S >/dev/null 2>&1
for _ in $(seq 100); do
    [ ! -e "$folder" ] && [ ! -e "$entry" ] && break
    sleep 0.2
done
[ ! -e "$folder" ] || steps_fail "after uninstalling, $folder holds: $(ls "$folder")"
[ ! -e "$entry" ] || steps_fail "after uninstalling, the Start-menu entry is still there"
! "$wine" reg query "$key" >/dev/null 2>&1 || steps_fail "after uninstalling, the uninstall entry is still there"
echo "PASS: the zip, and the installer with its Start-menu entry and uninstaller"
