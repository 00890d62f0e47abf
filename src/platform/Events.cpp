/*
 * Keeps a list of live watchers and tells them before and after a handler runs, while exceptions
 * become error boxes.
 */
#include "Events.h"

#include "Application.h"
#include "runtime/Exceptions.h"

#include <exception>
#include <vector>

namespace {

// Built on first use, so even a watcher constructed during static initialisation finds the list
// ready.
std::vector<THandlerWatcher*>& Watchers() {
    static std::vector<THandlerWatcher*> watchers;
    return watchers;
}

void TellWatchers() {
    // HandlerRuns must not create or destroy a watcher: changing the vector would invalidate this
    // loop's iterators.
    for (THandlerWatcher* watcher : Watchers()) {
        watcher->HandlerRuns();
    }
}

} // namespace

THandlerWatcher::THandlerWatcher() {
    Watchers().push_back(this);
}

THandlerWatcher::~THandlerWatcher() {
    std::erase(Watchers(), this);
}

void InvokePoll(const TNotifyEvent& handler) {
    if (!handler) {
        return;
    }
    try {
        handler();
    } catch (const Exception& failure) {
        Application().ShowException(failure.Message());
    } catch (const std::exception& failure) {
        Application().ShowException(failure.what());
    }
}

void Invoke(const TNotifyEvent& handler) {
    if (!handler) {
        return;
    }
    TellWatchers();
    InvokePoll(handler);
    // Reached after a reported failure too, so watchers see what the handler changed before it
    // failed.
    TellWatchers();
}
