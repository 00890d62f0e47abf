#include "TextInterfaces.h"

#include "platform/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontInfo>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace {

// Whether the caret of a text box has moved since its text was set or it took
// the focus.
constexpr const char* CaretMovedProperty = "zetCaretMoved";

// Where the items of a kind (characters, words, sentences) begin or end in a
// text, in order, from 0 to the text's end: the boundaries Qt's finder gives
// with a reason, each once. Every step of the walk moves on, and it stops at
// the text's end, so it takes at most one step for each character.
std::vector<int> ItemEdges(const QString& text, QTextBoundaryFinder::BoundaryType type) {
    std::vector<int> edges = {0};
    const int size = int(text.size());
    QTextBoundaryFinder finder(type, text);
    const auto reasons = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
    for (int before = 0, at = finder.toNextBoundary(); at > before && at < size;
         before = at, at = finder.toNextBoundary()) {
        if (finder.boundaryReasons() & reasons) {
            edges.push_back(at);
        }
    }
    if (size > 0) {
        edges.push_back(size);
    }
    return edges;
}

// A stretch of a text from `Start` to `End`; none is -1 to -1, as Qt answers
// for an offset outside the text.
struct TSpan {
    int Start = -1;
    int End = -1;
};

// The item an offset lies in; at the text's end, the last item, which is the
// last word of a text that ends in one.
TSpan ItemAt(const std::vector<int>& edges, int offset) {
    const int size = edges.back();
    auto after = std::upper_bound(edges.begin(), edges.end(), offset < size ? offset : size - 1);
    return {*(after - 1), after == edges.end() ? size : *after};
}

// The item that ends where the item at an offset begins.
TSpan ItemBefore(const std::vector<int>& edges, int offset) {
    const auto end = std::upper_bound(edges.begin(), edges.end(), offset) - 1;
    if (end == edges.begin()) {
        return {};
    }
    return {*(end - 1), *end};
}

// The item that begins where the item at an offset ends.
TSpan ItemAfter(const std::vector<int>& edges, int offset) {
    const auto start = std::upper_bound(edges.begin(), edges.end(), offset);
    if (start == edges.end() || start + 1 == edges.end()) {
        return {};
    }
    return {*start, *(start + 1)};
}

