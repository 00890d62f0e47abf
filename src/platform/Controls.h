#pragma once

#include "Colors.h"
#include "Events.h"
#include "Fonts.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <initializer_list>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QMovie;

// The controls the forms are made of, placed at pixel positions within their
// parent. Each one carries its events as TNotifyEvent members, run through
// Invoke. A control is visible unless hidden, and enabled unless disabled.

// A single-line text painted on its parent's surface, under the parent's other
// controls. It sizes itself to its text whenever the text or the font changes.
class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, int left, int top, const QString& caption, const TFont& font);

    void SetCaption(const QString& caption);
    void SetFont(const TFont& font);

    // Runs after every change of the caption.
    TNotifyEvent OnCaptionChange;

protected:
    void changeEvent(QEvent* event) override;
};

// A push button. Space, and Enter while it has the focus, press it.
class TButton : public QPushButton {
public:
    TButton(QWidget* parent, int left, int top, int width, int height, const QString& caption);

    TNotifyEvent OnClick;
};

// A single-line edit. OnChange runs on every change of the text, typed or set.
// Each line break that reaches its text (pasted, dropped or set) becomes a
// space, a CR LF pair one space.
class TEdit : public QLineEdit {
public:
    TEdit(QWidget* parent, int left, int top, int width, int height);

    TNotifyEvent OnChange;
};

// A radio button; the radio buttons of one parent form a group. OnClick runs
// when the button becomes ticked by the user (mouse or keyboard), not when an
// already ticked button is clicked again.
class TRadioButton : public QRadioButton {
public:
    TRadioButton(QWidget* parent, int left, int top, int width, int height,
                 const QString& caption = {});

    // Removes the tick without running OnClick.
    void Untick();

    TNotifyEvent OnClick;
};

// A panel with a raised one-pixel bevel and a colour of its own: a coloured
// background under the controls placed over it, which screen readers pass over.
class TPanel : public QFrame {
public:
    TPanel(QWidget* parent, int left, int top, int width, int height, TColor color);
};

// A read-only, word-wrapping text box without scroll bars.
class TMemo : public QPlainTextEdit {
public:
    TMemo(QWidget* parent, int left, int top, int width, int height, const TFont& font);

    void SetText(const QString& text);
    QString Text() const { return toPlainText(); }
    void SetFont(const TFont& font);
};

// A combo box with editable text and a fixed list of items. OnChange runs when
// the selection or the text changes.
class TComboBox : public QComboBox {
public:
    TComboBox(QWidget* parent, int left, int top, int width, int height,
              std::initializer_list<const char*> items);

    // The item whose text the box shows, or -1 when its text is none of them.
    int ItemIndex() const;

    TNotifyEvent OnChange;
};

// A picture stretched to the control's size. An animated picture plays by
// itself, looping.
class TImage : public QLabel {
public:
    TImage(QWidget* parent, int left, int top, int width, int height, const QString& picture);

    QMovie* Movie() const { return movie_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMovie* movie_;
    // Each frame of the picture as scaled to the control, by frame number.
    std::vector<QPixmap> scaledFrames_;
};

// A timer that runs OnTimer at its interval from creation on.
class TTimer : public QTimer {
public:
    TTimer(QObject* owner, int intervalMilliseconds);

    TNotifyEvent OnTimer;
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

// Shows or hides each control, in the order given.
void ShowControls(std::initializer_list<QWidget*> controls);
void HideControls(std::initializer_list<QWidget*> controls);

// Sets the Tab key's order among controls: each one follows the one before.
void SetTabOrder(std::initializer_list<QWidget*> controls);
