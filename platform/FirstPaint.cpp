#include "platform/FirstPaint.h"

#include "platform/Clock.h"
#include "platform/Pump.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

} // namespace

void ShowUntilPainted(QWidget* window, uint32_t timeoutMs)
{
    PaintWatch watch;
    window->installEventFilter(&watch);
    window->show();
    Clock& clock = TheClock();
    const uint32_t start = clock.TickMs();
    while (!watch.painted && clock.TickMs() - start < timeoutMs) {
        ProcessMessagesExceptInput();
        if (!watch.painted)
            clock.Sleep(1);
    }
    window->removeEventFilter(&watch);
    // Once more, so that what the paint drew is sent to the display now.
    ProcessMessagesExceptInput();
}
