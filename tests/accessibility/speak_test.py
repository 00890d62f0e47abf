"""Takes a test and builds and saves one in the running program with the
keyboard alone, as a blind user does with the Orca screen reader, and checks
what Orca says at every step.

Usage: speak_test.py ORCA_LOG WORK_FOLDER. The program runs in WORK_FOLDER,
on its start screen, with geo.zet there: two questions of three answers, the
correct answers 1 and 3; and five.zet, a header of five answers and nothing
more. Orca writes every text it speaks to ORCA_LOG as a
line "SPEECH OUTPUT: '...'".

Keys are pressed only once what the last one brought has been spoken, so the
test waits for Orca, not for the clock; a focus that Orca passes over (as it
may when the focus moves in the instant a window shows) fails the test.
"""

import os
import re
import subprocess
import sys
import time

LOG, WORK = sys.argv[1], sys.argv[2]

# How long Orca may take to say what a key brought, in seconds. The
# accessibility bus holds a key for a while when its listeners answer late.
PATIENCE = 40

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'")


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


class Speech:
    """What Orca has said, read from its log as it grows."""

    def __init__(self):
        self.said = []
        self.seen = 0

    def read(self):
        try:
            with open(LOG, encoding="utf-8", errors="replace") as log:
                lines = log.read().splitlines()
        except FileNotFoundError:
            return
        self.said = [m.group(1) for m in map(SPOKEN.search, lines) if m]

    def expect(self, *texts):
        """Waits until Orca has said each text, in this order, after what was
        checked before; a text may be part of a longer utterance, and one
        utterance may hold several of them."""
        deadline = time.monotonic() + PATIENCE
        while True:
            self.read()
            at, offset = self.seen, 0
            for text in texts:
                while at < len(self.said) and text not in self.said[at][offset:]:
                    at, offset = at + 1, 0
                if at == len(self.said):
                    break
                offset = self.said[at].index(text, offset) + len(text)
            else:
                self.seen = at + 1
                return
            if time.monotonic() > deadline:
                fail("Orca did not say %s; since the last check it said %s"
                     % (list(texts), self.said[self.seen:]))
            time.sleep(0.1)

    def silent_about(self, text, seconds):
        """Checks that Orca says nothing with the text for a while."""
        time.sleep(seconds)
        self.read()
        later = [said for said in self.said[self.seen:] if text in said]
        if later:
            fail("Orca said %s" % later)


def key(*names):
    for name in names:
        subprocess.run(["xdotool", "key", name], check=True)
        time.sleep(0.3)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)
    time.sleep(0.3)


def choose(opener, downs, command):
    """Opens the menu bar with the key `opener` ("alt" or "F10"), goes down
    "Файл" `downs` times to `command` and chooses it."""
    key(opener)
    speech.expect("Файл")
    key(*["Down"] * downs)
    speech.expect(command)
    key("Return")


def open_dialog():
    """Opens the open dialog from the menu bar, reached with Alt."""
    choose("alt", 1, "Открыть тест")
    speech.expect("Открыть", "Имя файла")


def enter_back(field, text, with_key="shift+Tab"):
    """Shift+Tab back (or Tab on) into a filled field: Orca says its name,
    then its whole text, once."""
    start = speech.seen
    key(with_key)
    speech.expect(field, text)
    time.sleep(1.5)
    speech.read()
    said = speech.said[start:]
    with_text = [at for at, utterance in enumerate(said) if text in utterance]
    named = [at for at, utterance in enumerate(said) if field in utterance]
    if len(with_text) != 1 or not named or named[0] > with_text[0]:
        fail("%s into %s said %s" % (with_key, field, said))
    speech.seen = len(speech.said)


def leave_quietly(next_control):
    """Tab out of a field to the next control: Orca says only the control,
    nothing of the field's selection going."""
    start = speech.seen
    key("Tab")
    speech.expect(next_control)
    said = speech.said[start:speech.seen]
    if any("unselected" in utterance for utterance in said):
        fail("leaving the field said %s" % said)


def review_screen(lines_above, lines_below, *texts):
    """Reads the window in Orca's flat review, from `lines_above` lines above
    the focus to `lines_below` below it, and leaves the review; Orca must have
    said each of the texts on the way."""
    key("KP_Subtract")
    speech.expect("Entering flat review")
    start = speech.seen
    for _ in range(lines_above):
        key("KP_Home")
        time.sleep(0.5)
    for _ in range(lines_above + lines_below):
        key("KP_Page_Up")
        time.sleep(0.5)
    key("KP_Subtract")
    speech.expect("Leaving flat review")
    reviewed = speech.said[start:speech.seen]
    missing = [text for text in texts if not any(text in said for said in reviewed)]
    if missing:
        fail("flat review did not show %s; Orca said %s" % (missing, reviewed))
    return reviewed


