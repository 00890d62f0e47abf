#include "Forms.h"

#include "Application.h"
#include "WindowManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>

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
    // Every form has the same border, so the frame of one shown tells the
    // frame of the next.
    UseFrameAsModel(this);

    Application().AddForm(this, [this] { Show(); });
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
