#pragma once

class QLineEdit;
class QWidget;

// A field selected whole as Tab enters it, and unselected as the focus leaves,
// with screen readers told only of the focus. What the field is called is
// Names'; its text as screen readers read it is TextInterfaces'.

// Selects the field's whole text as Tab or Shift+Tab enters it, and drops the
// selection as the focus leaves it, as Qt does, but tells screen readers only
// with the focus: they read the text, selected, with the field, and nothing
// of the selection going. `focusTaker` is the control the focus goes to: the
// field itself, or the drop-down whose text it is.
void SelectOnTabQuietly(QWidget* focusTaker, QLineEdit* field);
