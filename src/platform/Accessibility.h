#pragma once

#include <QString>

class QWidget;
class TLabel;

// Names for screen readers. A control that shows no caption of its own (an
// edit, a text box, a radio button standing beside a label) is announced by
// the name given here. Nothing on the screen changes.

// Gives the control a fixed name. A picture is announced as an animation.
void SetAccessibleName(QWidget* control, const QString& name);

// Names the control after the label: its name is the label's caption, now and
// after every change of the caption.
void NameAfter(QWidget* control, TLabel* label);

// Tells screen readers that the widget is only a background for the controls
// over it, so that it is passed over rather than announced as an empty group.
void ShowAsBackground(QWidget* widget);
