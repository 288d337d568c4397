// The terminal's Board Errors History command: the board's error log in its
// window.
#include "terminal/Term.h"

#include "terminal/Lista1.h"

void TTerminal::BoardErrorsHistory1Click() { BoardErrorsHistory(); }
