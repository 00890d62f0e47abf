/*
 * Checks the layer between the forms and Qt: titles and error messages, failures in handlers,
 * showing, placing and closing of windows, and the behaviour of radio buttons, labels and fonts.
 * The parameterised tests at the top compare plain functions with tables of cases. The window
 * tests build on ZetTest and act on the global forms, and where a message box is due they register
 * for it before running the code that raises it. The font test draws letters into an image and
 * counts the dark pixels.
 */
#include "support/GuiTest.h"

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "runner/Unit3.h"
#include "runtime/Exceptions.h"
#include "save/Unit2.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

struct TitleCase {
    const char* Path;
    const char* Title;
};

class ApplicationTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitleTest, IsTheFileNameUpToItsFirstFullStopInTitleCase) {
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(GetParam().Path)),
              QString::fromUtf8(GetParam().Title));
}

// The path with two full stops tells the first from the last: cutting at the last would give
// My.test. ZeT2 shows that letters after the first are lowered, not just left alone.
INSTANTIATE_TEST_SUITE_P(Names, ApplicationTitleTest,
                         ::testing::Values(TitleCase{"/usr/bin/zet", "Zet"},
                                           TitleCase{"QUIZ.EXE", "Quiz"},
                                           TitleCase{"./build/src/zet", "Zet"},
                                           TitleCase{"/opt/my.test.program", "My"},
                                           TitleCase{"ZeT2", "Zet2"}, TitleCase{"z", "Z"}));

// Plain bytes rather than QString, since messages are in the ANSI code page, where one byte is one
// character.
struct FullStopCase {
    std::string Message;
    std::string Shown;
};

class FullStopTest : public ::testing::TestWithParam<FullStopCase> {};

