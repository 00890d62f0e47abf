#include "runner/RunnerFixture.h"

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "platform/Ansi.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QAccessible>
#include <QTest>

namespace {

QString AccessibleName(QWidget* control) {
    // Qt returns null for an object it has no interface for; that counts as having no name, so the
    // caller's comparison fails instead of the program crashing.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QAccessible::Role AccessibleRole(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->role();
}

// The names come back in the order of the arguments, so a test compares a whole row of controls at
// once and a swapped pair fails.
QStringList Names(std::initializer_list<QWidget*> controls) {
    QStringList names;
    for (QWidget* control : controls) {
        names << AccessibleName(control);
    }
    return names;
}

QStringList Captions(std::initializer_list<TLabel*> labels) {
    QStringList captions;
    for (TLabel* label : labels) {
        captions << label->text();
    }
    return captions;
}

// The controls of a form that the keyboard can reach and that are shown.
QList<QWidget*> ShownFocusableControls(TForm* form) {
    QList<QWidget*> controls;
    for (QWidget* control : form->Client()->findChildren<QWidget*>()) {
        // isVisibleTo leaves aside whether the form itself is on the screen. findChildren descends
        // to any depth, so the parent check is what leaves out widgets nested inside other
        // controls.
        if (control->isVisibleTo(form) && control->focusPolicy() != Qt::NoFocus &&
            control->parentWidget() == form->Client()) {
            controls << control;
        }
    }
    return controls;
}

// Every control the keyboard can reach on the form's screen has a name.
void ExpectEveryShownControlNamed(TForm* form) {
    // An empty list passes without a word, so callers first make sure that the screen they mean is
    // showing. EXPECT lets one run report every unnamed control.
    for (QWidget* control : ShownFocusableControls(form)) {
        EXPECT_FALSE(AccessibleName(control).isEmpty())
            << form->windowTitle().toStdString() << ": a " << control->metaObject()->className()
            << " at " << control->x() << ',' << control->y() << " has no name";
    }
}

class RunnerNamesTest : public RunnerTest {};

TEST_F(RunnerNamesTest, AnswerButtonsAreNamedByTheAnswersBesideThemOnEveryQuestion) {
    OpenTest(WriteTestFile(QStringLiteral("four.zet"), MakeTest(2, 4, 1)));
    ASSERT_TRUE(Form3->RadioButton4->isVisible());
    // The digits are question and answer: "Ответ 1.3" is the third answer of question 1.
    const QStringList first = {QStringLiteral("Ответ 1.1"), QStringLiteral("Ответ 1.2"),
                               QStringLiteral("Ответ 1.3"), QStringLiteral("Ответ 1.4")};
    // The labels are compared with the same list as the buttons, which ties each name to the text
    // seen beside it.
    EXPECT_EQ(Captions({Form3->Label4, Form3->Label5, Form3->Label6, Form3->Label7}), first);
    EXPECT_EQ(
        Names({Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3, Form3->RadioButton4}),
        first);

    // Moves on to question 2. The buttons are the same widgets, so names set only once would still
    // read "Ответ 1.1" and so on.
    Answer(2);
    EXPECT_EQ(
        Names({Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3, Form3->RadioButton4}),
        QStringList({QStringLiteral("Ответ 2.1"), QStringLiteral("Ответ 2.2"),
                     QStringLiteral("Ответ 2.3"), QStringLiteral("Ответ 2.4")}));
}

TEST_F(RunnerNamesTest, NamesFollowTheNextTestAndRepeating) {
    OpenTest(WriteTestFile(QStringLiteral("two.zet"), MakeTest(1, 2, 1)));
    EXPECT_EQ(Names({Form3->RadioButton1, Form3->RadioButton2}),
              QStringList({QStringLiteral("Ответ 1.1"), QStringLiteral("Ответ 1.2")}));
    Answer(1);
    ASSERT_TRUE(Form3->Button2->isVisible());

    OpenTest(WriteTestFile(QStringLiteral("other.zet"),
                           ToAnsi(QStringLiteral("1\r\n3\r\nСтолица?\r\nМосква\r\nКиев\r\n"
                                                 "Минск\r\n1\r\n"))));
    EXPECT_EQ(
        Names({Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3}),
        QStringList({QStringLiteral("Москва"), QStringLiteral("Киев"), QStringLiteral("Минск")}));
    EXPECT_EQ(AccessibleName(Form3->Memo1), QStringLiteral("Вопрос 1"))
        << "the question box carries the number shown above it: "
        << Form3->Label8->text().toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form3->Memo1)->text(QAccessible::Value),
              QStringLiteral("Столица?"));
}

