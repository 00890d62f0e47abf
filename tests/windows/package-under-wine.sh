#!/usr/bin/env bash
# The Windows package as a Windows user gets it. The zip holds zet.exe, the
# very file that was built, its text, license.txt: ZET's licence and that of
# the Qt inside zet.exe, each named and given whole, and where the source is,
# and third-party-licenses.txt: the notices and licences of the code of
# others in zet.exe, that bundled in Qt and the MinGW-w64 run time. The
# installer holds the same four files; started, it shows the licences first;
# run silently under wine, it puts zet.exe, the text and the licences in
# Program Files\ZET, makes a Start-menu entry and an "Apps and features"
# entry. Then, as a teacher with an ordinary account whose
# Documents the shell keeps elsewhere: the Start-menu entry starts the
# program, a test is built and saved, and it lands in those Documents; it is
# opened through Windows' own open dialog and shown. While the program runs,
# the installer and the uninstaller say so and change nothing. The program
# and its toolkit leave nothing in the registry,
# and the uninstaller removes all that was installed, the saved test staying.
#
# Wine gives every process an administrator's rights, so the teacher is an
# account of the test's own: run by root, wine runs under a user id that no
# one else has, with its own prefix, and the install folder is made root's
# (mode 0755) after installing, as Program Files is for an ordinary Windows
# account; otherwise the caller's own prefix, with the folder made
# unwritable. The uninstaller gets the folder back, as it would with an
# administrator's rights.
#   package-under-wine.sh WINDOWS-BUILD-FOLDER
set -euo pipefail
build=$(realpath "$1")
zet_exe=$build/src/zet.exe
top_windows=$build/tests/windows/program/top_windows.exe
zip=$(ls "$build"/zet-*-windows-x64.zip 2>/dev/null | head -1)
setup=$(ls "$build"/zet-*-windows-x64-setup.exe 2>/dev/null | head -1)
if [ ! -f "$zet_exe" ] || [ -z "$zip" ]; then
    echo "SKIP: the Windows program and its package were not built"
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
export LC_CTYPE=C.UTF-8
source "$here/../app/xvfb-session.sh"
source "$here/program-steps.sh"

# A package's license.txt: the GNU GPL (ZET's) and the GNU LGPL (Qt's), word
# for word as the repository's LICENSE and LICENSE.LGPL-3, each named with
# what it covers, and where the source is.
expect_licences() {
    /usr/bin/python3 - "$1" "$here/../../LICENSE" "$here/../../LICENSE.LGPL-3" <<'PYTHON' ||
import sys
shown = open(sys.argv[1], encoding="utf-8-sig", newline="").read()
problems = []
if "\n" in shown.replace("\r\n", ""):
    problems.append("a line not ended by CR LF")
shown = shown.replace("\r\n", "\n")
for licence in sys.argv[2:]:
    if open(licence).read() not in shown:
        problems.append(f"not the whole of {licence}")
words = " ".join(shown.split())
for text in ("GPL-3.0-or-later", "Qt 6.", "GNU Lesser General Public License version 3",
             "the complete source of this program", "section 6 of the GNU GPL",
             "licences are in third-party-licenses.txt"):
    if text not in words:
        problems.append(f"no '{text}'")
if problems:
    sys.exit("; ".join(problems))
PYTHON
        steps_fail "$1 does not hold the licences"
}

