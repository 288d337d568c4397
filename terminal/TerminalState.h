#pragma once
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

// Flags of the terminal session that other windows read and write.

// 1 while no terminal session runs (the start value); any writer of 1 ends a
// running session at the loop's next pass.
extern uint8_t TerminalClosed;
// 1 while the terminal polls the board.
extern uint8_t TerminalOnline;
// The flags through which the terminal loop and the handlers that run from its
// message pumping talk to each other (user-interface thread only).
// 1: the Send button left a typed line for the loop; cleared once it is handled.
extern uint8_t CommandLinePending;
// 1 from a connect until the board identification has been read once.
extern uint8_t BoardIdentPending;
// Tick (TheClock().TickMs()) of the last status poll; a trace reply restarts it too.
extern uint32_t LastPollTick;
// 1: the watch list's timer asks for a batch; cleared when a batch ends.
extern uint8_t WatchRefreshDue;
// 1: the I/O watch window's timer asks for a refresh; cleared after it.
extern uint8_t IOWatchRefreshDue;
// 1: the breakpoint table must be sent to the board.
extern uint8_t BreakpointsChanged;
// 1: the listing view's debug controls and breakpoints may be used.
extern uint8_t ListingDebugActive;
// 1 while the watch list's timer (WTimer) runs: replies are then offered to
// the watch list before they are printed.
extern uint8_t WatchTimerActive;

// Number of items in the terminal's watch list.
extern int32_t WatchCount;
// 1 while the watch list's add command has the resources list open to choose
// an item: a pick then closes that list with OK instead of going anywhere.
extern uint8_t WatchAddActive;

// What the terminal asks of the main window: its Listing command (the
// terminal's Debug button and "Show .LST File"), a message in its status bar
// and that status bar itself (which the listing window keeps clear of). The
// window list installs them when it creates the windows; until then they do
// nothing and there is no status bar.
struct MainWindowHooks {
    std::function<void()> listing;
    std::function<void(const QString&)> statusMessage;
    std::function<const QWidget*()> statusBar;
};
void SetMainWindowHooks(MainWindowHooks hooks);
void RunListingCommand();
void ShowMainStatusMessage(const QString& text);
const QWidget* MainStatusBar();

// Back to the start values (tests); the hooks stay.
void ResetTerminalState();
