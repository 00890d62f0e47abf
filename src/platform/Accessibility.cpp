#include "Accessibility.h"

#include "Controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QStringList>
#include <QTextBlock>
#include <QTextLayout>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr const char* BackgroundProperty = "zetBackground";
constexpr const char* WindowKindProperty = "zetWindowKind";
constexpr const char* TextGroupProperty = "zetTextGroup";
// Whether the caret of a text box has moved since its text was set or it took
// the focus.
constexpr const char* CaretMovedProperty = "zetCaretMoved";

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
        : QObject(parent), parent_(parent), name_(name), buttons_(buttons.begin(), buttons.end()) {}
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
    std::vector<TRadioButton*> Shown() const {
        std::vector<TRadioButton*> shown;
        for (TRadioButton* button : buttons_) {
            if (!button->isHidden()) {
                shown.push_back(button);
            }
        }
        return shown;
    }

    QAccessibleInterface* Interface();

    // Gives the group a new identity for screen readers, as a control shown
    // gets (see TShowWatcher).
    void Renew() {
        if (id_ != 0) {
            QAccessible::deleteAccessibleInterface(id_);
            id_ = 0;
        }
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

// A control's text as screen readers read it: the text, a caret, a
// selection, where each character lies, and the line at an offset. The text
// has no attributes: one run covers it all (an empty run at each character,
// as Qt reports for its own fields, makes Orca leave out a field's last
// letter).
class TTextInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    using QAccessibleWidget::QAccessibleWidget;

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Text() : QAccessibleWidget::text(kind);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0) {
            Selected(startOffset, endOffset);
        }
    }
    int selectionCount() const override {
        int start = 0;
        int end = 0;
        Selected(&start, &end);
        return start == end ? 0 : 1;
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            setCursorPosition(cursorPosition());
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            Select(Bounded(startOffset), Bounded(endOffset));
        }
    }
    void setCursorPosition(int position) override { Select(Bounded(position), Bounded(position)); }
    QString text(int startOffset, int endOffset) const override {
        return Text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(Text().size()); }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary) {
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        }
        Line(Bounded(offset), startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }

protected:
    virtual QString Text() const = 0;
    // The selection, or the caret twice when nothing is selected.
    virtual void Selected(int* startOffset, int* endOffset) const = 0;
    // Selects from `anchor` to `position`, where the caret goes.
    virtual void Select(int anchor, int position) = 0;
    // The line the character at the offset lies on.
    virtual void Line(int offset, int* startOffset, int* endOffset) const = 0;

    int Bounded(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

// A single-line field: its one line is its whole text.
class TEditInterface : public TTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit TEditInterface(TEdit* edit) : TTextInterface(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::EditableTextInterface
                   ? static_cast<QAccessibleEditableTextInterface*>(this)
                   : TTextInterface::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = TTextInterface::state();
        state.editable = !Edit()->isReadOnly();
        state.readOnly = Edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    int cursorPosition() const override { return Edit()->cursorPosition(); }
    QRect characterRect(int offset) const override {
        const QString before = Text().left(Bounded(offset));
        const QFontMetrics metrics = Edit()->fontMetrics();
        const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int left = caret.center().x() -
                         metrics.horizontalAdvance(Text().left(Edit()->cursorPosition())) +
                         metrics.horizontalAdvance(before);
        const QRect area(left, caret.top(), metrics.horizontalAdvance(Text().mid(offset, 1)),
                         caret.height());
        return QRect(Edit()->mapToGlobal(area.topLeft()), area.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point)) {
                return offset;
            }
        }
        return -1;
    }

    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (Edit()->isReadOnly()) {
            return;
        }
        QString whole = Text();
        whole.replace(Bounded(startOffset), Bounded(endOffset) - Bounded(startOffset), text);
        Edit()->setText(whole);
    }

protected:
    QString Text() const override { return Edit()->text(); }
    void Selected(int* startOffset, int* endOffset) const override {
        if (Edit()->hasSelectedText()) {
            *startOffset = Edit()->selectionStart();
            *endOffset = Edit()->selectionEnd();
        } else {
            *startOffset = *endOffset = Edit()->cursorPosition();
        }
    }
    void Select(int anchor, int position) override {
        Edit()->setSelection(anchor, position - anchor);
    }
    void Line(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
    }

