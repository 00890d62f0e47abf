/*
 * Checks how the editor window looks and behaves before a question is entered: caption, position,
 * colours, menu, starting values, layout, stacking and Tab order. Every test begins with Form1
 * already opened by EditorTest::SetUp, so the first screen is the common starting point. The
 * layout tests walk tables of expected values and name the current row in failures through
 * SCOPED_TRACE. The colour tests change the shared ChosenColor, and the stacking and Tab tests
 * first show controls that the first screen hides.
 */
#include "EditorFixture.h"

#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "runner/Unit3.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <cstdlib>

namespace {

using EditorWindowTest = EditorTest;

TEST_F(EditorWindowTest, WindowHasItsCaptionSizeAndABareTitleBar) {
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Cоздать тест"));
    // The Latin and Cyrillic letters look the same on screen, so the code point is checked by
    // itself.
    EXPECT_EQ(Form1->windowTitle().at(0), QLatin1Char('C')) << "the first letter is Latin";
    EXPECT_EQ(Form1->Client()->size(), QSize(922, 402));
    EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize()) << "the window must not be resizable";
    // Each hint is tested separately, so a failure tells which part of the title bar came back.
    const Qt::WindowFlags flags = Form1->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Application().MainForm(), Form1);
}

TEST_F(EditorWindowTest, FirstShowingCentresTheWindowOnTheDesktop) {
    // The virtual geometry spans all screens joined into one desktop, so with several monitors the
    // expected centre is that of the whole area, not of the primary screen.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QSize outer = Form1->frameGeometry().size();
    // The frame is known only once the window is up, so the placement may be
    // off by half of it.
    const QSize frame = (outer - Form1->size()) / 2;
    // A window larger than the desktop is expected at 0 and not at a negative position. On a
    // desktop 1920 wide, an outer width of 930 gives x = (1920 - 930) / 2 = 495.
    const QPoint centred(std::max(0, (desktop.width() - outer.width()) / 2),
                         std::max(0, (desktop.height() - outer.height()) / 2));
    // pos() includes the frame, as the outer size does. A frame adding 10 pixels to the width
    // allows a difference of 5; without a frame the match must be exact.
    EXPECT_LE(std::abs(Form1->pos().x() - centred.x()), frame.width());
    EXPECT_LE(std::abs(Form1->pos().y() - centred.y()), frame.height());
}

TEST_F(EditorWindowTest, WindowKeepsTheButtonFaceColourItTookAtCreation) {
    EXPECT_EQ(Form1->Color(), clBtnFace);
    // A colour chosen later reaches the runner and the save window only.
    ChosenColor = clRed;
    // The editor is left and opened again after the colour change, so a colour taken on showing,
    // and not at creation, would fail the checks below.
    ChooseMenu(Form1->Menu(), QStringLiteral("Файл"), QStringLiteral("Выход"));
    ASSERT_TRUE(WaitUntil([] { return Form3->isVisible(); }));
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    EXPECT_EQ(Form1->Color(), clBtnFace);
    // The point (4, 100) lies left of every placed control, as these start at x = 8 or further
    // right, so the pixel is the window's own background. This proves what is painted, beyond what
    // Color() reports.
    EXPECT_EQ(Form1->Client()->grab().toImage().pixelColor(4, 100),
              QApplication::palette().color(QPalette::Button));
}

TEST_F(EditorWindowTest, CreationTakesTheColourChosenAtThatMoment) {
    ChosenColor = clBlue;
    // A second editor, separate from Form1, which was created before the colour was set. The
    // assignment has to come first because the constructor is what reads ChosenColor.
    TForm1 editor;
    EXPECT_EQ(editor.Color(), clBlue);
    EXPECT_EQ(editor.DraftIndex, 1);
}

TEST_F(EditorWindowTest, MenuHoldsFileWithExit) {
    ASSERT_EQ(Form1->MainMenu1, Form1->Menu());
    // The size assertions are fatal because the next lines index element 0, which an empty list
    // does not have.
    ASSERT_EQ(Form1->MainMenu1->actions().size(), 1);
    EXPECT_EQ(Form1->MainMenu1->actions()[0]->text(), QStringLiteral("Файл"));
    ASSERT_EQ(Form1->N1->actions().size(), 1);
    EXPECT_EQ(Form1->N1->actions()[0]->text(), QStringLiteral("Выход"));
    // N2 must stand for the very action in the menu, not for another with the same text.
    EXPECT_EQ(Form1->N2->Action(), Form1->N1->actions()[0]);
}