def said_once(text, since, seconds=1.5):
    """Checks, after a while, that Orca has said the text once since the
    utterance `since`."""
    time.sleep(seconds)
    speech.read()
    times = sum(said.count(text) for said in speech.said[since:])
    if times != 1:
        fail("Orca said %r %d times: %s" % (text, times, speech.said[since:]))


speech = Speech()
speech.expect("Тестер by ZET")
time.sleep(3)

# Orca started before the program, as it does with the desktop. The start
# screen reviewed first leaves Orca holding the controls it found hidden
# there; each one shown later is still seen as shown.
review_screen(1, 2)

# The first Alt after start-up opens the menu bar; Down opens "Файл".
open_dialog()

# A name typed while its completion shows, then Return: the runner comes back
# active with question 1 read at once, whole, with its number.
type_text("geo.z")
time.sleep(0.5)
type_text("et")
key("Return")
speech.expect("Вопрос 1", "Столица России?", "Кремль и заседает правительство страны?")

# The question screen in flat review: the header, the question's number, the
# answers, each once, and the button; nothing of the picture the screen
# covers.
reviewed = review_screen(4, 8, "Количество вопросов: 2", "Количество вариантов ответа: 3",
                         "ВОПРОС  1", "Москва", "Минск", "Далее")
for answer in ("Москва", "Киев", "Минск"):
    if sum(said.count(answer) for said in reviewed) != 1:
        fail("flat review read %s other than once: %s" % (answer, reviewed))
if any(re.search(r"\bZET\b", said) for said in reviewed):
    fail("flat review read the covered picture: %s" % reviewed)

# Orca's "read attributes" on the question box: its font and colour.
key("KP_Insert+f")
speech.expect("size: 12", "family name", "bold", "foreground color: blue")

# The arrow keys read the question line by line.
key("Down")
speech.expect("князем Юрием Долгоруким")
key("Up")
speech.expect("Столица России?")

# Alt opens the menu bar, and it stays open, with the focus on the question.
key("alt")
speech.expect("Файл")
key("Down")
speech.expect("Открыть тест")
key("Escape", "Escape")
time.sleep(1)

# F10, then Right: Orca says the menu's item the keys reach, and nothing of
# the question while the menus hold the keyboard. (The menus closed, the
# question is read again, the focus back on it.)
time.sleep(1.5)
speech.read()
speech.seen = len(speech.said)
key("F10")
speech.expect("Файл")
moved = speech.seen
key("Right")
speech.expect("Шрифт")
time.sleep(1.5)
speech.read()
if any("Вопрос 1" in said or "Столица России?" in said for said in speech.said[moved:]):
    fail("F10 and Right said %s" % speech.said[moved:])
key("Escape", "Escape")
time.sleep(1)

# Tab enters the answers at answer 1, in their group; the arrows walk them.
key("Tab")
speech.expect("Варианты ответа", "Москва", "1 of 3")
key("Down")
speech.expect("Киев", "2 of 3")
key("Up")
speech.expect("Москва")
key("space")
speech.expect("selected")
key("Tab")
speech.expect("Далее")
key("space")
speech.expect("Вопрос 2", "Сколько будет 2 + 2?")

# On a new question Tab enters the answers at answer 1 again.
key("Tab")
speech.expect("Три", "1 of 3")
key("Down")
speech.expect("Пять")
key("Down")
speech.expect("Четыре", "3 of 3")
key("space")
speech.expect("selected")
key("Tab")
speech.expect("Далее")

# The last answer, then Enter twice as a hurried pupil does: the results are
# read and stay on the screen.
key("Return", "Return")
speech.expect("Количество правильных ответов: 2", "Ваша оценка: 5")
speech.silent_about("Столица России?", 2)

key("Tab")
speech.expect("Повторить")
key("Tab")
speech.expect("Закончить")
key("space")
speech.expect("Тестер by ZET")

# F10 opens the menu bar as well.
key("F10")
speech.expect("Файл")
key("Down")
speech.expect("Открыть тест")
key("Escape", "Escape")
time.sleep(1)

# The author window reads its texts as it opens; the colour chooser has a name.
key("alt")
speech.expect("Файл")
key("Right", "Right")
speech.expect("О программе")
key("Down")
speech.expect("Автор")
key("Return")
speech.expect("Автор программы ZET", "Команда разработчиков ZET")
key("space")
speech.expect("Тестер by ZET")
key("alt")
speech.expect("Файл")
key("Right")
speech.expect("Настройки")
key("Down", "Down")
speech.expect("Цвет")
key("Return")
speech.expect("Цвет dialog")
key("Return")
speech.expect("Тестер by ZET")

