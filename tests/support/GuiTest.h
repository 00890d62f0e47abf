#pragma once

#include "platform/Application.h"
#include "platform/Controls.h"

#include <QList>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '(' << texts.join(QStringLiteral(", ")).toStdString() << ')';
}

class QAbstractButton;
class QMenuBar;
class QWidget;
class QWindow;

// How long a test waits for what it expects, in milliseconds, unless it gives
// its own patience.
inline constexpr int DefaultPatience = 3000;

// Runs the event loop until `condition` holds or `milliseconds` have passed;
// the result is whether it holds.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = DefaultPatience);

// A real mouse click on a button's centre, or near a radio button's circle.
void Click(QAbstractButton* button);
void Tick(QRadioButton* radioButton);

// Chooses a command from a form's menu bar with the mouse: the top menu, then
// the item.
void ChooseMenu(QMenuBar* menuBar, const QString& menu, const QString& item);

// Types text into the widget with the focus, one character at a time (Cyrillic
// included).
void TypeText(QWidget* widget, const QString& text);

// Clicks the field and types `text` into it.
void TypeInto(QWidget* field, const QString& text);

// The windows that became active through `action`. Activations are applied by
// the platform later and in the order asked for, so a window of the test's own
// is activated after the action; once it is active, every activation the
// action asked for has been applied and recorded.
QList<QWindow*> ActivatedBy(const std::function<void()>& action);

// What a modal window showed before it was answered.
struct ModalRecord {
    bool Seen = false;
    QString ClassName;
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    bool OtherWindowsBlocked = false;
};

// What `modal` shows now.
ModalRecord RecordOf(QWidget* modal);

// Waits in the background for the next modal window (of the class named, when
// one is given), records it and answers it with `answer` (by default a mouse
// click on a message box's OK). Arm it before the action that opens the window;
// it stops watching once the record returned is dropped.
std::shared_ptr<ModalRecord> ExpectModal(std::function<void(QWidget*)> answer = {},
                                         const char* className = nullptr);

// Watches for the rest of the run for a modal window that nobody answers: one
// left open through `turns` turns of a 100 ms watch (3 once the same test has
// failed so), while no answer of ExpectModal is under way, fails the test that
// runs and is closed. The test goes on to its end within seconds instead of
// waiting for ctest's time limit. The test support's main starts it.
void FailUnansweredModals(int turns = 30);

// The next message box, answered with OK.
std::shared_ptr<ModalRecord> ExpectMessageBox();

// Answers the next open dialog by typing `fileName` into its name field and
// pressing Enter, or cancels it when fileName is empty.
std::shared_ptr<ModalRecord> ExpectOpenDialog(const QString& fileName);

// An answer ticked on a question of `Variants` answers.
struct TickCase {
    int Variants;
    int Ticked;
};
void PrintTo(const TickCase& tick, std::ostream* out);

// Every answer of a question with two, three or four answers.
std::vector<TickCase> EveryTick();

// A fixture that starts the program as main does: the application object and
// the five windows, created in order, destroyed afterwards.
class ZetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TApplication> application_;
};
