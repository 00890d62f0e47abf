// An empty window of the runner's client size and nothing else: the least a
// Qt Widgets program costs to start and to sit idle.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(809, 385);
    window.show();
    return application.exec();
}
