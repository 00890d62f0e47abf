#include "Windows.h"

#include "platform/Application.h"
#include "platform/Display.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include "StartWindows.h"
#endif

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
#ifdef _WIN32
    AnnounceRunning();
    MoveToDocumentsFromProgramFolder();
#endif
    const DisplayCheck display = CheckDisplay();
    const std::string noDisplay = NoDisplayLine(display);
    if (!display.Available) {
        std::fputs(noDisplay.c_str(), stderr);
        return 1;
    }
    // The program reads no command line: the toolkit is given the program's
    // name alone, so that none of its own options (-platform, -display,
    // -reverse, -style and the rest) changes what the program shows.
    int toolkitArgc = argc > 0 ? 1 : 0;
    char* toolkitArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    const auto qtApplication = StartApplication(toolkitArgc, toolkitArgv, noDisplay);
    LoadFonts();
    TApplication application(QString::fromLocal8Bit(argv[0]));

    CreateWindows(application);
    const int exitCode = application.Run();
    DeleteWindows();
    return exitCode;
}
