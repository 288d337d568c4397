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
std::function<void()> g_clearWatchList;
std::function<QString()> g_readCommandLine;
std::function<void(const QString&)> g_writeCommandLine;
MainWindowHooks g_main;
QString g_commandLine; // the command line while no terminal window installed its hooks
} // namespace

void EmptyWatchList()
{
    if (g_clearWatchList)
        g_clearWatchList();
    WatchCount = 0;
}

void SetWatchListClearHook(std::function<void()> hook) { g_clearWatchList = std::move(hook); }

QString CommandLineText() { return g_readCommandLine ? g_readCommandLine() : g_commandLine; }

void SetCommandLineText(const QString& text)
{
    if (g_writeCommandLine)
        g_writeCommandLine(text);
    else
        g_commandLine = text;
}

void AppendToCommandLine(const QString& text) { SetCommandLineText(CommandLineText() + text); }

void SetCommandLineHooks(std::function<QString()> read, std::function<void(const QString&)> write)
{
    g_readCommandLine = std::move(read);
    g_writeCommandLine = std::move(write);
}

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
    g_commandLine.clear();
}
