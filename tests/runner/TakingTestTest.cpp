#include "RunnerFixture.h"

#include "editor/Unit1.h"
#include "platform/Ansi.h"
#include "runner/Unit3.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// What a question with two answers shows, without the picture. Cases with more answers append
// their rows and sort the copy, because ShownOverThePicture returns sorted names.
const QStringList QuestionScreen2 = {"Button1", "Panel1",       "Label1",      "Label2",
                                     "Label8",  "Memo1",        "Panel2",      "Label4",
                                     "Label5",  "RadioButton1", "RadioButton2"};

TEST_F(RunnerTest, OpeningATestShowsItsHeaderAndFirstQuestion) {
    OpenTest(WriteTestFile("three.zet", MakeTest(12, 3, 1)));
    EXPECT_EQ(Form3->Label1->text(), QStringLiteral("Количество вопросов: 12"));
    EXPECT_EQ(Form3->Label2->text(), QStringLiteral("Количество вариантов ответа: 3"));
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("ВОПРОС  1"));
    EXPECT_EQ(Form3->Memo1->Text(), QStringLiteral("Вопрос 1"));
    EXPECT_EQ(Form3->Label4->text(), QStringLiteral("Ответ 1.1"));
    EXPECT_EQ(Form3->Label5->text(), QStringLiteral("Ответ 1.2"));
    EXPECT_EQ(Form3->Label6->text(), QStringLiteral("Ответ 1.3"));
    // The count includes the question on screen, so it is 1 before anything has been answered.
    EXPECT_EQ(Form3->AskedCount, 1);
    EXPECT_EQ(Form3->TestRunning, 1);
    EXPECT_FALSE(Form3->Button1->isEnabled()) << "nothing is ticked yet";
}

// Answers names only the controls that come on top of QuestionScreen2, so it is empty for two
// answers.
struct VariantCase {
    int Variants;
    QStringList Answers;
};

// GoogleTest finds this function by its argument type and uses it to describe the parameter,
// instead of dumping the bytes of the struct.
void PrintTo(const VariantCase& variants, std::ostream* out) {
    *out << variants.Variants;
}

// RunnerTest has no parameter of its own; WithParamInterface adds one while the fixture's setup
// and helpers stay in use.
class AnswerRows : public RunnerTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(AnswerRows, QuestionScreenShowsAsManyAnswersAsTheTestHas) {
    const VariantCase& param = GetParam();
    OpenTest(WriteTestFile("test.zet", MakeTest(2, param.Variants, 1)));
    QStringList expected = QuestionScreen2;
    expected << param.Answers;
    expected.sort();
    EXPECT_EQ(ShownOverThePicture(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, AnswerRows,
    ::testing::Values(VariantCase{2, {}}, VariantCase{3, {"Label6", "RadioButton3"}},
                      VariantCase{4, {"Label6", "Label7", "RadioButton3", "RadioButton4"}}));

class NextQuestion : public RunnerTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(NextQuestion, ShowsNoTickWhicheverAnswerWasTicked) {
    const TickCase& param = GetParam();
    // The correct answer is the one that will be ticked, so RightCount must become 1 in every
    // case. Two questions are needed so that another one follows.
    OpenTest(WriteTestFile("test.zet", MakeTest(2, param.Variants, param.Ticked)));
    Answer(param.Ticked);
    EXPECT_EQ(Form3->RightCount, 1);
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("ВОПРОС  2"));
    EXPECT_EQ(Form3->Memo1->Text(), QStringLiteral("Вопрос 2"));
    // All four buttons are checked, even those this test does not show, since a tick left on a
    // hidden button would turn up again in a later test with more answers.
    for (TRadioButton* tick :
         {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3, Form3->RadioButton4}) {
        EXPECT_FALSE(tick->isChecked()) << tick->accessibleName().toStdString();
    }
    QStringList expected = QuestionScreen2;
    // Answer 3 adds Label6 and RadioButton3, and answer 4 adds Label7 and RadioButton4. With two
    // answers the loop adds nothing.
    for (int answer = 3; answer <= param.Variants; ++answer) {
        expected << QStringLiteral("Label%1").arg(answer + 3)
                 << QStringLiteral("RadioButton%1").arg(answer);
    }
    expected.sort();
    EXPECT_EQ(ShownOverThePicture(), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryTick, NextQuestion, ::testing::ValuesIn(EveryTick()));

TEST_F(RunnerTest, TickEnablesTheNextButtonAtThePoll) {
    OpenTest(WriteTestFile("test.zet", MakeTest(2, 2, 1)));
    // With the timer running, a poll could enable the button before the check below and hide which
    // of the two did it.
    Form3->Timer1->stop();
    Tick(Form3->RadioButton2);
    EXPECT_EQ(Form3->ChosenAnswer, 2);
    EXPECT_FALSE(Form3->Button1->isEnabled()) << "only the poll enables the button";
    Form3->Timer1->start();
    EXPECT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }));

    // Clicking the ticked button again changes nothing. The answer is cleared
    // the way a handler clears it, so that the poll looks again.
    Invoke([] { Form3->ChosenAnswer = 0; });
    Tick(Form3->RadioButton2);
    // If the second click had been taken as a new choice, this would be 2 again.
    EXPECT_EQ(Form3->ChosenAnswer, 0);
}

