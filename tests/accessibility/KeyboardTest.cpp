#include "runner/RunnerFixture.h"

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>

namespace {

// Where keys go: the open menu, else the control with the focus, else the
// active window.
QWidget* KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    if (QWidget* focus = QApplication::focusWidget()) {
        return focus;
    }
    return QApplication::activeWindow();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = KeyTarget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
    QTest::qWait(10);
}

void Type(const QString& text) {
    QWidget* target = KeyTarget();
    ASSERT_NE(target, nullptr);
    TypeText(target, text);
}

QString ActiveMenuText(QMenuBar* menuBar) {
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        return popup->activeAction() ? popup->activeAction()->text() : QString();
    }
    return menuBar->activeAction() ? menuBar->activeAction()->text() : QString();
}

// Waits until the form is the active window, the one that takes the keys.
bool WaitActive(QWidget* form) {
    return WaitUntil([form] { return QApplication::activeWindow() == form; });
}

// Waits for the open dialog to close and for the runner to take the keys. The
// program activates the runner again itself (AfterTheOpenDialog checks that);
// this activates it as well, as a window manager may.
void ReturnFromDialog() {
    ASSERT_TRUE(WaitUntil([] { return !QApplication::activeModalWidget(); }));
    Form3->activateWindow();
    ASSERT_TRUE(WaitActive(Form3));
}

// Opens the menu bar with Alt and walks with the arrow keys to item `item`
// of top menu `menu` (both counted from 0).
void WalkMenu(TForm* form, int menu, int item) {
    ASSERT_TRUE(WaitActive(form));
    Press(Qt::Key_Alt);
    ASSERT_TRUE(form->Menu()->hasFocus()) << "Alt does not open the menu bar";
    for (int step = 0; step < menu; ++step) {
        Press(Qt::Key_Right);
    }
    Press(Qt::Key_Down);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Down does not open the menu";
    for (int step = 0; step < item; ++step) {
        Press(Qt::Key_Down);
    }
}

// The command the keyboard has reached in an open menu.
void ChooseByKeyboard(TForm* form, int menu, int item, const QString& command) {
    WalkMenu(form, menu, item);
    ASSERT_EQ(ActiveMenuText(form->Menu()), command);
    Press(Qt::Key_Return);
}

QWidget* Focus() {
    return QApplication::focusWidget();
}

// Moves the focus with Tab until `control` has it, at most `steps` times.
bool TabTo(QWidget* control, int steps = 20) {
    for (int step = 0; step < steps && Focus() != control; ++step) {
        Press(Qt::Key_Tab);
    }
    return Focus() == control;
}

// Tab enters a group of radio buttons once, at the button that had the focus
// last; the arrow keys move within the group.
bool TabIntoGroup(std::initializer_list<QWidget*> group, int steps = 20) {
    const auto inGroup = [group] {
        return std::find(group.begin(), group.end(), Focus()) != group.end();
    };
    for (int step = 0; step < steps && !inGroup(); ++step) {
        Press(Qt::Key_Tab);
    }
    return inGroup();
}

// Moves the focus within a group of radio buttons with Down until it is on
// `radioButton`; the tick moves along only from a ticked button.
bool ArrowTo(QWidget* radioButton) {
    for (int step = 0; step < 4 && Focus() != radioButton; ++step) {
        Press(Qt::Key_Down);
    }
    return Focus() == radioButton;
}

class KeyboardTest : public RunnerTest {};

TEST_F(KeyboardTest, AltAndTheArrowKeysReachEveryCommandOfTheRunnerMenu) {
    const QList<QStringList> menus = {
        {QStringLiteral("Открыть тест"), QStringLiteral("Создать тест"), QStringLiteral("Выход")},
        {QStringLiteral("Шрифт"), QStringLiteral("Цвет")},
        {QStringLiteral("Автор")}};
    for (int menu = 0; menu < menus.size(); ++menu) {
        for (int item = 0; item < menus[menu].size(); ++item) {
            WalkMenu(Form3, menu, item);
            EXPECT_EQ(ActiveMenuText(Form3->Menu()), menus[menu][item]);
            Press(Qt::Key_Escape);
            Press(Qt::Key_Escape);
            ASSERT_TRUE(WaitUntil([] { return !QApplication::activePopupWidget(); }));
        }
    }
}

