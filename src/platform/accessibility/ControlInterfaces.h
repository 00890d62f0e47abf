#pragma once

class QWidget;

// Which interface screen readers get for each control of the program: the
// marks the steps of Accessibility.h put on a control (a background, marked in
// Background, a window of a kind, a group of texts) and the interface each mark, and each kind of
// control with an interface of its own, is given. The interfaces themselves
// are made elsewhere: the texts in TextInterfaces; a group of answers gives
// its buttons and their parent interfaces of its own (AnswerGroup); every
// other control keeps Qt's own.

// Tells screen readers what kind of window a form is: a main window that the
// user works from, or a small window for one purpose, whose texts a screen
// reader reads out as it opens.
enum class TWindowKind { Main, Dialog };
void ShowAsWindow(QWidget* form, TWindowKind kind);

// Tells screen readers that the panel is a group of texts, read out together,
// every text shown on it, whenever the program gives it the focus
// (FocusToRead). Neither Tab nor the mouse stops there.
void ShowAsTextGroup(QWidget* panel);

// Gives the keyboard focus to a control where the user reads what a screen has
// just shown: the question box, a group of texts, a field. Enter and Space do
// nothing on a text or a group; Tab goes on from it as the tab order has it.
// The window itself, given the focus, is announced by its caption.
void FocusToRead(QWidget* control);

namespace Accessible {

// Installs the program's interfaces, and the watcher of controls shown
// (ShowWatcher). Done before the first control is named or marked, so that no
// control is announced in its toolkit role first.
void InstallControlInterfaces();

// Marks a label whose caption is the name of the radio button beside it: it
// is read with the button, as a native radio button's caption is, and found
// on no place of its own.
void ReadWithButton(QWidget* label);

} // namespace Accessible
