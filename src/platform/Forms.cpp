#include "Forms.h"

#include "Application.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#if defined(ZET_HAVE_XCB)
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace {

Qt::WindowFlags FlagsFor(TBorderIcons borderIcons) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons == TBorderIcons::SystemMenuAndClose)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// Marks a window that is not mapped yet as one that taskbars leave out. Only
// X11 has a common convention for it, the window state
// _NET_WM_STATE_SKIP_TASKBAR; Qt adds its own states to the ones found.
void SkipTaskbar(QWidget* window) {
#if defined(ZET_HAVE_XCB)
    // Other platforms, the offscreen one among them, may answer for X11 too.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, false, std::strlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t skip[] = {atom("_NET_WM_STATE_SKIP_TASKBAR"),
                               atom("_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), state,
                        XCB_ATOM_ATOM, 32, 2, skip);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}

} // namespace

TForm::TForm(const QString& caption, int clientWidth, int clientHeight, TBorderIcons borderIcons,
             const TFont& font)
    : QWidget(nullptr, FlagsFor(borderIcons)), client_(new QWidget(this)) {
    setWindowTitle(caption);
    if (borderIcons == TBorderIcons::SystemMenuAndClose)
        setWindowIcon(Application().Icon());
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
    if (isVisible())
        return;
    if (!shownBefore_) {
        shownBefore_ = true;
        PlaceForFirstShow();
        // Qt puts the program's name into a title bar that would be empty; a
        // blank native title keeps an empty caption empty.
        if (windowTitle().isEmpty()) {
            winId();
            windowHandle()->setTitle(QStringLiteral(" "));
        }
        if (offTaskbar_)
            SkipTaskbar(this);
    }
    show();
    raise();
    activateWindow();
}

void TForm::Hide() {
    hide();
}

void TForm::Close() {
    if (OnClose)
        OnClose();
    if (Application().MainForm() == this)
        Application().Terminate();
    else
        Hide();
}

void TForm::closeEvent(QCloseEvent* event) {
    // The form decides by itself what closing means; Qt must not hide or
    // destroy it on its own.
    event->ignore();
    Invoke([this] { Close(); });
}

void TForm::PlaceForFirstShow() {
    if (firstPosition_) {
        move(*firstPosition_);
        return;
    }
    // The size is final only once the style has laid out the menu bar.
    ensurePolished();
    layout()->activate();
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
         desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2));
}