TEST_F(KeyboardTest, ATestIsTakenWithTheKeyboardAlone) {
    auto dialog = ExpectModal(
        [path = WriteTestFile(QStringLiteral("keys.zet"), MakeTest(2, 3, 2))](QWidget* modal) {
            auto* nameField = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            ASSERT_TRUE(WaitUntil([nameField] { return nameField->hasFocus(); }));
            Type(path);
            Press(Qt::Key_Return);
        },
        "QFileDialog");
    ChooseByKeyboard(Form3, 0, 0, QStringLiteral("Открыть тест"));
    ASSERT_TRUE(WaitUntil([] { return Form3->Memo1->isVisible(); }));
    ReturnFromDialog();

    for (int question = 1; question <= 2; ++question) {
        ASSERT_TRUE(TabIntoGroup({Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3}))
            << "question " << question;
        ASSERT_TRUE(ArrowTo(Form3->RadioButton2));
        Press(Qt::Key_Space);
        EXPECT_TRUE(Form3->RadioButton2->isChecked());
        EXPECT_EQ(Form3->ChosenAnswer, 2);
        ASSERT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }));
        ASSERT_TRUE(TabTo(Form3->Button1));
        Press(Qt::Key_Space);
    }
    ASSERT_TRUE(Form3->Label9->isVisible());
    EXPECT_EQ(Form3->Label9->text(), QStringLiteral("Ваша оценка: 5"));

    ASSERT_TRUE(TabTo(Form3->Button2));
    Press(Qt::Key_Space);
    EXPECT_EQ(Form3->AskedCount, 1);
    EXPECT_TRUE(Form3->Memo1->isVisible());
}

TEST_F(KeyboardTest, RadioButtonsTickWithSpaceAndTabFollowsTheWrittenOrder) {
    OpenTest(WriteTestFile(QStringLiteral("four.zet"), MakeTest(2, 4, 1)));
    ASSERT_TRUE(Form3->RadioButton4->isVisible());
    ReturnFromDialog();
    ASSERT_TRUE(TabTo(Form3->RadioButton1));
    Press(Qt::Key_Space);
    EXPECT_TRUE(Form3->RadioButton1->isChecked());
    EXPECT_EQ(Form3->ChosenAnswer, 1);
    ASSERT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }));

    // From the ticked answer, Tab goes on to "----->" and then to the question.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Form3->Button1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Form3->Memo1);
}

// Tab leaves the answers at the ticked one, wherever it is, and Shift+Tab
// from "----->" comes back to it, not to the first answer.
class TabAndTheTick : public KeyboardTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TabAndTheTick, ShiftTabFromTheNextButtonReturnsToTheTickedAnswer) {
    const TickCase& tick = GetParam();
    OpenTest(WriteTestFile(QStringLiteral("ticks.zet"), MakeTest(1, tick.Variants, 1)));
    ReturnFromDialog();
    TRadioButton* const buttons[] = {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3,
                                     Form3->RadioButton4};
    TRadioButton* const ticked = buttons[tick.Ticked - 1];
    ASSERT_TRUE(TabTo(Form3->RadioButton1));
    ASSERT_TRUE(ArrowTo(ticked));
    Press(Qt::Key_Space);
    ASSERT_TRUE(ticked->isChecked());
    ASSERT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }));

    Press(Qt::Key_Tab);
    ASSERT_EQ(Focus(), Form3->Button1);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    const auto focused = std::find(std::begin(buttons), std::end(buttons), Focus());
    EXPECT_EQ(focused - std::begin(buttons) + 1, tick.Ticked)
        << "the answer with the focus (5: none)";
}

