/*
 * Checks the runner's window outside the taking of a test: what is visible at start, its look,
 * menus, stacking and Tab order, and how it hands over to the editor or ends the program. The
 * cases work on the global forms directly, so a running test is imitated by setting TestRunning
 * instead of opening a file. Commands go through the real menu with ChooseMenu, and effects that
 * may come later through the event loop are awaited with WaitUntil. A message box has to be
 * announced with ExpectMessageBox before the command that raises it.
 */
#include "support/GuiTest.h"

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QScreen>
#include <QTest>

namespace {

using RunnerWindowTest = ZetTest;

// Keeps the order of the actions, so comparing the result checks the order of a menu too. A
// separator would appear as an empty string.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions) {
        texts << action->text();
    }
    return texts;
}

TEST_F(RunnerWindowTest, OnlyTheRunnerIsVisibleAtStartAndTheEditorIsTheMainWindow) {
    // The main form and the form seen at start differ here: the editor is the main form, and
    // ShowMainForm is false so that it stays hidden behind the runner.
    EXPECT_EQ(Application().MainForm(), Form1);
    EXPECT_FALSE(Application().ShowMainForm);
    EXPECT_TRUE(Form3->isVisible());
    for (QWidget* hidden : std::initializer_list<QWidget*>{Form1, Form2, Form4, Form5}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->windowTitle().toStdString();
    }

    // Running the loop does not bring the main window up.
    QTimer::singleShot(50, [] { Application().Terminate(); });
    // Run returns only after Terminate, so the timer has to be queued before this call or the test
    // would hang here.
    EXPECT_EQ(Application().Run(), 0);
    EXPECT_FALSE(Form1->isVisible());
}

TEST_F(RunnerWindowTest, WindowHasItsCaptionSizeColourAndTitleBar) {
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("Тестер by ZET"));
    EXPECT_EQ(Form3->Client()->size(), QSize(809, 385));
    EXPECT_EQ(Form3->minimumSize(), Form3->maximumSize()) << "the window must not be resizable";
    EXPECT_EQ(Form3->Color(), clWhite);
    // Checks what is painted, not just the property. The point is near the bottom left corner,
    // outside the picture, which covers x 216 to 632 and y 8 to 328.
    EXPECT_EQ(Form3->Client()->grab().toImage().pixelColor(5, 380), QColor(Qt::white));

    const Qt::WindowFlags flags = Form3->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(Form3->windowIcon().isNull());
    EXPECT_EQ(Form3->windowIcon().availableSizes().size(), 5);
}

TEST_F(RunnerWindowTest, FirstShowingCentresTheWindowOnTheDesktop) {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QSize outer = Form3->size();
    // The maximum with 0 keeps a window larger than the desktop at the top left edge. For example,
    // a width of 809 on a desktop of 1024 gives x = 107.
    EXPECT_EQ(Form3->pos(), QPoint(std::max(0, (desktop.width() - outer.width()) / 2),
                                   std::max(0, (desktop.height() - outer.height()) / 2)));
}

// The number of pixels in the image that are drawn in a colour close to `ink`.
int InkPixels(const QImage& image, QColor ink) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Sums the differences of the three channels, so that smoothed edges count too.
            // Against pure blue, (90, 90, 255) differs by 180 and counts, (110, 110, 255) differs
            // by 220 and does not, and white differs by 510.
            if (std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green()) +
                    std::abs(pixel.blue() - ink.blue()) <
                200) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(RunnerWindowTest, QuestionTextIsDrawnInBoldBlue) {
    const QString text = QStringLiteral("Какой ответ верный? Which answer is right?");
    Form3->Memo1->SetText(text);
    // This grab has to come before SetFont, which replaces the font under test with the regular
    // one used for comparison.
    const int bold = InkPixels(Form3->Memo1->grab().toImage(), Qt::blue);
    Form3->Memo1->SetFont(MsSansSerif(16, false, clBlue));
    const int regular = InkPixels(Form3->Memo1->grab().toImage(), Qt::blue);
    // Without this floor, a memo that draws next to nothing could still pass the comparison below.
    EXPECT_GT(regular, 100) << "the text is blue";
    // With 1000 regular pixels the limit is 1000 * 5 / 4 = 1250, so small differences in smoothing
    // do not pass for bold.
    EXPECT_GT(bold, regular * 5 / 4) << "bold text covers clearly more pixels";
}

