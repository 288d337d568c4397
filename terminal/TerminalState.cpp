#include "terminal/TerminalState.h"

uint8_t TerminalClosed = 1;
uint8_t TerminalOnline = 0;
int32_t WatchCount = 0;
uint8_t WatchAddActive = 0;

namespace {
std::function<void()> g_clearWatchList;
std::function<QString()> g_readCommandLine;
std::function<void(const QString&)> g_writeCommandLine;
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

void ResetTerminalState()
{
    TerminalClosed = 1;
    TerminalOnline = 0;
    WatchCount = 0;
    WatchAddActive = 0;
    g_commandLine.clear();
}
