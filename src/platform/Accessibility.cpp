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
// A picture is announced as the animation it plays, by the name it was given,
// rather than as the text label it is built on.
QAccessibleInterface* ControlInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    if (widget->property(BackgroundProperty).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Client);
    }
    if (dynamic_cast<TImage*>(widget)) {
        return new QAccessibleWidget(widget, QAccessible::Animation);
    }
    return nullptr;
}

// Done before the first control is named or marked, so that no control is
// announced in its toolkit role first.
void InstallControlInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(ControlInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void SetAccessibleName(QWidget* control, const QString& name) {
    InstallControlInterfaces();
    control->setAccessibleName(name);
}

void NameAfter(QWidget* control, TLabel* label) {
    control->setAccessibleName(label->text());
    // A label may name several controls: each one follows its caption.
    TNotifyEvent earlier = std::move(label->OnCaptionChange);
    label->OnCaptionChange = [earlier, control = QPointer<QWidget>(control), label] {
        if (earlier) {
            earlier();
        }
        if (control) {
            control->setAccessibleName(label->text());
        }
    };
}

void ShowAsBackground(QWidget* widget) {
    InstallControlInterfaces();
    widget->setProperty(BackgroundProperty, true);
}