INSTANTIATE_TEST_SUITE_P(EveryTick, TabAndTheTick, ::testing::ValuesIn(EveryTick()));

// The open dialog hands the activation back to the runner itself, whether it
// was cancelled or a test was opened: a window manager may give it to no
// window, and the keys would reach none until the mouse is used.
struct DialogAnswer {
    const char* Name;
    bool Opens;
};

void PrintTo(const DialogAnswer& answer, std::ostream* out) {
    *out << answer.Name;
}

class AfterTheOpenDialog : public KeyboardTest,
                           public ::testing::WithParamInterface<DialogAnswer> {};

TEST_P(AfterTheOpenDialog, TheRunnerIsActiveAgainAndTakesTheKeys) {
    const DialogAnswer& answer = GetParam();
    ASSERT_TRUE(WaitActive(Form3));
    OpenTest(answer.Opens ? WriteTestFile(QStringLiteral("back.zet"), MakeTest(1, 2, 1))
                          : QString());
    EXPECT_EQ(Form3->Memo1->isVisible(), answer.Opens);
    ASSERT_TRUE(WaitActive(Form3)) << "the runner is not active after the dialog";
    Press(Qt::Key_Alt);
    EXPECT_TRUE(Form3->Menu()->hasFocus()) << "Alt does not reach the runner's menu bar";
}

INSTANTIATE_TEST_SUITE_P(CancelledAndAnswered, AfterTheOpenDialog,
                         ::testing::Values(DialogAnswer{"cancelled", false},
                                           DialogAnswer{"answered", true}),
                         [](const ::testing::TestParamInfo<DialogAnswer>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(KeyboardTest, SettingsAndAuthorWindowsWorkWithTheKeyboard) {
    ChooseByKeyboard(Form3, 2, 0, QStringLiteral("Автор"));
    ASSERT_TRUE(WaitUntil([] { return Form5->isVisible(); }));
    ASSERT_TRUE(WaitActive(Form5));
    EXPECT_EQ(Focus(), Form5->Button1);
    Press(Qt::Key_Space);
    EXPECT_FALSE(Form5->isVisible());

    Form3->activateWindow();
    ChooseByKeyboard(Form3, 1, 1, QStringLiteral("Цвет"));
    ASSERT_TRUE(WaitUntil([] { return Form4->isVisible(); }));
    ASSERT_TRUE(WaitActive(Form4));
    Press(Qt::Key_Down);
    EXPECT_EQ(Focus(), Form4->RadioButton1);
    Press(Qt::Key_Space);
    EXPECT_EQ(ChosenColor, clRed);
    Press(Qt::Key_Down);
    EXPECT_TRUE(Form4->RadioButton2->isChecked());
    EXPECT_EQ(ChosenColor, clBlue);
    ASSERT_TRUE(TabTo(Form4->Button1));
    Press(Qt::Key_Space);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(Form3->Color(), clBlue);

    Form3->activateWindow();
    auto fontDialog = ExpectModal({}, "QDialog");
    ChooseByKeyboard(Form3, 1, 0, QStringLiteral("Шрифт"));
    EXPECT_TRUE(WaitUntil([fontDialog] { return fontDialog->Seen; }));
}

// With no colour ticked, Tab and Shift+Tab leave the focus on "Применить":
// an unticked colour takes it by the mouse and the arrow keys only. The
// ticked colour is in the Tab key's path.
TEST_F(KeyboardTest, AnUntickedColourTakesTheFocusByTheArrowKeysOnly) {
    ChooseByKeyboard(Form3, 1, 1, QStringLiteral("Цвет"));
    ASSERT_TRUE(WaitActive(Form4));
    ASSERT_EQ(Focus(), Form4->Button1);
    const std::pair<Qt::KeyboardModifiers, const char*> tabs[] = {{Qt::NoModifier, "Tab"},
                                                                  {Qt::ShiftModifier, "Shift+Tab"}};
    for (const auto& [modifiers, name] : tabs) {
        Press(Qt::Key_Tab, modifiers);
        EXPECT_EQ(Focus(), Form4->Button1) << name;
    }
    for (Qt::Key arrow : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
        Form4->Button1->setFocus(Qt::OtherFocusReason);
        Press(arrow);
        EXPECT_EQ(Focus(), Form4->RadioButton1) << "arrow key " << arrow;
    }
    Press(Qt::Key_Down);
    ASSERT_EQ(Focus(), Form4->RadioButton2);
    EXPECT_FALSE(Form4->RadioButton2->isChecked());
    for (const auto& [modifiers, name] : tabs) {
        Form4->RadioButton2->setFocus(Qt::OtherFocusReason);
        Press(Qt::Key_Tab, modifiers);
        EXPECT_EQ(Focus(), Form4->Button1) << name << " from an unticked colour";
    }

    Form4->RadioButton2->setFocus(Qt::OtherFocusReason);
    Press(Qt::Key_Space);
    ASSERT_EQ(ChosenColor, clBlue);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Form4->Button1);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), Form4->RadioButton2) << "Shift+Tab comes back to the ticked colour";
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Form4->RadioButton2) << "Tab comes round to the ticked colour";
}

