/*
 * Drives the editor window with mouse clicks and typed text for the tests, and lists the control
 * names that each screen should show. EditorTest::SetUp opens Form1 through the runner's menu.
 * After that EnterCount, ChooseVariants and EnterQuestion belong in that order, because each works
 * on controls that the step before it brings up. The screen functions return names in the order
 * VisibleControls reports them, so a test compares the two lists directly.
 */
#include "EditorFixture.h"

#include "editor/Unit1.h"
#include "runner/Unit3.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

// Lives on the heap so that its address stays fixed: the timer's lambda keeps a raw pointer to it.
// Destroying it destroys the timer, which ends both the polling and the connection.
struct MessageBoxes::Watch {
    QTimer poll;
    std::vector<ModalRecord> seen;
};

MessageBoxes::MessageBoxes() : watch_(std::make_unique<Watch>()) {
    Watch* watch = watch_.get();
    QObject::connect(&watch->poll, &QTimer::timeout, [watch] {
        // A box run with exec() holds its caller in a nested event loop, where this timer still
        // fires. That is how a box gets answered while the test is waiting inside a key press or
        // click.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        // The record is taken before the click, since the click closes the box.
        watch->seen.push_back(RecordOf(box));
        // The box must have an OK button: button() returns null for one that lacks it.
        Click(box->button(QMessageBox::Ok));
    });
    watch->poll.start(5);
}

// Defined here because unique_ptr needs the complete Watch to delete it, and the header only
// declares that type.
MessageBoxes::~MessageBoxes() = default;

// The reference is to the live list, which grows with later boxes. A reference to one element may
// dangle once another box is recorded.
const std::vector<ModalRecord>& MessageBoxes::Seen() const {
    return watch_->seen;
}

void EditorTest::SetUp() {
    ZetTest::SetUp();
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    // A fatal failure in SetUp keeps the test body from running, so no test works on an editor
    // that never appeared.
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
}

QStringList VisibleControls() {
    // Rows must stay in creation order, because the expected screens are compared as ordered
    // lists.
    const std::pair<const char*, QWidget*> controls[] = {{"Label2", Form1->Label2},
                                                         {"Label11", Form1->Label11},
                                                         {"Panel3", Form1->Panel3},
                                                         {"Label7", Form1->Label7},
                                                         {"Label3", Form1->Label3},
                                                         {"Label4", Form1->Label4},
                                                         {"Label5", Form1->Label5},
                                                         {"Label6", Form1->Label6},
                                                         {"Panel2", Form1->Panel2},
                                                         {"Label8", Form1->Label8},
                                                         {"Panel1", Form1->Panel1},
                                                         {"Label1", Form1->Label1},
                                                         {"Label9", Form1->Label9},
                                                         {"Label10", Form1->Label10},
                                                         {"Edit1", Form1->Edit1},
                                                         {"Button1", Form1->Button1},
                                                         {"ComboBox1", Form1->ComboBox1},
                                                         {"Button2", Form1->Button2},
                                                         {"Edit2", Form1->Edit2},
                                                         {"Edit3", Form1->Edit3},
                                                         {"Edit4", Form1->Edit4},
                                                         {"Edit5", Form1->Edit5},
                                                         {"Edit6", Form1->Edit6},
                                                         {"RadioButton1", Form1->RadioButton1},
                                                         {"RadioButton2", Form1->RadioButton2},
                                                         {"RadioButton3", Form1->RadioButton3},
                                                         {"RadioButton4", Form1->RadioButton4},
                                                         {"Button3", Form1->Button3},
                                                         {"Button4", Form1->Button4}};
    QStringList names;
    for (const auto& [name, control] : controls) {
        // isVisibleTo ignores whether Form1 itself is showing and whether another control covers
        // this one.
        if (control->isVisibleTo(Form1)) {
            names << QString::fromLatin1(name);
        }
    }
    return names;
}

void ChooseItem(QComboBox* comboBox, int index) {
    // Aims 6 pixels inside the right edge, at the drop-down arrow, because a click in the text
    // part of an editable box would not open the list. A box of 49 by 21 is clicked at (43, 10).
    QTest::mouseClick(comboBox, Qt::LeftButton, Qt::NoModifier,
                      QPoint(comboBox->width() - 6, comboBox->height() / 2));
    QAbstractItemView* list = comboBox->view();
    ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); }));
    // The list takes no release of a click until a double-click interval after
    // it opened, so that the click that opened it does not pick an item.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // visualRect gives viewport coordinates, so the click below goes to the viewport and not to
    // the list widget.
    const QRect item = list->visualRect(comboBox->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    ASSERT_TRUE(WaitUntil([list] { return !list->isVisible(); }));
}

void EnterCount(const QString& count) {
    TypeInto(Form1->Edit1, count);
    Click(Form1->Button1);
}

void ChooseVariants(int variants) {
    // The items start at "2", so 2 variants is index 0 and 4 variants is index 2.
    ChooseItem(Form1->ComboBox1, variants - 2);
    Click(Form1->Button2);
}

// Takes at most four answers. Fields beyond the given answers are left as they are.
void EnterQuestion(const QString& question, const QStringList& answers, int correct) {
    TypeInto(Form1->Edit2, question);
    TEdit* answerFields[] = {Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit6};
    for (qsizetype answer = 0; answer < answers.size(); ++answer) {
        TypeInto(answerFields[answer], answers[answer]);
    }
    TRadioButton* ticks[] = {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3,
                             Form1->RadioButton4};
    Tick(ticks[correct - 1]);
    ASSERT_TRUE(WaitUntil([] { return Form1->Button3->isEnabled(); }));
    Click(Form1->Button3);
}

QStringList CountScreen() {
    return {"Panel1", "Label1", "Label10", "Edit1", "Button1"};
}

QStringList VariantScreen() {
    return {"Panel1", "Label1", "Label10", "ComboBox1", "Button2"};
}

QStringList QuestionScreen(int variants) {
    // The names come in the groups of the VisibleControls table, each group cut to the answer
    // count. With 2 variants the rows add Label3 and Label4, then Edit3 and Edit4, then
    // RadioButton1 and RadioButton2.
    QStringList screen{"Label2", "Label11", "Panel3", "Label7"};
    const char* letters[] = {"Label3", "Label4", "Label5", "Label6"};
    for (int row = 0; row < variants; ++row) {
        screen << QString::fromLatin1(letters[row]);
    }
    screen << "Panel2"
           << "Label8"
           << "Panel1"
           << "Label9"
           << "Label10"
           << "Edit2";
    const char* edits[] = {"Edit3", "Edit4", "Edit5", "Edit6"};
    for (int row = 0; row < variants; ++row) {
        screen << QString::fromLatin1(edits[row]);
    }
    for (int row = 1; row <= variants; ++row) {
        screen << QStringLiteral("RadioButton%1").arg(row);
    }
    screen << "Button3";
    return screen;
}

QStringList FinalScreen() {
    // Button3 is listed although Button4 lies over it: covered is not hidden.
    return {"Label2", "Label11", "Panel1", "Label9", "Label10", "Button3", "Button4"};
}

std::string Cp1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    // encode() returns a proxy; the conversion happens when it is assigned to the QByteArray. Each
    // character of the code page becomes one byte, so "я" is 0xFF.
    const QByteArray bytes = encoder.encode(text);
    return bytes.toStdString();
}
