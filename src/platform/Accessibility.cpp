#include "Accessibility.h"

#include "Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <utility>

namespace {

constexpr const char* BackgroundProperty = "zetBackground";

// A background is a plain client area, like the window surface under it:
// screen readers pass over it and read the controls inside it as they come.
QAccessibleInterface* BackgroundInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->property(BackgroundProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Client);
}

} // namespace

void SetAccessibleName(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
}

void NameAfter(QWidget* control, TLabel* label) {
    control->setAccessibleName(label->text());
    // A label may name several controls: each one follows its caption.
    TNotifyEvent earlier = std::move(label->OnCaptionChange);
    label->OnCaptionChange = [earlier, control = QPointer<QWidget>(control), label] {
        if (earlier)
            earlier();
        if (control)
            control->setAccessibleName(label->text());
    };
}

void ShowAsBackground(QWidget* widget) {
    static const bool installed = [] {
        QAccessible::installFactory(BackgroundInterface);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(BackgroundProperty, true);
}
