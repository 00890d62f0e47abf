// Where start-up goes: the steps of the program's main timed one by one, from
// the start of main to the runner's first painted frame, with the resident
// memory after each, on the X server of $DISPLAY.
//
//   zet_bench_startup_phases        the program's steps
//   zet_bench_startup_phases bare   an empty 809 x 385 window instead
//
// Prints one line a step: its name, milliseconds since main began, and VmRSS in
// kilobytes. The font database is started on its own before the fonts are
// loaded, so that fontconfig's start is told apart from the program's fonts.

#include "app/Windows.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "runner/Unit3.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point MainStart = Clock::now();

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

void Mark(const char* step) {
    const double since =
        std::chrono::duration<double, std::milli>(Clock::now() - MainStart).count();
    std::printf("%s %.2f %ld\n", step, since, ResidentKilobytes());
}

// Ends the event loop once the window has had its first paint event and the
// frame has gone out to the server.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                Mark("first-frame");
                QApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool painted_ = false;
};

int Bare() {
    QWidget window;
    window.setFixedSize(809, 385);
    const FirstPaint watcher(&window);
    window.show();
    Mark("shown");
    return QApplication::exec();
}

int Program(const char* programPath) {
    QFontDatabase::families();
    Mark("font-database");
    LoadFonts();
    Mark("LoadFonts");
    TApplication application(QString::fromLocal8Bit(programPath));
    Mark("TApplication");
    CreateWindows(application, Mark);
    const FirstPaint watcher(Form3);
    const int exitCode = application.Run();
    DeleteWindows();
    return exitCode;
}

} // namespace

int main(int argc, char* argv[]) {
    Mark("main");
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    QApplication qtApplication(argc, argv);
    Mark("QApplication");
    return bare ? Bare() : Program(argv[0]);
}
