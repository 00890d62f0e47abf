# The steps a user takes in the program, the same for the Linux build and for
# zet.exe under wine; sourced by the tests, after the X session. Controls are
# clicked at their places in their window's client area, which lies under the
# window's menu bar (the client's height tells where it starts); Cyrillic text
# is pasted from the clipboard, which reaches a Linux and a wine window alike.

steps_fail() { echo "FAIL: $*" >&2; exit 1; }

# The screen's text of a window as OCR reads it, enlarged three times.
steps_screen_text() {
    import -window "$1" "$xvfb_work/screen.png"
    convert "$xvfb_work/screen.png" -scale 300% -colorspace Gray "$xvfb_work/screen-large.png"
    tesseract "$xvfb_work/screen-large.png" - -l rus 2>/dev/null
}

# Waits up to about five seconds for every text given to be on the window's
# screen. A window may still be painting when first read, and OCR sets the
# spaces between words by guess, so the texts are compared without spaces.
steps_expect_on_screen() {
    local window=$1 text missing expected attempt
    shift
    for attempt in $(seq 10); do
        text=$(steps_screen_text "$window")
        missing=
        for expected in "$@"; do
            grep -qF -- "${expected// /}" <<<"${text// /}" || { missing=$expected; break; }
        done
        [ -z "$missing" ] && return 0
        sleep 0.5
    done
    steps_fail "'$missing' is not on the screen, which reads: $text"
}

# Clicks (x, y) of the client area of `window`, `client_height` pixels high.
steps_click() {
    local window=$1 client_height=$2 x=$3 y=$4 height
    height=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
    xdotool mousemove --window "$window" "$x" $((height - client_height + y)) click 1
    sleep 0.4
}

# Puts the text into the clipboard and pastes it where the focus is.
steps_paste() {
    printf '%s' "$1" | xclip -selection clipboard -i 2>/dev/null
    sleep 0.2
    xdotool key ctrl+v
    sleep 0.3
}

# The ids of the shown windows captioned exactly `caption` (their UTF-8
# caption, which does not depend on the locale of the program that set it).
steps_windows_captioned() {
    local caption=$1 id
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [ "$(xprop -id "$id" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$caption\"" ] &&
            echo "$id"
    done
    return 0
}

# Waits until a window captioned `caption` is shown and prints its id; fails
# after forty-five seconds (wine on a loaded machine has been seen to take
# more than fifteen to show the first window).
steps_window() {
    local caption=$1 id
    for _ in $(seq 450); do
        id=$(steps_windows_captioned "$caption" | head -1)
        [ -n "$id" ] && { sleep 0.5; echo "$id"; return 0; }
        sleep 0.1
    done
    steps_fail "no window '$caption' appeared"
}

# Waits until no window captioned `caption` is shown.
steps_window_gone() {
    local caption=$1
    for _ in $(seq 100); do
        [ -z "$(steps_windows_captioned "$caption")" ] && return 0
        sleep 0.1
    done
    steps_fail "the window '$caption' is still shown"
}

# Waits for the program's error box (captioned "Zet"), fails unless its text,
# copied out with Ctrl+C as Windows' message boxes allow, is the line
# `expected`, then answers it with Enter and waits until it is gone.
steps_answer_error_box() {
    local expected=$1 copied
    steps_window Zet >/dev/null
    xdotool key ctrl+c
    sleep 0.5
    copied=$(xclip -selection clipboard -o | tr -d '\r')
    grep -qxF "$expected" <<<"$copied" || steps_fail "the error box says: $copied"
    xdotool key Return
    steps_window_gone Zet
}

# Fails unless the shown window captioned `caption` is one of Windows' own
# common dialogs, of window class "#32770", as the lister of shown windows
# (tests/windows/program/TopWindows.cpp, built beside zet.exe) tells.
steps_expect_common_dialog() {
    local lister=$1 caption=$2 shown
    shown=$("$wine" "$(wine_path "$lister")" 2>/dev/null | tr -d '\r')
    grep -qxF "#32770	$caption" <<<"$shown" ||
        steps_fail "'$caption' is not a common dialog of Windows; the windows shown: $shown"
}

# The runner: "Файл" → "Открыть тест", the name typed into the open dialog,
# Enter.
steps_open_test() {
    local name=$1
    xdotool key alt Down Return
    steps_window "$open_dialog_caption" >/dev/null
    xdotool type --delay 30 "$name"
    xdotool key Return
    steps_window_gone "$open_dialog_caption"
    sleep 0.5
}

# The runner: ticks answer `answer` of the question shown and clicks "----->"
# once the timer has enabled it.
steps_answer() {
    local runner=$1 answer=$2
    steps_click "$runner" 385 40 $((208 + 24 * (answer - 1) + 8))
    sleep 0.3
    steps_click "$runner" 385 53 364
}

# The runner's "Закончить" on the results screen.
steps_finish() {
    steps_click "$1" 385 229 364
}

# The runner's "Файл" → "Создать тест", then the editor's wizard through a test
# of two questions of two answers each, to the save window, whose id it
# sets in steps_save_window. The texts are pasted: question 1, its answers, question 2, its
# answers; answer 1 is right in question 1, answer 2 in question 2.
steps_fill_test() {
    local editor
    xdotool key alt Down Down Return
    editor=$(steps_window "Cоздать тест")
    steps_click "$editor" 402 360 26
    xdotool type 2
    steps_click "$editor" 402 420 28
    steps_click "$editor" 402 365 26
    xdotool type 2
    sleep 0.3
    steps_click "$editor" 402 420 28
    local question
    for question in 1 2; do
        steps_click "$editor" 402 400 146
        steps_paste "$1"
        steps_click "$editor" 402 400 226
        steps_paste "$2"
        steps_click "$editor" 402 400 258
        steps_paste "$3"
        shift 3
        steps_click "$editor" 402 776 $((216 + 32 * (question - 1) + 8))
        sleep 0.3
        steps_click "$editor" 402 837 364
    done
    steps_click "$editor" 402 837 364
    steps_save_window=$(steps_window "Сохранение")
}

# The save window `save`: the name typed into its field, which is emptied
# first, and "Cохранить" clicked.
steps_save_as() {
    local save=$1 name=$2
    steps_click "$save" 114 132 58
    xdotool key ctrl+a BackSpace
    xdotool type --delay 30 "$name"
    steps_click "$save" 114 133 92
}

# steps_fill_test, then the save window's "Cохранить" under `name`, which
# closes it.
steps_build_test() {
    local name=$1
    shift
    steps_fill_test "$@"
    steps_save_as "$steps_save_window" "$name"
    steps_window_gone "Сохранение"
    sleep 0.5
}
