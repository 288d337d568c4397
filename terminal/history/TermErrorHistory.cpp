// The terminal's Board Errors History command: the board's error log in its
// window.
#include "terminal/window/Term.h"

#include "terminal/history/Lista1.h"

void TTerminal::BoardErrorsHistory1Click() { BoardErrorsHistory(); }