TEST_F(RunnerNamesTest, NamesChangeNothingOnTheScreen) {
    OpenTest(WriteTestFile(QStringLiteral("four.zet"), MakeTest(1, 4, 1)));
    for (TRadioButton* radioButton :
         {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3, Form3->RadioButton4}) {
        // The names must not be given through the buttons' own text, which would be drawn beside
        // them next to the labels.
        EXPECT_TRUE(radioButton->text().isEmpty());
        EXPECT_EQ(radioButton->size(), QSize(17, 17));
    }
    EXPECT_TRUE(Form3->Memo1->toPlainText() == QStringLiteral("Вопрос 1"));
}

TEST_F(RunnerNamesTest, EveryControlOnEveryRunnerScreenHasAName) {
    OpenTest(WriteTestFile(QStringLiteral("three.zet"), MakeTest(1, 3, 1)));
    ASSERT_TRUE(Form3->Memo1->isVisible());
    ExpectEveryShownControlNamed(Form3);
    // Asked for by itself because the helper looks only at controls that take the focus.
    EXPECT_FALSE(AccessibleName(Form3->Image1).isEmpty());
    // The test has one question, so this answer leads to the results, the second screen to check.
    Answer(1);
    ASSERT_TRUE(Form3->Button5->isVisible());
    ExpectEveryShownControlNamed(Form3);
}

// What a review of the screen finds: each answer once, as its radio button's
// name, and the picture only where the screen shows it.
TEST_F(RunnerNamesTest, AnswersAreFoundOnceAndThePictureWhereItShows) {
    const auto picture = [] { return QAccessible::queryAccessibleInterface(Form3->Image1); };
    const QRect whole(Form3->Image1->mapToGlobal(QPoint(0, 0)), Form3->Image1->size());
    EXPECT_FALSE(picture()->state().invisible) << "the start screen shows it whole";
    EXPECT_EQ(picture()->rect(), whole);

    OpenTest(WriteTestFile(QStringLiteral("two.zet"), MakeTest(1, 2, 1)));
    ASSERT_TRUE(Form3->Memo1->isVisible());
    EXPECT_TRUE(picture()->state().invisible) << "the question screen covers it";
    for (TLabel* label : {Form3->Label4, Form3->Label5}) {
        QAccessibleInterface* answer = QAccessible::queryAccessibleInterface(label);
        EXPECT_EQ(answer->text(QAccessible::Name), label->text());
        EXPECT_FALSE(answer->state().invisible);
        EXPECT_TRUE(answer->rect().isEmpty()) << "found with its button, not on a place of its own";
    }
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(Form3->RadioButton1)->rect().isEmpty());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(Form3->Label1)->rect().isEmpty());

    Answer(1);
    ASSERT_TRUE(Form3->Button5->isVisible());
    EXPECT_FALSE(picture()->state().invisible) << "the results screen shows its lower part";
    const QRect below = picture()->rect();
    EXPECT_EQ(below.bottom(), whole.bottom());
    EXPECT_EQ(below.width(), whole.width());
    EXPECT_EQ(below.top(), Form3->Panel1->mapToGlobal(QPoint(0, Form3->Panel1->height())).y());
}

