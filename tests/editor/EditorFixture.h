#pragma once

#include "support/GuiTest.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;

// Every message box that opens while it lives, recorded and answered with a
// mouse click on its OK, so that a run of typing may show any number of them.
class MessageBoxes {
public:
    MessageBoxes();
    ~MessageBoxes();
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    const std::vector<ModalRecord>& Seen() const;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

// The editor, shown from the runner's "Файл" → "Создать тест".
class EditorTest : public ZetTest {
protected:
    void SetUp() override;
};

// The names of the editor's controls that are shown on the window (the
// control and every parent up to the window are not hidden), in the order the
// controls were created.
QStringList VisibleControls();

// Picks item `index` from the combo box's list with the mouse.
void ChooseItem(QComboBox* comboBox, int index);

// The question-count screen: types the count and presses "OK".
void EnterCount(const QString& count);

// The variant-count screen: picks "2", "3" or "4" and presses "OK".
void ChooseVariants(int variants);

// A question screen: types the question and its answers, ticks answer
// `correct` (1 to 4), waits for the poll to enable "----->" and presses it.
void EnterQuestion(const QString& question, const QStringList& answers, int correct);

// The question-count screen, the variant-count screen, the question screen
// with 2, 3 or 4 answers and the final screen of a first test.
QStringList CountScreen();
QStringList VariantScreen();
QStringList QuestionScreen(int variants);
QStringList FinalScreen();

// Text as bytes of the Windows-1251 code page.
std::string Cp1251(const QString& text);
