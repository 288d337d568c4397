#pragma once
#include <QString>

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
// 1 while the watch list's add command has the resources list open to choose
// an item: a pick then closes that list with OK instead of going anywhere.
extern uint8_t WatchAddActive;

// Empties the terminal's watch list: WatchCount := 0 and the window's two lists
// cleared through the hook that the terminal window installs.
void EmptyWatchList();
void SetWatchListClearHook(std::function<void()> hook);

// The text of the terminal's command line, for windows that hand it a name or
// a statement (the resources list). The terminal window installs hooks that
// read and write its edit; until it does, the text is kept here.
QString CommandLineText();
void SetCommandLineText(const QString& text);
void AppendToCommandLine(const QString& text);
void SetCommandLineHooks(std::function<QString()> read, std::function<void(const QString&)> write);

// Back to the start values (tests); the hooks stay.
void ResetTerminalState();
