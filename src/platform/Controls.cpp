#include "Controls.h"

#include "Accessibility.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QPainter>
#include <QValidator>

TLabel::TLabel(QWidget* parent, int left, int top, const QString& caption, const TFont& font)
    : QLabel(caption, parent) {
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

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

TButton::TButton(QWidget* parent, int left, int top, int width, int height, const QString& caption)
    : QPushButton(caption, parent) {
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
                    if (i + 1 < position)
                        --cursor;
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

TEdit::TEdit(QWidget* parent, int left, int top, int width, int height) : QLineEdit(parent) {
    setGeometry(left, top, width, height);
    setValidator(new SingleLine(this));
    connect(this, &QLineEdit::textChanged, this, [this] { Invoke(OnChange); });
}

TRadioButton::TRadioButton(QWidget* parent, int left, int top, int width, int height,
                           const QString& caption)
    : QRadioButton(caption, parent) {
    setGeometry(left, top, width, height);
    // A radio button paints its whole area in its parent's colour, also where
    // it lies over a panel of another colour.
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    // Qt reports a click on a button that is ticked already as a click too;
    // only a button becoming ticked counts.
    connect(this, &QRadioButton::toggled, this, [this](bool ticked) {
        if (ticked)
            Invoke(OnClick);
    });
}

void TRadioButton::Untick() {
    // A ticked button of an exclusive group refuses to be unticked directly.
    const QSignalBlocker blocker(this);
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

TPanel::TPanel(QWidget* parent, int left, int top, int width, int height, TColor color)
    : QFrame(parent) {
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
    : QPlainTextEdit(parent) {
    setGeometry(left, top, width, height);
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetFont(font);
}

void TMemo::SetText(const QString& text) {
    setPlainText(text);
}

void TMemo::SetFont(const TFont& font) {
    ApplyFont(this, font);
}

TComboBox::TComboBox(QWidget* parent, int left, int top, int width, int height,
                     std::initializer_list<const char*> items)
    : QComboBox(parent) {
    setGeometry(left, top, width, height);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : items)
        addItem(QString::fromUtf8(item));
    setCurrentIndex(-1);
    // Choosing an item from the list changes the text as well, so the text
    // alone tells every change.
    connect(this, &QComboBox::editTextChanged, this, [this] { Invoke(OnChange); });
}

int TComboBox::ItemIndex() const {
    return findText(currentText(), Qt::MatchExactly);
}

TImage::TImage(QWidget* parent, int left, int top, int width, int height, const QString& picture)
    : QLabel(parent), movie_(new QMovie(picture, {}, this)) {
    setGeometry(left, top, width, height);
    // An animation is decoded once and each frame scaled once: playing it
    // again only paints the frames kept.
    movie_->setCacheMode(QMovie::CacheAll);
    connect(movie_, &QMovie::frameChanged, this, [this] { update(); });
    movie_->start();
    lower();
}

void TImage::paintEvent(QPaintEvent*) {
    const int frame = movie_->currentFrameNumber();
    if (frame < 0)
        return;
    if (scaledFrames_.size() <= std::size_t(frame))
        scaledFrames_.resize(std::size_t(frame) + 1);
    QPixmap& scaled = scaledFrames_[std::size_t(frame)];
    if (scaled.size() != size())
        scaled = movie_->currentPixmap().scaled(size());
    QPainter(this).drawPixmap(0, 0, scaled);
}

TTimer::TTimer(QObject* owner, int intervalMilliseconds) : QTimer(owner) {
    setInterval(intervalMilliseconds);
    connect(this, &QTimer::timeout, this, [this] { Invoke(OnTimer); });
    start();
}

TMenuItem::TMenuItem(QMenu* menu, const QString& caption)
    : QObject(menu), action_(menu->addAction(caption)) {
    connect(action_, &QAction::triggered, this, [this] { Invoke(OnClick); });
}

QMenu* AddMenu(QMenuBar* menuBar, const QString& caption) {
    return menuBar->addMenu(caption);
}

void ShowControls(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls)
        control->show();
}

void HideControls(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls)
        control->hide();
}

void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}
