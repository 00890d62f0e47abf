#include "Display.h"

#include <QtGlobal>
#include <cstdlib>

#ifdef ZET_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

[[maybe_unused]] bool Named(const char* variable) {
    const char* const value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

} // namespace

bool DisplayAvailable() {
#ifdef Q_OS_LINUX
    if (Named("WAYLAND_DISPLAY") || Named("QT_QPA_PLATFORM")) {
        return true;
    }
#ifdef ZET_HAVE_XCB
    // A connection of our own, closed at once: the only sure sign that the X
    // server at DISPLAY is there and lets this user in.
    xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answered;
#else
    return Named("DISPLAY");
#endif
#else
    return true;
#endif
}
