#!/usr/bin/env bash
# Runs the real zet.exe under wine on a virtual X server and takes it through
# one case, as a user would, with the mouse and the keyboard:
#   starts     it shows the runner, one window "Тестер by ZET" of the runner's
#              client size, which the window manager can neither resize nor
#              maximise, and ends with exit code 0 when closed; the file
#              is a GUI program needing the system's DLLs only, with its icon
#              and version information;
#   takes      it opens a test in Cyrillic through the real open dialog, shows
#              its question and answers, keeps their font through the font
#              dialog's OK, takes one right and one wrong answer
#              and shows the count and the grade text (read back from the
#              screen by OCR);
#   builds     it builds a test in the editor and saves it; the file must be
#              byte for byte the one the Linux build writes for the same steps;
#   bad-file   a test whose count is not a number gives its message in the
#              error box (copied from the box with Ctrl+C, as Windows' message
#              boxes allow) under the application's title;
#   bad-name   a save under a name holding ":", and one under a device's
#              name, give "Invalid filename." in the error box and write
#              nothing; the editor and the save window stay, and the name
#              corrected saves the test;
#   long-name  a save under a name whose full path is longer than 259
#              characters gives "Invalid filename." and writes nothing; one
#              of 259 is saved, and opened again through the real open dialog;
#   russian    under a Russian locale the open dialog and the font dialog
#              are Windows' own common dialogs (window class #32770), in
#              Russian;
#   letters    the editor's 16-pixel "Правильный ответ:" has every stroke
#              that Windows' own drawing of the same text and size has, and
#              at 120, 144 and 192 dpi an answer "ЁЁЁ" keeps its dots; at
#              these and at 96 dpi F10 opens the runner's first menu with no
#              black band under the menu bar, open or closed again, and the
#              drop-down painted, not black, on the whole screen;
#   arguments  started with the toolkit's own options (another platform,
#              caption, layout direction and style), it shows the same
#              runner "Тестер by ZET" and ends with exit code 0 when closed;
#   code-page  the window layer's test of the code page of test files
#              (tests/platform/AnsiTest.cpp), built for Windows beside zet.exe,
#              passes under wine as on Linux: all 256 bytes, every character.
#   program-under-wine.sh CASE ZET.EXE LINUX-ZET
set -euo pipefail
case_name=$1
zet_exe=$(realpath "$2")
linux_zet=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$zet_exe" ]; then
    echo "SKIP: $zet_exe was not built"
    exit 77
fi

# A Russian locale for wine, which takes the Windows locale from the Unix one,
# made in the test's own folder: the system needs none installed.
if [ "$case_name" = russian ]; then
    locales=$(mktemp -d)
    localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" 2>/dev/null ||
        [ -d "$locales/ru_RU.UTF-8" ] || { echo "FAIL: localedef made no ru_RU.UTF-8" >&2; exit 1; }
    export LOCPATH=$locales
    unset LC_ALL LC_CTYPE LC_MESSAGES
    # (This shell itself cannot take the new locale: it read LOCPATH at its
    # start.)
    { export LANG=ru_RU.UTF-8; } 2>/dev/null
else
    # Wine writes file names in the Unix locale's character set: UTF-8 for
    # Cyrillic names whatever the caller's locale.
    export LC_CTYPE=C.UTF-8
fi
# Room for the runner at twice its size.
[ "$case_name" = letters ] && export ZET_TEST_SCREEN=2200x1400x24
source "$here/wine-session.sh"
source "$here/program-steps.sh"

runner_caption="Тестер by ZET"
open_dialog_caption=Open
[ "$case_name" = russian ] && open_dialog_caption="Открыть"

# Starts the program from the folder `folder`; sets program_pid and runner,
# the runner's window.
start_program() {
    local program=$1 folder=$2
    cd "$folder"
    case $program in
    *.exe) "$wine" "$program" >/dev/null 2>&1 & ;;
    *) QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 & ;;
    esac
    program_pid=$!
    runner=$(steps_window "$runner_caption")
}

close_expecting_exit_0() {
    local window=$1 status=0
    wmctrl -i -c "$window"
    for _ in $(seq 100); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null && steps_fail "the program still runs after its window was closed"
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || steps_fail "exit code $status"
}