TEST_F(EditorWindowTest, VariablesStartAtZeroWithTheFirstQuestionNext) {
    EXPECT_EQ(Form1->DraftQuestionCount, 0);
    EXPECT_EQ(Form1->DraftVariantCount, 0);
    EXPECT_EQ(Form1->DraftCorrect, 0);
    // Questions are numbered from 1, so the index starts at 1 while the counts and the correct
    // answer use 0 for "not set".
    EXPECT_EQ(Form1->DraftIndex, 1);
}

TEST_F(EditorWindowTest, PollRunsEvery10Milliseconds) {
    EXPECT_EQ(Form1->Timer1->interval(), 10);
    // The poll runs as soon as the editor is up, before there is a tick for it to find.
    EXPECT_TRUE(Form1->Timer1->isActive());
}

// One row of the layout table. The geometry is relative to the parent, so it means something only
// together with the parent check.
struct Placement {
    const char* name;
    QWidget* control;
    QWidget* parent;
    QRect geometry;
};

// Edits, buttons, the combo box, radio buttons and panels at their places.
TEST_F(EditorWindowTest, WindowedControlsLieAtTheirPlaces) {
    QWidget* window = Form1->Client();
    // Edit1 lies within the area of Panel1, yet its parent is the window, as is the case for all
    // the controls here. Several share a rectangle, such as Edit1 with ComboBox1 and Button3 with
    // Button4; which one is seen depends on visibility and stacking.
    const Placement placements[] = {
        {"Panel3", Form1->Panel3, window, {8, 176, 745, 225}},
        {"Panel2", Form1->Panel2, window, {752, 176, 161, 225}},
        {"Panel1", Form1->Panel1, window, {8, 0, 905, 81}},
        {"Edit1", Form1->Edit1, window, {344, 16, 41, 21}},
        {"Button1", Form1->Button1, window, {400, 16, 41, 25}},
        {"ComboBox1", Form1->ComboBox1, window, {344, 16, 49, 21}},
        {"Button2", Form1->Button2, window, {400, 16, 41, 25}},
        {"Edit2", Form1->Edit2, window, {40, 136, 873, 21}},
        {"Edit3", Form1->Edit3, window, {48, 216, 700, 21}},
        {"Edit4", Form1->Edit4, window, {48, 248, 700, 21}},
        {"Edit5", Form1->Edit5, window, {48, 280, 700, 21}},
        {"Edit6", Form1->Edit6, window, {48, 312, 700, 21}},
        {"RadioButton1", Form1->RadioButton1, window, {768, 216, 17, 17}},
        {"RadioButton2", Form1->RadioButton2, window, {768, 248, 17, 17}},
        {"RadioButton3", Form1->RadioButton3, window, {768, 280, 17, 17}},
        {"RadioButton4", Form1->RadioButton4, window, {768, 312, 17, 17}},
        {"Button3", Form1->Button3, window, {800, 352, 75, 25}},
        {"Button4", Form1->Button4, window, {800, 352, 75, 25}},
    };
    for (const Placement& placement : placements) {
        SCOPED_TRACE(placement.name);
        EXPECT_EQ(placement.control->parentWidget(), placement.parent);
        EXPECT_EQ(placement.control->geometry(), placement.geometry);
    }
}

// One row of the label table. The position is relative to the parent: Label7 at (32, 8) in Panel3,
// which stands at (8, 176), appears at (40, 184) in the window.
struct LabelLayout {
    const char* name;
    TLabel* label;
    QWidget* parent;
    QPoint position;
    const char* caption;
    int characterHeight;
};