# A package's third-party-licenses.txt: the notices of the code bundled in the
# Qt the build used, as scripts/windows-qt.sh read them from Qt's source, and
# Debian's copyright file of the MinGW-w64 run time, each whole; and, in the
# package itself, a few phrases of each bundled library's own licence.
qt_prefix=$(sed -n 's|^Qt6_DIR:[A-Z]*=\(.*\)/lib/cmake/Qt6$|\1|p' "$build/CMakeCache.txt")
expect_third_party_licences() {
    /usr/bin/python3 - "$1" "$qt_prefix/licenses/qt-third-party.txt" \
        /usr/share/doc/mingw-w64-x86-64-dev/copyright <<'PYTHON' ||
import sys
shown = open(sys.argv[1], encoding="utf-8-sig", newline="").read()
problems = []
if "\n" in shown.replace("\r\n", ""):
    problems.append("a line not ended by CR LF")
shown = shown.replace("\r\n", "\n")
for notices in sys.argv[2:]:
    if open(notices, encoding="utf-8").read().strip() not in shown:
        problems.append(f"not the whole of {notices}")
words = " ".join(shown.split())
phrases = {
    "HarfBuzz": ('HarfBuzz is licensed under the so-called "Old MIT" license', "Behdad Esfahbod"),
    "libpng": ("PNG Reference Library License version 2", "Glenn Randers-Pehrson"),
    "PCRE2": ("PCRE2 LICENCE", "Philip Hazel", "Zoltan Herczeg"),
    "zlib": ("Jean-loup Gailly", "Mark Adler"),
    "double-conversion": ("the V8 project authors",),
    "md4c": ("Martin Mitáš",),
    "TinyCBOR": ("TinyCBOR", "Intel Corporation"),
    "Unicode's data": ("UNICODE, INC. LICENSE AGREEMENT",),
    "FreeType's rasterizer": ("The FreeType Project LICENSE",),
    "the easing equations": ("Robert Penner",),
    "MinGW-w64": ("mingw-w64-libraries/winpthreads/*", "License: ZPL-2.1",
                  "GCC Runtime Library Exception"),
}
for library, texts in phrases.items():
    for text in texts:
        if text not in words:
            problems.append(f"no '{text}' of {library}")
if problems:
    sys.exit("; ".join(problems))
PYTHON
        steps_fail "$1 does not hold the notices of the code of others"
}

unpacked=$xvfb_work/unpacked
mkdir "$unpacked"
(cd "$unpacked" && cmake -E tar xf "$zip")
[ "$(cd "$unpacked" && ls | sort | tr '\n' ' ')" = "license.txt readme.txt third-party-licenses.txt zet.exe " ] ||
    steps_fail "the zip holds: $(ls "$unpacked")"
cmp "$unpacked/zet.exe" "$zet_exe" || steps_fail "the zip's zet.exe is not the one built"
grep -q "zet.exe" "$unpacked/readme.txt" || steps_fail "the zip's text does not name zet.exe"
grep -q "license.txt" "$unpacked/readme.txt" || steps_fail "the zip's text does not name license.txt"
expect_licences "$unpacked/license.txt"
expect_third_party_licences "$unpacked/third-party-licenses.txt"
echo "zip: zet.exe, readme.txt, license.txt and third-party-licenses.txt"

[ -n "$setup" ] || { echo "PASS: the zip (no installer: nsis is not installed)"; exit 0; }

# What the installer carries, as 7-Zip unpacks it: the zip's files.
inside=$xvfb_work/installer
7z x -y -o"$inside" "$setup" >/dev/null || steps_fail "7z cannot unpack the installer"
for file in zet.exe readme.txt license.txt third-party-licenses.txt; do
    cmp "$inside/$file" "$unpacked/$file" || steps_fail "the installer's $file is not the zip's"
done
echo "installer: zet.exe, readme.txt, license.txt and third-party-licenses.txt"

# The teacher's account: a home, a temporary folder and the wine prefix of
# her own, reached through the session's folder.
teacher=$xvfb_work/teacher
mkdir -p "$teacher/home" "$teacher/tmp" "$teacher/prefix" "$teacher/bin"
export WINEPREFIX=$teacher/prefix
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    uid=61000
    while getent passwd "$uid" >/dev/null || getent group "$uid" >/dev/null ||
        pgrep -u "$uid" >/dev/null; do
        uid=$((uid + 1))
    done
    chmod 0711 "$xvfb_work"
    chown -R "$uid:$uid" "$teacher/home" "$teacher/tmp" "$teacher/prefix"
    as_teacher="setpriv --reuid=$uid --regid=$uid --clear-groups"
else
    uid=$(id -u)
    as_teacher=
fi
for program in wine64 wineserver; do
    cat >"$teacher/bin/$program" <<WRAPPER
#!/bin/sh
exec $as_teacher env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \\
    -u XDG_RUNTIME_DIR HOME="$teacher/home" TMPDIR="$teacher/tmp" USER=teacher \\
    /usr/lib/wine/$program "\$@"
WRAPPER
    chmod 0755 "$teacher/bin/$program"
done
wine=$teacher/bin/wine64
wineserver=$teacher/bin/wineserver
source "$here/wine-prefix.sh"
trap 'wine_stop; xvfb_cleanup' EXIT

