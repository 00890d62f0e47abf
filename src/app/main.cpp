#include "Windows.h"

#include "platform/Application.h"
#include "platform/Display.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <cstdio>

#ifdef _WIN32
#include "StartWindows.h"
#endif

int main(int argc, char* argv[]) {
#ifdef _WIN32
    AnnounceRunning();
    MoveToDocumentsFromProgramFolder();
#endif
    const char* const noDisplay =
        "zet: no display to show its windows on. To run it without one, start it in a virtual X "
        "server: xvfb-run -a zet\n";
    if (!DisplayAvailable()) {
        std::fputs(noDisplay, stderr);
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