// The font and colour a control shows its text in, in the names and forms of
// Qt's own text views (those of CSS), which Qt's bridge turns into the bus's:
// the face the font is drawn with, its size in points, weight, style,
// underline and strike-out, and the text colour of the control's present
// state.
QString FontAttributes(const QWidget* control) {
    const QFont font = control->font();
    const QFontInfo shown(font);
    QString family = shown.family();
    for (const char special : {'\\', ':', ',', '=', ';', '"'}) {
        family.replace(QLatin1Char(special), QString(QLatin1Char('\\')) + QLatin1Char(special));
    }
    // Qt's text views name an underline by its style and kind, a strike-out
    // by its kind; the bridge reads no other names for them.
    QString lines;
    if (font.underline()) {
        lines += QStringLiteral("text-underline-style:solid;text-underline-type:single;");
    }
    if (font.strikeOut()) {
        lines += QStringLiteral("text-line-through-type:single;");
    }
    const QColor color = control->palette().color(
        control->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    const char* style = shown.style() == QFont::StyleItalic    ? "italic"
                        : shown.style() == QFont::StyleOblique ? "oblique"
                                                               : "normal";
    return QStringLiteral("font-family:\"") + family + QStringLiteral("\";font-size:") +
           QString::number(qRound(shown.pointSizeF())) + QStringLiteral("pt;font-weight:") +
           QLatin1String(shown.weight() > QFont::Normal ? "bold" : "normal") +
           QStringLiteral(";font-style:") + QLatin1String(style) + QLatin1Char(';') + lines +
           QStringLiteral("color:rgb(") + QString::number(color.red()) + QLatin1Char(',') +
           QString::number(color.green()) + QLatin1Char(',') + QString::number(color.blue()) +
           QStringLiteral(");");
}

// A control's text as screen readers read it: the text, a caret, a
// selection, where each character lies, and the character, word, sentence,
// line or paragraph at, before and after an offset. Every call answers at
// once, whatever its arguments: offsets are bounded to the text before
// anything else is done, and items are found within the text, not by Qt's
// walk, which never ends at a text's end after a word or a sentence. One run
// of attributes, the control's font and colour, covers the whole text (an
// empty run at each character, as Qt reports for its own fields, makes Orca
// leave out a field's last letter).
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
    // An end of -1 is the text's end.
    QString text(int startOffset, int endOffset) const override {
        const QString whole = Text();
        const int size = int(whole.size());
        const int start = std::clamp(startOffset, 0, size);
        const int end = endOffset == -1 ? size : std::clamp(endOffset, start, size);
        return whole.mid(start, end - start);
    }
    int characterCount() const override { return int(Text().size()); }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return FontAttributes(widget());
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return Item(offset, boundary, ItemAt, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return Item(offset, boundary, ItemBefore, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return Item(offset, boundary, ItemAfter, startOffset, endOffset);
    }

protected:
    virtual QString Text() const = 0;
    // The selection, or the caret twice when nothing is selected.
    virtual void Selected(int* startOffset, int* endOffset) const = 0;
    // Selects from `anchor` to `position`, where the caret goes.
    virtual void Select(int anchor, int position) = 0;
    // Where the lines of the text begin, in order, the first at 0, as the
    // control reads them: `Line` is the line at an offset within the text.
    virtual std::vector<int> LineStarts(const QString& text) const = 0;

    int Bounded(int offset) const { return std::clamp(offset, 0, characterCount()); }

private:
    using TFind = TSpan (*)(const std::vector<int>&, int);

    // The item of the boundary's kind that `find` finds from the offset, as
    // Qt answers: none for an offset outside the text, or in an empty one; -1
    // is the text's end; the whole text is the one item without a boundary,
    // and no character lies at the end.
    QString Item(int offset, QAccessible::TextBoundaryType boundary, TFind find, int* startOffset,
                 int* endOffset) const {
        const QString whole = Text();
        const int size = int(whole.size());
        if (offset == -1) {
            offset = size;
        }
        TSpan span;
        if (size > 0 && offset >= 0 && offset <= size) {
            switch (boundary) {
            case QAccessible::CharBoundary:
                if (find != ItemAt || offset < size) {
                    span = find(ItemEdges(whole, QTextBoundaryFinder::Grapheme), offset);
                }
                break;
            case QAccessible::WordBoundary:
                span = find(ItemEdges(whole, QTextBoundaryFinder::Word), offset);
                break;
            case QAccessible::SentenceBoundary:
                span = find(ItemEdges(whole, QTextBoundaryFinder::Sentence), offset);
                break;
            case QAccessible::LineBoundary:
                span = find(Edges(LineStarts(whole), size), offset);
                break;
            case QAccessible::ParagraphBoundary:
                span = find(Edges(ParagraphStarts(whole), size), offset);
                break;
            case QAccessible::NoBoundary:
                if (find == ItemAt) {
                    span = {0, size};
                }
                break;
            }
        }
        *startOffset = span.Start;
        *endOffset = span.End;
        return span.Start < 0 ? QString() : whole.mid(span.Start, span.End - span.Start);
    }

    static std::vector<int> Edges(std::vector<int> starts, int size) {
        starts.push_back(size);
        return starts;
    }

    // A paragraph ends after each line break.
    static std::vector<int> ParagraphStarts(const QString& text) {
        std::vector<int> starts = {0};
        for (int at = 0; at + 1 < int(text.size()); ++at) {
            if (text[at] == QLatin1Char('\n') || text[at] == QChar::ParagraphSeparator) {
                starts.push_back(at + 1);
            }
        }
        return starts;
    }
};

// A single-line field, of the program's own or the text of a drop-down: its
// one line is its whole text.
class TEditInterface : public TTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit TEditInterface(QLineEdit* edit) : TTextInterface(edit, QAccessible::EditableText) {}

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
        const QString whole = Text();
        const int at = Bounded(offset);
        const QFontMetrics metrics = Edit()->fontMetrics();
        const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int left = caret.center().x() -
                         metrics.horizontalAdvance(whole.left(Edit()->cursorPosition())) +
                         metrics.horizontalAdvance(whole.left(at));
        const QRect area(left, caret.top(), metrics.horizontalAdvance(whole.mid(at, 1)),
                         caret.height());
        return QRect(Edit()->mapToGlobal(area.topLeft()), area.size());
    }
    // The characters' places measured once, one after the other.
    int offsetAtPoint(const QPoint& point) const override {
        const QString whole = Text();
        const QFontMetrics metrics = Edit()->fontMetrics();
        const QRect first = characterRect(0);
        if (point.y() < first.top() || point.y() > first.bottom()) {
            return -1;
        }
        int left = first.left();
        for (int offset = 0; offset < int(whole.size()); ++offset) {
            const int width = metrics.horizontalAdvance(whole.at(offset));
            if (point.x() >= left && point.x() < left + width) {
                return offset;
            }
            left += width;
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
        const int start = Bounded(startOffset);
        const int end = std::max(start, Bounded(endOffset));
        whole.replace(start, end - start, text);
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
    std::vector<int> LineStarts(const QString&) const override { return {0}; }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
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
    std::vector<int> LineStarts(const QString& text) const override {
        std::vector<int> starts = {0};
        if (!Memo()->property(CaretMovedProperty).toBool()) {
            return starts;
        }
        const int size = int(text.size());
        for (QTextBlock block = Memo()->document()->begin(); block.isValid();
             block = block.next()) {
            const QTextLayout* layout = block.layout();
            for (int line = 0; layout && line < layout->lineCount(); ++line) {
                const int start = block.position() + layout->lineAt(line).textStart();
                if (start > starts.back() && start < size) {
                    starts.push_back(start);
                }
            }
        }
        return starts;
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

QAccessibleInterface* EditInterface(QLineEdit* edit) {
    return new TEditInterface(edit);
}

QAccessibleInterface* MemoInterface(TMemo* memo) {
    if (!memo->property(CaretMovedProperty).isValid()) {
        new TCaretWatcher(memo);
    }
    return new TMemoInterface(memo);
}

} // namespace Accessible
