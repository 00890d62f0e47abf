// The empty window with two polling timers of the program's intervals, 100 ms
// and 10 ms, whose ticks do nothing: the idle floor of a program that polls.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(809, 385);

    QTimer slowTimer;
    QTimer fastTimer;
    QObject::connect(&slowTimer, &QTimer::timeout, [] {});
    QObject::connect(&fastTimer, &QTimer::timeout, [] {});
    slowTimer.start(100);
    fastTimer.start(10);

    window.show();
    return application.exec();
}
