/*
 * Plays whole runs of the editor, from the question count to the final screen and back to the
 * runner, and checks the visible controls, the draft variables and the texts stored in DraftBank.
 * Form1 is shared by all the steps, so each test must pass the screens in order: count, variants,
 * then questions. A 10 ms poll enables "----->" once a tick is noted, so tests either wait for it
 * or stop Timer1 to hold a state still. The last tests leave and reopen the same window, because
 * texts and choices survive the reset.
 */
#include "EditorFixture.h"

#include "editor/Unit1.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QMenuBar>
#include <QTest>

namespace {

using WizardTest = EditorTest;

// Slots are numbered from 1, as questions are. The result is the stored bytes, so Cyrillic text
// must be compared through Cp1251.
std::string Stored(Column column, int slot) {
    return std::string(Form1->DraftBank.Read(column, slot).Text());
}

QString Answer(int question, int answer) {
    // Both numbers go into the text, such as "Ответ 2.3" for answer 3 of question 2, so texts of
    // different rows or questions cannot be confused.
    return QStringLiteral("Ответ %1.%2").arg(question).arg(answer);
}

QStringList Answers(int question, int variants) {
    QStringList answers;
    for (int answer = 1; answer <= variants; ++answer) {
        answers << Answer(question, answer);
    }
    return answers;
}

// The question-count screen as it was before the count was refused.
void ExpectCountScreenUnchanged() {
    EXPECT_EQ(VisibleControls(), CountScreen());
    EXPECT_EQ(Form1->DraftQuestionCount, 0);
    // An accepted count would have changed this prompt, so the old text shows that the wizard did
    // not move on.
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("Выберите количество вопросов"));
    EXPECT_TRUE(Form1->isVisible());
}

void ExpectError(const ModalRecord& box, const QString& text) {
    // A refused count is reported under the application's own title, while the message shown
    // during typing is titled "Information".
    EXPECT_EQ(box.Title, Application().Title());
    EXPECT_EQ(box.Text, text);
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
}

// --- The screens -----------------------------------------------------------

class ScreensTest : public EditorTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScreensTest, WizardGoesFromTheCountsThroughEachQuestionToTheFinalScreen) {
    const int variants = GetParam();
    EXPECT_EQ(VisibleControls(), CountScreen());

    // Two questions are the fewest that show both ways out of a question screen: on to the next
    // question, and on to the final screen.
    EnterCount(QStringLiteral("2"));
    EXPECT_EQ(Form1->DraftQuestionCount, 2);
    EXPECT_EQ(VisibleControls(), VariantScreen());
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("Выберите количетство ответов:"));
    EXPECT_FALSE(Form1->Button2->isEnabled());

    // ChooseItem is used here and not ChooseVariants, so that the state between the choice and the
    // press of "OK" can be checked.
    ChooseItem(Form1->ComboBox1, variants - 2);
    EXPECT_EQ(Form1->DraftVariantCount, variants);
    EXPECT_TRUE(Form1->Button2->isEnabled());
    Click(Form1->Button2);
    EXPECT_EQ(VisibleControls(), QuestionScreen(variants));
    EXPECT_EQ(Form1->Label9->text(), QStringLiteral("Количество вопросов - 2"));
    EXPECT_EQ(Form1->Label10->text(),
              QStringLiteral("Количество вариантов ответа - %1").arg(variants));
    EXPECT_EQ(Form1->Label2->text(), QStringLiteral("Введите вопрос:"));
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("1"));
    EXPECT_FALSE(Form1->Button3->isEnabled());

    EnterQuestion(QStringLiteral("Вопрос 1"), Answers(1, variants), 1);
    EXPECT_EQ(VisibleControls(), QuestionScreen(variants));
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("2"));
    EXPECT_EQ(Form1->DraftIndex, 2);
    // The noted answer must be cleared together with the ticks, or the poll would enable "----->"
    // for a question that has no tick.
    EXPECT_EQ(Form1->DraftCorrect, 0);
    for (TEdit* edit : {Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit6}) {
        EXPECT_TRUE(edit->text().isEmpty());
    }
    for (TRadioButton* tick :
         {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4}) {
        EXPECT_FALSE(tick->isChecked());
    }
    // The button stays enabled until the poll notices that no tick is noted. Without this wait,
    // the one inside EnterQuestion could be met by the state left over from question 1.
    ASSERT_TRUE(WaitUntil([] { return !Form1->Button3->isEnabled(); }));

    // The last visible row is ticked this time, after the first row for question 1, so both ends
    // of the range are used.
    EnterQuestion(QStringLiteral("Вопрос 2"), Answers(2, variants), variants);
    EXPECT_EQ(VisibleControls(), FinalScreen());
    EXPECT_EQ(Form1->Label2->text(), QStringLiteral("Готово"));
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("Все 2 вопросов были созданы"));
    EXPECT_EQ(Form1->Label9->text(), QStringLiteral("Количество вопросов - 2"));
    // The index stays on the last question and does not run past the count.
    EXPECT_EQ(Form1->DraftIndex, 2);
    EXPECT_EQ(Form1->DraftCorrect, variants);
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("Вопрос 2")) << "the last texts stay";
}

