// The floor for start-up and memory of a window with text: one window of the
// runner's client size under the runner's menu bar, with one Cyrillic label in
// Tahoma added by file as the program adds it. Unlike the empty window, it
// starts fontconfig, loads a face and lays out lines, as every window with text
// must.
//
//   zet_bench_bare_text

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
#ifndef _WIN32
    // On Windows, Tahoma is a system font, as zet finds it there.
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
#endif

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* menuBar = new QMenuBar(&window);
    menuBar->setNativeMenuBar(false);
    QMenu* file = menuBar->addMenu(QStringLiteral("Файл"));
    file->addAction(QStringLiteral("Открыть тест"));
    file->addAction(QStringLiteral("Создать тест"));
    file->addAction(QStringLiteral("Выход"));
    QMenu* settings = menuBar->addMenu(QStringLiteral("Настройки"));
    settings->addAction(QStringLiteral("Шрифт"));
    settings->addAction(QStringLiteral("Цвет"));
    menuBar->addMenu(QStringLiteral("О программе"))->addAction(QStringLiteral("Автор"));
    layout->setMenuBar(menuBar);

    auto* client = new QWidget(&window);
    client->setFixedSize(809, 385);
    layout->addWidget(client);
    auto* label = new QLabel(QStringLiteral("Количество вопросов:"), client);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(19);
    label->setFont(tahoma);
    label->move(24, 8);

    window.setWindowTitle(QStringLiteral("Тестер by ZET"));
    window.show();
    return application.exec();
}