# Started as a user starts it, the installer's first page shows the
# licences; closed there, it installs nothing.
"$wine" "$setup" >/dev/null 2>&1 &
setup_pid=$!
# (NSIS captions it "Установка", the program's name and a space.)
version=$(basename "$setup" | sed 's/^zet-\(.*\)-windows-x64-setup.exe$/\1/')
setup_window=$(steps_window "Установка ZET $version ")
steps_expect_on_screen "$setup_window" "Лицензионное соглашение" "распространяется на условиях" "Полный текст" \
    "для установки и запуска"
wmctrl -i -c "$setup_window"
wait "$setup_pid" || true
[ ! -e "$WINEPREFIX/drive_c/Program Files/ZET" ] || steps_fail "the installer closed on its licence page installed something"
echo "installer: the licences shown before installing"

"$wine" "$setup" /S >/dev/null 2>&1
folder="$WINEPREFIX/drive_c/Program Files/ZET"
entry="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/ZET.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZET'
cmp "$folder/zet.exe" "$zet_exe" || steps_fail "the installer put no zet.exe or another one in $folder"
[ -f "$folder/readme.txt" ] && [ -f "$folder/uninstall.exe" ] || steps_fail "installed: $(ls "$folder")"
cmp "$folder/license.txt" "$unpacked/license.txt" || steps_fail "the installer put no license.txt or another one in $folder"
cmp "$folder/third-party-licenses.txt" "$unpacked/third-party-licenses.txt" ||
    steps_fail "the installer put no third-party-licenses.txt or another one in $folder"
[ -f "$entry" ] || steps_fail "no Start-menu entry ZET.lnk"
"$wine" reg query "$key" /v DisplayName 2>/dev/null | grep -q "ZET" || steps_fail "no uninstall entry"
echo "installer: $(ls "$folder" | tr '\n' ' ')and the Start-menu entry"

# What the teacher may not change.
if [ -n "$as_teacher" ]; then
    chown -R root:root "$folder"
    chmod 0755 "$folder"
else
    chmod -R a-w "$folder"
fi
$as_teacher touch "$folder/probe" 2>/dev/null && steps_fail "the teacher may write $folder"

