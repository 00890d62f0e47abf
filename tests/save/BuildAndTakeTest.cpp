/*
 * Plays one user's whole path through the program's windows: a test is built in the editor, saved
 * under a typed name, opened in the runner and taken to its grade. The question table supplies
 * what is typed and which answers are chosen, while the expected bytes are spelled out separately,
 * so the two must be changed together. The forms are global and keep their state while a test
 * runs; the second case depends on this when it opens the editor again after a save.
 */
#include "SaveFixture.h"

#include "editor/Unit1.h"
#include "runner/RunnerFixture.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QDir>
#include <QMenuBar>

namespace {

using BuildAndTakeTest = SaveTest;

struct Question {
    QString text;
    QStringList answers;
    // Counted from 1, as it is written to the file, whereas answers is indexed from 0.
    int correct;
};

// The correct numbers run 1, 2, 3, so each position is right once. The wrong last answer further
// down relies on the third question not having 1 as its correct number.
const Question Questions[] = {
    {QStringLiteral("Какая река самая длинная в Европе?"),
     {QStringLiteral("Волга"), QStringLiteral("Дунай"), QStringLiteral("Днепр")},
     1},
    {QStringLiteral("Сколько будет 7 × 8?"),
     {QStringLiteral("54"), QStringLiteral("56"), QStringLiteral("58")},
     2},
    {QStringLiteral("Столица Канады?"),
     {QStringLiteral("Торонто"), QStringLiteral("Монреаль"), QStringLiteral("Оттава")},
     3},
};

// The file the three questions are written as: the counts, then each
// question's text, its three answers and the number of the correct one, every
// line ended by CR LF, in Windows-1251. "×" has no place in that code page.
std::string ExpectedFile() {
    // The last line ends in CR LF too. The "×" typed in the second question is expected back as
    // "?", so "7 × 8" is saved as "7 ? 8".
    return Cp1251(QStringLiteral("3\r\n3\r\n"
                                 "Какая река самая длинная в Европе?\r\nВолга\r\nДунай\r\n"
                                 "Днепр\r\n1\r\n"
                                 "Сколько будет 7 ? 8?\r\n54\r\n56\r\n58\r\n2\r\n"
                                 "Столица Канады?\r\nТоронто\r\nМонреаль\r\nОттава\r\n3\r\n"));
}

TEST_F(BuildAndTakeTest, TestBuiltInTheEditorIsSavedOpenedAndTakenInTheRunner) {
    // Build: "Создать тест", the counts, the three questions, "OK".
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    // Fatal, because everything after it types into the editor's fields.
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    EnterCount(QStringLiteral("3"));
    ChooseVariants(3);
    for (const Question& question : Questions) {
        EnterQuestion(question.text, question.answers, question.correct);
    }
    ASSERT_EQ(Form1->Label11->text(), QStringLiteral("Все 3 вопросов были созданы"));
    Click(Form1->Button4);
    ASSERT_TRUE(Form2->isVisible());

    // Save under a name of its own in the current folder.
    TypeInto(Form2->Edit1, QStringLiteral("география"));
    Click(Form2->Button1);
    // The whole folder is compared, so this also shows that ".zet" was added and that no other
    // file was left beside the test.
    EXPECT_EQ(Entries(), QStringList{"география.zet"});
    EXPECT_EQ(Read("география.zet"), ExpectedFile());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    ASSERT_TRUE(Form3->isVisible());

    // Open it in the runner.
    auto dialog = ExpectOpenDialog(folder_.filePath(QStringLiteral("география.zet")));
    // The answer to the open dialog is set up beforehand, since this call is what brings the
    // dialog up; Seen then proves that it appeared.
    Form3->N2Click();
    ASSERT_TRUE(dialog->Seen);
    EXPECT_EQ(Form3->Label1->text(), QStringLiteral("Количество вопросов: 3"));
    EXPECT_EQ(Form3->Label2->text(), QStringLiteral("Количество вариантов ответа: 3"));
    EXPECT_EQ(Form3->Memo1->Text(), Questions[0].text);
    EXPECT_EQ(Form3->Label4->text(), QStringLiteral("Волга"));
    EXPECT_EQ(Form3->Label6->text(), QStringLiteral("Днепр"));
    // With three answers per question the fourth row has nothing to show.
    EXPECT_TRUE(Form3->RadioButton4->isHidden());

    // Take it with every answer right.
    for (const Question& question : Questions) {
        Answer(question.correct);
    }
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 5"));
    EXPECT_EQ(Form3->Label10->text(), QStringLiteral("Количество правильных ответов: 3"));

    // Again, with the last answer wrong: the grade has a decimal comma.
    Click(Form3->Button2);
    // Answers 1, 2, 1 against the correct 1, 2, 3 make two right out of three, and 5 × 2 / 3 gives
    // 3,33333333333333.
    Answer(1);
    Answer(2);
    Answer(1);
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 3,33333333333333"));
    EXPECT_EQ(Form3->Label10->text(), QStringLiteral("Количество правильных ответов: 2"));
}

TEST_F(BuildAndTakeTest, EditorReopenedAfterASaveShowsItsFinalScreenAndSavesAgain) {
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    EnterCount(QStringLiteral("1"));
    ChooseVariants(2);
    EnterQuestion(QStringLiteral("Да?"), {QStringLiteral("Да"), QStringLiteral("Нет")}, 1);
    Click(Form1->Button4);
    TypeInto(Form2->Edit1, QStringLiteral("first"));
    Click(Form2->Button1);
    ASSERT_TRUE(Form3->isVisible());

    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    // The editor comes back on its last screen with the draft kept, so the test can be saved again
    // without being entered anew.
    EXPECT_EQ(VisibleControls(), FinalScreen());
    Click(Form1->Button4);
    ASSERT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("first"));
    // Adds to the name still in the field: "first" becomes "first-copy".
    TypeText(Form2->Edit1, QStringLiteral("-copy"));
    Click(Form2->Button1);
    // Sorted by name, "first-copy.zet" comes first because "-" precedes "." in character order.
    EXPECT_EQ(Entries(), (QStringList{"first-copy.zet", "first.zet"}));
    EXPECT_EQ(Read("first-copy.zet"), Read("first.zet"));
    EXPECT_EQ(Read("first.zet"), Cp1251(QStringLiteral("1\r\n2\r\nДа?\r\nДа\r\nНет\r\n1\r\n")));
}

} // namespace
