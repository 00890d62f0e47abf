#include "Controls.h"

#include "accessibility/Background.h"
#include "accessibility/QuietSelection.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>
#include <QValidator>
#include <QWindow>
#include <algorithm>

TLabel::TLabel(QWidget* parent, int left, int top, const QString& caption, const TFont& font)
    : TControl(caption, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMargin(0);
    move(left, top);
    SetFont(font);
    // A label is painted on its parent's surface, below every other control.
    lower();
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    adjustSize();
    Invoke(OnCaptionChange);
}

void TLabel::SetFont(const TFont& font) {
    ApplyFont(this, font);
    adjustSize();
}

void TLabel::CentreInParent() {
    move((parentWidget()->width() - width()) / 2, y());
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        adjustSize();
    }
}

TButton::TButton(QWidget* parent, int left, int top, int width, int height, const QString& caption)
    : TControl(caption, parent) {
    setGeometry(left, top, width, height);
    // Enter presses the button that has the focus; no button is the default of
    // its window.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] { Invoke(OnClick); });
}

namespace {

// Keeps an edit's text on one line, as the edit shows it: a line break that
// comes in with a paste, a drop or a text set by the program becomes a space.
// A field of a test file is one line of the file; a line break in it would
// shift every later line.
class SingleLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& position) const override {
        QString line;
        line.reserve(text.size());
        int cursor = position;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar character = text[i];
            if (character == QLatin1Char('\r') || character == QLatin1Char('\n')) {
                // CR LF is one line break, one space.
                if (character == QLatin1Char('\r') && i + 1 < text.size() &&
                    text[i + 1] == QLatin1Char('\n')) {
                    if (i + 1 < position) {
                        --cursor;
                    }
                    ++i;
                }
                line += QLatin1Char(' ');
            } else {
                line += character;
            }
        }
        text = line;
        position = cursor;
        return Acceptable;
    }
};

} // namespace

TEdit::TEdit(QWidget* parent, int left, int top, int width, int height) : TControl(parent) {
    setGeometry(left, top, width, height);
    setValidator(new SingleLine(this));
    SelectOnTabQuietly(this, this);
    connect(this, &QLineEdit::textChanged, this, [this] { Invoke(OnChange); });
}

TRadioButton::TRadioButton(QWidget* parent, int left, int top, int width, int height,
                           const QString& caption)
    : TControl(caption, parent) {
    setGeometry(left, top, width, height);
    // A radio button paints its whole area in its parent's colour, also where
    // it lies over a panel of another colour.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    // Qt reports a click on a button that is ticked already as a click too;
    // only a button becoming ticked counts.
    connect(this, &QRadioButton::toggled, this, [this](bool ticked) {
        if (ticked) {
            Invoke(OnClick);
        }
    });
}