TEST_F(RunnerTest, WholeTestIsTakenToItsGradeThenRepeatedAndFinished) {
    OpenTest(WriteTestFile("test.zet", MakeTest(3, 3, 2)));
    Answer(2);
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("ВОПРОС  2"));
    EXPECT_EQ(Form3->Memo1->Text(), QStringLiteral("Вопрос 2"));
    EXPECT_FALSE(Form3->RadioButton2->isChecked()) << "the next question starts unticked";
    Answer(1);
    Answer(2);

    EXPECT_EQ(Form3->Label10->text(), QStringLiteral("Количество правильных ответов: 2"));
    // Two of three answers were right: 5 * 2 / 3, shown with 15 significant digits and a decimal
    // comma.
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 3,33333333333333"));
    QStringList results = VisibleControls();
    results.sort();
    EXPECT_EQ(results, (QStringList{"Button2", "Button5", "Image1", "Label1", "Label10", "Label2",
                                    "Label9", "Panel1"}));
    EXPECT_EQ(Form3->TestRunning, 1) << "the results screen still counts as a test in progress";

    // Button2 starts the same test again from its first question, without the open dialog.
    Click(Form3->Button2);
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("ВОПРОС  1"));
    EXPECT_FALSE(Form3->Label10->isHidden()) << "the last run's count stays in view";
    EXPECT_TRUE(Form3->Label9->isHidden());
    EXPECT_TRUE(Form3->Button2->isHidden());
    EXPECT_TRUE(Form3->Button5->isHidden());
    Answer(2);
    Answer(2);
    Answer(2);
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 5"));
    // The count starts afresh with the repeated run: it is 3, not the 2 of the first run plus 3.
    EXPECT_EQ(Form3->Label10->text(), QStringLiteral("Количество правильных ответов: 3"));

    // Button5 leaves the results for the start screen and clears the counters, so nothing carries
    // over into the next test.
    Click(Form3->Button5);
    EXPECT_EQ(VisibleControls(), QStringList{"Image1"});
    EXPECT_EQ(Form3->TestRunning, 0);
    EXPECT_EQ(Form3->AskedCount, 0);
    EXPECT_EQ(Form3->RightCount, 0);
}

TEST_F(RunnerTest, TestCanBeTakenWithTheKeyboardAlone) {
    OpenTest(WriteTestFile("test.zet", MakeTest(1, 2, 2)));
    Form3->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    Form3->RadioButton1->setFocus();
    QTest::keyClick(Form3->RadioButton1, Qt::Key_Space);
    EXPECT_EQ(Form3->ChosenAnswer, 1);
    QTest::keyClick(Form3->RadioButton1, Qt::Key_Down);
    EXPECT_EQ(Form3->ChosenAnswer, 2) << "the arrow keys move the tick";
    // A disabled button ignores keys, so the poll has to come first.
    ASSERT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }));
    Form3->Button1->setFocus();
    QTest::keyClick(Form3->Button1, Qt::Key_Space);
    // The correct answer is 2, so the full grade shows that the tick moved by the arrow key was
    // graded, not the first one.
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 5"));
    Form3->Button5->setFocus();
    QTest::keyClick(Form3->Button5, Qt::Key_Return);
    EXPECT_EQ(Form3->TestRunning, 0);
}

