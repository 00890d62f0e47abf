#include "Forms.h"

#include "Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMargins>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <optional>

#if defined(ZET_HAVE_XCB)
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>
#endif

namespace {

// Alt pressed and released alone opens the menu bar. A screen reader's bus
// holds each key until the screen reader has seen it and then hands the
// toolkit a copy, which arrives after the real key: the copy of an Alt would
// close again the menu bar that the real one opened. The menu bar hears of an
// Alt as the key's shortcut check reaches the window; each real Alt lets one
// copy of that check be kept from it. The window system's check comes first
// to the control with the focus, marked as the window system's, and goes on to
// the window from there unmarked; a copy is unmarked from the start. Without
// a screen reader no copy comes, and nothing is kept from the menu bar.
class AltCopies : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || key->key() != Qt::Key_Alt || key->modifiers() != Qt::AltModifier) {
            return false;
        }
        if (event->spontaneous()) {
            // The real key, at the control with the focus, which may be the
            // window itself.
            realOnItsWay_ = !widget->isWindow();
            copyDue_ = copyDue_ || widget->isWindow();
            return false;
        }
        if (!widget->isWindow()) {
            return false;
        }
        if (realOnItsWay_) {
            realOnItsWay_ = false;
            copyDue_ = true;
            return false;
        }
        const bool copy = copyDue_;
        copyDue_ = false;
        return copy;
    }

private:
    bool realOnItsWay_ = false;
    bool copyDue_ = false;
};

// A window of fixed size has no sizing frame on Windows either: there Qt
// gives every window one unless told it is a fixed-size dialog, and the
// window manager would let its border be dragged.
Qt::WindowFlags FlagsFor(TBorderIcons borderIcons) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::MSWindowsFixedSizeDialogHint;
    if (borderIcons == TBorderIcons::SystemMenuAndClose) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    return flags;
}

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

// Marks a window that is not mapped yet as one that taskbars leave out. Only
// X11 has a common convention for it, the window state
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

// The frame around a form shown before, as the window manager drew it.
std::optional<QMargins> EarlierFrameMargins() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!dynamic_cast<TForm*>(window)) {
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

TForm::TForm(const QString& caption, int clientWidth, int clientHeight, TBorderIcons borderIcons,
             const TFont& font)
    : QWidget(nullptr, FlagsFor(borderIcons)), client_(new QWidget(this)) {
    setWindowTitle(caption);
    if (borderIcons == TBorderIcons::SystemMenuAndClose) {
        setWindowIcon(Application().Icon());
    }
    setAttribute(Qt::WA_QuitOnClose, false);
    ApplyFont(this, font);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    client_->setFixedSize(clientWidth, clientHeight);
    client_->setAutoFillBackground(true);
    layout->addWidget(client_);
    SetColor(color_);

    Application().AddForm(this);
}

TForm::~TForm() {
    Application().RemoveForm(this);
}

QMenuBar* TForm::Menu() {
    if (!menu_) {
        menu_ = new QMenuBar(this);
        menu_->setNativeMenuBar(false);
        layout()->setMenuBar(menu_);
        // The program's filters come before every widget's own, the menu
        // bar's filter of the window's keys among them.
        static AltCopies* const altCopies = [] {
            auto* filter = new AltCopies(qApp);
            qApp->installEventFilter(filter);
            return filter;
        }();
        Q_UNUSED(altCopies);
        // F10 opens the menu bar at its first menu, as the desktops have it.
        // A screen reader's copy of the key, coming while that menu is open,
        // leaves it open.
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
        QObject::connect(f10, &QShortcut::activated, menu_, [menu = menu_] {
            if (!menu->actions().isEmpty() && !menu->activeAction()) {
                menu->setActiveAction(menu->actions().constFirst());
            }
        });
    }
    return menu_;
}

void TForm::SetColor(TColor color) {
    color_ = color;
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    client_->setPalette(palette);
}

void TForm::Show() {
    if (isVisible() && !isMinimized()) {
        return;
    }
    // A window the user minimised comes back: the window manager lets every
    // window be minimised, and a minimised form still counts as shown. A form
    // hidden while minimised would be shown minimised again.
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    if (!shownBefore_) {
        shownBefore_ = true;
        PlaceForFirstShow();
        // Qt puts the program's name into a title bar that would be empty; a
        // blank native title keeps an empty caption empty.
        if (windowTitle().isEmpty()) {
            winId();
            windowHandle()->setTitle(QStringLiteral(" "));
        }
        if (offTaskbar_) {
            SkipTaskbar(this);
        }
    }
    RestoreFocus();
    show();
    raise();
    activateWindow();
}

void TForm::Hide() {
    // The control to give the focus back to stays the one that had it as the
    // form was hidden: the toolkit may have moved the hidden form's focus
    // since, and the user never saw it there.
    if (isHidden()) {
        return;
    }
    focusOnHide_ = focusWidget();
    hide();
}

void TForm::RestoreFocus() {
    // A command chosen from a menu may hide the form before the platform has
    // handed the activation back from the closed menu to the form. Qt then
    // activates the hidden form, finds its focus control not visible and
    // moves the focus to the next control in the Tab order (for the editor,
    // from the count field to its "OK"). The control that had the focus as
    // the form was hidden gets it back before the form appears.
    QWidget* control = focusOnHide_;
    focusOnHide_ = nullptr;
    if (control && (control == this || control->isVisibleTo(this)) && control->isEnabled() &&
        control->focusPolicy() != Qt::NoFocus) {
        control->setFocus(Qt::OtherFocusReason);
    }
}

void TForm::Close() {
    if (OnClose) {
        OnClose();
    }
    if (Application().MainForm() == this) {
        Application().Terminate();
    } else {
        Hide();
    }
}

void TForm::closeEvent(QCloseEvent* event) {
    // The form decides by itself what closing means; Qt must not hide or
    // destroy it on its own.
    event->ignore();
    Invoke([this] { Close(); });
}

void TForm::PlaceForFirstShow() {
    // The size is final only once the style has laid out the menu bar.
    ensurePolished();
    layout()->activate();
    PlaceOuterFrame(this, firstPosition_);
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
