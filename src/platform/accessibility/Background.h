#pragma once

class QWidget;

// A widget that is only a background for the controls over it, marked for
// screen readers. ControlInterfaces gives a widget so marked its interface;
// the controls of the window layer mark their panels here, and so need none
// of the interfaces themselves.

// Tells screen readers that the widget is only a background for the controls
// over it, so that it is passed over rather than announced as an empty group.
// The window it lies on has been shown as a window (ShowAsWindow) first.
void ShowAsBackground(QWidget* widget);

namespace Accessible {

// Whether the widget is marked as a background.
bool IsBackground(const QWidget* widget);

} // namespace Accessible
