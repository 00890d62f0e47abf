"""Takes a test in the running program as a screen reader user does: through
the accessibility tree only (AT-SPI), from the menu to the grade.

Usage: take_test.py TEST_FILE. The program must be running on the same
accessibility bus, with the runner on its start screen. The test file holds
two questions with three answers; the correct answers are 1 and 3.
"""

import sys

import pyatspi

from atspi_tree import (act, application, descendants, fail, file_name_field, find, find_all,
                        shown_dialog, wait_for)

TEST_FILE = sys.argv[1]

app = wait_for("program on the accessibility bus", application)
runner = wait_for("runner window", lambda: find(app, "frame", "Тестер by ZET", False))

# The panels are backgrounds: no part of the window is announced as a frame,
# and the only groups are the answers, by their name, and the header, which
# holds the results.
def is_header(node):
    return any(child is not None and child.name.startswith("Количество вопрсов")
               for child in (node.getChildAtIndex(i) for i in range(node.childCount)))


groups = [node for node in descendants(runner) if node != runner and node.getRoleName() in ("frame", "panel")]
stray = [(node.getRoleName(), node.name) for node in groups
         if not (node.getRoleName() == "panel" and (node.name == "Варианты ответа" or is_header(node)))]
if stray:
    fail("announced as groups: %s" % stray)

# "Файл" → "Открыть тест".
file_menu = wait_for("menu Файл", lambda: find(runner, "menu item", "Файл", False))
act(file_menu, "click", "press", "Press")
open_item = wait_for("command Открыть тест", lambda: find(file_menu, "menu item", "Открыть тест", False))
act(open_item, "click", "press", "Press")

# The open dialog: type the file's path into its name field and open it.
dialog = wait_for("open dialog", lambda: shown_dialog(app))
field = wait_for("file name field in the dialog", lambda: file_name_field(dialog))
field.queryEditableText().setTextContents(TEST_FILE)
open_button = wait_for("Open button", lambda: find(dialog, "push button", "Open") or find(dialog, "push button", "Открыть"))
act(open_button, "Press", "press", "click")
wait_for("dialog to close", lambda: shown_dialog(app) is None)


def label_starting(text):
    def found():
        for node in find_all(runner, "label"):
            if node.name.startswith(text):
                return node
        return None
    return found


def read_label(text):
    return wait_for("label '%s...'" % text, label_starting(text)).name


header = [read_label("Количество вопросов: "), read_label("Количество вариантов ответа: ")]
if header != ["Количество вопросов: 2", "Количество вариантов ответа: 3"]:
    fail("header reads %s" % header)
print("header:", " / ".join(header))


def take_question(number, question, answers, tick):
    wait_for("question %d" % number, lambda: read_label("ВОПРОС") == "ВОПРОС  %d" % number)
    # The question box carries the question's number.
    box = wait_for("question box", lambda: find(runner, "text", "Вопрос %d" % number))
    text = box.queryText().getText(0, -1)
    if text != question:
        fail("question %d reads %r" % (number, text))
    labels = sorted(node.name for node in find_all(runner, "label") if node.name in answers)
    if labels != sorted(answers):
        fail("answer labels of question %d: %s" % (number, labels))
    buttons = [node.name for node in find_all(runner, "radio button")]
    if buttons != answers:
        fail("radio buttons of question %d are named %s" % (number, buttons))
    print("question %d: %s %s" % (number, text, buttons))

    answer = wait_for("answer '%s'" % tick, lambda: find(runner, "radio button", tick))
    act(answer, "Press", "press", "click")
    wait_for("tick on '%s'" % tick, lambda: answer.getState().contains(pyatspi.STATE_CHECKED))
    forward = find(runner, "push button", "Далее")
    wait_for("'----->' enabled", lambda: forward.getState().contains(pyatspi.STATE_ENABLED))
    act(forward, "Press", "press", "click")


take_question(1, "Столица России?", ["Москва", "Киев", "Минск"], "Москва")
take_question(2, "Сколько будет 2 + 2?", ["Три", "Пять", "Четыре"], "Пять")

grade = read_label("Ваша оценка: ")
right = read_label("Количество правильных ответов: ")
if (grade, right) != ("Ваша оценка: 2,5", "Количество правильных ответов: 1"):
    fail("results read %r, %r" % (grade, right))
print("results:", right, "/", grade)

# "Файл" → "Выход" ends the program.
act(file_menu, "click", "press", "Press")
act(wait_for("command Выход", lambda: find(file_menu, "menu item", "Выход", False)), "click", "press", "Press")
print("PASS")
