// bare_window: the smallest Qt Widgets program that shows a window, centred
// on the screen like the program's first window. The start-up benchmark sets
// its start-up and its idle cost beside the program's.
//   bare_window          an empty window
//   bare_window --text   a window that shows one line of text: the least any
//                        window with text costs (the fonts are looked up)
//   bare_window --clock  a main window whose status bar shows a clock that
//                        ticks each second: the least a window that shows the
//                        time costs while it stands
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";
    std::unique_ptr<QWidget> window;
    QTimer tick;
    if (std::strcmp(mode, "--clock") == 0) {
        auto* main = new QMainWindow;
        auto* clock = new QLabel(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
        clock->setFrameShape(QFrame::StyledPanel);
        clock->setFrameShadow(QFrame::Sunken);
        main->statusBar()->addPermanentWidget(clock);
        QObject::connect(&tick, &QTimer::timeout, clock,
                         [clock] { clock->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); });
        tick.start(1000);
        window.reset(main);
    } else if (std::strcmp(mode, "--text") == 0) {
        auto* label = new QLabel(QStringLiteral("Integrated Development Environment"));
        label->setAlignment(Qt::AlignCenter);
        window.reset(label);
    } else {
        window = std::make_unique<QWidget>();
    }
    window->resize(400, 300);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window->move(screen.center() - window->rect().center());
    window->show();
    return app.exec();
}