INSTANTIATE_TEST_SUITE_P(EveryAnswerCount, ScreensTest, ::testing::Values(2, 3, 4));

// With a count of 1 the first question is also the last, so no second question screen may appear.
TEST_F(WizardTest, CountOfOneFinishesAtTheFirstQuestion) {
    EnterCount(QStringLiteral("1"));
    ChooseVariants(2);
    EnterQuestion(QStringLiteral("Единственный"), Answers(1, 2), 2);
    EXPECT_EQ(VisibleControls(), FinalScreen());
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("Все 1 вопросов были созданы"));
}

TEST_F(WizardTest, FinalOkShowsTheSaveWindowBesideTheEditorAsOftenAsPressed) {
    EnterCount(QStringLiteral("1"));
    ChooseVariants(2);
    EnterQuestion(QStringLiteral("Вопрос"), Answers(1, 2), 1);
    Click(Form1->Button4);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(VisibleControls(), FinalScreen());
    // The second press gets through while the save window is open, so that window does not block
    // the editor.
    Click(Form1->Button4);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(VisibleControls(), FinalScreen());
}

// --- The question-count field ------------------------------------------------

struct Typing {
    // The keys are UTF-8 and are decoded before they are split, so "я" is one key although it
    // takes two bytes.
    const char* keys;
    // Running totals, with one entry for each character of keys. For "a1" they are {1, 2}: "a" is
    // no number, and neither is "a1". For "-5" they are {1, 1}: "-" is refused but "-5" is a
    // number.
    std::vector<int> boxesAfterEachKey;
};

class CountFieldTest : public EditorTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(CountFieldTest, EachChangeToANonNumberShowsTheMessageAndOkIsEnabledAtOnce) {
    const QString keys = QString::fromUtf8(GetParam().keys);
    // Must exist before the first key, because a box opened by typing waits for a click that only
    // this object gives.
    MessageBoxes boxes;
    QTest::mouseClick(Form1->Edit1, Qt::LeftButton);
    for (qsizetype key = 0; key < keys.size(); ++key) {
        SCOPED_TRACE(keys.left(key + 1).toStdString());
        // Sending one character at a time makes the field change once per step, so each box can be
        // traced to its key.
        TypeText(Form1->Edit1, keys.mid(key, 1));
        EXPECT_EQ(boxes.Seen().size(), std::size_t(GetParam().boxesAfterEachKey[key]));
        // The button becomes enabled even when the text is not a number; the press of "OK" is what
        // tests the value.
        EXPECT_TRUE(Form1->Button1->isEnabled());
    }
    for (const ModalRecord& box : boxes.Seen()) {
        EXPECT_EQ(box.Title, QStringLiteral("Information"));
        EXPECT_EQ(box.Text, QStringLiteral("Значение не является числом!"));
        EXPECT_EQ(box.Icon, QMessageBox::Information);
    }
    EXPECT_EQ(VisibleControls(), CountScreen());
}

