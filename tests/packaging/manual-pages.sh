#!/usr/bin/env bash
# The manual page zet(1) as man shows it, installed from the build folder: in
# English, and in Russian under a Russian locale, each rendered by `man -l`
# without a warning from man or groff and saying, in its language, what the
# program does, that it reads no command line, where it saves, the
# environment it heeds and its exit codes; and `man zet` finds the page of
# the reader's language.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
export LC_ALL=C.UTF-8 MANWIDTH=1000 MANPAGER=cat PAGER=cat

# Each page, then the texts it must show: section titles and phrases.
pages=(
    "man1/zet.1.gz|NAME|SYNOPSIS|DESCRIPTION|FILES|ENVIRONMENT|EXIT STATUS|zet - build and take multiple-choice tests|reads no command line|in the current folder: the folder zet was started in, or, once a test has been opened, the folder of the last test opened|DISPLAY|QT_QPA_PLATFORM|0 The program ended|1 There is no display"
    "ru/man1/zet.1.gz|ИМЯ|ОБЗОР|ОПИСАНИЕ|ФАЙЛЫ|ОКРУЖЕНИЕ|КОД ВОЗВРАТА|zet - составление тестов с выбором ответа и прохождение их|не читает командную строку|в текущей папке: в папке, из которой запущен zet, а после открытия теста — в папке последнего открытого теста|DISPLAY|QT_QPA_PLATFORM|0 Программа завершилась|1 Показать окна негде"
)
for row in "${pages[@]}"; do
    IFS='|' read -r -a expected <<<"$row"
    page=$prefix/share/man/${expected[0]}
    [ -f "$page" ] || fail "no manual page share/man/${expected[0]}"
    warnings=$(man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "${expected[0]} renders with warnings: $warnings"
    shown=$(man -l "$page" 2>&1 | tr -s ' \t\n' '   ')
    for text in "${expected[@]:1}"; do
        [[ "$shown" == *"$text"* ]] || fail "${expected[0]} does not show '$text': $shown"
    done
done

# man's own choice of page by the reader's language.
for language in C:man1 ru:ru/man1 ru_RU.UTF-8:ru/man1; do
    found=$(MANPATH="$prefix/share/man" man -w -L "${language%%:*}" zet 2>/dev/null)
    [ "$found" = "$prefix/share/man/${language#*:}/zet.1.gz" ] ||
        fail "man zet for the language ${language%%:*} finds '$found'"
done
echo "PASS: zet(1) in English and Russian, rendered without warnings and found by language"
