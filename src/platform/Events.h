#pragma once

#include <functional>

// A handler bound to an event of a control, a menu item, a timer or a form.
using TNotifyEvent = std::function<void()>;

// Runs a handler as the event loop does: a failure it raises ends it at that
// point, with nothing undone, and is reported in the application's error box;
// then the program goes on. Every event of the program reaches its handler
// through here, so no failure ever passes through Qt's event loop. The watchers
// are told as the handler begins and again once it has ended.
void Invoke(const TNotifyEvent& handler);

// Runs a poll's handler as Invoke does, without telling the watchers: a poll
// only shows the state it reads, so it gives no other poll a reason to look.
void InvokePoll(const TNotifyEvent& handler);

// Something that looks at state which only the program's handlers change, and
// so needs to look again only when one has run: it is told as every handler
// begins (a handler may run the event loop inside it, in a modal dialog) and
// again once the handler has ended.
class THandlerWatcher {
public:
    THandlerWatcher();
    virtual ~THandlerWatcher();
    THandlerWatcher(const THandlerWatcher&) = delete;
    THandlerWatcher& operator=(const THandlerWatcher&) = delete;

    virtual void HandlerRuns() = 0;
};
