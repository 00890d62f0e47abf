"""Calls the running program's accessible interfaces over AT-SPI as any other
program of the user's session may, with the arguments that a screen reader
never means but may send, and checks that each one is answered at once and
does nothing it should not.

Usage: bus_client.py TEST_FILE. The program must be running on the same
accessibility bus, with the runner on its start screen. The test file holds
one question that ends in a letter, "Столица России", with two answers.
"""

import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_tree import (act, application, descendants, fail, file_name_field, find, find_all,
                        showing, shown_dialog, wait_for)

TEST_FILE = sys.argv[1]
LARGEST = 2147483647


def answers_at_once(what, call):
    """The result of a call that must come back within a few seconds, not by
    the bus's timeout because the program has stopped answering."""
    start = time.monotonic()
    try:
        result = call()
    except GLib.GError as error:
        fail("%s was not answered: %s" % (what, error))
    if time.monotonic() - start > 5:
        fail("%s took %.1f seconds" % (what, time.monotonic() - start))
    return result


def offers_no_action(what, node):
    """A control not shown counts no action and takes none pressed."""
    if showing(node):
        fail("%s is shown" % what)
    action = node.queryAction()
    if action.nActions != 0:
        fail("%s, not shown, offers %s" % (what, [action.getName(i) for i in range(action.nActions)]))
    try:
        action.doAction(0)
    except GLib.GError:
        pass
    time.sleep(0.5)


def alive():
    return app.name == "zet" and app.childCount > 0


app = wait_for("program on the accessibility bus", application)
runner = wait_for("runner window", lambda: find(app, "frame", "Тестер by ZET", False))
file_menu = wait_for("menu Файл", lambda: find(runner, "menu item", "Файл", False))

# The runner's "Повторить" before any test is not shown: pressed from the bus
# it starts no empty test.
repeat = wait_for("button Повторить", lambda: find(runner, "push button", "Повторить", False))
offers_no_action("Повторить", repeat)
time.sleep(1)
started = [node.name for node in find_all(runner, "label") if node.name.startswith("Количество")]
if started:
    fail("pressing the hidden Повторить showed %s" % started)

# A command of the closed menu is not shown: "Выход" pressed from the bus
# does not end the program.
exit_item = wait_for("command Выход", lambda: find(file_menu, "menu item", "Выход", False))
offers_no_action("Выход of the closed menu", exit_item)
time.sleep(1)
if not answers_at_once("the program's name", alive):
    fail("pressing Выход of the closed menu ended the program")

# The editor on its count screen: its final "OK", not shown, opens no save
# window.
act(file_menu, "click", "press", "Press")
act(wait_for("command Создать тест", lambda: find(file_menu, "menu item", "Создать тест")),
    "click", "press", "Press")
editor = wait_for("editor", lambda: find(app, "frame", "Создать тест"))
count_field = wait_for("count field", lambda: find(editor, "text", "Выберите количество вопросов"))
hidden_ok = [node for node in descendants(editor)
             if node.getRoleName() == "push button" and node.name == "OK" and not showing(node)]
if len(hidden_ok) != 2:
    fail("the count screen has %d hidden OK buttons" % len(hidden_ok))
for button in hidden_ok:
    offers_no_action("a hidden OK", button)
time.sleep(1)
if find(app, "dialog", "Сохранение"):
    fail("pressing the hidden OK opened the save window")

# A text inserted with a length far past its own is inserted as it is; the
# extents of a range to the largest offset are measured over the text.
answers_at_once("InsertText of the largest length",
                lambda: count_field.queryEditableText().insertText(0, "12", LARGEST))
typed = answers_at_once("GetText", lambda: count_field.queryText().getText(0, -1))
if typed != "12":
    fail("the count field holds %r" % typed)
answers_at_once("GetRangeExtents to the largest offset",
                lambda: count_field.queryText().getRangeExtents(0, LARGEST, 0))
answers_at_once("GetRangeExtents from before the start",
                lambda: count_field.queryText().getRangeExtents(-LARGEST, LARGEST, 1))

editor_menu = wait_for("editor's menu Файл", lambda: find(editor, "menu item", "Файл"))
act(editor_menu, "click", "press", "Press")
act(wait_for("editor's Выход", lambda: find(editor_menu, "menu item", "Выход")),
    "click", "press", "Press")
wait_for("editor to close", lambda: not showing(editor))
# The runner shown again is new to the bus.
runner = wait_for("runner window", lambda: find(app, "frame", "Тестер by ZET"))
file_menu = wait_for("menu Файл", lambda: find(runner, "menu item", "Файл"))

# A test whose question ends in a letter: the word, the sentence and the
# character at the text's end are asked for as Orca asks at the caret.
act(file_menu, "click", "press", "Press")
act(wait_for("command Открыть тест", lambda: find(file_menu, "menu item", "Открыть тест")),
    "click", "press", "Press")

dialog = wait_for("open dialog", lambda: shown_dialog(app))
field = wait_for("file name field", lambda: file_name_field(dialog))
field.queryEditableText().setTextContents(TEST_FILE)
act(wait_for("Open button", lambda: find(dialog, "push button", "Open")
             or find(dialog, "push button", "Открыть")), "Press", "press", "click")
wait_for("dialog to close", lambda: shown_dialog(app) is None)

box = wait_for("question box", lambda: find(runner, "text", "Вопрос 1"))
text = box.queryText()
size = answers_at_once("CharacterCount", lambda: text.characterCount)
if size != len("Столица России"):
    fail("the question box holds %d characters" % size)
for boundary, name, expected in (
        (pyatspi.TEXT_BOUNDARY_WORD_START, "word", ("России", size - 6, size)),
        (pyatspi.TEXT_BOUNDARY_WORD_END, "word", ("России", size - 6, size)),
        (pyatspi.TEXT_BOUNDARY_SENTENCE_START, "sentence", ("Столица России", 0, size)),
        (pyatspi.TEXT_BOUNDARY_CHAR, "character", ("", -1, -1))):
    answer = answers_at_once("the %s at the text's end" % name,
                             lambda: text.getTextAtOffset(size, boundary))
    if tuple(answer) != expected:
        fail("the %s at the text's end is %r" % (name, answer))
    answers_at_once("the %s past the end" % name, lambda: text.getTextAtOffset(LARGEST, boundary))
    answers_at_once("the %s after the end" % name, lambda: text.getTextAfterOffset(size, boundary))
print("the word at the end:", text.getTextAtOffset(size, pyatspi.TEXT_BOUNDARY_WORD_START))

act(file_menu, "click", "press", "Press")
act(wait_for("command Выход", lambda: find(file_menu, "menu item", "Выход")), "click", "press", "Press")
print("PASS")
