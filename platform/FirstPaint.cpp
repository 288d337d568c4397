/*
 * Shows a window and pumps non-input messages until a paint event is counted or the timeout
 * passes.
 */
#include "platform/FirstPaint.h"

#include "platform/Clock.h"
#include "platform/Pump.h"

#include <QEvent>
#include <QWidget>

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    // Returning false lets the paint through to the window; the filter only counts it.
    return false;
}

void ShowUntilPainted(QWidget* window, uint32_t timeoutMs)
{
    PaintCounter counter;
    window->installEventFilter(&counter);
    window->show();
    Clock& clock = TheClock();
    const uint32_t start = clock.TickMs();
    // The unsigned difference stays right even when TickMs wraps past its maximum.
    while (counter.paints == 0 && clock.TickMs() - start < timeoutMs) {
        ProcessMessagesExceptInput();
        if (counter.paints == 0)
            clock.Sleep(1);
    }
    window->removeEventFilter(&counter);
    // Once more, so that what the paint drew is sent to the display now.
    ProcessMessagesExceptInput();
}