TEST_F(RunnerTest, CreateTestIsRefusedOnTheResultsScreenAndAcceptedAfterFinishing) {
    OpenTest(WriteTestFile("test.zet", MakeTest(1, 2, 1)));
    // The only question is answered, which leads to the results screen, where TestRunning is still
    // 1.
    Answer(1);
    auto refusal = ExpectMessageBox();
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([refusal] { return refusal->Seen; }));
    EXPECT_EQ(refusal->Text, QStringLiteral("Сначало закончите тест"));
    EXPECT_FALSE(Form3->Label9->isHidden()) << "the results stay as they were";

    // Finishing sets TestRunning back to 0, and that is what lets the same command through below.
    Click(Form3->Button5);
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    EXPECT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    EXPECT_FALSE(Form3->isVisible());
}

TEST_F(RunnerTest, OtherVariantCountShowsTheHeaderOnly) {
    // The file ends after its header, so what appears depends on the two numbers alone. Five
    // answers is more than the four rows of the screen, and the runner then shows no question and
    // no error.
    OpenTest(WriteTestFile("five.zet", "3\r\n5\r\n"));
    QStringList visible = VisibleControls();
    visible.sort();
    EXPECT_EQ(visible, (QStringList{"Image1", "Label1", "Label2", "Label8", "Panel1"}));
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("0"));
    EXPECT_EQ(Form3->Label2->text(), QStringLiteral("Количество вариантов ответа: 5"));
    // The test counts as running although there is nothing to answer.
    EXPECT_EQ(Form3->TestRunning, 1);

    // Opening another test is the way out.
    OpenTest(WriteTestFile("two.zet", MakeTest(1, 2, 1)));
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("ВОПРОС  1"));
}

TEST_F(RunnerTest, HeaderShowsTheConvertedCountAndTheSecondLineAsWritten) {
    // The generated header "12\r\n2\r\n" is 7 characters long; substr cuts it off so that the
    // unusual one takes its place. Leading zeros and a leading space are accepted in a number.
    OpenTest(WriteTestFile("test.zet", "0012\r\n 2\r\n" + MakeTest(12, 2, 1).substr(7)));
    EXPECT_EQ(Form3->Label1->text(), QStringLiteral("Количество вопросов: 12"));
    // One of the two spaces belongs to the label and the other comes from the file.
    EXPECT_EQ(Form3->Label2->text(), QStringLiteral("Количество вариантов ответа:  2"));
    EXPECT_EQ(Form3->Memo1->Text(), QStringLiteral("Вопрос 1"));
}

// Message is the whole text expected in the error box, and Name serves as file name and as
// description of the case.
struct RefusedFile {
    const char* Name;
    std::string Bytes;
    QString Message;
};

void PrintTo(const RefusedFile& file, std::ostream* out) {
    *out << file.Name;
}

class RefusedFiles : public RunnerTest, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedFiles, LeaveTheStartScreenWithTheErrorBox) {
    // A good test is running first, so the case also shows that a refused file ends it and does
    // not leave its question on screen.
    OpenTest(WriteTestFile("good.zet", MakeTest(2, 2, 1)));
    const RefusedFile& param = GetParam();
    auto box = OpenTest(WriteTestFile(param.Name, param.Bytes));
    ASSERT_TRUE(WaitUntil([box] { return box->Seen; }));
    EXPECT_EQ(box->Text, param.Message);
    EXPECT_EQ(box->Title, QStringLiteral("Zet"));
    EXPECT_EQ(box->Icon, QMessageBox::Critical);
    EXPECT_EQ(VisibleControls(), QStringList{"Image1"});
    EXPECT_EQ(Form3->TestRunning, 0);
    // The text is still the one set by good.zet; the label is hidden by now.
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("ВОПРОС  1")) << "Label8 is not set";

    // The program goes on and takes a good test afterwards.
    OpenTest(WriteTestFile("good.zet", MakeTest(1, 2, 1)));
    Answer(1);
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 5"));
}

