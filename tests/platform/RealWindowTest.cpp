#include "support/GuiTest.h"

#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "platform/Dialogs.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// A form's outer rectangle on the screen, the window manager's frame
// included, as the X server has it: the geometry of the window manager's
// window that holds the form. Empty until the form is framed.
QRect OuterRect(QWidget* form) {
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

// The scale factor: the X server counts the screen's pixels, the program
// pixels of that many.
int Scale() {
    return qRound(qApp->devicePixelRatio());
}

// Whether a rectangle in the screen's pixels is centred on the desktop, to
// one of the program's pixels.
void ExpectCentredOnTheDesktop(const QRect& outer) {
    const QPoint centre = QGuiApplication::primaryScreen()->virtualGeometry().center() * Scale();
    EXPECT_LE(std::abs(outer.center().x() - centre.x()), Scale());
    EXPECT_LE(std::abs(outer.center().y() - centre.y()), Scale());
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

xcb_connection_t* Connection() {
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Whether the X server draws the form: mapped, and not iconified.
bool Viewable(TForm* form) {
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        Connection(), xcb_get_window_attributes(Connection(), xcb_window_t(form->winId())),
        nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

// The window the window manager holds active (_NET_ACTIVE_WINDOW of the root).
xcb_window_t ActiveWindow() {
    xcb_connection_t* connection = Connection();
    const char* name = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, std::strlen(name), name), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    std::free(atom);
    xcb_window_t active = XCB_WINDOW_NONE;
    if (reply && xcb_get_property_value_length(reply) == 4) {
        active = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return active;
}

bool ShownAndActive(TForm* form) {
    return Viewable(form) && !form->isMinimized() && ActiveWindow() == xcb_window_t(form->winId());
}

// Minimises the form through the window manager, as the minimise box that it
// draws on every title bar does. Openbox passes over a request that comes
// while it is still taking in a window just mapped, so it is repeated until
// the window is minimised.
void MinimiseAsTheUserDoes(TForm* form) {
    const auto minimised = [form] { return form->isMinimized() && !Viewable(form); };
    for (int attempt = 0; attempt < 20 && !minimised(); ++attempt) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"),
                                                                QString::number(form->winId())}),
                  0);
        WaitUntil(minimised, 250);
    }
    ASSERT_TRUE(minimised());
}

using RealWindowTest = ZetTest;

TEST_F(RealWindowTest, ShowingAMinimisedWindowBringsItBackActive) {
    for (TForm* form : std::initializer_list<TForm*>{Form1, Form2, Form3, Form4, Form5}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        form->Hide();
        ShowFramed(form);
        ASSERT_TRUE(WaitUntil([form] { return ShownAndActive(form); }));
        MinimiseAsTheUserDoes(form);
        form->Show();
        EXPECT_TRUE(WaitUntil([form] { return ShownAndActive(form); }));
    }
}

TEST_F(RealWindowTest, EditorMinimisedWhenLastHiddenComesBackWithCreateTest) {
    ShowFramed(Form3);
    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    ASSERT_TRUE(WaitUntil([] { return ShownAndActive(Form1); }));
    // The save window's "Cохранить" hides the editor whatever its state.
    MinimiseAsTheUserDoes(Form1);
    Form1->Hide();
    Form3->Show();
    ASSERT_TRUE(WaitUntil([] { return ShownAndActive(Form3); }));

    ChooseMenu(Form3->Menu(), QStringLiteral("Файл"), QStringLiteral("Создать тест"));
    EXPECT_TRUE(WaitUntil([] { return ShownAndActive(Form1); }));
}

TEST_F(RealWindowTest, PlacedWindowsHaveTheirOuterCornerAtTheirPosition) {
    EXPECT_EQ(ShowFramed(Form4).topLeft(), QPoint(407, 229) * Scale());
    EXPECT_EQ(ShowFramed(Form5).topLeft(), QPoint(323, 181) * Scale());
}

TEST_F(RealWindowTest, CentredWindowsAreCentredByTheirOuterSize) {
    for (TForm* form : std::initializer_list<TForm*>{Form3, Form1, Form2}) {
        SCOPED_TRACE(form->windowTitle().toStdString());
        const QRect outer = ShowFramed(form);
        ExpectCentredOnTheDesktop(outer);
        // Qt rounds each side of the frame to its own pixels.
        const QSize known = form->frameGeometry().size() * Scale();
        EXPECT_LE(std::abs(outer.width() - known.width()), 2 * (Scale() - 1));
        EXPECT_LE(std::abs(outer.height() - known.height()), 2 * (Scale() - 1));
    }
}

TEST_F(RealWindowTest, MessageBoxesAreCentredByTheirOuterFrame) {
    const std::pair<const char*, std::function<void()>> boxes[] = {
        {"ShowMessage", [] { ShowMessage(QStringLiteral("Сначало закончите тест")); }},
        {"ShowInformation", [] { ShowInformation(QStringLiteral("Введите число")); }},
        {"ShowException", [] { Application().ShowException("File not found"); }},
    };
    for (const auto& [name, show] : boxes) {
        SCOPED_TRACE(name);
        auto outer = std::make_shared<QRect>();
        auto box = ExpectModal(
            [outer](QWidget* modal) {
                WaitUntil([modal] {
                    return !OuterRect(modal).isEmpty() &&
                           modal->frameGeometry() != modal->geometry();
                });
                *outer = OuterRect(modal);
                Click(static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok));
            },
            "QMessageBox");
        show();
        ASSERT_TRUE(box->Seen);
        ASSERT_FALSE(outer->isEmpty());
        ExpectCentredOnTheDesktop(*outer);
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