TEST_F(RunnerNamesTest, PanelsAreBackgroundsNotGroups) {
    for (TForm* form : std::initializer_list<TForm*>{Form1, Form3}) {
        int panels = 0;
        // findChildren returns hidden widgets too, so panels of screens not showing now are
        // checked as well.
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            if (!dynamic_cast<TPanel*>(widget)) {
                continue;
            }
            ++panels;
            // The runner's header is the group its results are read from.
            EXPECT_EQ(AccessibleRole(widget),
                      widget == Form3->Panel1 ? QAccessible::Grouping : QAccessible::Client);
            EXPECT_TRUE(AccessibleName(widget).isEmpty());
        }
        // Without this count the loop would pass even if it found no panel at all.
        EXPECT_EQ(panels, form == Form1 ? 3 : 2);
    }
    EXPECT_EQ(AccessibleRole(Form3->Client()), QAccessible::Client);
}

class EditorNamesTest : public ZetTest {
protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base one has to be called here.
        ZetTest::SetUp();
        ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests below
        // can rely on the editor being open.
        ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    }
};

TEST_F(EditorNamesTest, AnswerFieldsAndCorrectAnswerButtonsAreNamedByTheirLetters) {
    EXPECT_EQ(Names({Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit6}),
              QStringList({QStringLiteral("Вопрос ") + Form1->Label11->text(),
                           QStringLiteral("Ответ A"), QStringLiteral("Ответ B"),
                           QStringLiteral("Ответ C"), QStringLiteral("Ответ D")}));
    EXPECT_EQ(
        Names({Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4}),
        QStringList({QStringLiteral("Правильный ответ A"), QStringLiteral("Правильный ответ B"),
                     QStringLiteral("Правильный ответ C"), QStringLiteral("Правильный ответ D")}));
    for (TRadioButton* radioButton :
         {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4}) {
        EXPECT_TRUE(radioButton->text().isEmpty());
    }
    // A correct-answer button carries its answer's text while there is one.
    Form1->Edit3->setText(QStringLiteral("Париж"));
    EXPECT_EQ(AccessibleName(Form1->RadioButton1), QStringLiteral("Правильный ответ A: Париж"));
    Form1->Edit3->Clear();
    EXPECT_EQ(AccessibleName(Form1->RadioButton1), QStringLiteral("Правильный ответ A"));
}

TEST_F(EditorNamesTest, CountFieldsFollowTheirPrompt) {
    // The prompt at first opening says "Выберите"; after the editor has been left it says
    // "Введите". The name has to change with it.
    EXPECT_EQ(AccessibleName(Form1->Edit1), QStringLiteral("Выберите количество вопросов"));
    ExpectEveryShownControlNamed(Form1);

    Form1->Edit1->setFocus();
    TypeText(Form1->Edit1, QStringLiteral("2"));
    Click(Form1->Button1);
    ASSERT_TRUE(Form1->ComboBox1->isVisible());
    EXPECT_EQ(AccessibleName(Form1->ComboBox1), QStringLiteral("Выберите количетство ответов:"));
    ExpectEveryShownControlNamed(Form1);

    ChooseMenu(Form1->Menu(), QStringLiteral("Файл"), QStringLiteral("Выход"));
    ASSERT_TRUE(WaitUntil([] { return Form3->isVisible(); }));
    EXPECT_EQ(AccessibleName(Form1->Edit1), QStringLiteral("Введите количество вопросов"));
    // Compares with the label itself, so that name and prompt cannot drift apart even if the
    // wording changes.
    EXPECT_EQ(AccessibleName(Form1->Edit1), Form1->Label1->text());
}

TEST_F(EditorNamesTest, EveryControlOnTheQuestionScreenHasAName) {
    Form1->Edit1->setFocus();
    TypeText(Form1->Edit1, QStringLiteral("1"));
    Click(Form1->Button1);
    // The third entry stands for four answers, the fullest question screen; Edit6, the field of
    // answer D, confirms it below.
    Form1->ComboBox1->setCurrentIndex(2);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button2->isEnabled(); }));
    Click(Form1->Button2);
    ASSERT_TRUE(Form1->Edit6->isVisible());
    ExpectEveryShownControlNamed(Form1);
}

