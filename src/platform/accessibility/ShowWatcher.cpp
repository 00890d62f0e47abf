#include "ShowWatcher.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

// A screen reader keeps its own copy of every control's states, and of a
// control shown the accessibility bus tells it only "showing", never
// "visible": a control it first saw hidden (reviewing an earlier screen, say)
// would stay invisible in its copy, and be passed over. So each control, and
// each window, that shows is given a new identity on the bus, whose states the
// reader asks for afresh; a control hidden tells the bus "not showing" itself.
class TShowWatcher : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || !QAccessible::isActive()) {
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip) {
            return false;
        }
        Accessible::Renew(widget);
        return false;
    }
};

} // namespace

namespace Accessible {

void Renew(QWidget* widget) {
    if (QAccessibleInterface* earlier = QAccessible::queryAccessibleInterface(widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(earlier));
    }
}

void WatchShows() {
    // Once for each application object: a filter installed twice is one.
    static TShowWatcher watcher;
    QCoreApplication::instance()->installEventFilter(&watcher);
}

} // namespace Accessible
