#pragma once
#include <cstdint>

class QWidget;

// Shows a top-level window and lets the message loop handle what is pending,
// keyboard and mouse input held back, until the window has been painted or
// timeoutMs have passed on the clock (a display that never exposes it). The
// start uses it to put its splash on the screen before it makes the rest.
void ShowUntilPainted(QWidget* window, uint32_t timeoutMs);
