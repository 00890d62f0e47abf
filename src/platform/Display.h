#pragma once

#include <QApplication>
#include <memory>
#include <string>

// What the start-up check found out about the display the windows would be
// shown on.
struct DisplayCheck {
    // False where the program cannot show its windows and should end at once.
    bool Available = true;
    // The X display Qt would connect to, DISPLAY, and, where that X server
    // refused the connection, the reason the server gave (empty where it gave
    // none).
    std::string XDisplay;
    std::string XRefusal;
};

// Asked before the QApplication is made, which is given no command-line
// options. On Linux Qt tries the platforms named in QT_QPA_PLATFORM, else
// Wayland in a Wayland session, then X11, one after
// another until one starts. Where it would come to X11 ("xcb"), the X server
// Qt would connect to is asked here, within five seconds for the connection
// and one round trip: a server that takes the connection and never answers
// would stall Qt for ever, so the program ends then. A server that refuses
// lets Qt go on to the platforms named after xcb; with none named, the
// program ends. A platform before xcb that this build has a plugin for may
// start, and is left to StartApplication. Elsewhere there always is a display.
DisplayCheck CheckDisplay();

// Makes the application object on the platform Qt chooses. Where that
// platform cannot start after all (no plugin of that name, a display or a
// device it cannot open), which Qt answers with an abort, and where it starts
// without a screen to show a window on, the program ends here instead: with
// `noDisplay` on standard error, the platform's own messages left out, and
// exit code 1. The messages of a platform that starts are passed on.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv,
                                               const std::string& noDisplay);
