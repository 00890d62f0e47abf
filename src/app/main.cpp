#include "about/Unit5.h"
#include "colour/Unit4.h"
#include "editor/Unit1.h"
#include "platform/Application.h"
#include "runner/Unit3.h"
#include "save/Unit2.h"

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

    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    application.CreateForm(Form4);
    application.CreateForm(Form5);
    const int exitCode = application.Run();

    delete Form5;
    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
    return exitCode;
}