TEST_F(RunnerWindowTest, MenuBarHoldsEveryCommandInOrder) {
    QMenuBar* bar = Form3->Menu();
    EXPECT_EQ(Texts(bar->actions()), (QStringList{"Файл", "Настройки", "О программе"}));
    EXPECT_EQ(Texts(Form3->N1->actions()), (QStringList{"Открыть тест", "Создать тест", "Выход"}));
    EXPECT_EQ(Texts(Form3->N5->actions()), (QStringList{"Шрифт", "Цвет"}));
    EXPECT_EQ(Texts(Form3->N7->actions()), (QStringList{"Автор"}));
}

TEST_F(RunnerWindowTest, StartScreenShowsOnlyThePicture) {
    EXPECT_FALSE(Form3->Image1->isHidden());
    EXPECT_EQ(Form3->Image1->geometry(), QRect(216, 8, 417, 321));
    for (QWidget* control : std::initializer_list<QWidget*>{
             Form3->Button1, Form3->Button2, Form3->Button5, Form3->Panel1, Form3->Label1,
             Form3->Label2, Form3->Label10, Form3->Label8, Form3->Label9, Form3->Memo1,
             Form3->Panel2, Form3->Label4, Form3->Label5, Form3->Label6, Form3->Label7,
             Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3, Form3->RadioButton4}) {
        EXPECT_TRUE(control->isHidden());
    }
    // Being hidden and being disabled are separate states; the button must have both, as no answer
    // is ticked yet.
    EXPECT_FALSE(Form3->Button1->isEnabled());
}

TEST_F(RunnerWindowTest, PictureIsAnimatedWithFourFramesOf100Milliseconds) {
    QMovie* movie = Form3->Image1->Movie();
    ASSERT_TRUE(movie->isValid());
    EXPECT_EQ(movie->state(), QMovie::Running);
    EXPECT_EQ(movie->frameCount(), 4);
    EXPECT_EQ(movie->loopCount(), -1) << "the picture loops forever";
    // A separate reader takes the delays from the file, so the running movie is not disturbed.
    QImageReader picture(movie->fileName());
    for (int frame = 0; frame < 4; ++frame) {
        ASSERT_FALSE(picture.read().isNull());
        // The delay belongs to the frame just read, so each read must come before its question
        // about the delay.
        EXPECT_EQ(picture.nextImageDelay(), 100) << frame;
    }
    EXPECT_EQ(movie->currentPixmap().size(), QSize(472, 176));
    // Stretched to the control: the lower part of the word in the picture
    // lies below the picture's own height of 176.
    const QImage shown = Form3->Image1->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(417, 321));
    int coloured = 0;
    // With stretching, these rows show about rows 110 to 131 of the picture: 200 * 176 / 321 is
    // 109.7 and 239 * 176 / 321 is 131.0.
    for (int y = 200; y < 240; ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The comparison adds 1 or 0. Low saturation leaves out white and grey, so only
            // clearly coloured pixels count, out of 40 * 417 = 16680 looked at.
            coloured += shown.pixelColor(x, y).saturation() > 100;
        }
    }
    EXPECT_GT(coloured, 500);
}

TEST_F(RunnerWindowTest, ControlsStackAsTheyWereCreated) {
    // Panel2 lies above the memo, the memo above Panel1; the radio buttons lie
    // above Panel2; the picture below everything.
    QWidget* client = Form3->Client();
    // childAt passes over hidden widgets, so the overlapping controls have to be shown first.
    // Showing a child does not raise it, so the order found is still that of creation.
    for (QWidget* control :
         std::initializer_list<QWidget*>{Form3->Panel1, Form3->Memo1, Form3->Panel2}) {
        control->show();
    }
    Form3->RadioButton1->show();
    EXPECT_EQ(client->childAt(100, 192), Form3->Panel2);
    EXPECT_EQ(client->childAt(100, 136), Form3->Memo1);
    EXPECT_EQ(client->childAt(40, 216), Form3->RadioButton1);
    // This point also lies inside the picture's rectangle, so it proves that Panel1 covers the
    // picture.
    EXPECT_EQ(client->childAt(300, 100), Form3->Panel1);
}