// The cases cover a number, a number spoiled by its second key, a text wrong from the start, a
// sign completed by a digit, and a letter outside ASCII.
INSTANTIATE_TEST_SUITE_P(Texts, CountFieldTest,
                         ::testing::Values(Typing{"12", {0, 0}}, Typing{"1a", {0, 1}},
                                           Typing{"a1", {1, 2}}, Typing{"-5", {1, 1}},
                                           Typing{"я", {1}}));

TEST_F(WizardTest, DeletingTheLastCharacterShowsTheMessage) {
    MessageBoxes boxes;
    TypeInto(Form1->Edit1, QStringLiteral("5"));
    EXPECT_TRUE(boxes.Seen().empty());
    // Removing the only character leaves an empty text, which counts as a change to something that
    // is not a number.
    QTest::keyClick(Form1->Edit1, Qt::Key_Backspace);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].Text, QStringLiteral("Значение не является числом!"));
    EXPECT_TRUE(Form1->Edit1->text().isEmpty());
    EXPECT_TRUE(Form1->Button1->isEnabled());
}

TEST_F(WizardTest, OkWithANonNumberReportsTheConversionErrorAndChangesNothing) {
    MessageBoxes boxes;
    EnterCount(QStringLiteral("1a"));
    // The first box comes from typing the "a", the second from pressing "OK". The size check is
    // fatal because element 1 is read next.
    ASSERT_EQ(boxes.Seen().size(), 2u);
    ExpectError(boxes.Seen()[1], QStringLiteral("'1a' is not a valid integer value."));
    ExpectCountScreenUnchanged();
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("1a"));
}

// A text typed into the count field and whether "OK" is to take it.
struct CountCase {
    const char* text;
    bool accepted;
};

class QuestionCountTest : public EditorTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(QuestionCountTest, OkTakesOnlyCountsTheBankCanHold) {
    const QString text = QString::fromUtf8(GetParam().text);
    MessageBoxes boxes;
    EnterCount(text);
    // Only the critical boxes come from "OK". Typing "-1" also brings up an information box at the
    // "-", and that one must not be counted.
    std::vector<ModalRecord> errors;
    for (const ModalRecord& box : boxes.Seen()) {
        if (box.Icon == QMessageBox::Critical) {
            errors.push_back(box);
        }
    }
    if (GetParam().accepted) {
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(Form1->DraftQuestionCount, text.toInt());
        EXPECT_EQ(VisibleControls(), VariantScreen());
        // The remaining checks describe a refusal, so an accepted count ends here.
        return;
    }
    ASSERT_EQ(errors.size(), 1u);
    ExpectError(errors[0], QStringLiteral("Количество вопросов должно быть от 1 до 255."));
    ExpectCountScreenUnchanged();
    EXPECT_EQ(Form1->DraftIndex, 1);
}

// The values sit on both sides of each limit: 0 and 1 at the bottom, 255 and 256 at the top, with
// -1 as a number below zero.
INSTANTIATE_TEST_SUITE_P(Counts, QuestionCountTest,
                         ::testing::Values(CountCase{"0", false}, CountCase{"-1", false},
                                           CountCase{"256", false}, CountCase{"1", true},
                                           CountCase{"255", true}));

// --- The answer count ----------------------------------------------------------

TEST_F(WizardTest, LaterChoiceOfTheAnswerCountWins) {
    EnterCount(QStringLiteral("1"));
    // Index 2 is the item "4" and index 0 is "2". The count follows each choice at once, before
    // "OK" is pressed.
    ChooseItem(Form1->ComboBox1, 2);
    EXPECT_EQ(Form1->DraftVariantCount, 4);
    ChooseItem(Form1->ComboBox1, 0);
    EXPECT_EQ(Form1->DraftVariantCount, 2);
    Click(Form1->Button2);
    EXPECT_EQ(VisibleControls(), QuestionScreen(2));
}

