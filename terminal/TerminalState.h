#pragma once
#include <cstdint>
#include <functional>

// Flags of the terminal session that other windows read and write.

// 1 while no terminal session runs (the start value); any writer of 1 ends a
// running session at the loop's next pass.
extern uint8_t TerminalClosed;
// 1 while the terminal polls the board.
extern uint8_t TerminalOnline;
// Number of items in the terminal's watch list.
extern int32_t WatchCount;

// Empties the terminal's watch list: WatchCount := 0 and the window's two lists
// cleared through the hook that the terminal window installs.
void EmptyWatchList();
void SetWatchListClearHook(std::function<void()> hook);

// Back to the start values (tests).
void ResetTerminalState();
