#pragma once

// Whether the windows have a display to be shown on, asked before the
// QApplication is made: Qt ends the program with an abort when its platform
// cannot start. On Linux that is a Wayland display or a platform named
// through QT_QPA_PLATFORM (Qt's own choice then), or else an X server that
// answers at DISPLAY; an empty DISPLAY names none. Elsewhere there always is
// one.
bool DisplayAvailable();
