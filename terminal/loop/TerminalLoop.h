#pragma once
#include "link/BoardNames.h"
#include "terminal/reply/TermPrint.h"
#include "terminal/watch/WatchList.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class Clock;

// The texts of the terminal's connection and names (kUnknownName: link/BoardNames.h).
inline const QString kNotAvailable = QStringLiteral("Not Available");
inline const QString kSystemConnected = QStringLiteral("System Connected");
inline const QString kSystemDisconnected = QStringLiteral("System Disconnected");
inline const QString kSystemConnecting = QStringLiteral("System Connecting..");
inline const QString kNotResponding = QStringLiteral("<< SYSTEM NOT RESPONDING. DISCONNECTED");
inline const QString kBootModeLine = QStringLiteral("<< The board is in Boot Mode!");
inline const QString kWrongBoardText =
    QStringLiteral("ERROR: The connected Target Board is different than the one selected in the MORVAN Compiler "
                   "Setup.\nChange the Target Device from MORVAN Compiler Setup!!");

// The terminal window as the terminal drives it, the one way back to it: what
// the loop shows (names, status panels, the Connect button, timers), the
// printed lines (TerminalOutput), the watch pane's two lists (WatchListView)
// and the command line. The window implements it, and a session's loop gets it
// when it is made: the loop prints, refreshes the watch list and reads the
// typed line through it, and hands it on to what it calls. app/Forms.cpp
// installs it for the other windows (InstallTerminalView); tests record it.
class TerminalLoopView : public TerminalOutput, public WatchListView {
public:
    // Status bar panel 0.
    virtual void SetConnectionText(const QString& text) = 0;
    // Status bar panel 2: the board status line that ShowBoardStatus read.
    virtual void ShowBoardStatusText(const QString& text) = 0;
    // Status bar panel 2 (the board status line) := "".
    virtual void ClearBoardStatus() = 0;
    virtual void ShowBoardNames(const BoardNames& names) = 0;
    // The Connect check button ToolButton12 and the menu item Connect/Disconnect
    // are offered (at the start of a run).
    virtual void OfferConnect() = 0;
    virtual void SetConnectPressed(bool pressed) = 0;
    virtual void SetDebugWindowEnabled(bool enabled) = 0;
    // The menu item StartStopKXRCANopenActivity1.
    virtual void SetCanMenuEnabled(bool enabled) = 0;
    // Bit 0 of that menu item's Tag: 1 while the user has stopped the CAN interface.
    virtual bool CanInterfaceStopped() const = 0;
    virtual void SetWatchTimer(bool enabled) = 0;   // WTimer
    virtual void SetDisplayTimer(bool enabled) = 0; // TimerDisplay
    // Marks a visible I/O watch window offline; false when it is not visible.
    virtual bool MarkIOWatchOffline() = 0;
    virtual void ShowTerminal() = 0;
    // Closes the windows that live only in a session and hides the terminal.
    virtual void CloseSessionWindows() = 0;
    // The command line (Edit1): its text, and its text replaced.
    virtual QString CommandLine() = 0;
    virtual void SetCommandLine(const QString& text) = 0;
    // Empties the watch pane's two lists (the names and the lines shown).
    virtual void ClearWatchLists() = 0;
};

// Makes view the terminal's window for the other windows: where their commands
// print (TerminalPrinter), the watch list they empty (EmptyWatchList) and the
// command line they hand text to (CommandLineText); nullptr takes it away
// again. The caller keeps ownership.
void InstallTerminalView(TerminalLoopView* view);
// Takes view away when it is the one installed (a window that goes).
void RemoveTerminalView(const TerminalLoopView* view);

// Through the installed view: where a command of another window prints (the
// listing view's debug commands, the message table's stop); with none
// installed, the lines are numbered and dropped.
TerminalOutput& TerminalPrinter();
// Empties the terminal's watch list (a document switched): WatchCount := 0
// and the view's two lists cleared.
void EmptyWatchList();
// The text of the terminal's command line, for windows that hand it a name or
// a statement (the resources list); with no view installed, the text is kept here.
QString CommandLineText();
void SetCommandLineText(const QString& text);
void AppendToCommandLine(const QString& text);

// Message pumping of the loop. waitMs 0: handle what is pending, once. Above
// 0: nothing is due for that many milliseconds, so the pump may wait that
// long for an event first; -1: nothing is due until an event comes.
using TerminalPump = std::function<void(int waitMs)>;
// The headless pump: ProcessMessages() once, whatever the wait.
TerminalPump DefaultTerminalPump();

// True when a firmware name fits the board type chosen in the settings:
// type 0 takes "KXR", "UQJ", "XQF", "YZK" and "ZDT", type 1 "QMZ", type 2
// "XOL00" (case-sensitive prefixes); any other type takes every name.
bool FirmwareFitsTarget(const std::string& firmwareName, uint32_t targetBoard);

// The terminal's online loop, one pass at a time. It talks to the board
// through the program's register exchange and board services (unit
// BoardNodeId), waits and times by the clock it is given, prints to its view
// and pumps messages through the pump it is given. Between
// passes, handlers that run from the pumping talk to it only through the
// flags of TerminalState.h and the command buffer.
class TerminalLoop {
public:
    enum class Pass {
        TypedLine, // a typed command line was handled
        Offline,   // offline: messages pumped
        Polled,    // the board status was polled (and identified)
        Serviced,  // between polls: something was serviced, then messages pumped
        Idle,      // between polls: nothing was due, messages pumped
    };

    TerminalLoop(TerminalLoopView& view, Clock& clock, TerminalPump pump = DefaultTerminalPump());

    // The start of a run: opens the link (false, with its message, when it
    // cannot be opened: the run does not start), sets the flags and the shared
    // words and shows the window.
    bool Start(bool debugEnabled);
    // One pass of the loop (call while TerminalClosed is 0).
    Pass RunPass();
    // The end of a run: closes the link and the session's windows.
    void Finish();

    // Connect/Disconnect: toggles between online and offline without ending the run.
    void ToggleConnection();

    // 20 ms on Modbus TCP, 100 ms on a serial link.
    uint32_t PollPeriod() const { return m_pollPeriod; }
    // Milliseconds until the next status poll is due (0 when it is due now).
    int MsUntilPoll();

private:
    void Poll();
    // ShowBoardStatus, its line on the status bar: false when a read failed.
    bool PollBoardStatus();
    bool Identify();
    bool IdentifyNames(std::string& firmwareIdent);
    bool ServiceBetweenPolls();
    void FetchReply();
    void GoOffline();
    void ShowUnknownNames();
    // Shows m_names and keeps them as the board's identified names.
    void ShowNames();
    void SetWatchTimer(bool enabled);
    bool BootMode() const;
    uint32_t Now();

    TerminalLoopView& m_view;
    Clock& m_clock;
    TerminalPump m_pump;
    bool m_debugEnabled = false;
    uint32_t m_pollPeriod = 100;
    BoardNames m_names;
};
