#pragma once
#include <QObject>

#include <cstdint>

class QEvent;
class QWidget;

// Counts the paint events of the widget it is installed on as an event filter.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows a top-level window and lets the message loop handle what is pending,
// keyboard and mouse input held back, until the window has been painted or
// timeoutMs have passed on the clock (a display that never exposes it). The
// start uses it to put its splash on the screen before it makes the rest.
void ShowUntilPainted(QWidget* window, uint32_t timeoutMs);
