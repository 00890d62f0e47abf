#include "Forms.h"

#include "Application.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace {

Qt::WindowFlags FlagsFor(TBorderIcons borderIcons) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons == TBorderIcons::SystemMenuAndClose)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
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
