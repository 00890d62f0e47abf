#include "Windows.h"

#include "platform/Application.h"
#include "platform/Display.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    const char* const noDisplay =
        "zet: no display to show its windows on. To run it without one, start it in a virtual X "
        "server: xvfb-run -a zet\n";
    if (!DisplayAvailable()) {
        std::fputs(noDisplay, stderr);
        return 1;
    }
    // The program reads no command line: the toolkit is given the program's
    // name alone, so that none of its own options (-platform, -display,
    // -reverse, -style and the rest) changes what the program shows.
    int toolkitArgc = argc > 0 ? 1 : 0;
    char* toolkitArgv[] = {argv[0], nullptr};
    const auto qtApplication = StartApplication(toolkitArgc, toolkitArgv, noDisplay);
    LoadFonts();
    TApplication application(QString::fromLocal8Bit(argv[0]));

    CreateWindows(application);
    const int exitCode = application.Run();
    DeleteWindows();
    return exitCode;
}
