#include "TextInterfaces.h"

#include "platform/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace {

// Whether the caret of a text box has moved since its text was set or it took
// the focus.
constexpr const char* CaretMovedProperty = "zetCaretMoved";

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

} // namespace

namespace Accessible {

QAccessibleInterface* EditInterface(TEdit* edit) {
    return new TEditInterface(edit);
}

QAccessibleInterface* MemoInterface(TMemo* memo) {
    if (!memo->property(CaretMovedProperty).isValid()) {
        new TCaretWatcher(memo);
    }
    return new TMemoInterface(memo);
}

} // namespace Accessible