TEST_F(WizardTest, TypedTextOutsideTheListChangesNothing) {
    EnterCount(QStringLiteral("1"));
    // Typed into the inner line edit, since the box is editable. "5" matches none of the items
    // "2", "3" and "4", so the count stays 0 and "OK" stays disabled.
    TypeInto(Form1->ComboBox1->lineEdit(), QStringLiteral("5"));
    EXPECT_EQ(Form1->DraftVariantCount, 0);
    EXPECT_FALSE(Form1->Button2->isEnabled());
    // A typed text that is an item's counts as choosing it.
    QTest::keyClick(Form1->ComboBox1->lineEdit(), Qt::Key_Backspace);
    TypeText(Form1->ComboBox1->lineEdit(), QStringLiteral("3"));
    EXPECT_EQ(Form1->DraftVariantCount, 3);
    EXPECT_TRUE(Form1->Button2->isEnabled());
}

// --- Ticks and "----->" ------------------------------------------------------------

class QuestionScreenTest : public EditorTest {
protected:
    // Leaves the editor at question 1 of 3 with all four answer rows shown. Later questions
    // remain, so pressing "----->" leads to another question and not to the final screen.
    void SetUp() override {
        EditorTest::SetUp();
        EnterCount(QStringLiteral("3"));
        ChooseVariants(4);
    }
};

TEST_F(QuestionScreenTest, EachTickNotesItsAnswer) {
    TRadioButton* ticks[] = {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3,
                             Form1->RadioButton4};
    for (int number = 1; number <= 4; ++number) {
        Tick(ticks[number - 1]);
        EXPECT_EQ(Form1->DraftCorrect, number);
        for (int other = 1; other <= 4; ++other) {
            // All four buttons are checked after each tick, which shows that the previous tick
            // went away as well as that the new one came.
            EXPECT_EQ(ticks[other - 1]->isChecked(), other == number);
        }
    }
}

class NextQuestionTest : public EditorTest, public ::testing::WithParamInterface<TickCase> {};

// Each case gives an answer count and the answer to tick. The ticks are checked one by one because
// a single button left checked would mislead the user while DraftCorrect is already 0.
TEST_P(NextQuestionTest, ShowsNoTickWhicheverAnswerWasTicked) {
    const TickCase& param = GetParam();
    EnterCount(QStringLiteral("3"));
    ChooseVariants(param.Variants);
    EnterQuestion(QStringLiteral("Вопрос 1"), Answers(1, param.Variants), param.Ticked);
    // The correct answer is stored as text, so a tick on answer 3 is read back as "3".
    EXPECT_EQ(Stored(Column::Correct, 1), std::to_string(param.Ticked));
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("2"));
    EXPECT_EQ(VisibleControls(), QuestionScreen(param.Variants));
    EXPECT_EQ(Form1->DraftCorrect, 0);
    for (TRadioButton* tick :
         {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4}) {
        // The buttons have no text of their own, so the accessible name tells which one failed.
        EXPECT_FALSE(tick->isChecked()) << tick->accessibleName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTick, NextQuestionTest, ::testing::ValuesIn(EveryTick()));

TEST_F(QuestionScreenTest, OnlyThePollEnablesTheNextButtonAndOnlyAfterATick) {
    EXPECT_FALSE(Form1->Button3->isEnabled());
    // 50 ms leaves time for several polls at 10 ms each, so the button is seen to stay disabled
    // and not merely to be late.
    QTest::qWait(50);
    EXPECT_FALSE(Form1->Button3->isEnabled()) << "no tick, no \"----->\"";

    // With the poll stopped, anything that enables the button could only come from the tick
    // itself.
    Form1->Timer1->stop();
    Tick(Form1->RadioButton3);
    QTest::qWait(50);
    EXPECT_FALSE(Form1->Button3->isEnabled()) << "the tick itself enables nothing";
    // start() without an argument keeps the interval set before, so polling goes on as it did.
    Form1->Timer1->start();
    EXPECT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
}