TEST_F(EditorWindowTest, LabelsCarryTheirCaptionsAndFonts) {
    QWidget* window = Form1->Client();
    const LabelLayout labels[] = {
        {"Label2", Form1->Label2, window, {40, 80}, "Введите вопрос:", 19},
        {"Label11", Form1->Label11, window, {40, 104}, "id", 19},
        {"Label7", Form1->Label7, Form1->Panel3, {32, 8}, "Введите ответы:", 19},
        {"Label3", Form1->Label3, Form1->Panel3, {8, 40}, "A)", 19},
        {"Label4", Form1->Label4, Form1->Panel3, {8, 72}, "B)", 19},
        {"Label5", Form1->Label5, Form1->Panel3, {8, 104}, "C)", 19},
        {"Label6", Form1->Label6, Form1->Panel3, {8, 136}, "D)", 19},
        {"Label8", Form1->Label8, Form1->Panel2, {8, 8}, "Правильный ответ:", 16},
        {"Label1", Form1->Label1, Form1->Panel1, {32, 16}, "Выберите количество вопросов", 19},
        {"Label9", Form1->Label9, Form1->Panel1, {8, 8}, "", 19},
        {"Label10", Form1->Label10, Form1->Panel1, {8, 40}, "", 19},
    };
    // The window's font is smaller than the labels' fonts, so a label that merely inherited it
    // would fail in the loop.
    const TFont windowFont = MsSansSerif(11);
    EXPECT_EQ(FontOf(Form1).Font, windowFont.Font);
    for (const LabelLayout& layout : labels) {
        SCOPED_TRACE(layout.name);
        EXPECT_EQ(layout.label->parentWidget(), layout.parent);
        EXPECT_EQ(layout.label->pos(), layout.position);
        // The captions are narrow strings holding UTF-8, so they are decoded before the
        // comparison.
        EXPECT_EQ(layout.label->text(), QString::fromUtf8(layout.caption));
        EXPECT_EQ(FontOf(layout.label).Font, MsSansSerif(layout.characterHeight).Font);
        // The system colour goes to a QColor and back, which puts the expected value into the form
        // FromQColor gives.
        EXPECT_EQ(FontOf(layout.label).Color, FromQColor(ToQColor(clWindowText)));
    }
    // These controls are expected to have the window's own font, unlike the labels above.
    for (QWidget* control :
         std::initializer_list<QWidget*>{Form1->Edit1, Form1->Button1, Form1->ComboBox1,
                                         Form1->Edit2, Form1->Button3, Form1->Button4}) {
        EXPECT_EQ(FontOf(control).Font, windowFont.Font);
    }
}

TEST_F(EditorWindowTest, ButtonsCarryTheirCaptions) {
    EXPECT_EQ(Form1->Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(Form1->Button2->text(), QStringLiteral("OK"));
    EXPECT_EQ(Form1->Button3->text(), QStringLiteral("----->"));
    EXPECT_EQ(Form1->Button4->text(), QStringLiteral("OK"));
    for (TButton* button : {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4}) {
        // No button may be marked as the default one, the one Enter presses in a dialog.
        EXPECT_FALSE(button->isDefault());
    }
}

TEST_F(EditorWindowTest, PanelsAreLightYellowGreenBackgrounds) {
    const QColor colour(211, 233, 88);
    for (TPanel* panel : {Form1->Panel1, Form1->Panel2, Form1->Panel3}) {
        // The palette shows only which colour is set; the grab after the loop shows that it is
        // painted.
        EXPECT_EQ(panel->palette().color(QPalette::Window), colour);
        // Without a focus policy the panels stay out of the Tab order.
        EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);
    }
    // Panel1 covers x from 8 to 912 and y from 0 to 80, so (20, 60) falls inside it.
    EXPECT_EQ(Form1->Client()->grab().toImage().pixelColor(20, 60), colour);
}

TEST_F(EditorWindowTest, ComboBoxHoldsTheThreeCountsWithNoneChosen) {
    // Fatal, so the item texts are read only when the list has the expected length. Item i holds i
    // + 2, which ChooseVariants relies on when it turns a count into an index.
    ASSERT_EQ(Form1->ComboBox1->count(), 3);
    EXPECT_EQ(Form1->ComboBox1->itemText(0), QStringLiteral("2"));
    EXPECT_EQ(Form1->ComboBox1->itemText(1), QStringLiteral("3"));
    EXPECT_EQ(Form1->ComboBox1->itemText(2), QStringLiteral("4"));
    EXPECT_TRUE(Form1->ComboBox1->isEditable());
    // The index -1 means no item is chosen, which an editable box shows as empty text.
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), -1);
    EXPECT_TRUE(Form1->ComboBox1->currentText().isEmpty());
}

TEST_F(EditorWindowTest, EditsAndTicksStartEmpty) {
    for (TEdit* edit :
         {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5, Form1->Edit6}) {
        EXPECT_TRUE(edit->text().isEmpty());
    }
    for (TRadioButton* tick :
         {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3, Form1->RadioButton4}) {
        // The ticks must be clear from the start, as DraftCorrect starts at 0.
        EXPECT_FALSE(tick->isChecked());
        // The letters beside the answers are separate labels, so the buttons carry no text.
        EXPECT_TRUE(tick->text().isEmpty());
    }
}

TEST_F(EditorWindowTest, OnlyTheQuestionCountScreenIsShownAtFirst) {
    EXPECT_EQ(VisibleControls(), CountScreen());
    EXPECT_FALSE(Form1->Button1->isEnabled());
    // Button2, Button3 and Button4 are still hidden here; their enabled state is checked because
    // it is what later screens begin with.
    EXPECT_FALSE(Form1->Button2->isEnabled());
    EXPECT_FALSE(Form1->Button3->isEnabled());
    EXPECT_TRUE(Form1->Button4->isEnabled());
    EXPECT_TRUE(Form1->Label10->text().isEmpty());
}