TEST_F(KeyboardTest, ATestIsBuiltAndSavedWithTheKeyboardAlone) {
    QDir::setCurrent(folder_.path());
    ChooseByKeyboard(Form3, 0, 1, QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    ASSERT_TRUE(WaitActive(Form1));

    ASSERT_TRUE(TabTo(Form1->Edit1));
    Type(QStringLiteral("1"));
    ASSERT_TRUE(TabTo(Form1->Button1));
    Press(Qt::Key_Space);
    ASSERT_TRUE(TabTo(Form1->ComboBox1));
    Press(Qt::Key_Down);
    EXPECT_EQ(Form1->DraftVariantCount, 2);
    ASSERT_TRUE(TabTo(Form1->Button2));
    Press(Qt::Key_Space);

    ASSERT_TRUE(TabTo(Form1->Edit2));
    Type(QStringLiteral("Сколько?"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Form1->Edit3);
    Type(QStringLiteral("Один"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Form1->Edit4);
    Type(QStringLiteral("Два"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Form1->RadioButton1);
    Press(Qt::Key_Space);
    EXPECT_EQ(Form1->DraftCorrect, 1);
    Press(Qt::Key_Down);
    EXPECT_EQ(Form1->DraftCorrect, 2);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
    ASSERT_TRUE(TabTo(Form1->Button3));
    Press(Qt::Key_Space);
    ASSERT_TRUE(Form1->Button4->isVisible());
    ASSERT_TRUE(TabTo(Form1->Button4));
    Press(Qt::Key_Space);

    ASSERT_TRUE(WaitUntil([] { return Form2->isVisible(); }));
    ASSERT_TRUE(WaitActive(Form2));
    ASSERT_TRUE(TabTo(Form2->Edit1));
    Type(QStringLiteral("keys"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Form2->Button1);
    Press(Qt::Key_Space);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(QFile::exists(folder_.filePath(QStringLiteral("keys.zet"))));

    ASSERT_TRUE(WaitActive(Form3));
    ChooseByKeyboard(Form3, 0, 1, QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitActive(Form1));
    ChooseByKeyboard(Form1, 0, 0, QStringLiteral("Выход"));
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form3->isVisible());
}

} // namespace

namespace {
TEST_F(KeyboardTest, F10OpensTheMenuBar) {
    ASSERT_TRUE(WaitActive(Form3));
    Press(Qt::Key_F10);
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget(); }))
        << "F10 does not open the menu";
    EXPECT_EQ(Form3->Menu()->activeAction()->text(), QStringLiteral("Файл"));
    Press(Qt::Key_Down);
    EXPECT_EQ(ActiveMenuText(Form3->Menu()), QStringLiteral("Открыть тест"));
    Press(Qt::Key_Escape);
}
} // namespace

