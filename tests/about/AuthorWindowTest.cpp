/*
 * Drives the author window through the runner's menu, as a user would, and checks its place, look,
 * focus and ways of closing. Most tests begin with ChooseAuthor, which returns once Form5 is
 * visible; those that send keys also wait until it is the active window. Form5 is hidden and shown
 * again rather than rebuilt, so several tests move it or close it and look at what the next
 * showing keeps.
 */
#include "support/GuiTest.h"

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "runner/Unit3.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

namespace {

// Compares exact colours, so the blended edge pixels of smoothed text do not count; one pixel of
// the full colour is enough.
bool HasPixel(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

class AuthorWindowTest : public ZetTest {
protected:
    void ChooseAuthor() {
        ChooseMenu(Form3->Menu(), QStringLiteral("О программе"), QStringLiteral("Автор"));
        // A failed ASSERT leaves only this helper: the calling test goes on and reports its own
        // failures as well.
        ASSERT_TRUE(WaitUntil([] { return Form5->isVisible(); }));
    }
};

TEST_F(AuthorWindowTest, IsHiddenAtStartAndShownByAuthorAtItsFirstPlace) {
    // Has to come before the menu command, which makes the window visible.
    EXPECT_TRUE(Form5->isHidden());
    ChooseAuthor();
    EXPECT_EQ(Form5->pos(), QPoint(323, 181));
    EXPECT_EQ(Form5->Client()->size(), QSize(329, 166));
    EXPECT_EQ(Form5->windowTitle(), QStringLiteral("Автор"));
    EXPECT_TRUE(Form3->isVisible()) << "the runner stays open beside it";
}

TEST_F(AuthorWindowTest, HasNoTitleBarButtons) {
    EXPECT_FALSE(Form5->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Form5->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(Form5->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Form5->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(AuthorWindowTest, ShowsWhiteTextOnBlack) {
    ChooseAuthor();
    EXPECT_EQ(Form5->Label1->text(), QStringLiteral("Автор программы ZET"));
    EXPECT_EQ(Form5->Label2->text(), QStringLiteral("Команда разработчиков ZET"));
    EXPECT_EQ(Form5->Label1->pos(), QPoint(64, 24));
    EXPECT_EQ(Form5->Label2->y(), 72);
    EXPECT_TRUE(Form5->Client()->rect().contains(Form5->Label2->geometry()))
        << "the authors' name is shown whole";
    // Whole-pixel rounding can put the two centres one apart. In a client 329 wide, a label 200
    // wide starts at 64 and ends at 263, so its centre is 163, while 329 / 2 is 164.
    EXPECT_LE(std::abs(Form5->Label2->geometry().center().x() - Form5->Client()->width() / 2), 1);
    const QImage window = Form5->Client()->grab().toImage();
    // This corner lies above and to the left of both labels, so it shows the window's own
    // background.
    EXPECT_EQ(window.pixelColor(4, 4), QColor(Qt::black));
    for (TLabel* label : {Form5->Label1, Form5->Label2}) {
        const std::string text = label->text().toStdString();
        EXPECT_EQ(label->font().pixelSize(), 19) << text;
        EXPECT_FALSE(label->font().bold()) << text;
        EXPECT_EQ(FontOf(label).Color, clWhite) << text;
        EXPECT_EQ(label->size(), label->sizeHint()) << text;
        // Keeps the copy within the grabbed image; QImage fills whatever lies beyond its edges
        // with zero pixels, which would upset the colour checks.
        const QRect area = label->geometry().intersected(Form5->Client()->rect());
        const QImage shown = window.copy(area);
        EXPECT_TRUE(HasPixel(shown, QColor(Qt::white))) << text;
        // The label's own area is black where there is no text.
        EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), QColor(Qt::black))
            << text;
    }
}

TEST_F(AuthorWindowTest, ButtonReadsOkInCyrillicLetters) {
    // Written as escapes because these Cyrillic letters look the same as Latin O and K in the
    // source.
    EXPECT_EQ(Form5->Button1->text(), QString::fromUtf16(u"\u041E\u041A"));
    EXPECT_EQ(Form5->Button1->geometry(), QRect(120, 112, 75, 25));
    EXPECT_EQ(Form5->Button1->font().pixelSize(), 11);
}

TEST_F(AuthorWindowTest, ButtonIsTheOnlyControlThatTakesTheFocus) {
    QList<QWidget*> focusable;
    for (QWidget* child : Form5->findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus) {
            focusable << child;
        }
    }
    EXPECT_EQ(focusable, QList<QWidget*>{Form5->Button1});

    ChooseAuthor();
    // QApplication::focusWidget() answers for the active window only, so the focus cannot be
    // checked before this.
    ASSERT_TRUE(WaitUntil([] { return Form5->isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), Form5->Button1);
    // The point is on bare background: the button covers x 120 to 194 and y 112 to 136. Neither a
    // click there nor Tab may take the focus from the button.
    QTest::mouseClick(Form5->Client(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 150));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Form5->Button1);
}

TEST_F(AuthorWindowTest, OkHidesTheWindow) {
    ChooseAuthor();
    Click(Form5->Button1);
    EXPECT_TRUE(WaitUntil([] { return Form5->isHidden(); }));
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_FALSE(Application().Terminated());
}

TEST_F(AuthorWindowTest, EnterAndSpacePressOk) {
    // Each key closes the window, so every pass opens it again.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        ChooseAuthor();
        ASSERT_TRUE(WaitUntil([] { return Form5->isActiveWindow(); }));
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_TRUE(WaitUntil([] { return Form5->isHidden(); })) << key;
    }
}

TEST_F(AuthorWindowTest, AuthorTwiceDoesNothingTheSecondTime) {
    ChooseAuthor();
    // A place other than the first one, 323, 181, so that a second placing would show.
    Form5->move(600, 400);
    ChooseAuthor();
    EXPECT_TRUE(Form5->isVisible());
    EXPECT_EQ(Form5->pos(), QPoint(600, 400));

    // Also when it lies behind the runner.
    Form3->raise();
    Form3->activateWindow();
    ASSERT_TRUE(WaitUntil([] { return Form3->isActiveWindow(); }));
    // The window is already visible, so the wait in ChooseAuthor ends at once.
    const QList<QWindow*> activated = ActivatedBy([this] { ChooseAuthor(); });
    EXPECT_EQ(Form5->pos(), QPoint(600, 400));
    EXPECT_FALSE(activated.contains(Form5->windowHandle()))
        << "a visible window is not activated again";
}

TEST_F(AuthorWindowTest, ComesBackWhereItWasLast) {
    ChooseAuthor();
    Form5->move(150, 90);
    Click(Form5->Button1);
    ASSERT_TRUE(WaitUntil([] { return Form5->isHidden(); }));
    ChooseAuthor();
    EXPECT_EQ(Form5->pos(), QPoint(150, 90));
}

TEST_F(AuthorWindowTest, ClosingByTheWindowSystemOnlyHidesIt) {
    ChooseAuthor();
    // close() takes the same close event path as a request from the window system, which can
    // arrive even though the title bar has no close button.
    Form5->close();
    EXPECT_TRUE(WaitUntil([] { return Form5->isHidden(); }));
    EXPECT_FALSE(Application().Terminated());
}

TEST_F(AuthorWindowTest, RunnerKeepsWorkingBesideIt) {
    ChooseAuthor();
    EXPECT_FALSE(Form5->isModal());
    // The colour window has to be opened first: the next command hides the runner, whose menu both
    // commands use.
    ChooseMenu(Form3->Menu(), QStringLiteral("Настройки"), QStringLiteral("Цвет"));
    EXPECT_TRUE(WaitUntil([] { return Form4->isVisible(); }));
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    EXPECT_TRUE(WaitUntil([] { return Form1->isVisible(); }));
    EXPECT_TRUE(Form3->isHidden());
    EXPECT_TRUE(Form5->isVisible());
}

} // namespace
