// A test built after "Выход" with the variant count the chooser still shows
// from the test before: the question screens show that many answer rows, and
// the saved test can be taken.

#include "SaveFixture.h"

#include "editor/Unit1.h"
#include "runner/RunnerFixture.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QMenuBar>
#include <QTest>

namespace {

using RebuildAfterExitTest = SaveTest;

// Has to return void, because a failed ASSERT leaves the function with a plain return.
void OpenEditor() {
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
}

// Empties the fields the last question left and enters a question.
void EnterFreshQuestion(const QString& question, const QStringList& answers, int correct) {
    // All five are cleared whatever the variant count, so no text of an earlier question can mix
    // with the new one.
    for (TEdit* field : {Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit6}) {
        field->clear();
    }
    EnterQuestion(question, answers, correct);
}

TEST_F(RebuildAfterExitTest, ShownVariantCountIsTakenAndTheTestCanBeTaken) {
    MessageBoxes boxes;
    OpenEditor();
    EnterCount(QStringLiteral("1"));
    ChooseVariants(4);
    EnterQuestion(QStringLiteral("Старый"), {"a", "b", "c", "d"}, 1);
    ChooseMenu(Form1->Menu(), QStringLiteral("Файл"), QStringLiteral("Выход"));
    ASSERT_TRUE(WaitUntil([] { return Form3->isVisible(); }));
    // "Выход" sets the draft's variant count back to 0 while the chooser goes on showing "4". The
    // rest of the test is about this difference.
    ASSERT_EQ(Form1->DraftVariantCount, 0);

    // The next test: a new count, and "OK" on the "4" still shown.
    OpenEditor();
    // Selects the old count, so that the typed "2" replaces it instead of being added to it.
    QTest::keyClick(Form1->Edit1, Qt::Key_A, Qt::ControlModifier);
    TypeText(Form1->Edit1, QStringLiteral("2"));
    Click(Form1->Button1);
    ASSERT_EQ(Form1->ComboBox1->currentText(), QStringLiteral("4"));
    // The button has to be usable although nothing has touched the chooser since "Выход".
    ASSERT_TRUE(Form1->Button2->isEnabled());
    Click(Form1->Button2);

    for (int question = 1; question <= 2; ++question) {
        // Checked before each question is entered: had the count stayed 0, the four answer rows
        // would be missing here.
        EXPECT_EQ(VisibleControls(), QuestionScreen(4)) << "question " << question;
        EXPECT_EQ(Form1->Label10->text(), QStringLiteral("Количество вариантов ответа - 4"));
        // The correct number is question + 2, so question 1 has 3 and question 2 has 4. Both lie
        // in rows that a smaller variant count would not offer.
        EnterFreshQuestion(
            QStringLiteral("Вопрос %1").arg(question),
            {QStringLiteral("A%1").arg(question), QStringLiteral("B%1").arg(question),
             QStringLiteral("C%1").arg(question), QStringLiteral("D%1").arg(question)},
            question + 2);
    }
    ASSERT_EQ(Form1->Label11->text(), QStringLiteral("Все 2 вопросов были созданы"));
    Click(Form1->Button4);
    TypeInto(Form2->Edit1, QStringLiteral("second"));
    Click(Form2->Button1);
    EXPECT_EQ(Read("second.zet"),
              Cp1251(QStringLiteral("2\r\n4\r\n"
                                    "Вопрос 1\r\nA1\r\nB1\r\nC1\r\nD1\r\n3\r\n"
                                    "Вопрос 2\r\nA2\r\nB2\r\nC2\r\nD2\r\n4\r\n")));

    EXPECT_FALSE(OpenTest(folder_.filePath(QStringLiteral("second.zet")))->Seen);
    ASSERT_TRUE(WaitUntil([] { return Form3->Memo1->isVisible(); }));
    EXPECT_EQ(Form3->Label7->text(), QStringLiteral("D1"));
    // Buttons 3 and 4, in the order of the questions' correct numbers.
    TRadioButton* ticks[] = {Form3->RadioButton3, Form3->RadioButton4};
    for (TRadioButton* tick : ticks) {
        Tick(tick);
        // The button is not usable until an answer is ticked, so the click has to wait for it.
        ASSERT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }));
        Click(Form3->Button1);
    }
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 5"));
    // The message after << is evaluated only when the expectation fails, that is when the list has
    // an entry, so front() is not called on an empty list.
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Seen().front().Text.toStdString();
}

} // namespace
