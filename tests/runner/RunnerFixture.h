#pragma once

#include "support/GuiTest.h"

#include <QString>
#include <QTemporaryDir>
#include <string>

// The runner with a folder of test files: writes them, opens them through the
// real open dialog and answers questions with the mouse.
class RunnerTest : public ZetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `bytes` to `name` in the fixture's folder and returns its path.
    QString WriteTestFile(const QString& name, const std::string& bytes);

    // The controls of the runner that are not hidden, by name.
    static QStringList VisibleControls();

    // The same but the picture, sorted by name.
    static QStringList ShownOverThePicture();

    QTemporaryDir folder_;
    QString startFolder_;
};

// Chooses the runner's "Файл" → "Открыть тест" with `dialog` armed to answer
// the open dialog (ExpectModal) and waits until the command is done; returns
// the record of the error box that followed, if one did.
std::shared_ptr<ModalRecord> ChooseOpenTest(const std::shared_ptr<ModalRecord>& dialog,
                                            int patience = DefaultPatience);

// The same, answering the dialog with `path` (cancelling it when empty).
std::shared_ptr<ModalRecord> OpenTest(const QString& path, int patience = DefaultPatience);

// Ticks the runner's answer `number` (1 to 4), waits for the poll to enable
// "----->" and presses it.
void Answer(int number, int patience = DefaultPatience);

// A test file of `count` questions with `variants` answers: question i reads
// "Вопрос i", its answers "Ответ i.j", and its correct answer is `correct`.
std::string MakeTest(int count, int variants, int correct);