private:
    TEdit* Edit() const { return static_cast<TEdit*>(widget()); }
};

// A read-only text box as screen readers see it: a text with a caret, read
// by the lines the box shows, the way read-only text views are. Until the
// user moves the caret, the line at the caret is the whole text, so that a
// reader reads the text whole when it appears or when the box takes the
// focus; once the arrow keys move the caret, each line it comes to.
class TMemoInterface : public TTextInterface {
public:
    explicit TMemoInterface(TMemo* memo) : TTextInterface(memo, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State state = TTextInterface::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    int cursorPosition() const override { return Memo()->textCursor().position(); }
    QRect characterRect(int offset) const override {
        QTextCursor cursor(Memo()->document());
        cursor.setPosition(Bounded(offset));
        QRect area = Memo()->cursorRect(cursor);
        area.setWidth(Memo()->fontMetrics().horizontalAdvance(Text().mid(offset, 1)));
        return QRect(Memo()->viewport()->mapToGlobal(area.topLeft()), area.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint inside = Memo()->viewport()->mapFromGlobal(point);
        return Memo()->viewport()->rect().contains(inside)
                   ? Memo()->cursorForPosition(inside).position()
                   : -1;
    }

protected:
    QString Text() const override { return Memo()->toPlainText(); }
    void Selected(int* startOffset, int* endOffset) const override {
        const QTextCursor cursor = Memo()->textCursor();
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
    void Select(int anchor, int position) override {
        QTextCursor cursor = Memo()->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        Memo()->setTextCursor(cursor);
    }
    void Line(int offset, int* startOffset, int* endOffset) const override {
        if (!Memo()->property(CaretMovedProperty).toBool()) {
            *startOffset = 0;
            *endOffset = characterCount();
            return;
        }
        const QTextBlock block = Memo()->document()->findBlock(offset);
        const QTextLayout* layout = block.layout();
        const QTextLine line =
            layout ? layout->lineForTextPosition(offset - block.position()) : QTextLine();
        if (!line.isValid()) {
            *startOffset = *endOffset = offset;
            return;
        }
        *startOffset = block.position() + line.textStart();
        *endOffset = *startOffset + line.textLength();
    }

private:
    TMemo* Memo() const { return static_cast<TMemo*>(widget()); }
};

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

// Keeps the text box's record of whether the user has moved its caret, with a
// key or the mouse, since its text was set or it took the focus.
class TCaretWatcher : public QObject {
public:
    explicit TCaretWatcher(TMemo* memo) : QObject(memo) {
        memo->setProperty(CaretMovedProperty, false);
        connect(memo, &QPlainTextEdit::textChanged, this,
                [memo] { memo->setProperty(CaretMovedProperty, false); });
        memo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* memo, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            memo->setProperty(CaretMovedProperty, false);
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
            memo->setProperty(CaretMovedProperty, true);
        }
        return false;
    }
};

// A background is a plain client area, like the window surface under it:
// screen readers pass over it and read the controls inside it as they come.
// A picture is announced as the animation it plays, by the name it was given,
// rather than as the text label it is built on. A form is a frame or a
// dialog, a group of texts a panel, and a group's buttons and their parent are
// seen with the group between them.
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
    if (auto* button = dynamic_cast<TRadioButton*>(widget); button && GroupOfButton(button)) {
        return new TGroupedRadioInterface(button);
    }
    if (GroupHeldBy(widget)) {
        return new TGroupParentInterface(widget);
    }
    if (widget->property(BackgroundProperty).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Client);
    }
    if (auto* memo = dynamic_cast<TMemo*>(widget)) {
        if (!memo->property(CaretMovedProperty).isValid()) {
            new TCaretWatcher(memo);
        }
        return new TMemoInterface(memo);
    }
    if (auto* edit = dynamic_cast<TEdit*>(widget)) {
        return new TEditInterface(edit);
    }
    if (dynamic_cast<TImage*>(widget)) {
        return new QAccessibleWidget(widget, QAccessible::Animation);
    }
    return nullptr;
}

