// The terminal's Board Errors History command. Until the board's error log is
// read it does nothing.
#include "terminal/Term.h"

void TTerminal::BoardErrorsHistory1Click() {}
