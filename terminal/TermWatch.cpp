// The terminal's watch-list commands. Until the watch list is written they do
// nothing; the loop's batch is RunWatchBatch (terminal/WatchBatch.h).
#include "terminal/Term.h"

void TTerminal::WatchAddClick() {}
void TTerminal::WatchDelClick() {}
void TTerminal::ClearAll1Click() {}
void TTerminal::ListBox1DblClick() {}
void TTerminal::WatchOpenClick() {}
void TTerminal::WatchSaveClick() {}