TEST_F(EditorNamesTest, TheQuestionFieldCarriesTheQuestionNumber) {
    Form1->Edit1->setFocus();
    // Two questions, so that Button3 leads to another question rather than to the final screen.
    TypeText(Form1->Edit1, QStringLiteral("2"));
    Click(Form1->Button1);
    Form1->ComboBox1->setCurrentIndex(0);
    Click(Form1->Button2);
    EXPECT_EQ(AccessibleName(Form1->Edit2), QStringLiteral("Вопрос 1"));
    // Button3 becomes enabled once a correct answer is ticked, even with the text fields left
    // empty.
    Tick(Form1->RadioButton1);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
    Click(Form1->Button3);
    EXPECT_EQ(AccessibleName(Form1->Edit2), QStringLiteral("Вопрос 2"));
    // An arrow of dashes says nothing when read aloud, so the name is a word while the caption
    // keeps the arrow.
    EXPECT_EQ(AccessibleName(Form1->Button3), QStringLiteral("Далее"));
    EXPECT_EQ(Form1->Button3->text(), QStringLiteral("----->"));
}

// Windows are frames and dialogs; the answers a named group holding the
// buttons shown.
TEST_F(RunnerNamesTest, WindowsAreFramesAndDialogsAndTheAnswersAGroup) {
    EXPECT_EQ(AccessibleRole(Form3), QAccessible::Window);
    EXPECT_EQ(AccessibleRole(Form1), QAccessible::Window);
    // The element type is spelled out because the forms are of different classes, from which a
    // bare braced list cannot deduce one.
    for (QWidget* dialog : std::initializer_list<QWidget*>{Form2, Form4, Form5}) {
        EXPECT_EQ(AccessibleRole(dialog), QAccessible::Dialog);
    }
    // The window has no title to take a name from, so the name must come from elsewhere.
    EXPECT_EQ(AccessibleName(Form4), QStringLiteral("Цвет"));
    EXPECT_TRUE(Form4->windowTitle().isEmpty());
    EXPECT_EQ(AccessibleName(Form3->Button1), QStringLiteral("Далее"));

    OpenTest(WriteTestFile(QStringLiteral("three.zet"), MakeTest(1, 3, 1)));
    // The group is reached from one of its buttons, by the same parent link a screen reader
    // follows.
    QAccessibleInterface* group =
        QAccessible::queryAccessibleInterface(Form3->RadioButton1)->parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Варианты ответа"));
    // ASSERT rather than EXPECT, since child(2) below needs a third child.
    ASSERT_EQ(group->childCount(), 3) << "the hidden fourth answer is no part of the group";
    EXPECT_EQ(group->child(2)->object(), Form3->RadioButton3);
    // The group stands between the buttons and the client area, so it adds a level without cutting
    // them off from the window.
    EXPECT_EQ(group->parent()->object(), Form3->Client());
}

using OtherWindowsNamesTest = ZetTest;

TEST_F(OtherWindowsNamesTest, ButtonsAndChoicesAreNamedByTheirCaptions) {
    EXPECT_EQ(
        Names({Form4->RadioButton1, Form4->RadioButton2, Form4->RadioButton3, Form4->RadioButton5,
               Form4->Button1}),
        QStringList({QStringLiteral("Красный"), QStringLiteral("Синий"), QStringLiteral("Белый"),
                     QStringLiteral("Желтый"), QStringLiteral("Применить")}));
    EXPECT_EQ(AccessibleName(Form5->Button1), QStringLiteral("ОК"));
    // Spoken with the Cyrillic "С"; the captions keep their Latin "C".
    EXPECT_EQ(AccessibleName(Form2->Button1), QStringLiteral("Сохранить"));
    EXPECT_EQ(Form2->Button1->text(), QStringLiteral("Cохранить"));
    EXPECT_EQ(AccessibleName(Form1), QStringLiteral("Создать тест"));
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Cоздать тест"));
    EXPECT_EQ(AccessibleName(Form2->Edit1), QStringLiteral("Введите имя файла:"))
        << "the name field is named by its prompt";
}

} // namespace
