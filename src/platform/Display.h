#pragma once

#include <QApplication>
#include <memory>

// Whether the windows have a display to be shown on, asked before the
// QApplication is made. On Linux, where the platform Qt tries first is X11
// (none is named through QT_QPA_PLATFORM and there is no Wayland session, or
// the first one named is "xcb"), that is an X server that answers at DISPLAY
// within a few seconds: an empty DISPLAY names none, and a server that takes
// the connection and never answers would stall Qt for ever. Any other
// platform is left to StartApplication. Elsewhere there always is one.
bool DisplayAvailable();

// Makes the application object on the platform Qt chooses. Where that
// platform cannot start after all (no plugin of that name, a display or a
// device it cannot open), which Qt answers with an abort, and where it starts
// without a screen to show a window on, the program ends here instead: with
// `noDisplay` on standard error, the platform's own messages left out, and
// exit code 1. The messages of a platform that starts are passed on.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv, const char* noDisplay);