void TRadioButton::Untick() {
    // A ticked button of an exclusive group refuses to be unticked directly.
    // Unticking runs no OnClick, which only a tick runs; the group of answers
    // hears of it and moves the Tab key's way in back to its first button.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

std::vector<TRadioButton*> ShownOf(const std::vector<TRadioButton*>& buttons) {
    std::vector<TRadioButton*> shown;
    for (TRadioButton* button : buttons) {
        if (!button->isHidden()) {
            shown.push_back(button);
        }
    }
    return shown;
}

namespace {

// Radio buttons of one parent as one group for the keyboard: only one of them
// is in the Tab key's path, the ticked one or else, as the entry asks, the
// first shown, each time the focus leaves the group or a tick changes (Qt
// itself puts the button that has the focus there). A group whose unticked
// buttons the Tab key passes by takes its first button out of the path from a
// press of Tab to the next key or change of the focus only: Qt moves the focus
// along the same path for the arrow keys of the push buttons beside the group,
// and they must still reach it.
class TTabStop : public QObject {
public:
    TTabStop(std::initializer_list<TRadioButton*> buttons, TTabEntry entry)
        : QObject((*buttons.begin())->parentWidget()), buttons_(buttons.begin(), buttons.end()),
          entry_(entry) {
        for (TRadioButton* button : buttons_) {
            button->installEventFilter(this);
            connect(button, &QAbstractButton::toggled, this, [this] { PutEntry(false); });
        }
        PutEntry(false);
    }

    // The Tab key is pressed (true) or another key (false).
    void KeyPressed(bool tab) {
        if (entry_ == TTabEntry::TickedOnly) {
            PutEntry(tab);
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::ShowToParent ||
            event->type() == QEvent::HideToParent) {
            PutEntry(false);
        }
        return false;
    }

private:
    std::vector<TRadioButton*> Shown() const { return ShownOf(buttons_); }

    // The ticked button, else the first one shown, is the one Tab enters at;
    // none at all while Tab passes the unticked buttons by.
    void PutEntry(bool tab) {
        const std::vector<TRadioButton*> shown = Shown();
        TRadioButton* entry = nullptr;
        for (TRadioButton* button : shown) {
            if (button->isChecked()) {
                entry = button;
                break;
            }
        }
        if (!entry && !tab) {
            entry = shown.empty() ? buttons_.front() : shown.front();
        }
        for (TRadioButton* button : buttons_) {
            const Qt::FocusPolicy policy = button->focusPolicy();
            button->setFocusPolicy(button == entry ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                   : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    }

    std::vector<TRadioButton*> buttons_;
    TTabEntry entry_;
};

// Tells every group of radio buttons of each key pressed, before the key
// moves the focus.
class TTabKeyWatcher : public QObject {
public:
    void Watch(TTabStop* group) {
        groups_.push_back(group);
        connect(group, &QObject::destroyed, this, [this, group] { std::erase(groups_, group); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        // The keys Qt moves the focus along the Tab key's path with.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                         (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
        for (TTabStop* group : groups_) {
            group->KeyPressed(tab);
        }
        return false;
    }

private:
    std::vector<TTabStop*> groups_;
};

} // namespace

void KeepOneTabStop(std::initializer_list<TRadioButton*> buttons, TTabEntry entry) {
    auto* group = new TTabStop(buttons, entry);
    if (entry == TTabEntry::TickedOnly) {
        static TTabKeyWatcher watcher;
        // Once for each application object: a filter installed twice is one.
        QCoreApplication::instance()->installEventFilter(&watcher);
        watcher.Watch(group);
    }
}

TPanel::TPanel(QWidget* parent, int left, int top, int width, int height, TColor color)
    : TControl(parent) {
    setGeometry(left, top, width, height);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(color));
    setPalette(colours);
    ShowAsBackground(this);
}

TMemo::TMemo(QWidget* parent, int left, int top, int width, int height, const TFont& font)
    : TControl(parent) {
    setGeometry(left, top, width, height);
    setReadOnly(true);
    // The arrow keys move an unseen caret through the text, line by line, so
    // that screen readers read each line it comes to; the box looks as it
    // did.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setCursorWidth(0);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    // The box is white also around its text and below its last line.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    SetFont(font);
}

void TMemo::SetText(const QString& text) {
    setPlainText(text);
}

void TMemo::SetFont(const TFont& font) {
    ApplyFont(this, font);
    FitTextArea();
}

void TMemo::FitTextArea() {
    // A native memo sets its text a pixel inside its two-pixel sunken edge,
    // whatever edge the style draws, and shows only the lines that fit whole:
    // the height left over stays blank below them.
    constexpr int Inset = 3;
    const int margin = std::max(0, Inset - frameWidth());
    const int room = height() - 2 * Inset;
    const QFontMetrics metrics(font());
    const int lines = std::max(1, (room - metrics.height()) / metrics.lineSpacing() + 1);
    const int shown = HeightOfLines(metrics, lines);
    setViewportMargins(margin, margin, margin, margin + std::max(0, room - shown));
}

TComboBox::TComboBox(QWidget* parent, int left, int top, int width, int height,
                     std::initializer_list<const char*> items)
    : TControl(parent) {
    setGeometry(left, top, width, height);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The list shows its items 13 pixels apart, as the forms were laid out.
    for (const char* item : items) {
        addItem(QString::fromUtf8(item));
        setItemData(count() - 1, QSize(0, 13), Qt::SizeHintRole);
    }
    setCurrentIndex(-1);
    SelectOnTabQuietly(this, lineEdit());
    // Choosing an item from the list changes the text as well, so the text
    // alone tells every change.
    connect(this, &QComboBox::editTextChanged, this, [this] { Invoke(OnChange); });
}

int TComboBox::ItemIndex() const {
    return findText(currentText(), Qt::MatchExactly);
}

namespace {

// The parts of `frame` that differ from `before`: the bounding rectangles of
// the groups of touching 16-pixel squares in which they differ. A few
// rectangles cost the window system less to take than many small ones, and
// they stay close to what changed.
QRegion ChangedParts(const QImage& before, const QImage& frame) {
    constexpr int Side = 16;
    const int columns = (frame.width() + Side - 1) / Side;
    const int rows = (frame.height() + Side - 1) / Side;
    std::vector<char> changed(std::size_t(columns * rows), 0);
    for (int y = 0; y < frame.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (a[x] != b[x]) {
                changed[std::size_t((y / Side) * columns + x / Side)] = 1;
            }
        }
    }
    std::vector<QRect> parts;
    std::vector<int> pending;
    for (int start = 0; start < columns * rows; ++start) {
        if (!changed[std::size_t(start)]) {
            continue;
        }
        changed[std::size_t(start)] = 0;
        pending.assign(1, start);
        QRect part;
        while (!pending.empty()) {
            const int square = pending.back();
            pending.pop_back();
            const int column = square % columns;
            const int row = square / columns;
            part |= QRect(column, row, 1, 1);
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, rows - 1); ++r) {
                for (int c = std::max(column - 1, 0); c <= std::min(column + 1, columns - 1); ++c) {
                    if (changed[std::size_t(r * columns + c)]) {
                        changed[std::size_t(r * columns + c)] = 0;
                        pending.push_back(r * columns + c);
                    }
                }
            }
        }
        parts.push_back(part);
    }
    // Groups whose rectangles overlap become one.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < parts.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < parts.size() && !merged; ++j) {
                if (parts[i].intersects(parts[j])) {
                    parts[i] |= parts[j];
                    parts.erase(parts.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
            }
        }
    }
    QRegion region;
    for (const QRect& part : parts) {
        region += QRect(part.x() * Side, part.y() * Side, part.width() * Side, part.height() * Side)
                      .intersected(frame.rect());
    }
    return region;
}

} // namespace

