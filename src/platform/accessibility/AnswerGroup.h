#pragma once

#include <QString>
#include <initializer_list>

class TRadioButton;

// Radio buttons of one parent as one group: for the keyboard, where Tab
// enters it (KeepOneTabStop of the controls); for screen readers, a group with a name between the
// parent and its shown buttons, whose interfaces, and their parent's, are the group's own. The
// names of the buttons themselves are Names'.

// Makes radio buttons of one parent one group, named `name`, for the keyboard
// and for screen readers. Tab enters the group once, at its ticked button or,
// with none ticked, at its first button shown; the arrow keys move within it.
// Screen readers find the shown buttons inside a group of that name, so they
// say the group as the focus enters it and each button's place in it.
void GroupAnswers(const QString& name, std::initializer_list<TRadioButton*> buttons);
