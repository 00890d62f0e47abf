#include "support/GuiTest.h"

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

// A form's outer rectangle on the screen, the window manager's frame
// included, as the X server has it: the geometry of the window manager's
// window that holds the form. Empty until the form is framed.
QRect OuterRect(TForm* form) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    auto window = xcb_window_t(form->winId());
    for (;;) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree) {
            return {};
        }
        const bool top = tree->parent == tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (top) {
            break;
        }
        window = parent;
    }
    if (window == xcb_window_t(form->winId())) {
        return {};
    }
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry) {
        return {};
    }
    const int border = 2 * geometry->border_width;
    const QRect outer(geometry->x, geometry->y, geometry->width + border,
                      geometry->height + border);
    std::free(geometry);
    return outer;
}

// Shows the form and waits until the window manager has framed it and Qt
// knows the frame.
QRect ShowFramed(TForm* form) {
    form->Show();
    EXPECT_TRUE(WaitUntil([form] {
        return !OuterRect(form).isEmpty() && form->frameGeometry() != form->geometry();
    })) << form->windowTitle().toStdString();
    return OuterRect(form);
}

using RealWindowTest = ZetTest;

TEST_F(RealWindowTest, PlacedWindowsHaveTheirOuterCornerAtTheirPosition) {
    EXPECT_EQ(ShowFramed(Form4).topLeft(), QPoint(407, 229));
    EXPECT_EQ(ShowFramed(Form5).topLeft(), QPoint(323, 181));
}

TEST_F(RealWindowTest, CentredWindowsAreCentredByTheirOuterSize) {
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    for (TForm* form : std::initializer_list<TForm*>{Form3, Form1, Form2}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        const QRect outer = ShowFramed(form);
        EXPECT_LE(std::abs(outer.center().x() - desktop.center().x()), 1);
        EXPECT_LE(std::abs(outer.center().y() - desktop.center().y()), 1);
        EXPECT_EQ(outer.size(), form->frameGeometry().size());
    }
}

TEST_F(RealWindowTest, ErrorBoxButtonCarriesNoIcon) {
    auto okIconless = std::make_shared<bool>(false);
    auto box = ExpectModal(
        [okIconless](QWidget* modal) {
            QAbstractButton* ok = static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok);
            *okIconless = ok->icon().isNull();
            Click(ok);
        },
        "QMessageBox");
    Application().ShowException("File not found");
    ASSERT_TRUE(box->Seen);
    EXPECT_TRUE(*okIconless);
}

} // namespace
