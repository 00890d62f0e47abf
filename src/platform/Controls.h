#pragma once

#include "Colors.h"
#include "Events.h"
#include "Fonts.h"

#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QTimer>
#include <chrono>
#include <future>
#include <initializer_list>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QMovie;
class QWindow;

// The controls the forms are made of, placed at pixel positions within their
// parent. Each one carries its events as TNotifyEvent members, run through
// Invoke. A control is visible unless hidden, and enabled unless disabled.
// Forms change a control only through the verbs declared here (Show, Hide,
// SetEnabled, SetCaption and the like), never through Qt's own setters.

// What a form can do with every control: show or hide it, enable or disable it,
// give it the keyboard focus. Showing a control that is visible, or hiding one
// that is hidden, changes nothing.
template <class QtControl> class TControl : public QtControl {
public:
    using QtControl::QtControl;

    void Show() { QtControl::show(); }
    void Hide() { QtControl::hide(); }
    void SetEnabled(bool enabled) { QtControl::setEnabled(enabled); }
    void SetFocus() { QtControl::setFocus(); }
};

// A single-line text painted on its parent's surface, under the parent's other
// controls. It sizes itself to its text whenever the text or the font changes.
class TLabel : public TControl<QLabel> {
public:
    TLabel(QWidget* parent, int left, int top, const QString& caption, const TFont& font);

    void SetCaption(const QString& caption);
    void SetFont(const TFont& font);

    // Moves the label, at its present width, to the middle of its parent.
    void CentreInParent();

    // Runs after every change of the caption.
    TNotifyEvent OnCaptionChange;

protected:
    void changeEvent(QEvent* event) override;

private:
    // A caption set past SetCaption would neither resize the label nor tell
    // OnCaptionChange (which keeps screen readers' names up to date).
    using QLabel::clear;
    using QLabel::setNum;
    using QLabel::setText;
};

// A push button. Space, and Enter while it has the focus, press it.
class TButton : public TControl<QPushButton> {
public:
    TButton(QWidget* parent, int left, int top, int width, int height, const QString& caption);

    TNotifyEvent OnClick;
};

// A single-line edit. OnChange runs on every change of the text, typed or set.
// Each line break that reaches its text (pasted, dropped or set) becomes a
// space, a CR LF pair one space.
class TEdit : public TControl<QLineEdit> {
public:
    TEdit(QWidget* parent, int left, int top, int width, int height);

    QString Text() const { return text(); }
    // Empties the field. Qt's clear() selects the text to remove it, which
    // screen readers would hear as the text "unselected".
    void Clear() { setText(QString()); }

    TNotifyEvent OnChange;
};

// A radio button; the radio buttons of one parent form a group. OnClick runs
// when the button becomes ticked by the user (mouse or keyboard), not when an
// already ticked button is clicked again.
class TRadioButton : public TControl<QRadioButton> {
public:
    TRadioButton(QWidget* parent, int left, int top, int width, int height,
                 const QString& caption = {});

    // Removes the tick without running OnClick.
    void Untick();

    TNotifyEvent OnClick;
};

// Where the Tab key enters a group of radio buttons.
enum class TTabEntry {
    // At the ticked button or, with none ticked, at the first one shown.
    TickedOrFirst,
    // At the ticked button only: while none is ticked, Tab and Shift+Tab pass
    // the group by, and the arrow keys still reach it from the controls beside
    // it.
    TickedOnly
};

// Those of `buttons` that are not hidden, in their order.
std::vector<TRadioButton*> ShownOf(const std::vector<TRadioButton*>& buttons);

// Makes radio buttons of one parent one group for the keyboard: one of them is
// in the Tab key's path, as `entry` says, and the others take the focus by the
// mouse and the arrow keys only; the arrow keys move within the group.
void KeepOneTabStop(std::initializer_list<TRadioButton*> buttons, TTabEntry entry);

// A panel with a raised one-pixel bevel and a colour of its own: a coloured
// background under the controls placed over it, which screen readers pass over.
class TPanel : public TControl<QFrame> {
public:
    TPanel(QWidget* parent, int left, int top, int width, int height, TColor color);
};