TImage::TDecodedFrame TImage::ReadFrame(QImageReader& reader, QSize size) {
    TDecodedFrame read;
    const QImage frame = reader.read();
    if (frame.isNull()) {
        return read;
    }
    read.Frame = frame.scaled(size).convertToFormat(
        frame.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    read.Delay = reader.nextImageDelay();
    return read;
}

TImage::TImage(QWidget* parent, int left, int top, int width, int height, const QString& picture)
    : TControl(parent), picture_(picture), origin_(std::chrono::steady_clock::now()) {
    setGeometry(left, top, width, height);
    // The first frame is decoded beside the creation of the windows, off the
    // way to the first painted frame.
    firstFrame_ = std::async(std::launch::async, [picture, size = size()] {
        QImageReader reader(picture);
        TDecodedFrame first = ReadFrame(reader, size);
        first.FrameCount = std::max(1, reader.imageCount());
        first.LoopCount = reader.loopCount();
        return first;
    });
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { Play(); });
    window()->installEventFilter(this);
    lower();
}

QMovie* TImage::Movie() const {
    if (!movie_) {
        movie_ = new QMovie(picture_, {}, const_cast<TImage*>(this));
        movie_->setSpeed(0);
        movie_->start();
    }
    return movie_;
}

void TImage::DecodeFrames(int count) {
    if (frameCount_ < 0) {
        TDecodedFrame first = firstFrame_.get();
        frameCount_ = first.Frame.isNull() ? 0 : first.FrameCount;
        loopCount_ = first.LoopCount;
        if (frameCount_ > 0) {
            AddFrame(std::move(first.Frame), first.Delay);
        }
    }
    while (int(frames_.size()) < std::min(count, frameCount_)) {
        if (!reader_) {
            // The first frame was decoded apart; this reader goes on from the
            // second.
            reader_ = std::make_unique<QImageReader>(picture_);
            reader_->read();
        }
        const TDecodedFrame next = ReadFrame(*reader_, size());
        if (next.Frame.isNull()) {
            // A picture that stops decoding ends with the frames it has.
            frameCount_ = int(frames_.size());
            break;
        }
        AddFrame(next.Frame, next.Delay);
    }
    if (int(frames_.size()) == frameCount_ && (reader_ || frameCount_ == 1)) {
        reader_.reset();
        if (frames_.size() > 1) {
            changes_.front() = ChangedParts(frames_.back(), frames_.front());
        }
        bool opaque = true;
        for (const QImage& frame : frames_) {
            opaque = opaque && !frame.hasAlphaChannel();
        }
        // An opaque picture covers its place: nothing needs painting under it.
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    }
}

void TImage::AddFrame(QImage frame, int delay) {
    ends_.push_back((ends_.empty() ? 0 : ends_.back()) + std::max(delay, 1));
    changes_.push_back(frames_.empty() ? QRegion(rect()) : ChangedParts(frames_.back(), frame));
    frames_.push_back(std::move(frame));
}

bool TImage::Seen() const {
    const QWidget* form = window();
    return isVisible() && !form->isMinimized() &&
           (!form->windowHandle() || form->windowHandle()->isExposed());
}

