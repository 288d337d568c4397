// The terminal's typed command line and program-control commands. The loop
// handles a typed line at its next pass (HandleTypedCommandLine); until the
// program-control commands and the CAN interface switch are written, their
// buttons and menu items do nothing.
#include "terminal/Term.h"

#include "terminal/TerminalState.h"

void TTerminal::BitBtn1Click() { CommandLinePending = 1; }

void TTerminal::ToolButton1Click() {}
void TTerminal::ToolButton3Click() {}
void TTerminal::ToolButton7Click() {}
void TTerminal::ToolButton2Click() {}
void TTerminal::ToolButton16Click() {}
void TTerminal::StartStopKXRCANopenActivity1Click() {}