// Drops the interface screen readers may have been given for the widget before
// it was marked, so that the next one asked for follows the mark.
void Renew(QWidget* widget) {
    if (QAccessibleInterface* earlier = QAccessible::queryAccessibleInterface(widget)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(earlier));
    }
}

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
        Renew(widget);
        if (TAnswerGroup* group = GroupOfButton(widget)) {
            group->Renew();
        }
        return false;
    }
};

// Done before the first control is named or marked, so that no control is
// announced in its toolkit role first.
void InstallControlInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(ControlInterface);
        return true;
    }();
    Q_UNUSED(installed);
    // Once for each application object: a filter installed twice is one.
    static TShowWatcher watcher;
    QCoreApplication::instance()->installEventFilter(&watcher);
}

// Calls `follow` now and after every change of the label's caption. A label
// may name several controls: each one follows its caption.
void OnEveryCaption(TLabel* label, QWidget* control, std::function<void(QWidget*)> follow) {
    follow(control);
    TNotifyEvent earlier = std::move(label->OnCaptionChange);
    label->OnCaptionChange = [earlier, control = QPointer<QWidget>(control), follow] {
        if (earlier) {
            earlier();
        }
        if (control) {
            follow(control);
        }
    };
}

void FollowCaption(QWidget* control, TLabel* label, std::function<QString()> name) {
    OnEveryCaption(label, control, [name](QWidget* named) { named->setAccessibleName(name()); });
}

// Tab selects the whole text of the field it enters, and leaving the field
// drops the selection. Qt does both before it tells screen readers that the
// focus came or went, and tells them of the selection first: Orca then reads
// the text selected or "unselected" apart from the field, as a change. So the
// field is selected and unselected here with the toolkit's notices of it held
// back: screen readers read the text, selected, with the field as the focus
// arrives, and nothing as it leaves. `focusTaker` is the control the focus
// goes to: the field itself or the drop-down whose text it is.
class TQuietSelection : public QObject {
public:
    TQuietSelection(QWidget* focusTaker, QLineEdit* field) : QObject(focusTaker), field_(field) {
        focusTaker->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* focusTaker, QEvent* event) override {
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) {
            return false;
        }
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (event->type() == QEvent::FocusIn &&
            (focus->reason() == Qt::TabFocusReason || focus->reason() == Qt::BacktabFocusReason)) {
            QFocusEvent entered(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(focusTaker, &entered);
            if (!field_->text().isEmpty() && !field_->hasSelectedText()) {
                Quietly([this] { field_->selectAll(); });
            }
            return true;
        }
        if (event->type() == QEvent::FocusOut && focus->reason() != Qt::PopupFocusReason &&
            focus->reason() != Qt::ActiveWindowFocusReason && field_->hasSelectedText()) {
            Quietly([this] { field_->deselect(); });
        }
        return false;
    }

private:
    // The field's text control tells the field, which tells screen readers.
    void Quietly(const std::function<void()>& change) {
        QObject* control = nullptr;
        for (QObject* child : field_->children()) {
            if (child->inherits("QWidgetLineControl")) {
                control = child;
            }
        }
        {
            const QSignalBlocker quiet(control);
            change();
        }
        field_->update();
    }

    QLineEdit* field_;
};

} // namespace

void SetAccessibleName(QWidget* control, const QString& name) {
    InstallControlInterfaces();
    control->setAccessibleName(name);
}

void NameAfter(QWidget* control, TLabel* label) {
    FollowCaption(control, label, [label] { return label->text(); });
    // On this platform a drop-down's name is the text it shows: screen
    // readers read what it is for from the label it is labelled by, which
    // lies beside it (on the same parent) and is a label of Qt's. The
    // caption's label may lie elsewhere, so an unseen label beside the
    // drop-down carries its caption.
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        auto* beside = new QLabel(box->parentWidget());
        beside->hide();
        beside->setBuddy(box);
        OnEveryCaption(label, beside, [label](QWidget* unseen) {
            static_cast<QLabel*>(unseen)->setText(label->text());
        });
    }
}

void NameAfter(QWidget* control, const QString& word, TLabel* label) {
    FollowCaption(control, label,
                  [word, label] { return word + QLatin1Char(' ') + label->text(); });
}