int TImage::FrameAt(std::chrono::steady_clock::time_point moment,
                    std::chrono::steady_clock::time_point* nextChange) const {
    using namespace std::chrono;
    const auto loop = milliseconds(ends_.back());
    const auto since = duration_cast<milliseconds>(moment - origin_);
    // A picture that loops a given number of times stands at its last frame
    // once it has played them.
    if (loopCount_ >= 0 && since >= loop * (loopCount_ + 1)) {
        *nextChange = steady_clock::time_point::max();
        return int(frames_.size()) - 1;
    }
    const auto into = since % loop;
    int frame = 0;
    while (milliseconds(ends_[std::size_t(frame)]) <= into) {
        ++frame;
    }
    *nextChange = origin_ + (since - into) + milliseconds(ends_[std::size_t(frame)]);
    return frame;
}

void TImage::Play() {
    frameTimer_.stop();
    playing_ = Seen();
    if (!playing_) {
        return;
    }
    DecodeFrames(frames_.empty() ? 1 : frameCount_);
    if (frameCount_ < 2) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (std::size_t(frameCount_) > frames_.size() &&
        now < origin_ + std::chrono::milliseconds(ends_[0])) {
        // Until the first frame ends, only it is needed: the others are
        // decoded off the way to the window's first frame.
        frameTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(
            origin_ + std::chrono::milliseconds(ends_[0]) - now));
        return;
    }
    DecodeFrames(frameCount_);
    std::chrono::steady_clock::time_point nextChange;
    ShowFrame(FrameAt(now, &nextChange));
    if (nextChange != std::chrono::steady_clock::time_point::max()) {
        frameTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(nextChange - now));
    }
}

void TImage::ShowFrame(int frame) {
    if (frame == shown_) {
        return;
    }
    // The next frame repaints what differs from the one shown; after a pause
    // the whole picture does.
    const bool next = frame == (shown_ + 1) % int(frames_.size());
    shown_ = frame;
    if (next) {
        update(changes_[std::size_t(frame)]);
    } else {
        update();
    }
}

bool TImage::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        Play();
    }
    return handled;
}

bool TImage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // The window system's window exists from the form's first show on; it
        // tells when the form is mapped or unmapped, as minimising does.
        if (watched == window() && !watchedWindow_ && window()->windowHandle()) {
            watchedWindow_ = window()->windowHandle();
            watchedWindow_->installEventFilter(this);
        }
        [[fallthrough]];
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
        if (Seen() != playing_) {
            Play();
        }
        break;
    default:
        break;
    }
    return false;
}

void TImage::paintEvent(QPaintEvent* event) {
    DecodeFrames(shown_ + 1);
    if (frames_.empty()) {
        return;
    }
    const QImage& frame = frames_[std::size_t(std::min(shown_, int(frames_.size()) - 1))];
    QPainter painter(this);
    // Qt's raster engine hands a blit of many lines to its thread pool, which
    // then wakes at every frame; bands of fewer lines are drawn in place.
    constexpr int Band = 48;
    for (const QRect& part : event->region()) {
        for (int top = part.top(); top <= part.bottom(); top += Band) {
            const QRect band(part.left(), top, part.width(),
                             std::min(Band, part.bottom() + 1 - top));
            painter.drawImage(band.topLeft(), frame, band);
        }
    }
}

TTimer::TTimer(QObject* owner, int intervalMilliseconds)
    : QObject(owner), interval_(intervalMilliseconds) {
    ticker_.setSingleShot(true);
    ticker_.setTimerType(Qt::PreciseTimer);
    connect(&ticker_, &QTimer::timeout, this, [this] { Tick(); });
    start();
}

void TTimer::start() {
    active_ = true;
    origin_ = std::chrono::steady_clock::now();
    ticker_.stop();
    TickAtNextInstant();
}

void TTimer::stop() {
    active_ = false;
    ticker_.stop();
}

void TTimer::HandlerRuns() {
    // A tick already due comes at this instant or before it, late as a
    // free-running timer's would be: it reads the state as it is then.
    if (active_ && !ticker_.isActive()) {
        TickAtNextInstant();
    }
}

void TTimer::TickAtNextInstant() {
    using namespace std::chrono;
    const nanoseconds period = milliseconds(interval_);
    const nanoseconds since = steady_clock::now() - origin_;
    const nanoseconds untilNext = period - since % period;
    ticker_.start(ceil<milliseconds>(untilNext));
}

void TTimer::Tick() {
    InvokePoll(OnTimer);
}

TMenuItem::TMenuItem(QMenu* menu, const QString& caption)
    : QObject(menu), action_(menu->addAction(caption)) {
    connect(action_, &QAction::triggered, this, [this] { Invoke(OnClick); });
}

QMenu* AddMenu(QMenuBar* menuBar, const QString& caption) {
    return menuBar->addMenu(caption);
}

void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}