// Only the last character decides, by its code. The slash, 0x2F, lies just above the full stop,
// 0x2E, and gets one; the dash, 0x2D, the apostrophe, the bracket, the exclamation mark and the
// space lie below and do not. The byte 0xC0 has to be compared as unsigned: as a signed char it
// would be -64 and count as below. An empty message has no last character and stays empty.
TEST_P(FullStopTest, IsAppendedAfterACharacterAboveTheFullStop) {
    EXPECT_EQ(WithFullStop(GetParam().Message), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FullStopTest,
    ::testing::Values(FullStopCase{"File not found", "File not found."},
                      FullStopCase{"I/O error 32", "I/O error 32."}, FullStopCase{"Done.", "Done."},
                      FullStopCase{"Stop!", "Stop!"}, FullStopCase{"(x)", "(x)"},
                      FullStopCase{"'' is", "'' is."}, FullStopCase{"quoted'", "quoted'"},
                      FullStopCase{"space ", "space "}, FullStopCase{"dash-", "dash-"},
                      FullStopCase{"slash/", "slash/."}, FullStopCase{"\xC0", "\xC0."},
                      FullStopCase{"", ""}));

using WindowLayerTest = ZetTest;

TEST_F(WindowLayerTest, FailureInAHandlerEndsItThereAndReachesTheErrorBox) {
    int stepsDone = 0;
    auto box = ExpectMessageBox();
    // Invoke returns normally although the handler throws, as the failure ends in the box. Code 2
    // becomes the text File not found, and the full stop follows because its last letter lies
    // above it.
    Invoke([&] {
        ++stepsDone;
        throw EInOutError(2);
        ++stepsDone;
    });
    EXPECT_TRUE(box->Seen);
    EXPECT_EQ(stepsDone, 1) << "what ran before the failure stays done, nothing after runs";
    EXPECT_EQ(box->Text, QStringLiteral("File not found."));
    EXPECT_EQ(box->Title, Application().Title());
    EXPECT_EQ(box->Icon, QMessageBox::Critical);
    EXPECT_TRUE(box->OtherWindowsBlocked);
    EXPECT_FALSE(Application().Terminated()) << "the program goes on";
}

TEST_F(WindowLayerTest, ErrorBoxShowsMessagesOfTheAnsiCodePage) {
    auto box = ExpectMessageBox();
    // The exception carries code page bytes, so the box has to turn them back into Unicode for the
    // letters to survive.
    Invoke([] { throw Exception(ToAnsi(QStringLiteral("Ошибка"))); });
    EXPECT_EQ(box->Text, QStringLiteral("Ошибка."));
}

TEST_F(WindowLayerTest, ShowingAVisibleWindowNeitherMovesNorActivatesIt) {
    const QPoint moved(40, 30);
    // An arbitrary place, so that placing the window a second time would show as a changed
    // position.
    Form3->move(moved);
    Form5->Show();
    Form3->Show();
    EXPECT_EQ(Form3->pos(), moved);
    EXPECT_TRUE(Form5->isVisible());
}

TEST_F(WindowLayerTest, FirstShowingPlacesAWindowOnceAndLaterShowingsKeepItsPlace) {
    Form2->Show();
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // pos() is the corner of the frame, so the size has to include the frame too. On a desktop of
    // 1280 by 1024, an outer size of 400 by 300 gives (440, 362).
    const QSize outer = Form2->frameGeometry().size();
    EXPECT_EQ(Form2->pos(), QPoint((desktop.width() - outer.width()) / 2,
                                   (desktop.height() - outer.height()) / 2));
    Form2->move(10, 20);
    Form2->Hide();
    Form2->Show();
    EXPECT_EQ(Form2->pos(), QPoint(10, 20));

    // Form5 has a fixed position of its own and is not centred.
    Form5->Show();
    EXPECT_EQ(Form5->pos(), QPoint(323, 181));
}

TEST_F(WindowLayerTest, ClosingHidesAnOrdinaryWindowAndEndsTheProgramForTheMainOne) {
    Form4->Show();
    Form4->Close();
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_FALSE(Application().Terminated());

    int closeHandlerRuns = 0;
    // Counts the runs of the close handler: it has to run once, before the program is marked as
    // ended.
    Form1->OnClose = [&] { ++closeHandlerRuns; };
    Form1->Close();
    EXPECT_EQ(closeHandlerRuns, 1);
    EXPECT_TRUE(Application().Terminated());
    // A second request has to leave the state as it is.
    Application().Terminate();
    EXPECT_TRUE(Application().Terminated());
    EXPECT_EQ(Application().Run(), 0) << "the loop does not start once the end was asked for";
}

TEST_F(WindowLayerTest, OnlyTheRunnerCarriesAnIconAndAnEmptyCaptionStaysEmpty) {
    EXPECT_FALSE(Form3->windowIcon().isNull());
    // The casts give the list one element type; the forms are of different classes, from which
    // none could be deduced.
    for (TForm* form : {static_cast<TForm*>(Form1), static_cast<TForm*>(Form2),
                        static_cast<TForm*>(Form4), static_cast<TForm*>(Form5)}) {
        EXPECT_TRUE(form->windowIcon().isNull()) << form->windowTitle().toStdString();
    }

    // The native window behind windowHandle() is certain to exist only once the form has been
    // shown.
    Form4->Show();
    EXPECT_TRUE(Form4->windowTitle().isEmpty());
    EXPECT_TRUE(Form4->windowHandle()->title().trimmed().isEmpty())
        << "not the program's name in its place";
}

TEST_F(WindowLayerTest, WindowSystemCloseRequestOfASmallWindowOnlyHidesIt) {
    Form5->Show();
    // False means that the close event was not accepted: the form hides itself, and Qt does not
    // take the window as closed.
    EXPECT_FALSE(Form5->close());
    EXPECT_FALSE(Form5->isVisible());
    EXPECT_FALSE(Application().Terminated());
}

TEST_F(WindowLayerTest, UntickingAnExclusiveRadioButtonRunsNoHandler) {
    // Both buttons get the same parent, which is how Qt groups radio buttons, and which also
    // deletes them.
    QWidget* parent = Form4->Client();
    auto* first = new TRadioButton(parent, 0, 0, 80, 17, QStringLiteral("first"));
    auto* second = new TRadioButton(parent, 0, 20, 80, 17, QStringLiteral("second"));
    int clicks = 0;
    first->OnClick = [&] { ++clicks; };
    second->OnClick = [&] { ++clicks; };
    Form4->Show();
    Tick(first);
    EXPECT_EQ(clicks, 1);
    Tick(first);
    EXPECT_EQ(clicks, 1) << "clicking the ticked button again is no click";
    // Qt ignores setChecked(false) on the ticked button of an exclusive group, so Untick has to
    // get round that. The last check of this test shows that the exclusiveness is still there
    // afterwards.
    first->Untick();
    EXPECT_FALSE(first->isChecked());
    EXPECT_EQ(clicks, 1);
    Tick(second);
    EXPECT_EQ(clicks, 2);
    Tick(first);
    EXPECT_FALSE(second->isChecked()) << "the buttons still form one group";
}

TEST_F(WindowLayerTest, LabelSizesItselfToItsTextAndFont) {
    auto* label = new TLabel(Form4->Client(), 0, 0, QStringLiteral("id"), MsSansSerif(19));
    const int narrow = label->width();
    label->SetCaption(QStringLiteral("Все 12 вопросов были созданы"));
    // The new text has 28 characters against 2, so ten times the width leaves room for letters of
    // unequal width.
    EXPECT_GT(label->width(), 10 * narrow);
    const int wide = label->width();
    label->SetFont(MsSansSerif(30));
    EXPECT_GT(label->width(), wide);
}

// Dark pixels of a letter drawn in the font.
int Ink(const TFont& font, const QString& letter) {
    QImage image(64, 64, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, which could otherwise count as ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font.Font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, letter);
    // Painting has to be finished before the pixels are read.
    painter.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison adds 1 or 0. Smoothed edges count only when darker than middle grey.
            dark += qGray(image.pixel(x, y)) < 128;
        }
    }
    return dark;
}

// Each pair is the same letter with and without its mark, so a font that drops or cuts off the
// mark gives equal counts and fails the strict comparison.
TEST(FontTest, EveryFormFontDrawsTheMarksOfCyrillicLetters) {
    for (const int height : {11, 13, 16, 19}) {
        for (const bool bold : {false, true}) {
            const TFont font = MsSansSerif(height, bold);
            EXPECT_GT(Ink(font, QStringLiteral("й")), Ink(font, QStringLiteral("и")))
                << height << (bold ? " bold" : "");
            EXPECT_GT(Ink(font, QStringLiteral("ё")), Ink(font, QStringLiteral("е")))
                << height << (bold ? " bold" : "");
        }
    }
}

} // namespace
