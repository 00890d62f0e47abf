// The empty window with two polling timers of the program's intervals, 100 ms
// and 10 ms, whose ticks do nothing: the idle floor of a program that polls.
//
//   zet_bench_bare_timers [PICTURE]
//
// With a picture (the runner's animated GIF), the window also plays it where
// the runner shows it, 417 x 321 pixels at (216, 8), the cheapest way stock Qt
// offers: frames decoded once at that size and kept. That is the floor of a
// program that polls and animates its picture.

#include <QApplication>
#include <QLabel>
#include <QMovie>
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

    if (argc > 1) {
        auto* picture = new QLabel(&window);
        picture->setGeometry(216, 8, 417, 321);
        auto* movie = new QMovie(QString::fromLocal8Bit(argv[1]), {}, picture);
        movie->setCacheMode(QMovie::CacheAll);
        movie->setScaledSize(picture->size());
        picture->setMovie(movie);
        movie->start();
    }

    window.show();
    return application.exec();
}