TEST_F(QuestionScreenTest, SecondPressBeforeThePollIsIgnored) {
    TypeInto(Form1->Edit2, QStringLiteral("Вопрос 1"));
    Tick(Form1->RadioButton2);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
    // Hold the poll so that "----->" stays enabled between the two presses.
    Form1->Timer1->stop();
    Click(Form1->Button3);
    // Fatal, because a disabled button would swallow the second click and the test would then pass
    // without proving anything.
    ASSERT_TRUE(Form1->Button3->isEnabled());
    // The first press cleared the noted answer, so this one finds no tick for question 2 and must
    // neither store nor move on.
    Click(Form1->Button3);

    EXPECT_EQ(Form1->DraftIndex, 2);
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("2"));
    EXPECT_EQ(Stored(Column::Question, 1), Cp1251(QStringLiteral("Вопрос 1")));
    EXPECT_EQ(Stored(Column::Correct, 1), "2");
    EXPECT_EQ(Stored(Column::Correct, 2), "") << "nothing is stored for question 2";
}

class StoringTest : public EditorTest, public ::testing::WithParamInterface<int> {};

// With fewer than four answers the lower fields are hidden, yet their texts must reach the bank
// too. Each field gets a different text, so a swap between columns would be noticed.
TEST_P(StoringTest, AllFiveFieldsAreStoredWhateverTheAnswerCount) {
    const int variants = GetParam();
    EnterCount(QStringLiteral("2"));
    ChooseVariants(variants);
    TEdit* fields[] = {Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit6};
    const QString texts[] = {QStringLiteral("Сколько?"), QStringLiteral("Один"),
                             QStringLiteral("Два"), QStringLiteral("Три"),
                             QStringLiteral("Четыре")};
    // The fields shown are typed into; the hidden ones hold a text all the same.
    for (int field = 0; field < 5; ++field) {
        // Field 0 is the question, so fields 1 to variants are the answers shown. With 2 variants,
        // fields 0 to 2 are typed into and fields 3 and 4 are set directly.
        if (field <= variants) {
            TypeInto(fields[field], texts[field]);
        } else {
            fields[field]->setText(texts[field]);
        }
    }
    Tick(Form1->RadioButton2);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
    Click(Form1->Button3);

    const Column columns[] = {Column::Question, Column::Answer1, Column::Answer2, Column::Answer3,
                              Column::Answer4};
    for (int field = 0; field < 5; ++field) {
        EXPECT_EQ(Stored(columns[field], 1), Cp1251(texts[field])) << field;
    }
    EXPECT_EQ(Stored(Column::Correct, 1), "2");
}

INSTANTIATE_TEST_SUITE_P(EveryAnswerCount, StoringTest, ::testing::Values(2, 3, 4));

TEST_F(QuestionScreenTest, TextOfThreeHundredCharactersIsStoredAsItsFirst255) {
    // The text is set directly, which spares 300 key presses.
    Form1->Edit2->setText(QString(300, QChar(u'я')));
    // 256 characters in all: 254 times "b", then "c" as number 255 and "d" as number 256. The cut
    // must fall exactly between the last two.
    Form1->Edit6->setText(QString(254, QChar(u'b')) + QStringLiteral("cd"));
    Tick(Form1->RadioButton1);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
    Click(Form1->Button3);
    // "я" is the single byte 0xFF in Windows-1251, so 255 characters are 255 bytes.
    EXPECT_EQ(Stored(Column::Question, 1), std::string(255, '\xFF'));
    EXPECT_EQ(Stored(Column::Answer4, 1), std::string(254, 'b') + "c");
}

