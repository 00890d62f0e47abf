#include "MenuFocus.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

QAccessible::UpdateHandler earlierHandler = nullptr;

void TellOrHold(QAccessibleEvent* event);

// Hands the notice on: to the handler that was there before, or to the
// platform's bridge, which gets every notice while no handler is installed.
void Tell(QAccessibleEvent* event) {
    if (earlierHandler) {
        earlierHandler(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(TellOrHold);
}

bool MenuHoldsKeyboard() {
    if (qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        return true;
    }
    QWidget* window = QApplication::activeWindow();
    if (!window) {
        return false;
    }
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (bar->activeAction()) {
            return true;
        }
    }
    return false;
}

// A control's own focus notice, not a menu's or its item's.
bool IsControlFocus(QAccessibleEvent* event) {
    auto* control = qobject_cast<QWidget*>(event->object());
    return event->type() == QAccessible::Focus && control && !qobject_cast<QMenu*>(control) &&
           !qobject_cast<QMenuBar*>(control);
}

void TellOrHold(QAccessibleEvent* event) {
    if (!IsControlFocus(event) || !MenuHoldsKeyboard()) {
        Tell(event);
        return;
    }
    // Looked at again once the menus have done what the key asked of them.
    QPointer<QWidget> control = static_cast<QWidget*>(event->object());
    const int child = event->child();
    QTimer::singleShot(0, [control, child] {
        if (control && control->hasFocus() && !MenuHoldsKeyboard() && QAccessible::isActive()) {
            QAccessibleEvent focus(control, QAccessible::Focus);
            focus.setChild(child);
            Tell(&focus);
        }
    });
}

} // namespace

namespace Accessible {

void HoldFocusWhileMenusHoldKeyboard() {
    static const bool installed = [] {
        earlierHandler = QAccessible::installUpdateHandler(TellOrHold);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace Accessible