namespace {

// Each new runner screen puts the focus where its text is read, and a second
// press of the key that showed the results leaves them on the screen.
TEST_F(KeyboardTest, EveryNewRunnerScreenPutsTheFocusWhereItIsRead) {
    OpenTest(WriteTestFile(QStringLiteral("three.zet"), MakeTest(2, 3, 1)));
    ReturnFromDialog();
    EXPECT_EQ(Focus(), Form3->Memo1);
    ASSERT_TRUE(TabIntoGroup({Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3}));
    EXPECT_EQ(Focus(), Form3->RadioButton1) << "Tab enters the answers at answer 1";
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(Focus(), Form3->RadioButton3);
    Press(Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }));
    ASSERT_TRUE(TabTo(Form3->Button1));
    Press(Qt::Key_Return);
    EXPECT_EQ(Form3->AskedCount, 2);
    EXPECT_EQ(Focus(), Form3->Memo1);
    ASSERT_TRUE(TabIntoGroup({Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3}));
    EXPECT_EQ(Focus(), Form3->RadioButton1) << "a new question starts at answer 1 again";
    Press(Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }));
    ASSERT_TRUE(TabTo(Form3->Button1));
    Press(Qt::Key_Return);
    ASSERT_TRUE(Form3->Label9->isVisible());
    EXPECT_EQ(Focus(), Form3->Panel1);
    for (Qt::Key again : {Qt::Key_Return, Qt::Key_Space}) {
        Press(again);
        EXPECT_TRUE(Form3->Label9->isVisible()) << "a second key press restarts the test";
        EXPECT_FALSE(Form3->Memo1->isVisible());
    }
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Form3->Button2);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Form3->Button5);
    Press(Qt::Key_Space);
    EXPECT_EQ(Focus(), Form3) << "after Закончить the window itself says where the user is";
}

// Each editor screen puts the focus in its field, the final one on its "OK".
TEST_F(KeyboardTest, EveryNewEditorScreenPutsTheFocusInItsField) {
    ChooseByKeyboard(Form3, 0, 1, QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitActive(Form1));
    EXPECT_EQ(Focus(), Form1->Edit1);
    Type(QStringLiteral("2"));
    ASSERT_TRUE(TabTo(Form1->Button1));
    Press(Qt::Key_Space);
    EXPECT_EQ(Focus(), Form1->ComboBox1);
    Press(Qt::Key_Down);
    ASSERT_TRUE(TabTo(Form1->Button2));
    Press(Qt::Key_Space);
    EXPECT_EQ(Focus(), Form1->Edit2) << "question 1";
    for (int question = 1; question <= 2; ++question) {
        ASSERT_TRUE(TabTo(Form1->RadioButton1));
        Press(Qt::Key_Space);
        ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
        ASSERT_TRUE(TabTo(Form1->Button3));
        Press(Qt::Key_Space);
    }
    EXPECT_EQ(Focus(), Form1->Button4) << "the final screen";
    // Read with both texts above it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form1->Button4)->text(QAccessible::Description),
              QStringLiteral("Готово. Все 2 вопросов были созданы"));
}

// A file whose answer count has no screen shows the header alone: the focus
// is on it, where its texts are read.
TEST_F(KeyboardTest, TheHeaderAloneIsWhereTheFocusIs) {
    OpenTest(WriteTestFile(QStringLiteral("five.zet"), "3\r\n5\r\n"));
    ReturnFromDialog();
    EXPECT_EQ(Focus(), Form3->Panel1);
}

