#pragma once

#include <QString>
#include <initializer_list>

class QAccessibleInterface;
class QObject;
class QWidget;
class TRadioButton;

// Radio buttons of one parent as one group: for the keyboard, where Tab
// enters it; for screen readers, a group with a name between the parent and
// its shown buttons. The names of the buttons
// themselves are Names'; ControlInterfaces asks here for the interfaces of a
// grouped button and of its parent, ShowWatcher renews the group as a button
// shows.

// Makes radio buttons of one parent one group, named `name`, for the keyboard
// and for screen readers. Tab enters the group once, at its ticked button or,
// with none ticked, at its first button shown; the arrow keys move within it.
// Screen readers find the shown buttons inside a group of that name, so they
// say the group as the focus enters it and each button's place in it.
void GroupAnswers(const QString& name, std::initializer_list<TRadioButton*> buttons);

namespace Accessible {

// Whether the button belongs to a group.
bool IsGrouped(QObject* button);

// Whether the widget holds the buttons of a group.
bool HoldsGroup(QObject* parent);

// A radio button of a group: a radio button whose parent, for screen readers,
// is its group.
QAccessibleInterface* GroupedRadioInterface(TRadioButton* button);

// The parent of a group's buttons: its children are its widgets, with the
// group in place of the buttons, at the place of the first one.
QAccessibleInterface* GroupParentInterface(QWidget* parent);

// Gives the group of the button, if it has one, a new identity for screen
// readers, as a control shown gets (ShowWatcher).
void RenewGroupOf(QObject* button);

} // namespace Accessible