TEST_F(RunnerWindowTest, CreateTestSwitchesToTheEditorWhenNoTestRuns) {
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    EXPECT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    EXPECT_FALSE(Form3->isVisible());
}

TEST_F(RunnerWindowTest, CreateTestIsRefusedWhileATestRuns) {
    // The flag alone makes the runner refuse; no file is opened.
    Form3->TestRunning = 1;
    auto box = ExpectMessageBox();
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([box] { return box->Seen; }));
    EXPECT_EQ(box->Text, QStringLiteral("Сначало закончите тест"));
    EXPECT_EQ(box->Title, QStringLiteral("Zet"));
    EXPECT_EQ(box->Icon, QMessageBox::NoIcon);
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_FALSE(Form1->isVisible());
}

TEST_F(RunnerWindowTest, ExitEndsTheProgramWhateverIsOpen) {
    Form4->Show();
    Form5->Show();
    // The same flag that blocks "Создать тест" must not block leaving the program.
    Form3->TestRunning = 1;
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Выход"));
    EXPECT_TRUE(WaitUntil([] { return Application().Terminated(); }));
    EXPECT_FALSE(Form3->isVisible());
}

TEST_F(RunnerWindowTest, CloseBoxEndsTheProgram) {
    // close returns false when the close event is not accepted. The form still hides and ends the
    // program, as the next two checks show.
    EXPECT_FALSE(Form3->close()) << "Qt must leave closing to the form";
    EXPECT_TRUE(Application().Terminated());
    EXPECT_FALSE(Form3->isVisible());
    // A second request to end changes nothing.
    Form1->Close();
    EXPECT_TRUE(Application().Terminated());
}

TEST_F(RunnerWindowTest, TimerPollsEvery100Milliseconds) {
    EXPECT_TRUE(Form3->Timer1->isActive());
    EXPECT_EQ(Form3->Timer1->interval(), 100);
}

TEST_F(RunnerWindowTest, TabKeyRunsFromTheAnswersThroughTheButtons) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             Form3->Memo1, Form3->RadioButton1, Form3->RadioButton2, Form3->RadioButton3,
             Form3->RadioButton4, Form3->Button1, Form3->Button2, Form3->Button5}) {
        control->show();
    }
    // Tab skips disabled and hidden controls, and this button starts out as both.
    Form3->Button1->setEnabled(true);
    Form3->activateWindow();
    // Without an active window there is no focus widget, and the key presses below would have no
    // target.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    Form3->RadioButton1->setFocus();
    QStringList order;
    const std::pair<QWidget*, const char*> names[] = {
        {Form3->RadioButton1, "RadioButton1"}, {Form3->RadioButton2, "RadioButton2"},
        {Form3->RadioButton3, "RadioButton3"}, {Form3->RadioButton4, "RadioButton4"},
        {Form3->Button1, "Button1"},           {Form3->Button2, "Button2"},
        {Form3->Button5, "Button5"},           {Form3->Memo1, "Memo1"}};
    // The focus is noted before each press, so five rounds record the starting control and the
    // four steps after it.
    for (int press = 0; press < 5; ++press) {
        // The table also lists the answers that Tab should skip, so a wrong stop appears by name
        // in the failure. A stop on an unlisted control would make the list shorter.
        for (const auto& [control, name] : names) {
            if (QApplication::focusWidget() == control) {
                order << QString::fromLatin1(name);
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The answers form one group, which the Tab key enters once; the arrow keys
    // move within it.
    EXPECT_EQ(order, (QStringList{"RadioButton1", "Button1", "Button2", "Button5", "Memo1"}));
}

} // namespace
