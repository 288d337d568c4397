#include "terminal/IOWatchRefresh.h"

// Placeholder until the I/O watch window exists: nothing to read.
int RefreshIOWatch() { return 0; }
