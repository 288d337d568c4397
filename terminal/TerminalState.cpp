/*
 * Holds the terminal session flags with their start values and the hooks the terminal uses to
 * reach the main window. Each hook is called only when it has been set, so calls made before
 * SetMainWindowHooks do nothing, and MainStatusBar returns null.
 */
#include "terminal/TerminalState.h"

uint8_t TerminalClosed = 1;
uint8_t TerminalOnline = 0;
uint8_t CommandLinePending = 0;
uint8_t BoardIdentPending = 0;
uint32_t LastPollTick = 0;
uint8_t WatchRefreshDue = 0;
uint8_t IOWatchRefreshDue = 0;
uint8_t BreakpointsChanged = 0;
uint8_t ListingDebugActive = 0;
uint8_t WatchTimerActive = 0;
int32_t WatchCount = 0;
uint8_t WatchAddActive = 0;

namespace {
MainWindowHooks g_main;
} // namespace

// Replaces all three hooks at once. A hook left empty in the new struct turns its call back into a
// no-op.
void SetMainWindowHooks(MainWindowHooks hooks) { g_main = std::move(hooks); }

void RunListingCommand()
{
    if (g_main.listing)
        g_main.listing();
}

void ShowMainStatusMessage(const QString& text)
{
    if (g_main.statusMessage)
        g_main.statusMessage(text);
}

const QWidget* MainStatusBar() { return g_main.statusBar ? g_main.statusBar() : nullptr; }

// Each flag gets the same value as its definition above. g_main is not touched, so installed hooks
// survive a reset.
void ResetTerminalState()
{
    TerminalClosed = 1;
    TerminalOnline = 0;
    CommandLinePending = 0;
    BoardIdentPending = 0;
    LastPollTick = 0;
    WatchRefreshDue = 0;
    IOWatchRefreshDue = 0;
    BreakpointsChanged = 0;
    ListingDebugActive = 0;
    WatchTimerActive = 0;
    WatchCount = 0;
    WatchAddActive = 0;
}
