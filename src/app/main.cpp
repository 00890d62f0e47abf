#include "Windows.h"

#include "platform/Application.h"
#include "platform/Display.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <cstdio>
#include <string>

namespace {

// The one line the program ends with where it cannot show its windows.
std::string NoDisplayLine(const DisplayCheck& display) {
    std::string line = "zet: no display to show its windows on";
    if (!display.XRefusal.empty()) {
        line += " (the X server at " + display.XDisplay +
                " refused the connection: " + display.XRefusal + ")";
    }
    return line + ". To run it without one, start it in a virtual X server: xvfb-run -a zet\n";
}

} // namespace

int main(int argc, char* argv[]) {
    const DisplayCheck display = CheckDisplay(argc, argv);
    const std::string noDisplay = NoDisplayLine(display);
    if (!display.Available) {
        std::fputs(noDisplay.c_str(), stderr);
        return 1;
    }
    const auto qtApplication = StartApplication(argc, argv, noDisplay);
    LoadFonts();
    TApplication application(QString::fromLocal8Bit(argv[0]));

    CreateWindows(application);
    const int exitCode = application.Run();
    DeleteWindows();
    return exitCode;
}
