#pragma once
// A terminal view without a window: what the loop showed, and what it
// printed. The program's window is the terminal's one view; these record it.
#include "terminal/loop/TerminalLoop.h"
#include "terminal/reply/TermPrint.h"
#include "terminal/watch/WatchList.h"
#include "tests/terminal/reply/RecordedOutput.h"

#include <QString>

// What the loop showed on its window.
class RecordingView : public TerminalLoopView {
public:
    void SetConnectionText(const QString& text) override { connection = text; }
    void ShowBoardStatusText(const QString& text) override { status = text; }
    void ClearBoardStatus() override
    {
        ++statusCleared;
        status.clear();
    }
    void ShowBoardNames(const BoardNames& shown) override { names = shown; }
    void OfferConnect() override { connectOffered = true; }
    void SetConnectPressed(bool pressed) override { connectPressed = pressed; }
    void SetDebugWindowEnabled(bool enabled) override { debugWindow = enabled; }
    void SetCanMenuEnabled(bool enabled) override { canMenu = enabled; }
    bool CanInterfaceStopped() const override { return canStopped; }
    void SetWatchTimer(bool enabled) override { watchTimer = enabled; }
    void SetDisplayTimer(bool enabled) override { displayTimer = enabled; }
    bool MarkIOWatchOffline() override
    {
        ioWatchMarked |= ioWatchVisible;
        return ioWatchVisible;
    }
    void ShowTerminal() override { shown = true; }
    void CloseSessionWindows() override
    {
        shown = false;
        windowsClosed = true;
    }
    // The printed lines and the watch lists go to what the test hands over
    // (the lines are dropped, the lists empty without one).
    void AppendTerminalLine(const QString& line, TermColour colour) override
    {
        if (output)
            output->AppendTerminalLine(line, colour);
    }
    int WatchLineCount() const override { return lists ? lists->WatchLineCount() : 0; }
    QString WatchName(int i) const override { return lists ? lists->WatchName(i) : QString(); }
    QString WatchLine(int i) const override { return lists ? lists->WatchLine(i) : QString(); }
    void SetWatchLine(int i, const QString& line) override
    {
        if (lists)
            lists->SetWatchLine(i, line);
    }
    QString CommandLine() override { return commandLine; }
    void SetCommandLine(const QString& text) override { commandLine = text; }
    void ClearWatchLists() override { ++watchListsCleared; }

    TerminalOutput* output = nullptr;
    WatchListView* lists = nullptr;
    QString commandLine;
    int watchListsCleared = 0;

    QString connection;
    QString status; // the board status line on panel 2
    int statusCleared = 0;
    BoardNames names;
    bool connectOffered = false;
    bool connectPressed = false;
    bool debugWindow = false;
    bool canMenu = false;
    bool canStopped = false;
    bool watchTimer = false;
    bool displayTimer = false;
    bool ioWatchVisible = false;
    bool ioWatchMarked = false;
    bool shown = false;
    bool windowsClosed = false;
};

// What the terminal printed, as the loop's tests read it.
using PrintedLines = RecordedOutput;