TEST_F(WizardTest, CoveredNextButtonOnTheFinalScreenStoresTheLastQuestionAgain) {
    EnterCount(QStringLiteral("1"));
    ChooseVariants(2);
    EnterQuestion(QStringLiteral("Вопрос"), Answers(1, 2), 2);
    ASSERT_EQ(VisibleControls(), FinalScreen());
    EXPECT_TRUE(Form1->Button3->isEnabled()) << "reached with Tab while a tick is noted";
    // The key goes straight to the button. A mouse click at that place would reach Button4, which
    // lies above it.
    QTest::keyClick(Form1->Button3, Qt::Key_Space);
    EXPECT_EQ(VisibleControls(), FinalScreen());
    // The index must stay at 1, as moving on would pass the question count of 1.
    EXPECT_EQ(Form1->DraftIndex, 1);
    EXPECT_EQ(Stored(Column::Question, 1), Cp1251(QStringLiteral("Вопрос")));
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("Все 1 вопросов были созданы"));
}

// --- "Файл" → "Выход" ------------------------------------------------------------

void Exit() {
    // Waiting for the runner matters because ReopenEditor goes on to use its menu.
    ChooseMenu(Form1->Menu(), QStringLiteral("Файл"), QStringLiteral("Выход"));
    ASSERT_TRUE(WaitUntil([] { return Form3->isVisible(); }));
}

// Takes the same way in as EditorTest::SetUp, but Form1 is the same object as before and keeps its
// texts, choices and ticks.
void ReopenEditor() {
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
}

// The question-count screen as the reset leaves it: the empty count line
// below the prompt is hidden too.
QStringList CountScreenAfterReset() {
    // Differs from CountScreen only in that Label10 is missing.
    return {"Panel1", "Label1", "Edit1", "Button1"};
}

// The screen from which the editor is left, in the order the wizard reaches them.
enum class ResetFrom { CountScreen, VariantScreen, QuestionScreen, FinalScreen };

class ResetTest : public EditorTest, public ::testing::WithParamInterface<ResetFrom> {};

TEST_P(ResetTest, ExitFromAnyScreenReturnsToTheRunnerWithTheCountScreenRestored) {
    // The steps add up: each later screen needs the earlier ones passed first. VariantScreen takes
    // only the count, QuestionScreen also the variants, and FinalScreen also both questions.
    if (GetParam() != ResetFrom::CountScreen) {
        EnterCount(QStringLiteral("2"));
    }
    if (GetParam() == ResetFrom::QuestionScreen || GetParam() == ResetFrom::FinalScreen) {
        ChooseVariants(3);
    }
    if (GetParam() == ResetFrom::FinalScreen) {
        EnterQuestion(QStringLiteral("Вопрос 1"), Answers(1, 3), 1);
        EnterQuestion(QStringLiteral("Вопрос 2"), Answers(2, 3), 3);
    }
    Exit();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form3->isVisible());
    // Read before the editor is opened again, so the reset is shown to happen on leaving and not
    // on the next showing.
    EXPECT_EQ(Form1->DraftQuestionCount, 0);
    EXPECT_EQ(Form1->DraftVariantCount, 0);
    EXPECT_EQ(Form1->DraftIndex, 1);

    ReopenEditor();
    EXPECT_EQ(VisibleControls(), CountScreenAfterReset())
        << "no \"----->\" or \"OK\" left at the bottom";
    // The prompt after a reset begins with "Введите", while a new editor shows "Выберите", so this
    // text also tells that the reset took place.
    EXPECT_EQ(Form1->Label1->text(), QStringLiteral("Введите количество вопросов"));
    // The final screen had changed this label to "Готово", so the reset has to put the question
    // prompt back.
    EXPECT_EQ(Form1->Label2->text(), QStringLiteral("Введите вопрос:"));
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ResetTest,
                         ::testing::Values(ResetFrom::CountScreen, ResetFrom::VariantScreen,
                                           ResetFrom::QuestionScreen, ResetFrom::FinalScreen));

