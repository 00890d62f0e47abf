// How screen readers read the texts of the question box and of the fields,
// on the real widgets.
#include "runner/RunnerFixture.h"

#include "editor/Unit1.h"
#include "platform/Ansi.h"
#include "runner/Unit3.h"

#include <QAccessible>
#include <QTest>

namespace {

QAccessibleTextInterface* TextOf(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control)->textInterface();
}

QString LineAt(QWidget* control, int offset) {
    int start = -1;
    int end = -1;
    return TextOf(control)->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
}

const QString LongQuestion = QStringLiteral(
    "Столица России? В каком городе, который стоит на берегу реки Москвы и был основан в "
    "двенадцатом веке князем Юрием Долгоруким, находится Кремль и заседает правительство "
    "страны?");

const QString SecondQuestion = QStringLiteral("Ещё раз: ") + LongQuestion;

class TextReadingTest : public RunnerTest {
protected:
    void OpenLongQuestion() {
        OpenTest(WriteTestFile(QStringLiteral("long.zet"),
                               ToAnsi(QStringLiteral("2\r\n2\r\n") + LongQuestion +
                                      QStringLiteral("\r\nДа\r\nНет\r\n1\r\n") + SecondQuestion +
                                      QStringLiteral("\r\nДа\r\nНет\r\n1\r\n"))));
        ASSERT_TRUE(Form3->Memo1->isVisible());
        ASSERT_EQ(Form3->Memo1->Text(), LongQuestion);
    }
};

TEST_F(TextReadingTest, TheQuestionIsOneLineUntilTheCaretMovesThenTheLinesShown) {
    OpenLongQuestion();
    EXPECT_EQ(LineAt(Form3->Memo1, 0), LongQuestion) << "read whole as it appears";
    EXPECT_FALSE(Form3->Memo1->textInteractionFlags() & Qt::TextEditable);

    Form3->Memo1->setFocus();
    QTest::keyClick(Form3->Memo1, Qt::Key_Down);
    const int caret = TextOf(Form3->Memo1)->cursorPosition();
    EXPECT_GT(caret, 0) << "Down moves the caret to the second line";
    const QString second = LineAt(Form3->Memo1, caret);
    EXPECT_FALSE(second.isEmpty());
    EXPECT_TRUE(LongQuestion.contains(second));
    EXPECT_LT(second.size(), LongQuestion.size());
    EXPECT_TRUE(LongQuestion.startsWith(LineAt(Form3->Memo1, 0)));
    EXPECT_LT(LineAt(Form3->Memo1, 0).size(), LongQuestion.size());

    // The next question is read whole again.
    Answer(1);
    EXPECT_EQ(LineAt(Form3->Memo1, 0), SecondQuestion);
}

TEST_F(TextReadingTest, AFieldIsOneLineWithOneRunOfAttributes) {
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    Form1->Edit1->setFocus();
    TypeText(Form1->Edit1, QStringLiteral("12"));
    QAccessibleTextInterface* text = TextOf(Form1->Edit1);
    for (int offset : {0, 1, 2}) {
        EXPECT_EQ(LineAt(Form1->Edit1, offset), QStringLiteral("12")) << offset;
    }
    int start = -1;
    int end = -1;
    text->attributes(1, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form1->Edit1)->text(QAccessible::Value),
              QStringLiteral("12"));
}

TEST_F(TextReadingTest, TabSelectsAFilledFieldWhole) {
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    Form1->Edit1->setFocus();
    TypeText(Form1->Edit1, QStringLiteral("12"));
    QTest::keyClick(Form1->Edit1, Qt::Key_Tab);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button1->hasFocus(); }));
    EXPECT_FALSE(Form1->Edit1->hasSelectedText()) << "leaving drops the selection";
    QTest::keyClick(Form1->Button1, Qt::Key_Backtab);
    ASSERT_TRUE(WaitUntil([] { return Form1->Edit1->hasFocus(); }));
    EXPECT_EQ(Form1->Edit1->selectedText(), QStringLiteral("12"));
    EXPECT_EQ(Form1->Edit1->cursorPosition(), 2);
}

} // namespace