cyrillic_test() {
    printf '2\r\n2\r\nСтолица России?\r\nМосква\r\nКиев\r\n1\r\nДва плюс два?\r\nТри\r\nЧетыре\r\n2\r\n' |
        iconv -f UTF-8 -t CP1251 >"$1"
}

work=$xvfb_work/files
mkdir -p "$work"
case $case_name in
arguments)
    # The menu bar, above the animated picture, as it looks without
    # arguments, then with them.
    start_program "$zet_exe" "$work"
    import -window "$runner" -crop 809x16+0+0 +repage "$work/menu-bar.png"
    close_expecting_exit_0 "$runner"
    "$wine" "$zet_exe" -platform minimal -qwindowtitle Другой -reverse -style fusion >/dev/null 2>&1 &
    program_pid=$!
    runner=$(steps_window "$runner_caption")
    import -window "$runner" -crop 809x16+0+0 +repage "$work/menu-bar-now.png"
    differing=$(compare -metric AE "$work/menu-bar.png" "$work/menu-bar-now.png" null: 2>&1 || true)
    [ "$differing" = 0 ] || steps_fail "with arguments, the menu bar differs from its look without them in $differing pixels"
    close_expecting_exit_0 "$runner"
    echo "PASS: zet.exe started with the toolkit's options shows the runner as without them"
    ;;
starts)
    start_program "$zet_exe" "$work"
    [ "$(steps_windows_captioned "$runner_caption" | wc -l)" -eq 1 ] || steps_fail "more than one runner"
    width=$(xwininfo -id "$runner" | awk '/Width:/ {print $2}')
    height=$(xwininfo -id "$runner" | awk '/Height:/ {print $2}')
    [ "$width" -eq 809 ] || steps_fail "the runner is $width wide"
    menu=$((height - 385))
    [ "$menu" -ge 15 ] && [ "$menu" -le 40 ] || steps_fail "height $height leaves $menu pixels for the menu bar"
    # A fixed border: neither the window manager's resizing (as a drag of
    # the border asks for) nor maximising changes the size.
    wmctrl -i -r "$runner" -e 0,-1,-1,1000,600
    sleep 0.5
    wmctrl -i -r "$runner" -b add,maximized_vert,maximized_horz
    sleep 1
    size=$(xwininfo -id "$runner" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
    [ "$size" = "${width}x$height" ] || steps_fail "the runner, ${width}x$height, was resized to $size"
    close_expecting_exit_0 "$runner"
    # A program of the GUI subsystem (no console window beside it) that needs
    # no DLL but the system's, with its version information.
    headers=$(x86_64-w64-mingw32-objdump -p "$zet_exe")
    grep -q "^Subsystem.*(Windows GUI)" <<<"$headers" || steps_fail "zet.exe is not a GUI program"
    own_dlls=$(grep "DLL Name:" <<<"$headers" | grep -iE "lib|qt6|pthread" || true)
    [ -z "$own_dlls" ] || steps_fail "zet.exe needs DLLs a Windows system lacks: $own_dlls"
    strings -el "$zet_exe" | grep -qx "ZET: .*" || steps_fail "zet.exe has no file description"
    # Its resources: the icon (types 3 and 14, icon and icon group) and the
    # version information (type 16).
    resource_types=$(grep -E "^[0-9a-f]{3}   Entry: ID: " <<<"$headers" | awk '{print $4}' | tr -d ,)
    for type in 0x000003 0x00000e 0x000010; do
        grep -qx "$type" <<<"$resource_types" || steps_fail "zet.exe has no resource of type $type"
    done
    echo "PASS: zet.exe, a static GUI program, shows the runner ${width}x${height} and ends with exit code 0"
    ;;
takes)
    cyrillic_test "$work/quiz.zet"
    start_program "$zet_exe" "$work"
    steps_open_test quiz.zet
    steps_expect_on_screen "$runner" "Количество вопросов: 2" "ВОПРОС 1" "Столица России?" "Москва" "Киев"
    # "Настройки" → "Шрифт" and its OK, nothing changed: the question box
    # (681 x 57 at (64, 136) of the client area) keeps its font's face,
    # style, size and colour to the pixel. (The answers take that font.)
    height=$(xwininfo -id "$runner" | awk '/Height:/ {print $2}')
    question_box="681x57+64+$((height - 385 + 136))"
    import -window "$runner" "$xvfb_work/before.png"
    xdotool key alt Right Down Return
    steps_window Font >/dev/null
    xdotool key Return
    steps_window_gone Font
    sleep 0.5
    import -window "$runner" "$xvfb_work/after.png"
    changed=$(compare -metric AE "$xvfb_work/before.png[$question_box]" \
        "$xvfb_work/after.png[$question_box]" null: 2>&1 || true)
    [ "$changed" = 0 ] || steps_fail "the font dialog's OK changed $changed pixels of the question"
    steps_answer "$runner" 1
    steps_expect_on_screen "$runner" "ВОПРОС 2" "Два плюс два?" "Четыре"
    steps_answer "$runner" 1
    steps_expect_on_screen "$runner" "Количество правильных ответов: 1" "Ваша оценка: 2.5"
    close_expecting_exit_0 "$runner"
    echo "PASS: zet.exe opened the test through its dialog, showed it and graded it 2.5"
    ;;
