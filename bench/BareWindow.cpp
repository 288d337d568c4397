// bare_window: the smallest Qt Widgets program that shows a window, centred
// on the screen like the program's first window. The start-up benchmark sets
// its start-up and its idle cost beside the program's.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 300);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return app.exec();
}