// The first three cases fail in the conversion, which quotes the offending text: an empty file
// gives an empty first line, and a trailing space is not accepted. The other three convert but
// miss the range, with 0 and 256 as the nearest values outside it.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFiles,
    ::testing::Values(RefusedFile{"empty.zet", "", "'' is not a valid integer value."},
                      RefusedFile{"blank.zet", "3 \r\n2\r\n", "'3 ' is not a valid integer value."},
                      RefusedFile{"variant.zet", "3\r\nfour\r\n",
                                  "'four' is not a valid integer value."},
                      RefusedFile{"zero.zet", "0\r\n3\r\n",
                                  QStringLiteral("Количество вопросов должно быть от 1 до 255.")},
                      RefusedFile{"negative.zet", "-1\r\n2\r\n",
                                  QStringLiteral("Количество вопросов должно быть от 1 до 255.")},
                      RefusedFile{"large.zet", "256\r\n4\r\n",
                                  QStringLiteral("Количество вопросов должно быть от 1 до 255.")}));

TEST_F(RunnerTest, MissingFileTypedIntoTheDialogFailsWithFileNotFound) {
    // No file of this name is ever written, so the dialog hands over a path with nothing behind
    // it.
    auto box = OpenTest(folder_.filePath("missing.zet"));
    ASSERT_TRUE(WaitUntil([box] { return box->Seen; }));
    EXPECT_EQ(box->Text, QStringLiteral("File not found."));
    EXPECT_EQ(VisibleControls(), QStringList{"Image1"});
}

TEST_F(RunnerTest, EmptyCorrectAnswerFailsOnEveryPressAndChangesNothing) {
    // The file stops before the correct answer of its first question. The question can still be
    // shown, because that line is converted only when the answer is graded.
    OpenTest(WriteTestFile("short.zet", "2\r\n2\r\nQ\r\nA\r\nB\r\n"));
    Tick(Form3->RadioButton1);
    ASSERT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }));
    // The second press shows that the failed one used up neither the tick nor the question. Each
    // press needs a newly armed box.
    for (int press = 0; press < 2; ++press) {
        auto box = ExpectMessageBox();
        Click(Form3->Button1);
        ASSERT_TRUE(WaitUntil([box] { return box->Seen; }));
        EXPECT_EQ(box->Text, QStringLiteral("'' is not a valid integer value."));
        EXPECT_EQ(Form3->ChosenAnswer, 1);
        EXPECT_EQ(Form3->AskedCount, 1);
        EXPECT_EQ(Form3->RightCount, 0);
        EXPECT_TRUE(Form3->RadioButton1->isChecked());
    }
}

TEST_F(RunnerTest, TickLeftFromAnEarlierTestIsNotGraded) {
    OpenTest(WriteTestFile("first.zet", MakeTest(2, 2, 1)));
    // The answer is ticked but not sent, so a choice is pending when the next file is opened.
    Tick(Form3->RadioButton1);
    OpenTest(WriteTestFile("second.zet", MakeTest(1, 2, 1)));
    EXPECT_EQ(Form3->ChosenAnswer, 0);
    // The choice is cleared at once, but the button follows only at the next poll, hence the wait.
    EXPECT_TRUE(WaitUntil([] { return !Form3->Button1->isEnabled(); }))
        << "no answer is ticked on screen";
}

TEST_F(RunnerTest, PressBeforeThePollHasNoAnswerToGrade) {
    OpenTest(WriteTestFile("test.zet", MakeTest(2, 2, 1)));
    // From here on the button changes only when the test asks for it.
    Form3->Timer1->stop();
    Tick(Form3->RadioButton1);
    // Does by hand what the poll would do, so that the click below finds the button enabled.
    Form3->Knopka();
    Click(Form3->Button1);
    EXPECT_EQ(Form3->AskedCount, 2);
    EXPECT_TRUE(Form3->Button1->isEnabled()) << "the poll has not run since";
    // The first press moved on and left no answer chosen, yet the button is still enabled. The
    // press must neither grade nor skip question 2.
    Click(Form3->Button1);
    EXPECT_EQ(Form3->AskedCount, 2) << "a second press without a tick is ignored";
    EXPECT_EQ(Form3->RightCount, 1);
}

TEST_F(RunnerTest, CancellingTheDialogEndsTheRunningTest) {
    OpenTest(WriteTestFile("test.zet", MakeTest(2, 2, 1)));
    // Cancelling does not return to the question that was open; the runner goes to its start
    // screen as it does after Button5.
    OpenTest(QString());
    EXPECT_EQ(VisibleControls(), QStringList{"Image1"});
    EXPECT_EQ(Form3->TestRunning, 0);
    EXPECT_EQ(Form3->AskedCount, 0);
}

