#include "Windows.h"

#include "platform/Application.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
#ifdef Q_OS_LINUX
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM")) {
        std::fputs("zet: no display to show its windows on. To run it without one, start it "
                   "in a virtual X server: xvfb-run -a zet\n",
                   stderr);
        return 1;
    }
#endif
    QApplication qtApplication(argc, argv);
    LoadFonts();
    TApplication application(QString::fromLocal8Bit(argv[0]));

    CreateWindows(application);
    const int exitCode = application.Run();
    DeleteWindows();
    return exitCode;
}
