#include "AnswerGroup.h"

#include "ControlInterfaces.h"
#include "ShowWatcher.h"
#include "platform/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <vector>

namespace {

class TAnswerGroup;

// The group a radio button belongs to, and the group whose buttons a widget
// holds, both found through the widgets.
TAnswerGroup* GroupOfButton(QObject* button);
TAnswerGroup* GroupHeldBy(QObject* parent);

// Radio buttons of one parent as one group for screen readers: a group with a
// name between the parent and its shown buttons, which are its children.
class TAnswerGroup : public QObject {
public:
    TAnswerGroup(QWidget* parent, const QString& name, std::initializer_list<TRadioButton*> buttons)
        : QObject(parent), parent_(parent), name_(name), buttons_(buttons.begin(), buttons.end()) {
        for (TRadioButton* button : buttons_) {
            button->installEventFilter(this);
        }
    }
    ~TAnswerGroup() override {
        if (id_ != 0) {
            QAccessible::deleteAccessibleInterface(id_);
        }
    }

    QWidget* Parent() const { return parent_; }
    const QString& Name() const { return name_; }
    const std::vector<TRadioButton*>& Buttons() const { return buttons_; }
    bool Holds(QObject* button) const {
        for (TRadioButton* held : buttons_) {
            if (held == button) {
                return true;
            }
        }
        return false;
    }

    // The buttons a screen reader finds in the group: those shown.
    std::vector<TRadioButton*> Shown() const { return ShownOf(buttons_); }

    QAccessibleInterface* Interface();

    // Gives the group a new identity for screen readers, as a control shown
    // gets (ShowWatcher).
    void Renew() {
        if (id_ != 0) {
            QAccessible::deleteAccessibleInterface(id_);
            id_ = 0;
        }
    }

protected:
    // A button shown renews the group, as it renews the button (ShowWatcher).
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && QAccessible::isActive()) {
            Renew();
        }
        return false;
    }

private:
    QWidget* parent_;
    QString name_;
    std::vector<TRadioButton*> buttons_;
    QAccessible::Id id_ = 0;
};

// The group as screen readers see it: no widget of its own, a grouping named
// like the group, holding the buttons shown.
class TAnswerGroupInterface : public QAccessibleInterface {
public:
    explicit TAnswerGroupInterface(TAnswerGroup* group) : group_(group) {}

    bool isValid() const override { return group_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return group_ ? group_->Parent()->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return group_ ? QAccessible::queryAccessibleInterface(group_->Parent()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        if (!group_) {
            return nullptr;
        }
        const std::vector<TRadioButton*> shown = group_->Shown();
        if (index < 0 || index >= int(shown.size())) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(shown[std::size_t(index)]);
    }
    int childCount() const override { return group_ ? int(group_->Shown().size()) : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!group_ || !child) {
            return -1;
        }
        const std::vector<TRadioButton*> shown = group_->Shown();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == child->object()) {
                return int(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* button = child(i);
            if (button && button->rect().contains(x, y)) {
                return button;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* button = child(i);
            if (button && button->state().focused) {
                return button;
            }
        }
        return nullptr;
    }
    QString text(QAccessible::Text kind) const override {
        return group_ && kind == QAccessible::Name ? group_->Name() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QRect area;
        if (group_) {
            for (TRadioButton* button : group_->Shown()) {
                area |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            }
        }
        return area;
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!group_ || group_->Shown().empty() || !group_->Parent()->isVisible()) {
            state.invisible = true;
        }
        return state;
    }

private:
    QPointer<TAnswerGroup> group_;
};

QAccessibleInterface* TAnswerGroup::Interface() {
    if (id_ == 0) {
        id_ = QAccessible::registerAccessibleInterface(new TAnswerGroupInterface(this));
    }
    return QAccessible::accessibleInterface(id_);
}

TAnswerGroup* GroupOfButton(QObject* button) {
    for (QObject* sibling : button->parent() ? button->parent()->children() : QObjectList()) {
        auto* group = dynamic_cast<TAnswerGroup*>(sibling);
        if (group && group->Holds(button)) {
            return group;
        }
    }
    return nullptr;
}

TAnswerGroup* GroupHeldBy(QObject* parent) {
    for (QObject* child : parent->children()) {
        if (auto* group = dynamic_cast<TAnswerGroup*>(child)) {
            return group;
        }
    }
    return nullptr;
}

// A radio button of a group: a radio button whose parent, for screen readers,
// is its group.
class TGroupedRadioInterface : public QAccessibleWidget {
public:
    explicit TGroupedRadioInterface(TRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QAccessibleInterface* parent() const override {
        TAnswerGroup* group = GroupOfButton(object());
        return group ? group->Interface() : QAccessibleWidget::parent();
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* button = static_cast<const TRadioButton*>(widget());
        state.checkable = true;
        state.checked = button->isChecked();
        return state;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled()) {
            names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            static_cast<TRadioButton*>(widget())->animateClick();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// The parent of a group's buttons: its children are its widgets, with the
// group in place of the buttons, at the place of the first one.
class TGroupParentInterface : public QAccessibleWidget {
public:
    explicit TGroupParentInterface(QWidget* parent)
        : QAccessibleWidget(parent, QAccessible::Client) {}

    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> children = Children();
        return index >= 0 && index < int(children.size()) ? children[std::size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> children = Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (children[i] == child) {
                return int(i);
            }
        }
        return -1;
    }

private:
    std::vector<QAccessibleInterface*> Children() const {
        std::vector<QAccessibleInterface*> children;
        TAnswerGroup* group = GroupHeldBy(object());
        bool groupPlaced = false;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (group && child && group->Holds(child->object())) {
                if (!groupPlaced) {
                    children.push_back(group->Interface());
                    groupPlaced = true;
                }
                continue;
            }
            children.push_back(child);
        }
        return children;
    }
};

// A group's buttons and their parent have the group's interfaces; every other
// widget is left to the program's other interfaces and Qt's.
QAccessibleInterface* GroupInterface(const QString&, QObject* object) {
    if (auto* button = dynamic_cast<TRadioButton*>(object); button && GroupOfButton(button)) {
        return new TGroupedRadioInterface(button);
    }
    if (auto* parent = qobject_cast<QWidget*>(object); parent && GroupHeldBy(parent)) {
        return new TGroupParentInterface(parent);
    }
    return nullptr;
}

} // namespace

void GroupAnswers(const QString& name, std::initializer_list<TRadioButton*> buttons) {
    Accessible::InstallControlInterfaces();
    static const bool installed = [] {
        QAccessible::installFactory(GroupInterface);
        return true;
    }();
    Q_UNUSED(installed);
    KeepOneTabStop(buttons, TTabEntry::TickedOrFirst);
    QWidget* parent = (*buttons.begin())->parentWidget();
    new TAnswerGroup(parent, name, buttons);
    Accessible::Renew(parent);
    for (TRadioButton* button : buttons) {
        Accessible::Renew(button);
    }
}
