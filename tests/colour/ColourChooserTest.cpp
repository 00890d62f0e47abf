/*
 * Drives the runner (Form3) through its menu, ticks colours in the chooser (Form4) and checks the
 * result both as stored values and as painted pixels. A tick sets only the shared ChosenColor; the
 * runner and the save window (Form2) take the colour when Button1 is clicked. Tests therefore open
 * the chooser, tick, apply and then read colours, in that order. Pixels come from grabs of the
 * windows' client areas, at points chosen so that no control covers them.
 */
#include "runner/RunnerFixture.h"

#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QApplication>
#include <QFontInfo>
#include <QMenuBar>
#include <QTest>

namespace {

// Points of the runner's client area that no control covers on any screen:
// left of the buttons below the answers, and right of both panels.
const QPoint RunnerBackground(4, 370);
const QPoint RunnerRightEdge(805, 160);

// A point of a radio button's area beside its circle.
const QPoint BesideTheCircle(15, 8);

// A point of the editor's client area that no control covers.
const QPoint EditorBackground(4, 120);

// Has the same value as Panel2Colour, so only the widget that is grabbed tells a check of one from
// a check of the other.
const QColor ChooserColour(211, 233, 88);
const QColor Panel1Colour(205, 234, 104);
const QColor Panel2Colour(211, 233, 88);

// Renders the widget with its children into an image, so it also works for a window that is not on
// screen. The point is in the widget's own coordinates.
QColor PixelOf(QWidget* widget, QPoint point) {
    return widget->grab().toImage().pixelColor(point);
}

// Read from the palette at the time of the check, because the style decides this colour and no
// fixed RGB value would hold everywhere.
QColor ButtonFace() {
    return QApplication::palette().color(QPalette::Button);
}

class ColourChooserTest : public RunnerTest {
protected:
    // Returns once the chooser is visible; if it already was, the wait ends at once. The function
    // is void because ASSERT_ macros need that.
    void ChooseColour() {
        ChooseMenu(Form3->Menu(), QStringLiteral("Настройки"), QStringLiteral("Цвет"));
        ASSERT_TRUE(WaitUntil([] { return Form4->isVisible(); }));
    }

    // Waits for the chooser to hide, so the colours that the click sets can be read straight
    // afterwards.
    void Apply() {
        Click(Form4->Button1);
        ASSERT_TRUE(WaitUntil([] { return !Form4->isVisible(); }));
    }

