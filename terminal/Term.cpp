/*
 * Defines the terminal window's global pointer; a window being destroyed clears it only if the
 * pointer still refers to that window.
 */
#include "terminal/Term.h"

TTerminal* Terminal = nullptr;

TTerminal::TTerminal(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Terminal"));
    setWindowTitle(QStringLiteral("Terminal Window"));
}

TTerminal::~TTerminal()
{
    if (Terminal == this)
        Terminal = nullptr;
}

void RunTerminalSession(bool) {}
