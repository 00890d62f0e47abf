#pragma once

// A control shown is new to screen readers: each control, and each window,
// that shows gets a new identity on the accessibility bus, whose states a
// reader asks for afresh. What a control is called and which interface it has
// are decided elsewhere (Names, ControlInterfaces).
class QWidget;

namespace Accessible {

// Drops the interface screen readers may have been given for the widget, so
// that the next one asked for is new, and follows the widget's marks.
void Renew(QWidget* widget);

// Watches every widget of the application from now on. Done once for each
// application object; ControlInterfaces does it with the interfaces.
void WatchShows();

} // namespace Accessible
