#include "terminal/WatchBatch.h"

#include "terminal/TerminalState.h"

// Placeholder until the watch list is refreshed: every batch ends at once.
int RunWatchBatch()
{
    WatchRefreshDue = 0;
    return 0;
}
