#pragma once

#include <functional>

// A handler bound to an event of a control, a menu item, a timer or a form.
using TNotifyEvent = std::function<void()>;

// Runs a handler as the event loop does: a failure it raises ends it at that
// point, with nothing undone, and is reported in the application's error box;
// then the program goes on. Every event of the program reaches its handler
// through here, so no failure ever passes through Qt's event loop.
void Invoke(const TNotifyEvent& handler);