TEST_F(WizardTest, NextTestAfterAResetStartsWithWhatTheResetLeft) {
    EnterCount(QStringLiteral("1"));
    ChooseVariants(3);
    // Three answers and a tick on the second give values that can be recognised after the
    // reopening.
    EnterQuestion(QStringLiteral("Старый вопрос"), Answers(1, 3), 2);
    Exit();
    ReopenEditor();

    // The previous count, with "OK" enabled.
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("1"));
    // Nothing is typed in this round, so the button must already be enabled for the old count to
    // be taken again.
    EXPECT_TRUE(Form1->Button1->isEnabled());
    Click(Form1->Button1);

    // The previous choice, with "OK" enabled while no answer count is set.
    EXPECT_EQ(VisibleControls(), (QStringList{"Panel1", "Label1", "ComboBox1", "Button2"}));
    EXPECT_EQ(Form1->ComboBox1->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(Form1->Button2->isEnabled());
    // The box shows "3" while the variable is 0. The press of "OK" below must therefore take the
    // count from the box, as no new choice sets it.
    EXPECT_EQ(Form1->DraftVariantCount, 0);
    Click(Form1->Button2);

    // The choice shown is taken: rows A to C; the last question's texts and
    // tick; the question prompt.
    EXPECT_EQ(Form1->DraftVariantCount, 3);
    EXPECT_EQ(VisibleControls(), QuestionScreen(3));
    EXPECT_EQ(Form1->Label2->text(), QStringLiteral("Введите вопрос:"));
    EXPECT_EQ(Form1->Label10->text(), QStringLiteral("Количество вариантов ответа - 3"));
    EXPECT_EQ(Form1->Label11->text(), QStringLiteral("1"));
    EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("Старый вопрос"));
    EXPECT_EQ(Form1->Edit3->text(), Answer(1, 1));
    // The tick on screen and the noted answer must agree, or the poll and the stored result would
    // follow a different answer from the one shown.
    EXPECT_TRUE(Form1->RadioButton2->isChecked());
    EXPECT_EQ(Form1->DraftCorrect, 2);
    // The noted answer is enough for the poll, so the old question could be stored again without a
    // new tick.
    EXPECT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
    EXPECT_TRUE(Form1->Button4->isHidden()) << "the old test's \"OK\" is gone";
}

TEST_F(WizardTest, NewTestAfterAFinishedOneIsBuiltWithTheMouseIntoTheFirstSlots) {
    EnterCount(QStringLiteral("2"));
    ChooseVariants(2);
    EnterQuestion(QStringLiteral("Старый 1"), Answers(1, 2), 1);
    EnterQuestion(QStringLiteral("Старый 2"), Answers(2, 2), 2);
    Exit();
    ReopenEditor();

    // The old count is selected and typed over.
    QTest::keyClick(Form1->Edit1, Qt::Key_A, Qt::ControlModifier);
    // The typed "1" replaces the selected "2". Without the selection the digits would join into
    // another number.
    TypeText(Form1->Edit1, QStringLiteral("1"));
    Click(Form1->Button1);
    ChooseVariants(4);
    EXPECT_EQ(VisibleControls(), QuestionScreen(4));
    // These three fields still hold the texts of the old second question. Edit5 and Edit6 were
    // hidden with two answers and never filled, so they need no clearing.
    Form1->Edit2->clear();
    Form1->Edit3->clear();
    Form1->Edit4->clear();
    // The tick on answer 4 differs from both old ticks, so a leftover value would show in the
    // stored result.
    EnterQuestion(QStringLiteral("Новый"), Answers(1, 4), 4);
    EXPECT_EQ(VisibleControls(), FinalScreen());
    EXPECT_EQ(Stored(Column::Question, 1), Cp1251(QStringLiteral("Новый")));
    EXPECT_EQ(Stored(Column::Correct, 1), "4");
    // The new test has one question and writes slot 1 only, so slot 2 still holds the old second
    // question.
    EXPECT_EQ(Stored(Column::Question, 2), Cp1251(QStringLiteral("Старый 2")))
        << "a slot keeps its texts until a test stores there";
}

} // namespace