// Under a screen reader every key comes twice: the window system's, then a
// copy the screen reader's bus hands back to the program. The menu bar opens
// with Alt, and stays open, wherever the focus is.
TEST_F(KeyboardTest, AltUnderAScreenReaderOpensTheMenuBarWhereverTheFocusIs) {
    const auto altTwice = [](TForm* form) {
        QWidget* focus = Focus() ? Focus() : form;
        QTest::keyPress(form->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(form->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::postEvent(focus,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
        QCoreApplication::postEvent(focus,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
        QTest::qWait(10);
    };
    ASSERT_TRUE(WaitActive(Form3));
    altTwice(Form3);
    EXPECT_TRUE(Form3->Menu()->hasFocus()) << "the runner's start screen";
    Press(Qt::Key_Escape);

    ChooseByKeyboard(Form3, 0, 1, QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitActive(Form1));
    ASSERT_EQ(Focus(), Form1->Edit1);
    altTwice(Form1);
    EXPECT_TRUE(Form1->Menu()->hasFocus()) << "the editor, its count field focused";
    Press(Qt::Key_Escape);
}

// "Выход" chosen by keyboard hides the editor before the closed menu has
// handed the activation back to it: "Создать тест" still starts in the count
// field, wherever the focus was as the editor was left.
TEST_F(KeyboardTest, CreateTestAfterExitStartsInTheCountField) {
    ChooseByKeyboard(Form3, 0, 1, QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitActive(Form1));
    Type(QStringLiteral("2"));
    ASSERT_TRUE(TabTo(Form1->Button1));
    ChooseByKeyboard(Form1, 0, 0, QStringLiteral("Выход"));
    ASSERT_TRUE(WaitActive(Form3));
    ChooseByKeyboard(Form3, 0, 1, QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitActive(Form1));
    EXPECT_EQ(Focus(), Form1->Edit1);
}

// The editor left by "Выход" from its final screen, the save window still
// open: "Cохранить" hides the editor once more, which changes nothing, and
// the next test starts in the count field too.
TEST_F(KeyboardTest, CreateTestAfterExitAndASaveStartsInTheCountField) {
    QDir::setCurrent(folder_.path());
    ChooseByKeyboard(Form3, 0, 1, QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitActive(Form1));
    Type(QStringLiteral("1"));
    ASSERT_TRUE(TabTo(Form1->Button1));
    Press(Qt::Key_Space);
    ASSERT_TRUE(TabTo(Form1->ComboBox1));
    Press(Qt::Key_Down);
    ASSERT_TRUE(TabTo(Form1->Button2));
    Press(Qt::Key_Space);
    ASSERT_TRUE(TabTo(Form1->RadioButton1));
    Press(Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
    ASSERT_TRUE(TabTo(Form1->Button3));
    Press(Qt::Key_Space);
    ASSERT_EQ(Focus(), Form1->Button4);
    Press(Qt::Key_Space);
    ASSERT_TRUE(WaitActive(Form2));

    Form1->activateWindow();
    ChooseByKeyboard(Form1, 0, 0, QStringLiteral("Выход"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isHidden(); }));
    ASSERT_TRUE(Form2->isVisible());
    Form2->activateWindow();
    ASSERT_TRUE(WaitActive(Form2));
    ASSERT_TRUE(TabTo(Form2->Edit1));
    Type(QStringLiteral("left"));
    ASSERT_TRUE(TabTo(Form2->Button1));
    Press(Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([] { return Form2->isHidden(); }));
    ASSERT_TRUE(QFile::exists(folder_.filePath(QStringLiteral("left.zet"))));

    // The runner was shown all along, so nothing activated it again.
    Form3->activateWindow();
    ASSERT_TRUE(WaitActive(Form3));
    ChooseByKeyboard(Form3, 0, 1, QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitActive(Form1));
    EXPECT_EQ(Focus(), Form1->Edit1);
}

} // namespace
