#pragma once

// Names for screen readers and where the keyboard goes. A control that shows
// no caption of its own (an edit, a text box, a radio button standing beside a
// label) is announced by the name given here. Nothing on the screen changes.
//
// These are the steps the windows call, made in this folder one file for each
// concern: Names (names and descriptions, and what is read as the focus
// enters a list or a drop-down's choice changes), ControlInterfaces (which
// interface screen readers get for each control, and the marks that choose
// it), Background (a panel marked as a background), TextInterfaces (the texts
// of the question box and the fields), AnswerGroup (radio buttons as one
// group), ShowWatcher (a control shown is new to screen readers),
// QuietSelection (a field selected on Tab without a word of it), MenuFocus (no
// control's focus told while a menu holds the keyboard) and, on Linux,
// BusCalls (the accessibility bus's calls bounded).

#include "AnswerGroup.h"
#include "Background.h"
#include "ControlInterfaces.h"
#include "Names.h"
#include "QuietSelection.h"