// Controls sharing a place: the one created later lies above and takes the
// mouse there.
TEST_F(EditorWindowTest, LaterControlsLieAboveEarlierOnesAtSharedPlaces) {
    QWidget* window = Form1->Client();
    // childAt passes over hidden widgets, so everything that shares a place has to be shown first.
    // Edit1 and Button1 are already visible on the first screen.
    for (QWidget* control : std::initializer_list<QWidget*>{
             Form1->ComboBox1, Form1->Button2, Form1->Button3, Form1->Button4, Form1->Panel2,
             Form1->Panel3, Form1->Edit3, Form1->RadioButton1, Form1->Label2}) {
        control->show();
    }
    // An editable combo box contains a line edit, and childAt returns the innermost widget, so a
    // descendant of the box counts as a hit too.
    QWidget* atCombo = window->childAt(346, 18);
    EXPECT_TRUE(atCombo == Form1->ComboBox1 || Form1->ComboBox1->isAncestorOf(atCombo));
    EXPECT_EQ(window->childAt(402, 18), Form1->Button2);
    EXPECT_EQ(window->childAt(810, 360), Form1->Button4);
    // This point lies in both Panel3 and Edit3. Finding the edit shows that the panel is beneath
    // it and does not swallow its clicks.
    EXPECT_EQ(window->childAt(100, 225), Form1->Edit3);
    EXPECT_EQ(window->childAt(770, 220), Form1->RadioButton1);

    // The covered controls are the ones found when the upper ones are hidden.
    Form1->ComboBox1->hide();
    Form1->Button2->hide();
    Form1->Button4->hide();
    // The same three points as above must now find the lower control of each pair. This proves
    // that the pairs really overlap.
    EXPECT_EQ(window->childAt(346, 18), Form1->Edit1);
    EXPECT_EQ(window->childAt(402, 18), Form1->Button1);
    EXPECT_EQ(window->childAt(810, 360), Form1->Button3);
}

TEST_F(EditorWindowTest, LabelsArePaintedUnderTheWindowedControlsOfTheirParent) {
    for (QWidget* parent : std::initializer_list<QWidget*>{Form1->Client(), Form1->Panel1,
                                                           Form1->Panel2, Form1->Panel3}) {
        // A parent's children are kept from the lowest to the uppermost.
        bool windowedSeen = false;
        for (QObject* child : parent->children()) {
            // children() also returns objects that are not widgets and have no place in the
            // stacking.
            if (!child->isWidgetType()) {
                continue;
            }
            const bool label = dynamic_cast<TLabel*>(child) != nullptr;
            // Once a control other than a label has been met, no label may follow. The order
            // label, label, panel passes; label, panel, label fails at the third child.
            EXPECT_FALSE(label && windowedSeen) << child->metaObject()->className();
            windowedSeen = windowedSeen || !label;
        }
    }
}

// The correct-answer buttons are one stop, at the first of them while none is
// ticked; the arrow keys move within them.
TEST_F(EditorWindowTest, TabKeyVisitsTheControlsInTheirOrder) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             Form1->Button1, Form1->ComboBox1, Form1->Button2, Form1->Edit2, Form1->Edit3,
             Form1->Edit4, Form1->Edit5, Form1->Edit6, Form1->RadioButton1, Form1->RadioButton2,
             Form1->RadioButton3, Form1->RadioButton4, Form1->Button3, Form1->Panel1, Form1->Panel2,
             Form1->Panel3, Form1->Button4}) {
        // Tab skips hidden and disabled controls, so the whole chain is opened up before it is
        // walked.
        control->show();
        control->setEnabled(true);
    }
    // Edit1 stands at both ends, so the last step also checks that Tab wraps round. RadioButton1
    // stands for its whole group, and the panels are shown but must not appear.
    const QList<QWidget*> order{Form1->Edit1, Form1->Button1,      Form1->ComboBox1, Form1->Button2,
                                Form1->Edit2, Form1->Edit3,        Form1->Edit4,     Form1->Edit5,
                                Form1->Edit6, Form1->RadioButton1, Form1->Button3,   Form1->Button4,
                                Form1->Edit1};
    Form1->Edit1->setFocus();
    QList<QWidget*> visited;
    for (qsizetype step = 0; step < order.size(); ++step) {
        QWidget* focus = Form1->focusWidget();
        // The focus may be reported on the line edit inside the combo box; it is counted as the
        // box itself so that the lists can be compared.
        if (focus && focus->parentWidget() == Form1->ComboBox1) {
            focus = Form1->ComboBox1;
        }
        visited << focus;
        QTest::keyClick(Form1->focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, order);
}

} // namespace
