#pragma once

class WatchListView;

// One batch of the watch list, run by the terminal loop between status polls
// while WatchRefreshDue is 1, the board is not in boot mode and WatchCount is
// not 0: refreshes the next few items of lists and clears WatchRefreshDue when
// the batch ends. 0 ok, 1 a register exchange failed (the loop goes offline).
int RunWatchBatch(WatchListView& lists);