// A read-only, word-wrapping text box without scroll bars. Its text sits
// where a native memo's does, and only whole lines of it show.
class TMemo : public TControl<QPlainTextEdit> {
public:
    TMemo(QWidget* parent, int left, int top, int width, int height, const TFont& font);

    void SetText(const QString& text);
    QString Text() const { return toPlainText(); }
    void SetFont(const TFont& font);

private:
    void FitTextArea();
};

// A combo box with editable text and a fixed list of items. OnChange runs when
// the selection or the text changes.
class TComboBox : public TControl<QComboBox> {
public:
    TComboBox(QWidget* parent, int left, int top, int width, int height,
              std::initializer_list<const char*> items);

    // The item whose text the box shows, or -1 when its text is none of them.
    int ItemIndex() const;

    TNotifyEvent OnChange;
};

// A picture stretched to the control's size. An animated picture plays by
// itself, looping, on a clock that runs from the control's creation on. While
// its window is hidden or minimised nothing is painted and the loop is not
// woken; when it is seen again it shows the frame the clock has reached. Only
// the frames scaled to the control are kept, and a frame repaints only what
// differs from the one before.
class TImage : public TControl<QLabel> {
public:
    TImage(QWidget* parent, int left, int top, int width, int height, const QString& picture);

    // The picture as a movie of its file, for reading its frames, their delays
    // and its loop count. It stands at its first frame (speed 0): the control
    // plays the frames itself.
    QMovie* Movie() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A frame read and scaled to the control, with its delay; the first one
    // read also carries the file's frame and loop counts.
    struct TDecodedFrame {
        QImage Frame;
        int Delay = 0;
        int FrameCount = 0;
        int LoopCount = 0;
    };
    static TDecodedFrame ReadFrame(QImageReader& reader, QSize size);
    void DecodeFrames(int count);
    void AddFrame(QImage frame, int delay);
    bool Seen() const;
    void Play();
    int FrameAt(std::chrono::steady_clock::time_point moment,
                std::chrono::steady_clock::time_point* nextChange) const;
    void ShowFrame(int frame);

    QString picture_;
    std::future<TDecodedFrame> firstFrame_;
    std::unique_ptr<QImageReader> reader_;
    // The number of frames; -1 until the picture's file is opened.
    int frameCount_ = -1;
    int loopCount_ = 0;
    // Each frame scaled to the control, what differs in it from the frame
    // before it (the last before the first), and when it ends, in milliseconds
    // from the start of a loop.
    std::vector<QImage> frames_;
    std::vector<QRegion> changes_;
    std::vector<int> ends_;
    int shown_ = 0;
    bool playing_ = false;
    std::chrono::steady_clock::time_point origin_;
    QTimer frameTimer_;
    QWindow* watchedWindow_ = nullptr;
    mutable QMovie* movie_ = nullptr;
};

// A polling timer: it runs OnTimer on a grid of its interval from its start
// on, as a free-running timer would, but only at the grid instants where what
// OnTimer reads may have changed. OnTimer must read only state that the
// program's handlers change, and only show it; a tick is due at the first grid
// instant after each handler has begun and after each has ended, and the loop
// sleeps otherwise, so the user sees the same states at the same moments.
class TTimer : public QObject, private THandlerWatcher {
public:
    TTimer(QObject* owner, int intervalMilliseconds);

    int interval() const { return interval_; }
    // Whether the timer runs; it does from creation on until stopped.
    bool isActive() const { return active_; }
    // Starts a new grid at this moment, with a tick due at its first instant.
    void start();
    // Holds every tick until started again.
    void stop();

    TNotifyEvent OnTimer;

private:
    void HandlerRuns() override;
    void TickAtNextInstant();
    void Tick();

    int interval_;
    bool active_ = false;
    std::chrono::steady_clock::time_point origin_;
    QTimer ticker_;
};

// A command of a menu.
class TMenuItem : public QObject {
public:
    TMenuItem(QMenu* menu, const QString& caption);

    QAction* Action() const { return action_; }

    TNotifyEvent OnClick;

private:
    QAction* action_;
};

// A top-level menu of a menu bar, holding its commands.
QMenu* AddMenu(QMenuBar* menuBar, const QString& caption);

// Sets the Tab key's order among controls: each one follows the one before.
void SetTabOrder(std::initializer_list<QWidget*> controls);
