/*
 * Sets up runner tests and drives the runner window as a user would, through its menu, radio
 * buttons and answer button. A test builds the bytes of a quiz, writes them into the fixture's own
 * folder, opens that path by the menu and then answers question by question. The helpers work on
 * the global Form3, so the window must exist before they are called. Waits are bounded by the
 * caller's patience, and a wait that runs out is reported as a test failure.
 */
#include "RunnerFixture.h"

#include "platform/Ansi.h"
#include "runner/Unit3.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>

void RunnerTest::SetUp() {
    ZetTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    // The current folder belongs to the whole process, so it is kept here and put back in
    // TearDown; otherwise a change made during one test would reach the next.
    startFolder_ = QDir::currentPath();
}

void RunnerTest::TearDown() {
    QDir::setCurrent(startFolder_);
    ZetTest::TearDown();
}

// Bytes go out untranslated, so CR LF pairs and ANSI text arrive as given. An earlier file of that
// name is replaced, and the file is closed on return, ready to be opened.
QString RunnerTest::WriteTestFile(const QString& name, const std::string& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), qint64(bytes.size()));
    return path;
}

QStringList RunnerTest::VisibleControls() {
    QStringList names;
    const std::pair<const char*, QWidget*> controls[] = {{"Image1", Form3->Image1},
                                                         {"Button1", Form3->Button1},
                                                         {"Button2", Form3->Button2},
                                                         {"Button5", Form3->Button5},
                                                         {"Panel1", Form3->Panel1},
                                                         {"Label1", Form3->Label1},
                                                         {"Label2", Form3->Label2},
                                                         {"Label10", Form3->Label10},
                                                         {"Label8", Form3->Label8},
                                                         {"Label9", Form3->Label9},
                                                         {"Memo1", Form3->Memo1},
                                                         {"Panel2", Form3->Panel2},
                                                         {"Label4", Form3->Label4},
                                                         {"Label5", Form3->Label5},
                                                         {"Label6", Form3->Label6},
                                                         {"Label7", Form3->Label7},
                                                         {"RadioButton1", Form3->RadioButton1},
                                                         {"RadioButton2", Form3->RadioButton2},
                                                         {"RadioButton3", Form3->RadioButton3},
                                                         {"RadioButton4", Form3->RadioButton4}};
    for (const auto& [name, control] : controls) {
        // Tests the control's own hidden flag, so hiding a parent panel does not drop its children
        // from the list.
        if (!control->isHidden()) {
            names << QString::fromLatin1(name);
        }
    }
    return names;
}

QStringList RunnerTest::ShownOverThePicture() {
    QStringList visible = VisibleControls();
    visible.removeOne("Image1");
    // Sorted as text, so expected lists must put "Label10" before "Label2".
    visible.sort();
    return visible;
}

std::shared_ptr<ModalRecord> OpenTest(const QString& path, int patience) {
    return ChooseOpenTest(ExpectOpenDialog(path), patience);
}

std::shared_ptr<ModalRecord> ChooseOpenTest(const std::shared_ptr<ModalRecord>& dialog,
                                            int patience) {
    // Prepared before the menu is used, as the box may appear while the command runs; its Seen
    // stays false if none came.
    auto errorBox = ExpectMessageBox();
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Открыть тест"));
    // Done once the dialog has been answered and no window of the command (the
    // menu, the dialog, an error box) is open any more.
    EXPECT_TRUE(WaitUntil(
        [dialog] {
            // Without Seen the wait could end before the dialog had opened.
            return dialog->Seen && !QApplication::activeModalWidget() &&
                   !QApplication::activePopupWidget();
        },
        patience));
    return errorBox;
}

// Takes 1 to 4, matching the four buttons.
void Answer(int number, int patience) {
    TRadioButton* buttons[] = {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3,
                               Form3->RadioButton4};
    Tick(buttons[number - 1]);
    ASSERT_TRUE(WaitUntil([] { return Form3->Button1->isEnabled(); }, patience));
    Click(Form3->Button1);
}

// MakeTest(1, 2, 2) gives six lines: 1, 2, the question, two answers, 2. Every question gets the
// same correct number.
std::string MakeTest(int count, int variants, int correct) {
    std::string bytes = std::to_string(count) + "\r\n" + std::to_string(variants) + "\r\n";
    for (int question = 1; question <= count; ++question) {
        bytes += ToAnsi(QStringLiteral("Вопрос %1").arg(question)) + "\r\n";
        for (int answer = 1; answer <= variants; ++answer) {
            bytes += ToAnsi(QStringLiteral("Ответ %1.%2").arg(question).arg(answer)) + "\r\n";
        }
        bytes += std::to_string(correct) + "\r\n";
    }
    return bytes;
}