    // The runner's four answer radio buttons, shown by a test of four answers.
    std::vector<TRadioButton*> AnswerButtons() const {
        return {Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3, Form3->RadioButton4};
    }
};

TEST_F(ColourChooserTest, ShowsItsLayoutAtItsFirstPlace) {
    EXPECT_TRUE(Form4->isHidden());
    ChooseColour();
    EXPECT_EQ(Form4->pos(), QPoint(407, 229));
    EXPECT_EQ(Form4->Client()->size(), QSize(143, 151));
    EXPECT_EQ(Form4->windowTitle(), QString());
    // The window offers neither a close button nor a system menu, which leaves Button1 as its
    // visible way out.
    EXPECT_FALSE(Form4->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Form4->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(PixelOf(Form4->Client(), QPoint(4, 4)), ChooserColour);

    // The fourth choice is RadioButton5, not RadioButton4, here and in the parameterised test
    // below.
    const std::pair<TRadioButton*, const char*> colours[] = {{Form4->RadioButton1, "Красный"},
                                                             {Form4->RadioButton2, "Синий"},
                                                             {Form4->RadioButton3, "Белый"},
                                                             {Form4->RadioButton5, "Желтый"}};
    // Rows are 24 apart and 17 high: tops at 8, 32, 56 and 80. The last ends at 97, above the
    // button at 112.
    int top = 8;
    for (const auto& [radioButton, caption] : colours) {
        EXPECT_EQ(radioButton->text(), QString::fromUtf8(caption));
        EXPECT_EQ(radioButton->geometry(), QRect(24, top, 100, 17)) << caption;
        EXPECT_FALSE(radioButton->isChecked()) << caption;
        EXPECT_TRUE(radioButton->font().bold()) << caption;
        EXPECT_EQ(radioButton->font().pixelSize(), 13) << caption;
        // The caption stands on the window's colour.
        EXPECT_EQ(PixelOf(radioButton, QPoint(radioButton->width() - 1, 0)), ChooserColour)
            << caption;
        top += 24;
    }
    EXPECT_EQ(Form4->Button1->text(), QStringLiteral("Применить"));
    EXPECT_EQ(Form4->Button1->geometry(), QRect(35, 112, 75, 25));
    EXPECT_EQ(Form4->Button1->font().pixelSize(), 11);
}

TEST_F(ColourChooserTest, ApplyHasTheFocusAtFirstShowSoEnterApplies) {
    ChooseColour();
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // check has to wait for activation.
    ASSERT_TRUE(WaitUntil([] { return Form4->isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), Form4->Button1);
    // The key goes to whatever has the focus, not to Button1 by name, so the test follows what a
    // user's Enter would do.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(WaitUntil([] { return Form4->isHidden(); }));
    EXPECT_EQ(Form3->Color(), clBtnFace);
}

TEST_F(ColourChooserTest, ApplyBeforeAnyTickGivesTheButtonFace) {
    // The runner starts white, which makes the button face after Apply a real change.
    ASSERT_EQ(PixelOf(Form3->Client(), RunnerBackground), QColor(Qt::white));
    ChooseColour();
    Apply();
    EXPECT_EQ(Form3->Color(), clBtnFace);
    EXPECT_EQ(Form2->Color(), clBtnFace);
    EXPECT_EQ(PixelOf(Form3->Client(), RunnerBackground), ButtonFace());
    // Guards against a style whose button face is itself white, where the check above would pass
    // without any repaint.
    EXPECT_NE(PixelOf(Form3->Client(), RunnerBackground), QColor(Qt::white));
}

TEST_F(ColourChooserTest, WhiteIsTheButtonFaceNotWhite) {
    ChooseColour();
    // Red is ticked first so that ChosenColor must change back; clBtnFace is also what applies
    // before any tick and would prove nothing alone.
    Tick(Form4->RadioButton1);
    Tick(Form4->RadioButton3);
    EXPECT_EQ(ChosenColor, clBtnFace);
    Apply();
    EXPECT_EQ(Form3->Color(), clBtnFace);
    EXPECT_EQ(Form2->Color(), clBtnFace);
    EXPECT_EQ(PixelOf(Form3->Client(), RunnerBackground), ButtonFace());
    EXPECT_NE(PixelOf(Form3->Client(), RunnerBackground), QColor(Qt::white));
}

// One choice and its outcome. Index is a position in the test's array, not a control's number: 3
// means RadioButton5.
struct ColourCase {
    int Index;
    TColor Color;
    // The colour on screen; none for the button face, which the style decides.
    QColor Shown;

    // An invalid QColor stands for the button face. It is resolved while the test runs, when the
    // application's palette can be asked.
    QColor Expected() const { return Shown.isValid() ? Shown : ButtonFace(); }
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as
// ColourCase.
void PrintTo(const ColourCase& colour, std::ostream* out) {
    *out << "radio button " << colour.Index;
}

// The fixture already brings the test base class, so only the parameter interface is added.
class EachColour : public ColourChooserTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(EachColour, TickSetsTheColourAndApplyPaintsTheRunnerAndTheSaveWindow) {
    ChooseColour();
    TRadioButton* colours[] = {Form4->RadioButton1, Form4->RadioButton2, Form4->RadioButton3,
                               Form4->RadioButton5};
    Tick(colours[GetParam().Index]);
    EXPECT_EQ(ChosenColor, GetParam().Color);
    EXPECT_EQ(Form3->Color(), clWhite) << "a tick alone shows nothing";
    Apply();
    EXPECT_EQ(Form2->Color(), GetParam().Color);
    EXPECT_EQ(Form3->Color(), GetParam().Color);
    EXPECT_EQ(PixelOf(Form3->Client(), RunnerBackground), GetParam().Expected());
    // A second point, at the far side of the panels, shows that the colour covers the window on
    // both sides.
    EXPECT_EQ(PixelOf(Form3->Client(), RunnerRightEdge), GetParam().Expected());
    EXPECT_EQ(PixelOf(Form4->Client(), QPoint(4, 4)), ChooserColour)
        << "the chooser keeps its own colour";
}

INSTANTIATE_TEST_SUITE_P(Colours, EachColour,
                         ::testing::Values(ColourCase{0, clRed, QColor(255, 0, 0)},
                                           ColourCase{1, clBlue, QColor(0, 0, 255)},
                                           ColourCase{2, clBtnFace, QColor()},
                                           ColourCase{3, clYellow, QColor(255, 255, 0)}));

TEST_F(ColourChooserTest, ArrowKeyTickSetsTheColourToo) {
    ChooseColour();
    ASSERT_TRUE(WaitUntil([] { return Form4->isActiveWindow(); }));
    // The tick also gives the radio button the focus, which the arrow key needs as its starting
    // point.
    Tick(Form4->RadioButton1);
    ASSERT_EQ(ChosenColor, clRed);
    ASSERT_TRUE(Form4->RadioButton1->hasFocus());
    // Down moves the focus to the next button of the group and checks it, so the colour must
    // follow without a mouse click.
    QTest::keyClick(Form4->RadioButton1, Qt::Key_Down);
    EXPECT_TRUE(Form4->RadioButton2->isChecked());
    EXPECT_EQ(ChosenColor, clBlue);
}

TEST_F(ColourChooserTest, RedThenBlueThenApplyGivesBlueAndKeepsTheTick) {
    ChooseColour();
    Tick(Form4->RadioButton1);
    EXPECT_EQ(ChosenColor, clRed);
    Tick(Form4->RadioButton2);
    EXPECT_EQ(ChosenColor, clBlue);
    EXPECT_FALSE(Form4->RadioButton1->isChecked());
    Apply();
    EXPECT_EQ(Form3->Color(), clBlue);
    EXPECT_EQ(Form2->Color(), clBlue);
    EXPECT_EQ(PixelOf(Form3->Client(), RunnerBackground), QColor(0, 0, 255));

    // Opening the chooser again must reset neither the tick nor ChosenColor.
    ChooseColour();
    EXPECT_TRUE(Form4->RadioButton2->isChecked());
    EXPECT_FALSE(Form4->RadioButton1->isChecked());
    EXPECT_EQ(ChosenColor, clBlue);
}

TEST_F(ColourChooserTest, AnswersFollowTheWindowWhilePanelsAndQuestionKeepTheirColours) {
    OpenTest(WriteTestFile("four.zet", MakeTest(2, 4, 1)));
    QWidget* client = Form3->Client();
    // Below its last whole line, where no text is drawn.
    const QPoint belowTheText(600, Form3->Memo1->height() - 5);
    // Taken before the colour changes, to be compared with the same point afterwards.
    const QColor questionBase = PixelOf(Form3->Memo1, belowTheText);
    for (TRadioButton* answer : AnswerButtons()) {
        ASSERT_TRUE(answer->isVisible());
        // Each radio button lies over the answers' panel.
        ASSERT_TRUE(Form3->Panel2->geometry().contains(answer->geometry()));
        // The buttons are children of the client area, so their positions can be used in its grab
        // unchanged. They show the window's white although they lie over Panel2.
        EXPECT_EQ(PixelOf(client, answer->pos() + BesideTheCircle), QColor(Qt::white));
    }

    ChooseColour();
    Tick(Form4->RadioButton1);
    Apply();

    EXPECT_EQ(PixelOf(client, RunnerBackground), QColor(255, 0, 0));
    for (TRadioButton* answer : AnswerButtons()) {
        EXPECT_EQ(PixelOf(client, answer->pos() + BesideTheCircle), QColor(255, 0, 0))
            << answer->y();
    }
    EXPECT_EQ(PixelOf(client, QPoint(700, 20)), Panel1Colour);
    EXPECT_EQ(PixelOf(client, QPoint(700, 300)), Panel2Colour);
    // The answer labels show their panel, not the window.
    const QRect answerLabel = Form3->Label4->geometry().translated(Form3->Panel2->pos());
    // A label's geometry is relative to its panel, hence the translation. QRect's bottomRight is
    // the last pixel inside the label, not one past it.
    EXPECT_EQ(PixelOf(client, answerLabel.bottomRight()), Panel2Colour);
    const QRect headerLabel = Form3->Label1->geometry().translated(Form3->Panel1->pos());
    EXPECT_EQ(PixelOf(client, headerLabel.bottomRight()), Panel1Colour);
    EXPECT_EQ(PixelOf(Form3->Memo1, belowTheText), questionBase);
    EXPECT_EQ(questionBase, QApplication::palette().color(QPalette::Base));
}

TEST_F(ColourChooserTest, EditorIsNeverRecoloured) {
    ChooseColour();
    Tick(Form4->RadioButton5);
    Apply();
    EXPECT_EQ(Form1->Color(), clBtnFace);
    // The editor is grabbed before it is opened, then again once visible, so showing it must not
    // bring in the chosen colour either.
    EXPECT_EQ(PixelOf(Form1->Client(), EditorBackground), ButtonFace());

    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    EXPECT_EQ(PixelOf(Form1->Client(), EditorBackground), ButtonFace());
}

TEST_F(ColourChooserTest, HiddenSaveWindowShowsItsNewColourWhenNextShown) {
    ASSERT_TRUE(Form2->isHidden());
    ChooseColour();
    Tick(Form4->RadioButton5);
    Apply();
    EXPECT_TRUE(Form2->isHidden());
    Form2->Show();
    // Showing is asynchronous, so the pixels are read only after the window system has exposed the
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    EXPECT_EQ(PixelOf(Form2->Client(), QPoint(4, 4)), QColor(255, 255, 0));
    // Its label stands on the new colour too.
    EXPECT_EQ(PixelOf(Form2->Client(), Form2->Label1->geometry().bottomRight()),
              QColor(255, 255, 0));
}

TEST_F(ColourChooserTest, ComesBackWhereItWasLeft) {
    ChooseColour();
    // The new place differs from the first one, (407, 229), so a chooser put back there on each
    // opening would fail.
    Form4->move(520, 310);
    ASSERT_EQ(Form4->pos(), QPoint(520, 310));
    Apply();
    ChooseColour();
    EXPECT_EQ(Form4->pos(), QPoint(520, 310));
}

TEST_F(ColourChooserTest, ColourWhileTheChooserIsShownDoesNothing) {
    ChooseColour();
    Tick(Form4->RadioButton2);
    Form4->move(450, 350);
    // The runner is made active first; otherwise the chooser would already be active and choosing
    // the menu item again could not show whether it gets activated.
    Form3->activateWindow();
    Form3->raise();
    ASSERT_TRUE(WaitUntil([] { return Form3->isActiveWindow(); }));
    // Collects the windows activated while the menu item is chosen. The wait inside ChooseColour
    // passes at once, as the chooser is still visible.
    const QList<QWindow*> activated = ActivatedBy([this] { ChooseColour(); });
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_FALSE(activated.contains(Form4->windowHandle()));
    EXPECT_EQ(Form4->pos(), QPoint(450, 350));
    EXPECT_TRUE(Form4->RadioButton2->isChecked());
    // The blue tick was never applied, so the runner is still white.
    EXPECT_EQ(Form3->Color(), clWhite);
}

TEST_F(ColourChooserTest, ClosingByTheWindowSystemOnlyHidesIt) {
    ChooseColour();
    Tick(Form4->RadioButton1);
    // Closing keeps the tick's colour in ChosenColor but does not apply it: red is chosen while
    // the runner stays white. Form4 must outlive the close, since it is read afterwards.
    Form4->close();
    EXPECT_TRUE(WaitUntil([] { return Form4->isHidden(); }));
    EXPECT_EQ(ChosenColor, clRed);
    EXPECT_EQ(Form3->Color(), clWhite);
    EXPECT_TRUE(Form3->isVisible());
}

} // namespace
