#include "WindowManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#if defined(ZET_HAVE_XCB)
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>
#endif

namespace {

// Marks a window whose frame is a model for later ones.
constexpr const char* FrameModelProperty = "zetFrameModel";

#if defined(ZET_HAVE_XCB)
// The X11 connection, or none on another window system. Other platforms, the
// offscreen one among them, may answer for X11 too.
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, std::strlen(name), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

// The 32-bit values of a window's property, none if it is not set.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, property, type, 0, 1024), nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}
#endif

// The frame the window manager will draw around a window that is not mapped
// yet, asked for beforehand as freedesktop.org's extended window manager
// hints allow (_NET_REQUEST_FRAME_EXTENTS). None where the window
// system or its window manager cannot tell.
std::optional<QMargins> AskFrameMargins(QWidget* window) {
#if defined(ZET_HAVE_XCB)
    xcb_connection_t* connection = X11Connection();
    if (!connection) {
        return std::nullopt;
    }
    const auto id = xcb_window_t(window->winId());
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
    if (!tree) {
        return std::nullopt;
    }
    const xcb_window_t root = tree->root;
    std::free(tree);
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const std::vector<std::uint32_t> supported =
        Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (std::find(supported.begin(), supported.end(), request) == supported.end()) {
        return std::nullopt;
    }

    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The answer is a property of the window, set within a few milliseconds by
    // a window manager that is running at all.
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500) {
        const std::vector<std::uint32_t> value =
            Property(connection, id, extents, XCB_ATOM_CARDINAL);
        if (value.size() == 4) {
            // Left, right, top, bottom in the screen's pixels.
            const qreal ratio = window->devicePixelRatioF();
            const auto logical = [ratio](std::uint32_t pixels) { return qRound(pixels / ratio); };
            return QMargins(logical(value[0]), logical(value[2]), logical(value[1]),
                            logical(value[3]));
        }
        QThread::msleep(2);
    }
    return std::nullopt;
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

// The frame around a window shown before whose frame is a model, as the
// window manager drew it.
std::optional<QMargins> EarlierFrameMargins() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->property(FrameModelProperty).toBool()) {
            continue;
        }
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        if (frame != client) {
            return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                            frame.right() - client.right(), frame.bottom() - client.bottom());
        }
    }
    return std::nullopt;
}

} // namespace

void UseFrameAsModel(QWidget* window) {
    window->setProperty(FrameModelProperty, true);
}

void PlaceOuterFrame(QWidget* window, std::optional<QPoint> outerTopLeft) {
    if (!outerTopLeft) {
        std::optional<QMargins> frame = AskFrameMargins(window);
        if (!frame) {
            frame = EarlierFrameMargins();
        }
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        const QSize outer = window->size().grownBy(frame.value_or(QMargins()));
        outerTopLeft = QPoint(desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
                              desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2));
    }
    // The position is the frame's: the window manager puts the frame's corner
    // there itself, to the screen's pixel also where the frame is not a whole
    // number of the program's scaled pixels wide. Until it has framed the
    // window, the window counts as standing there.
    window->move(*outerTopLeft);
    window->winId();
    window->windowHandle()->setFramePosition(*outerTopLeft);
}

// Only X11 has a common convention for it, the window state
// _NET_WM_STATE_SKIP_TASKBAR; Qt adds its own states to the ones found.
void SkipTaskbar(QWidget* window) {
#if defined(ZET_HAVE_XCB)
    xcb_connection_t* connection = X11Connection();
    if (!connection) {
        return;
    }
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip[] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), state,
                        XCB_ATOM_ATOM, 32, 2, skip);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}