TEST_F(RunnerTest, OpeningFromTheResultsScreenShowsTheNewFirstQuestion) {
    OpenTest(WriteTestFile("test.zet", MakeTest(1, 2, 1)));
    Answer(1);
    OpenTest(WriteTestFile("next.zet", MakeTest(2, 4, 1)));
    EXPECT_TRUE(Form3->Label9->isHidden());
    // Unlike a repeat with Button2, which leaves the last count in view, a newly opened test hides
    // it.
    EXPECT_TRUE(Form3->Label10->isHidden());
    EXPECT_TRUE(Form3->Button2->isHidden());
    EXPECT_TRUE(Form3->Button5->isHidden());
    EXPECT_EQ(Form3->Label8->text(), QStringLiteral("ВОПРОС  1"));
    EXPECT_EQ(Form3->RightCount, 0);
}

TEST_F(RunnerTest, ChosenFileFolderBecomesTheCurrentFolder) {
    OpenTest(WriteTestFile("test.zet", MakeTest(1, 2, 1)));
    // Both sides are made canonical, because the temporary folder may be reached through a
    // symbolic link and the plain paths could then differ.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(),
              QFileInfo(folder_.path()).canonicalFilePath());
}

TEST_F(RunnerTest, WrongAndUntickableCorrectNumbersCountAsWrong) {
    // The correct answers are given as 0 and 7, while only 1 and 2 can be ticked. Both are valid
    // integers, so no error box appears and no answer can match.
    OpenTest(WriteTestFile("test.zet", "2\r\n2\r\nQ1\r\nA\r\nB\r\n0\r\nQ2\r\nA\r\nB\r\n7\r\n"));
    Answer(1);
    Answer(2);
    EXPECT_EQ(Form3->Label10->text(), QStringLiteral("Количество правильных ответов: 0"));
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 0"));
}

// Counts whose grade reads differently when the right answers are divided
// by the questions before the product with 5, one each way of rounding; and a
// grade with the decimal separator of the user's locale, a comma or a point.
// The suite runs each case under its locale (LC_ALL); the others are skipped.
struct GradeCase {
    int Questions;
    int Right;
    const char* Locale;
    const char* Shown;
};

void PrintTo(const GradeCase& grade, std::ostream* out) {
    *out << grade.Right << " right of " << grade.Questions << " under " << grade.Locale;
}

class Grade : public RunnerTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(Grade, IsFiveTimesTheRightAnswersDividedByTheQuestions) {
    const GradeCase& param = GetParam();
    if (qgetenv("LC_ALL") != param.Locale) {
        GTEST_SKIP() << "a case for the locale " << param.Locale;
    }
    OpenTest(WriteTestFile("grade.zet", MakeTest(param.Questions, 2, 1)));
    for (int question = 1; question <= param.Questions; ++question) {
        Answer(question <= param.Right ? 1 : 2);
    }
    EXPECT_EQ(Form3->Label10->text(),
              QStringLiteral("Количество правильных ответов: %1").arg(param.Right));
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: ") + param.Shown);
}

INSTANTIATE_TEST_SUITE_P(OrderOfTheProductAndLocale, Grade,
                         ::testing::Values(GradeCase{11, 10, "ru_RU.UTF-8", "4,54545454545455"},
                                           GradeCase{13, 12, "ru_RU.UTF-8", "4,61538461538461"},
                                           GradeCase{3, 2, "ru_RU.UTF-8", "3,33333333333333"},
                                           GradeCase{3, 2, "C.UTF-8", "3.33333333333333"}));

TEST_F(RunnerTest, AnswerLabelsAreNotShortened) {
    // W is a wide letter, so 200 of them outgrow the panel in any usual font.
    const std::string answer(200, 'W');
    OpenTest(WriteTestFile("long.zet", "1\r\n2\r\nQ\r\n" + answer + "\r\nB\r\n1\r\n"));
    EXPECT_EQ(Form3->Label4->text().size(), 200);
    // The label grows with its text instead of wrapping or shortening it, so the whole answer
    // stays in the label even where it cannot be seen.
    EXPECT_GT(Form3->Label4->width(), Form3->Panel2->width()) << "cut off at the panel's edge";
}

} // namespace