# Her Documents moved elsewhere, as OneDrive or a school's network home moves
# them: the shell's own folder "Personal" names a folder that is not yet
# there, which the program knows only through the shell.
profile=$("$wine" cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')
"$wine" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
    /v Personal /t REG_EXPAND_SZ /d '%USERPROFILE%\OneDrive\Документы' /f >/dev/null 2>&1
documents=$("$wine" winepath -u "$profile\\OneDrive\\Документы" 2>/dev/null)

# Started from the Start-menu entry, a test built and saved lands in her
# Documents, where the shell keeps them.
"$wine" start "$(wine_path "$entry")" >/dev/null 2>&1
runner=$(steps_window "Тестер by ZET")
steps_build_test quiz "Столица России?" "Москва" "Киев" "Два плюс два?" "Три" "Четыре"
[ -f "$documents/quiz.zet" ] ||
    steps_fail "the test is not in her Documents $documents; it is at: $(find "$WINEPREFIX" "$teacher/home" -name quiz.zet)"
echo "saved into her Documents: $(wine_path "$documents/quiz.zet")"

# Opened again through Windows' own open dialog (window class #32770) and
# shown.
open_dialog_caption=Open
xdotool key alt Down Return
steps_window "$open_dialog_caption" >/dev/null
steps_expect_common_dialog "$top_windows" "$open_dialog_caption"
xdotool type --delay 30 quiz.zet
xdotool key Return
steps_window_gone "$open_dialog_caption"
steps_expect_on_screen "$runner" "Количество вопросов: 2" "Столица России?"
echo "opened it through Windows' own open dialog"

# While the program runs, the installer run again and the uninstaller each
# say in a message box (Windows' own, its text read by the lister of shown
# windows) that ZET is running and ask to close it; told "Cancel" (Escape), each ends with nothing
# changed. Run silently, the installer ends at once with an error code.
expect_running_box() {
    local program=$1 goes_on=$2 caption shown said
    "$wine" "$program" >/dev/null 2>&1 &
    for _ in $(seq 150); do
        caption=$("$wine" "$(wine_path "$top_windows")" 2>/dev/null | tr -d '\r' |
            awk -F '\t' '$1 == "#32770" && $2 ~ /ZET/ { print $2; exit }')
        [ -n "$caption" ] && break
        sleep 0.1
    done
    [ -n "$caption" ] || steps_fail "$(basename "$program") showed no message box while ZET runs"
    shown=$("$wine" "$(wine_path "$top_windows")" 2>/dev/null | tr -d '\r')
    said=$(awk -v caption="#32770"$'\t'"$caption" '$0 == caption { box = 1; next }
        box && /^\t\t/ { print substr($0, 3); next } { box = 0 }' <<<"$shown")
    grep -qF "Программа ZET запущена. Закройте её и нажмите «Повторить», чтобы продолжить $goes_on" \
        <<<"$said" || steps_fail "$(basename "$program")'s box while ZET runs says: $said"
    xdotool windowactivate --sync "$(steps_window "$caption")"
    xdotool key Escape
    steps_window_gone "$caption"
    echo "$(basename "$program"), while ZET runs: '$caption' says: $(grep -F ZET <<<"$said")"
}
expect_running_box "$setup" установку
expect_running_box "$(wine_path "$folder/uninstall.exe")" удаление
status=0
"$wine" "$setup" /S >/dev/null 2>&1 || status=$?
[ "$status" -ne 0 ] || steps_fail "the silent installer ended with 0 while ZET runs"
cmp "$folder/zet.exe" "$zet_exe" && [ -f "$folder/uninstall.exe" ] && [ -f "$entry" ] ||
    steps_fail "while ZET ran, the installer or the uninstaller changed $folder"
steps_expect_on_screen "$runner" "Количество вопросов: 2"
echo "the silent installer ended with $status; the program runs on, installed as it was"

wmctrl -i -c "$runner"
steps_window_gone "Тестер by ZET"

# Nothing of the program's or of its toolkit's in the registry, as wine's
# own reg.exe exports it: no key or value that names ZET or QtProject, but in
# the keys matched by `allowed`. What Windows keeps of its own dialogs' last
# folders and files (ComDlg32) is the system's.
registry_but() {
    local allowed="ComDlg32|$1" hive
    for hive in HKCU HKLM; do
        "$wine" reg export "$hive" "$(wine_path "$teacher/tmp")\\$hive.reg" /y >/dev/null 2>&1
        iconv -f UTF-16 -t UTF-8 "$teacher/tmp/$hive.reg" | tr -d '\r' |
            allowed=$allowed awk '/^\[/ { key = $0; skip = (key ~ ENVIRON["allowed"]) }
                !skip && tolower($0) ~ /qtproject|zet/ { print key ": " $0 }'
    done
}
# Before uninstalling, the installer's own entry in "Apps and features" is
# there.
kept=$(registry_but 'Uninstall\\ZET\]$')
[ -z "$kept" ] || steps_fail "the program left in the registry: $kept"
echo "nothing of the program in the registry"

# The uninstaller, with the folder given back, runs from a copy of itself, so
# its end is awaited by what it removes.
if [ -n "$as_teacher" ]; then
    chown -R "$uid:$uid" "$folder"
fi
chmod -R u+w "$folder"
"$wine" "$(wine_path "$folder/uninstall.exe")" /S >/dev/null 2>&1
for _ in $(seq 100); do
    [ ! -e "$folder" ] && [ ! -e "$entry" ] && break
    sleep 0.2
done
for file in zet.exe readme.txt license.txt third-party-licenses.txt; do
    [ ! -e "$folder/$file" ] || steps_fail "after uninstalling, $folder still holds $file"
done
[ ! -e "$folder" ] || steps_fail "after uninstalling, $folder holds: $(ls "$folder")"
[ ! -e "$entry" ] || steps_fail "after uninstalling, the Start-menu entry is still there"
! "$wine" reg query "$key" >/dev/null 2>&1 || steps_fail "after uninstalling, the uninstall entry is still there"
left=$(registry_but '^$')
[ -z "$left" ] || steps_fail "after uninstalling, the registry holds: $left"
# Of what names ZET, only the saved test is left (her Documents may be a
# link to her Unix home, as wine makes it).
saved=$(realpath "$documents/quiz.zet")
left=$(find "$WINEPREFIX/drive_c" "$teacher/home" -iname '*zet*' ! -path '*/Temp/*' 2>/dev/null |
    while read -r found; do [ "$(realpath "$found")" = "$saved" ] || echo "$found"; done)
[ -z "$left" ] || steps_fail "after uninstalling, these are left: $left"
[ -f "$documents/quiz.zet" ] || steps_fail "uninstalling took the saved test"
echo "PASS: the zip, and the installer: started from the Start menu, the program saved into the Documents of an ordinary account and kept nothing in the registry; the uninstaller left the saved test only"
