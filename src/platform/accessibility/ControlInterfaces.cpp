#include "ControlInterfaces.h"

#include "Background.h"
#include "BusCalls.h"
#include "MenuFocus.h"
#include "ShowWatcher.h"
#include "TextInterfaces.h"
#include "platform/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>
#include <QRegion>

namespace {

constexpr const char* WindowKindProperty = "zetWindowKind";
constexpr const char* TextGroupProperty = "zetTextGroup";
constexpr const char* ButtonCaptionProperty = "zetButtonCaption";

// A group of texts, read out together. Orca names a panel's role before its
// texts unless the panel is marked selected: the texts are what there is to
// hear.
class TTextGroupInterface : public QAccessibleWidget {
public:
    explicit TTextGroupInterface(QWidget* panel)
        : QAccessibleWidget(panel, QAccessible::Grouping) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selected = true;
        return state;
    }
};

// A label whose caption is the name of the radio button beside it, as a
// native radio button's own caption is: a text, found on no place of its own,
// so that a review of the screen reads the caption once, with the button.
class TButtonCaptionInterface : public QAccessibleWidget {
public:
    explicit TButtonCaptionInterface(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? static_cast<QLabel*>(widget())->text()
                                         : QAccessibleWidget::text(kind);
    }
    QRect rect() const override { return {}; }
};

// The part of a widget that no shown widget of the same parent stacked above
// it covers, in the parent's coordinates.
QRegion UncoveredPart(const QWidget* widget) {
    QRegion part(widget->geometry());
    bool above = false;
    for (const QObject* sibling : widget->parentWidget()->children()) {
        const auto* other = qobject_cast<const QWidget*>(sibling);
        if (other == widget) {
            above = true;
        } else if (above && other && !other->isWindow() && other->isVisible()) {
            part -= other->geometry();
        }
    }
    return part;
}

// A picture as screen readers see it: the animation it plays, where it shows.
// The controls of a screen may cover it: covered whole, it is not shown, and
// a review of the screen reads nothing of it; covered in part, it lies where
// it shows.
class TPictureInterface : public QAccessibleWidget {
public:
    explicit TPictureInterface(QWidget* picture)
        : QAccessibleWidget(picture, QAccessible::Animation) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->parentWidget() && UncoveredPart(widget()).isEmpty()) {
            state.invisible = true;
        }
        return state;
    }
    QRect rect() const override {
        if (!widget()->parentWidget() || !widget()->isVisible()) {
            return QAccessibleWidget::rect();
        }
        const QRect shown = UncoveredPart(widget()).boundingRect();
        return QRect(widget()->parentWidget()->mapToGlobal(shown.topLeft()), shown.size());
    }
};

// A background is a plain client area, like the window surface under it:
// screen readers pass over it and read the controls inside it as they come.
// A picture is announced as the animation it plays, by the name it was given,
// rather than as the text label it is built on, and where it is not covered.
// A form is a frame or a
// dialog, a group of texts a panel (a group's buttons and their parent have
// interfaces of the group's own, AnswerGroup). The question box and every single-line
// field, the drop-downs' texts among them, have the program's text interface.
QAccessibleInterface* ControlInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    const QVariant kind = widget->property(WindowKindProperty);
    if (kind.isValid()) {
        return new QAccessibleWidget(widget, TWindowKind(kind.toInt()) == TWindowKind::Main
                                                 ? QAccessible::Window
                                                 : QAccessible::Dialog);
    }
    if (widget->property(TextGroupProperty).toBool()) {
        return new TTextGroupInterface(widget);
    }
    if (Accessible::IsBackground(widget)) {
        return new QAccessibleWidget(widget, QAccessible::Client);
    }
    if (auto* memo = dynamic_cast<TMemo*>(widget)) {
        return Accessible::MemoInterface(memo);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return Accessible::EditInterface(edit);
    }
    if (dynamic_cast<TImage*>(widget)) {
        return new TPictureInterface(widget);
    }
    if (auto* label = qobject_cast<QLabel*>(widget);
        label && label->property(ButtonCaptionProperty).toBool()) {
        return new TButtonCaptionInterface(label);
    }
    return nullptr;
}

} // namespace

namespace Accessible {

// Done before the first control is named or marked, so that no control is
// announced in its toolkit role first.
void InstallControlInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(ControlInterface);
        return true;
    }();
    Q_UNUSED(installed);
    Accessible::WatchShows();
    Accessible::HoldFocusWhileMenusHoldKeyboard();
#ifdef ZET_ACCESSIBILITY_BUS
    Accessible::BoundBusCalls();
#endif
}

void ReadWithButton(QWidget* label) {
    label->setProperty(ButtonCaptionProperty, true);
    Renew(label);
}

} // namespace Accessible

void ShowAsWindow(QWidget* form, TWindowKind kind) {
    Accessible::InstallControlInterfaces();
    form->setProperty(WindowKindProperty, int(kind));
    Accessible::Renew(form);
}

void ShowAsTextGroup(QWidget* panel) {
    Accessible::InstallControlInterfaces();
    panel->setProperty(TextGroupProperty, true);
    Accessible::Renew(panel);
}

void FocusToRead(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
}