# The font dialog's lists are named, and say their current item as the focus
# enters them: the question's font, bold; its size box says its size once.
key("alt")
speech.expect("Файл")
key("Right")
speech.expect("Настройки")
key("Down")
speech.expect("Шрифт")
key("Return")
speech.expect("Шрифт", "List with")
speech.expect(" of ")
key("Tab")
speech.expect("Начертание")
speech.expect("Жирный", "3 of 4")
enter_back("Размер", "12", "Tab")
leave_quietly("Подчёркнутый")
# The colour drop-down says the question's blue as Tab enters it, and the
# colour Down chooses.
key("Tab")
speech.expect("Зачёркнутый")
key("Tab")
speech.expect("Цвет:", "Синий")
key("Down")
speech.expect("Фуксия")
key("Escape")
speech.expect("Тестер by ZET")

# A test of two questions built with the keyboard alone.
# The editor's title is spoken with the Cyrillic "С" its caption shows as a
# Latin "C".
choose("alt", 2, "Создать тест")
speech.expect("Создать тест frame", "Выберите количество вопросов")
# The count screen reviewed leaves Orca holding the question screen's
# controls as hidden.
review_screen(1, 3, "Выберите количество вопросов")
type_text("2")
key("Tab")
speech.expect("OK")
key("space")
speech.expect("Выберите количетство ответов:")
# The answer count is said with what it is for.
key("Down")
speech.expect("2")
# Where am I there: the drop-down's label and its value.
key("KP_Enter")
speech.expect("Выберите количетство ответов:", "combo box", "2")
key("Tab")
speech.expect("OK")
enter_back("Выберите количетство ответов:", "2")
leave_quietly("OK")
key("space")
speech.expect("Вопрос 1")
# The question screen in flat review: the counts, the prompts and the fields'
# names.
review_screen(4, 10, "Количество вопросов - 2", "Количество вариантов ответа - 2",
              "Введите вопрос:", "Введите ответы:", "Правильный ответ:")
for number, (question, correct) in enumerate((("Sky?", "Blue"), ("Grass?", "Green")), 1):
    if number == 2:
        speech.expect("Вопрос 2")
    type_text(question)
    key("Tab")
    speech.expect("Ответ A")
    type_text(correct)
    key("Tab")
    speech.expect("Ответ B")
    type_text("Red")
    key("Tab")
    speech.expect("Правильный ответ", "Правильный ответ A: " + correct)
    enter_back("Ответ B", "Red")
    leave_quietly("Правильный ответ A: " + correct)
    key("space")
    speech.expect("selected")
    key("Tab")
    speech.expect("Далее")
    closing = speech.seen
    key("space")
speech.expect("Готово", "Все 2 вопросов были созданы")
said_once("Все 2 вопросов были созданы", closing)
# The save window's prompt is said once, with its field.
opening = speech.seen
key("space")
speech.expect("Сохранение", "Введите имя файла")
said_once("Введите имя файла", opening)
type_text("built")
key("Tab")
speech.expect("Сохранить", "Введите имя файла: built")
key("space")
speech.expect("Тестер by ZET")

built = os.path.join(WORK, "built.zet")
for _ in range(50):
    if os.path.exists(built):
        break
    time.sleep(0.1)
with open(built, "rb") as saved:
    content = saved.read()
if content != b"2\r\n2\r\nSky?\r\nBlue\r\nRed\r\n1\r\nGrass?\r\nGreen\r\nRed\r\n1\r\n":
    fail("built.zet holds %r" % content)

# "Создать тест" after a save shows the final screen again, read whole; Alt
# opens the menu bar there. The save window shown a second time says the name
# its field still holds.
choose("alt", 2, "Создать тест")
speech.expect("Готово", "Все 2 вопросов были созданы")
key("space")
speech.expect("Сохранение", "Введите имя файла: built")
key("space")
speech.expect("Тестер by ZET")
choose("alt", 2, "Создать тест")
speech.expect("Готово", "Все 2 вопросов были созданы")
choose("alt", 1, "Выход")
closing = speech.seen
speech.expect("Тестер by ZET")
time.sleep(1)
speech.read()
if any("selected" in said for said in speech.said[closing:]):
    fail("closing the editor said %s" % speech.said[closing:])

# "Создать тест" after "Выход" starts at the count prompt, in its field,
# with the count it keeps.
choose("alt", 2, "Создать тест")
speech.expect("Введите количество вопросов", "2")
speech.silent_about("OK", 2)

# "Выход" in the editor, then in the runner, ends the program; on the way a
# file whose answer count has no screen is opened, and its header is read.
choose("F10", 1, "Выход")
speech.expect("Тестер by ZET")
open_dialog()
type_text("five.zet")
key("Return")
speech.expect("Количество вариантов ответа: 5")
choose("F10", 3, "Выход")

# Nothing was said of a selection going, no group was announced by its role
# alone, and no key was named after a drop-down.
speech.read()
extra = [said for said in speech.said
         if "unselected" in said or said.startswith("panel.") or said.strip(" .") in ("Вниз", "Down")]
if extra:
    fail("Orca said %s" % extra)
print("PASS")
