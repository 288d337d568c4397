#include "terminal/TerminalState.h"

uint8_t TerminalClosed = 1;
uint8_t TerminalOnline = 0;
int32_t WatchCount = 0;

namespace {
std::function<void()> g_clearWatchList;
}

void EmptyWatchList()
{
    if (g_clearWatchList)
        g_clearWatchList();
    WatchCount = 0;
}

void SetWatchListClearHook(std::function<void()> hook) { g_clearWatchList = std::move(hook); }

void ResetTerminalState()
{
    TerminalClosed = 1;
    TerminalOnline = 0;
    WatchCount = 0;
}