builds)
    texts=("Столица России?" "Москва" "Киев" "Два плюс два?" "Три" "Четыре ёж №")
    for program in "$linux_zet" "$zet_exe"; do
        folder=$work/$(basename "$program")
        mkdir -p "$folder"
        start_program "$program" "$folder"
        steps_build_test new "${texts[@]}"
        [ -f "$folder/new.zet" ] || steps_fail "$(basename "$program") saved no new.zet"
        close_expecting_exit_0 "$runner"
    done
    cmp "$work/$(basename "$linux_zet")/new.zet" "$work/zet.exe/new.zet" ||
        steps_fail "zet.exe's file differs from the Linux build's: $(od -c "$work/zet.exe/new.zet" | head -5)"
    echo "PASS: zet.exe saved the test byte for byte as the Linux build: $(wc -c <"$work/zet.exe/new.zet") bytes"
    ;;
bad-file)
    printf 'два\r\n2\r\n' | iconv -f UTF-8 -t CP1251 >"$work/bad.zet"
    start_program "$zet_exe" "$work"
    steps_open_test bad.zet
    steps_answer_error_box "'два' is not a valid integer value."
    close_expecting_exit_0 "$runner"
    echo "PASS: the error box of zet.exe said: 'два' is not a valid integer value."
    ;;
bad-name)
    start_program "$zet_exe" "$work"
    steps_fill_test "Столица России?" "Москва" "Киев" "Два плюс два?" "Три" "Четыре"
    for name in "test: 1" NUL; do
        steps_save_as "$steps_save_window" "$name"
        steps_answer_error_box "Invalid filename."
        [ -z "$(ls -A "$work")" ] || steps_fail "the refused save left: $(ls -A "$work")"
        [ -n "$(steps_windows_captioned "Cоздать тест")" ] || steps_fail "'$name': the editor is gone"
        [ -n "$(steps_windows_captioned "Сохранение")" ] || steps_fail "'$name': the save window is gone"
        [ -z "$(steps_windows_captioned "$runner_caption")" ] || steps_fail "'$name': the runner is shown"
    done
    steps_save_as "$steps_save_window" "test 1"
    steps_window_gone "Сохранение"
    [ -f "$work/test 1.zet" ] || steps_fail "the corrected name saved nothing: $(ls -A "$work")"
    close_expecting_exit_0 "$(steps_window "$runner_caption")"
    echo "PASS: 'test: 1' and 'NUL' gave 'Invalid filename.' with the windows kept; 'test 1' was saved"
    ;;
