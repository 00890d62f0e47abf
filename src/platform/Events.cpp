#include "Events.h"

#include "Application.h"
#include "runtime/Exceptions.h"

#include <exception>

void Invoke(const TNotifyEvent& handler) {
    if (!handler)
        return;
    try {
        handler();
    } catch (const Exception& failure) {
        Application().ShowException(failure.Message());
    } catch (const std::exception& failure) {
        Application().ShowException(failure.what());
    }
}
