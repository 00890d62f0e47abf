#include "support/GuiTest.h"

#include "editor/Unit1.h"
#include "runner/Unit3.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPushButton>

namespace {

// The darkest grey level inside a control, its border left out: the caption's
// ink on a light face.
int DarkestInk(QWidget* control) {
    const QImage image = control->grab().toImage();
    int darkest = 255;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    }
    return darkest;
}

using ControlLookTest = ZetTest;

TEST_F(ControlLookTest, DisabledButtonsDrawTheirCaptionsGreyed) {
    Form3->Button1->show();
    for (QPushButton* button :
         {static_cast<QPushButton*>(Form3->Button1), static_cast<QPushButton*>(Form1->Button1)}) {
        SCOPED_TRACE(button->text().toStdString());
        button->setEnabled(true);
        const int enabledInk = DarkestInk(button);
        button->setEnabled(false);
        const int disabledInk = DarkestInk(button);
        EXPECT_LT(enabledInk, 64) << "an enabled caption is drawn in the window-text colour";
        EXPECT_GT(disabledInk, enabledInk + 64) << "a disabled caption is drawn greyed";
        EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::ButtonText),
                  QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText));
    }
}

TEST_F(ControlLookTest, DropDownItemsAreThirteenPixelsTall) {
    TComboBox* box = Form1->ComboBox1;
    box->show();
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(WaitUntil([list] { return list->isVisible(); }));
    ASSERT_EQ(box->count(), 3);
    for (int row = 0; row < box->count(); ++row) {
        EXPECT_EQ(list->visualRect(box->model()->index(row, 0)).height(), 13) << row;
    }
    box->hidePopup();
}

TEST_F(ControlLookTest, RunnersPictureIsAnnouncedAsAnAnimationNamedZet) {
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(Form3->Image1);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Animation);
    EXPECT_EQ(picture->text(QAccessible::Name), QStringLiteral("ZET"));
}

} // namespace