long-name)
    start_program "$zet_exe" "$work"
    # The name that makes the full path of the test 259 characters long.
    folder=$(wine_path "$work")
    name=$(printf 'a%.0s' $(seq $((259 - ${#folder} - 1 - 4))))
    steps_fill_test "Столица России?" "Москва" "Киев" "Два плюс два?" "Три" "Четыре"
    steps_save_as "$steps_save_window" "${name}b"
    steps_answer_error_box "Invalid filename."
    [ -z "$(ls -A "$work")" ] || steps_fail "the refused save left: $(ls -A "$work")"
    steps_save_as "$steps_save_window" "$name"
    steps_window_gone "Сохранение"
    [ -f "$work/$name.zet" ] || steps_fail "the name of 259 characters saved nothing: $(ls -A "$work")"
    runner=$(steps_window "$runner_caption")
    steps_open_test "$name.zet"
    steps_expect_on_screen "$runner" "Количество вопросов: 2" "Столица России?"
    close_expecting_exit_0 "$runner"
    echo "PASS: a full path of 260 characters was refused; one of 259 was saved and opened again"
    ;;
russian)
    lister=$(dirname "$zet_exe")/../tests/windows/program/top_windows.exe
    start_program "$zet_exe" "$work"
    xdotool key alt Down Return
    dialog=$(steps_window "$open_dialog_caption")
    steps_expect_common_dialog "$lister" "$open_dialog_caption"
    steps_expect_on_screen "$dialog" "Искать в" "Рабочий стол" "Документы" "Тип файлов"
    xdotool key Escape
    steps_window_gone "$open_dialog_caption"
    # "Настройки" → "Шрифт", with its effects and colour.
    xdotool key alt Right Down Return
    dialog=$(steps_window "Шрифт")
    steps_expect_common_dialog "$lister" "Шрифт"
    steps_expect_on_screen "$dialog" "Шрифт:" "Зачёркнутый" "Подчёркнутый" "Цвет"
    xdotool key Escape
    steps_window_gone "Шрифт"
    close_expecting_exit_0 "$runner"
    echo "PASS: under ru_RU the open dialog '$open_dialog_caption' and the font dialog of zet.exe are Windows' own, in Russian"
    ;;
letters)
    # The editor's "Правильный ответ:", Tahoma of 16 pixels, beside the same
    # text as Windows itself draws it: a stroke lost is a column of the line
    # with no ink in it. The columns of ink are counted in each, at half
    # darkness; antialiasing may widen a stroke, never take one away.
    ink_columns() {
        convert "$1" -crop "$2" +repage -colorspace Gray -threshold 50% -negate \
            -scale "${2%%x*}x1!" -threshold 0 -format "%[fx:round(mean*w)]" info:
    }
    # The share of the pixels darker than `darkness` in each row of the area
    # `geometry` of the image, from 0 (none) to 255 (all), a line a row.
    dark_rows() {
        local image=$1 geometry=$2 darkness=$3
        convert "$image" -crop "$geometry" +repage -colorspace Gray -threshold "$darkness" -negate \
            -scale "1x$(cut -dx -f2 <<<"${geometry%%+*}")!" -depth 8 gray:- |
            od -An -v -tu1 | tr -s ' ' '\n' | grep .
    }
    # A window's place on the screen: WIDTH HEIGHT X Y.
    window_place() {
        xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
            /Width:/ {w = $2} /Height:/ {h = $2} END {print w, h, x, y}'
    }
    # The drop-down menu the program shows, a window of its own above the
    # others, if one is shown.
    shown_menu() {
        local id
        for id in $(xdotool search --onlyvisible --class '^zet\.exe$' 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null |
                awk '/Width:/ {w = $2} /Override Redirect State: yes/ {above = 1} END {exit !(above && w > 1)}' &&
                { echo "$id"; return 0; }
        done
        return 1
    }
    # On a capture of the whole screen (as the user sees it: a capture of one
    # window lacks what others cover), the count of bands of black rows, 2 or
    # more rows each black over more than half its width, in the area; and
    # whether the area is light (a menu painted, not black).
    black_bands() {
        dark_rows "$xvfb_work/screen.png" "$1" 5% |
            awk '{ run = ($1 > 127) ? run + 1 : 0 } run == 2 { bands++ } END { print bands + 0 }'
    }
    is_light() {
        [ "$(convert "$xvfb_work/screen.png" -crop "$1" -colorspace Gray -format "%[fx:mean > 0.5]" info:)" = 1 ]
    }
    # F10 opens the runner's first menu. Once its drop-down is painted, and
    # again once Escape has closed it, no black band lies in the runner's
    # client area, `client_height` high, under the menu bar.
    expect_menu_unbroken() {
        local runner=$1 client_height=$2 width height x y client menu= drop_down=
        read -r width height x y < <(window_place "$runner")
        client="${width}x$client_height+$x+$((y + height - client_height))"
        xdotool windowactivate --sync "$runner"
        xdotool key F10
        for _ in $(seq 50); do
            if menu=$(shown_menu); then
                import -window root "$xvfb_work/screen.png"
                read -r width height x y < <(window_place "$menu")
                drop_down="${width}x$height+$x+$y"
                is_light "$drop_down" && break
            fi
            sleep 0.1
        done
        [ -n "$menu" ] || steps_fail "F10 opened no menu"
        is_light "$drop_down" || steps_fail "the drop-down menu at $drop_down is black"
        [ "$(black_bands "$client")" -eq 0 ] || steps_fail "a black band under the menu bar while its menu is open"
        xdotool key Escape
        for _ in $(seq 50); do
            shown_menu >/dev/null || break
            sleep 0.1
        done
        shown_menu >/dev/null && steps_fail "Escape left the menu open"
        import -window root "$xvfb_work/screen.png"
        [ "$(black_bands "$client")" -eq 0 ] || steps_fail "a black band under the menu bar after its menu closed"
        xdotool key Escape
        echo "F10: the drop-down $drop_down painted, no black band under the menu bar, open or closed"
    }
    text="Правильный ответ:"
    "$wine" "$(dirname "$zet_exe")/../tests/windows/program/draw_text.exe" Tahoma 16 "$text" \
        >/dev/null 2>&1 &
    reference=$(steps_window draw_text)
    import -window "$reference" "$xvfb_work/reference.png"
    wmctrl -i -c "$reference"
    # The line at 8 pixels from the window's corner.
    system_columns=$(ink_columns "$xvfb_work/reference.png" 150x22+4+6)
    start_program "$zet_exe" "$work"
    expect_menu_unbroken "$runner" 385
    xdotool key alt Down Down Return
    editor=$(steps_window "Cоздать тест")
    xdotool type 2
    xdotool key Tab Return
    sleep 0.5
    xdotool key Tab Down Tab Return
    steps_expect_on_screen "$editor" "Введите ответы:"
    import -window "$editor" "$xvfb_work/editor.png"
    height=$(xwininfo -id "$editor" | awk '/Height:/ {print $2}')
    # The label at (8, 8) of the panel at (752, 176), 161 wide.
    program_columns=$(ink_columns "$xvfb_work/editor.png" "150x22+758+$((height - 402 + 182))")
    [ "$program_columns" -ge "$system_columns" ] ||
        steps_fail "'$text' has $program_columns columns of ink, as the system draws it $system_columns"
    wmctrl -i -c "$editor"
    steps_window_gone "Cоздать тест"
    close_expecting_exit_0 "$runner"
    echo "96 dpi: '$text' with every stroke: $program_columns columns of ink, the system $system_columns"

    # At 120, 144 and 192 dots per inch (the registry's LogPixels, read at a
    # wine session's start as Windows reads it at log-on) the first answer,
    # "ЁЁЁ", keeps the dots above its letters: its rows of ink fall into two
    # runs, the dots' and the letters'.
    ink_row_runs() {
        dark_rows "$1" "$2" 50% |
            awk '{ ink = ($1 > 0) } ink && !before { runs++ } { before = ink } END { print runs + 0 }'
    }
    printf '1\r\n2\r\n?\r\nЁЁЁ\r\nЕЕЕ\r\n1\r\n' | iconv -f UTF-8 -t CP1251 >"$work/dots.zet"
    for dpi in 120 144 192; do
        "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
            >/dev/null 2>&1
        wine_stop
        "$wineserver" -p
        start_program "$zet_exe" "$work"
        steps_open_test dots.zet
        import -window "$runner" "$xvfb_work/runner.png"
        height=$(xwininfo -id "$runner" | awk '/Height:/ {print $2}')
        # The first answer's label at (56, 208) of the client area, the next
        # one 24 pixels below it.
        top=$((height - (385 * dpi + 48) / 96 + (208 * dpi + 48) / 96))
        runs=$(ink_row_runs "$xvfb_work/runner.png" \
            "$(((60 * dpi + 48) / 96))x$(((24 * dpi + 48) / 96 - 2))+$(((56 * dpi + 48) / 96))+$top")
        [ "$runs" -eq 2 ] ||
            steps_fail "at $dpi dpi 'ЁЁЁ' is drawn in $runs runs of rows, not as dots above letters"
        expect_menu_unbroken "$runner" $(((385 * dpi + 48) / 96))
        close_expecting_exit_0 "$runner"
        echo "$dpi dpi: 'ЁЁЁ' with its dots"
    done
    echo "PASS: zet.exe draws '$text' with every stroke, and 'ЁЁЁ' with its dots at 120, 144 and 192 dpi"
    ;;
code-page)
    "$wine" "$(dirname "$zet_exe")/../tests/windows/program/ansi_test.exe"
    ;;
*)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