void NameAfterNumber(QWidget* control, const QString& word, TLabel* label) {
    FollowCaption(control, label, [word, label] {
        const QString caption = label->text().trimmed();
        return word + QLatin1Char(' ') + caption.mid(caption.lastIndexOf(QLatin1Char(' ')) + 1);
    });
}

void NameAfterField(QWidget* control, const QString& name, TEdit* field) {
    const auto follow = [control = QPointer<QWidget>(control), name, field] {
        if (control) {
            control->setAccessibleName(
                field->Text().isEmpty() ? name : name + QStringLiteral(": ") + field->Text());
        }
    };
    follow();
    QObject::connect(field, &QLineEdit::textChanged, control, follow);
}

void DescribeWithField(QWidget* control, TLabel* label, TEdit* field) {
    const auto follow = [label, field](QWidget* described) {
        described->setAccessibleDescription(label->text() + QLatin1Char(' ') + field->Text());
    };
    OnEveryCaption(label, control, follow);
    QObject::connect(field, &QLineEdit::textChanged, control,
                     [control, follow] { follow(control); });
}

void LabelledBy(QWidget* control, std::initializer_list<TLabel*> labels) {
    // A label's buddy is the control it labels; without an access letter in
    // its caption the buddy changes nothing else. Screen readers read one
    // label of a button at most, so the captions, all of them, are its
    // description too.
    const std::vector<TLabel*> all(labels.begin(), labels.end());
    for (TLabel* label : all) {
        label->setBuddy(control);
        OnEveryCaption(label, control, [all](QWidget* described) {
            QStringList captions;
            for (TLabel* each : all) {
                captions << each->text();
            }
            described->setAccessibleDescription(captions.join(QStringLiteral(". ")));
        });
    }
}

void ReadCurrentItemOnEntry(QListWidget* list) {
    // Qt tells screen readers of the list taking the focus, and of its current
    // item only when that changes; the item is told once the list's own
    // focus has gone out.
    class TEntryWatcher : public QObject {
    public:
        explicit TEntryWatcher(QListWidget* list) : QObject(list), list_(list) {
            list->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusIn) {
                QMetaObject::invokeMethod(
                    this, [this] { TellCurrent(); }, Qt::QueuedConnection);
            }
            return false;
        }

    private:
        void TellCurrent() {
            if (list_->hasFocus() && list_->currentRow() >= 0 && QAccessible::isActive()) {
                QAccessibleEvent event(list_, QAccessible::Focus);
                event.setChild(list_->currentRow());
                QAccessible::updateAccessibility(&event);
            }
        }

        QListWidget* list_;
    };
    new TEntryWatcher(list);
}

void SelectOnTabQuietly(QWidget* focusTaker, QLineEdit* field) {
    new TQuietSelection(focusTaker, field);
}

void ReadChoiceOnChange(QComboBox* box) {
    // Qt tells screen readers of the change as a new name of the drop-down,
    // which Orca passes over, and of no item chosen: the item is told as the
    // focus in the list it belongs to, as when the list is open.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [box](int index) {
        if (index >= 0 && box->hasFocus() && !box->view()->isVisible() && QAccessible::isActive()) {
            QAccessibleEvent event(box->view(), QAccessible::Focus);
            event.setChild(index);
            QAccessible::updateAccessibility(&event);
        }
    });
}

void ShowAsBackground(QWidget* widget) {
    InstallControlInterfaces();
    widget->setProperty(BackgroundProperty, true);
}

void ShowAsWindow(QWidget* form, TWindowKind kind) {
    InstallControlInterfaces();
    form->setProperty(WindowKindProperty, int(kind));
    Renew(form);
}

void GroupAnswers(const QString& name, std::initializer_list<TRadioButton*> buttons) {
    InstallControlInterfaces();
    KeepOneTabStop(buttons, TTabEntry::TickedOrFirst);
    QWidget* parent = (*buttons.begin())->parentWidget();
    new TAnswerGroup(parent, name, buttons);
    Renew(parent);
    for (TRadioButton* button : buttons) {
        Renew(button);
    }
}

void ShowAsTextGroup(QWidget* panel) {
    InstallControlInterfaces();
    panel->setProperty(TextGroupProperty, true);
    Renew(panel);
}

void FocusToRead(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
}
