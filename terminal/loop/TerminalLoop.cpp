/*
 * Runs a terminal session against the board over the link, one step per RunPass call. Start opens
 * the link, resets the shared session flags and sets identification pending. Each pass then takes
 * the first due job: a typed command line, an idle pump while offline, a status poll with the
 * board identification after a connect, or the between-poll services. These services write
 * breakpoints, refresh the IO watch, run the watch batch and fetch a mailbox reply. Each failed
 * board exchange ends in GoOffline, which resets the session's view to disconnected. Functions at
 * the top route output and the command line to an installed view and drop or keep them while none
 * is installed.
 */
#include "terminal/loop/TerminalLoop.h"

#include "platform/settings/Settings.h"
#include "link/BoardIdent.h"
#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "link/BoardStatus.h"
#include "link/Breakpoints.h"
#include "link/Exchange.h"
#include "link/LinkForCommand.h"
#include "platform/Clock.h"
#include "platform/Pump.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"
#include "terminal/iowatch/IOWatch.h"
#include "terminal/reply/TermPrint.h"
#include "terminal/reply/TermReply.h"
#include "terminal/TerminalState.h"
#include "terminal/command/TypedCommand.h"
#include "terminal/watch/WatchList.h"
#include "terminal/watch/WatchBatch.h"

#include <algorithm>

namespace {

// Poll periods in ms: 20 for Ethernet, 100 for a serial link.
constexpr uint32_t kTcpPollMs = 20;
constexpr uint32_t kSerialPollMs = 100;

// The board's node id, truncated to 8 bits.
uint8_t Unit() { return uint8_t(Settings.BoardNodeId); }

// The text held in registers registers from reg: false when the read failed.
bool ReadRegisterText(uint16_t reg, int registers, std::string& text)
{
    // Two bytes per register; callers pass at most kMaxReadRegisters.
    uint8_t wire[2 * kMaxReadRegisters] = {};
    if (ReadRegsTo(Unit(), reg, uint16_t(registers), wire) != 0)
        return false;
    // text is left as it was when the read fails.
    text = RegisterText(wire, 2 * registers);
    return true;
}

QString AnsiText(const std::string& text) { return FromAnsi(QByteArray::fromStdString(text)); }

QString ChecksumHex(uint32_t value)
{
    // Keeps the low 16 bits as four upper-case hex digits and an H: 0x1A2B3C gives "2B3CH" and 10
    // gives "000AH".
    return QStringLiteral("%1H").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// While null, printed lines are dropped and the command line is kept in g_commandLine.
TerminalLoopView* g_installed = nullptr;
QString g_commandLine; // the command line while no view is installed

// Where lines go while no view is installed.
class DroppedLines : public TerminalOutput {
public:
    void AppendTerminalLine(const QString&, TermColour) override {}
};

} // namespace

void InstallTerminalView(TerminalLoopView* view) { g_installed = view; }

void RemoveTerminalView(const TerminalLoopView* view)
{
    // Only the installed view removes itself; removing any other view changes nothing.
    if (view && view == g_installed)
        InstallTerminalView(nullptr);
}

TerminalOutput& TerminalPrinter()
{
    // One static sink returned while no view is installed.
    static DroppedLines dropped;
    if (g_installed)
        return *g_installed;
    return dropped;
}

void EmptyWatchList()
{
    if (g_installed)
        g_installed->ClearWatchLists();
    // The count is reset whether or not a view is installed.
    WatchCount = 0;
}

QString CommandLineText() { return g_installed ? g_installed->CommandLine() : g_commandLine; }

void SetCommandLineText(const QString& text)
{
    if (g_installed)
        g_installed->SetCommandLine(text);
    else
        g_commandLine = text;
}

void AppendToCommandLine(const QString& text) { SetCommandLineText(CommandLineText() + text); }

TerminalPump DefaultTerminalPump()
{
    // Ignores the wait it is given and only processes pending messages.
    return [](int) { ProcessMessages(); };
}

bool FirmwareFitsTarget(const std::string& firmwareName, uint32_t targetBoard)
{
    // rfind from position 0 matches only at the start, so this tests a prefix.
    const auto startsWith = [&](const char* prefix) { return firmwareName.rfind(prefix, 0) == 0; };
    switch (targetBoard) {
    case 0:
        return startsWith("KXR") || startsWith("UQJ") || startsWith("XQF") || startsWith("YZK") || startsWith("ZDT");
    case 1: return startsWith("QMZ");
    case 2: return startsWith("XOL00");
    // Any other target value accepts every firmware name.
    default: return true;
    }
}

TerminalLoop::TerminalLoop(TerminalLoopView& view, Clock& clock, TerminalPump pump)
    : m_view(view), m_clock(clock), m_pump(std::move(pump))
{
}

uint32_t TerminalLoop::Now() { return m_clock.TickMs(); }

bool TerminalLoop::BootMode() const { return BoardStatusWord & kStatusBootMode; }

void TerminalLoop::SetWatchTimer(bool enabled)
{
    // The shared flag and the view's timer are set together.
    WatchTimerActive = enabled ? 1 : 0;
    m_view.SetWatchTimer(enabled);
}

void TerminalLoop::ShowUnknownNames()
{
    // All four names, boot, board, application and firmware, start unknown.
    m_names = {kUnknownName, kUnknownName, kUnknownName, kUnknownName};
    ShowNames();
}

void TerminalLoop::ShowNames()
{
    SetIdentifiedBoardNames(m_names);
    m_view.ShowBoardNames(m_names);
}

bool TerminalLoop::Start(bool debugEnabled)
{
    const bool ethernet = Settings.LinkIsEthernet == 1;
    // On failure the text goes to both the status bar and a message box, and no session state
    // changes.
    if (OpenComm() != 0) {
        const QString text = LinkOpenFailureText();
        ShowMainStatusMessage(text);
        ShowMessage(text, kCaptionMessage, MsgIcon::Error);
        return false;
    }
    m_view.OfferConnect();
    m_view.SetConnectionText(kSystemDisconnected);

    // TerminalClosed at 0 lets the listing window's DebugMode turn on.
    TerminalClosed = 0;
    WatchRefreshDue = 0;
    IOWatchRefreshDue = 0;
    CommandLinePending = 0;
    TerminalOnline = 1;

    m_pollPeriod = ethernet ? kTcpPollMs : kSerialPollMs;
    SetWatchTimer(true);
    // The display timer runs only for target board 1.
    if (Settings.TargetBoard == 1)
        m_view.SetDisplayTimer(true);

    m_view.SetCanMenuEnabled(true);
    // The first poll identifies the board.
    BoardIdentPending = 1;
    m_view.SetConnectPressed(true);
    m_view.ClearBoardStatus();
    ShowUnknownNames();

    m_debugEnabled = debugEnabled;
    // Shared with the listing window, which is in debug mode only while this is 1.
    ListingDebugActive = debugEnabled ? 1 : 0;
    m_view.SetDebugWindowEnabled(debugEnabled);

    m_view.ShowTerminal();

    // The program's tables and LastCode stay as the last compile left them:
    // typed lines compile into a record of the terminal's own.
    BoardMailboxStatus = 0;
    HostControlWord = 0;
    // Every slot starts free; Identify then reads the board's table through ReadBreakpoints.
    std::fill(std::begin(Breakpoints), std::end(Breakpoints), kFreeBreakpoint);
    if (m_view.CanInterfaceStopped())
        HostControlWord |= kHostStopCan;
    // The first poll comes one period after Start.
    LastPollTick = Now();
    return true;
}

int TerminalLoop::MsUntilPoll()
{
    // Unsigned subtraction stays right across a wrap of the tick counter.
    const uint32_t since = Now() - LastPollTick;
    // A poll is due once more than one period has passed.
    return since > m_pollPeriod ? 0 : int(m_pollPeriod - since + 1);
}

TerminalLoop::Pass TerminalLoop::RunPass()
{
    // A typed line goes first, even while offline.
    if (CommandLinePending == 1) {
        HandleTypedCommandLine(m_view.CommandLine(), m_view);
        CommandLinePending = 0;
        return Pass::TypedLine;
    }
    if (TerminalOnline != 1) {
        // Offline, the pump is given -1 and the loop does no board exchange.
        m_pump(-1);
        return Pass::Offline;
    }
    // The same test that makes MsUntilPoll return 0.
    if (Now() - LastPollTick > m_pollPeriod) {
        Poll();
        return Pass::Polled;
    }
    const bool serviced = ServiceBetweenPolls();
    // A failed service takes the terminal offline; then the pump does not wait either.
    if (serviced || TerminalOnline != 1) {
        m_pump(0);
        return Pass::Serviced;
    }
    // At least 1 ms, so an idle pass always waits.
    m_pump(std::max(1, MsUntilPoll()));
    return Pass::Idle;
}

void TerminalLoop::Poll()
{
    if (!PollBoardStatus()) {
        GoOffline();
        return;
    }
    // When identification fails the terminal is offline, so the tick is not updated.
    if (BoardIdentPending == 1 && !Identify())
        return;
    LastPollTick = Now();
}

// The board identification after a connect: false when it took the terminal offline.
bool TerminalLoop::Identify()
{
    std::string boot;
    // The boot identification and checksum are read in boot mode too.
    if (!ReadRegisterText(kRegBootIdent, kBootIdentRegisters, boot)) {
        GoOffline();
        return false;
    }
    m_names.boot = AnsiText(boot);
    uint32_t bootChecksum = 0;
    if (ReadRegValue(Unit(), kRegBootChecksum, 1, bootChecksum) != 0) {
        GoOffline();
        return false;
    }
    m_names.boot += QStringLiteral(" Ck: ") + ChecksumHex(bootChecksum);

    // In boot mode the other names are not available and listing debugging is switched off.
    if (BootMode()) {
        PrintTerminalLine(m_view, kBootModeLine, TermColour::Red);
        m_names.board = m_names.application = m_names.firmware = kNotAvailable;
        ListingDebugActive = 0;
        m_view.SetDebugWindowEnabled(false);
    } else {
        // Restores the choice made at Start, which an earlier boot-mode identification may have
        // cleared.
        ListingDebugActive = m_debugEnabled ? 1 : 0;
        m_view.SetDebugWindowEnabled(m_debugEnabled);
        std::string firmwareIdent;
        // Reading the board's table changes Breakpoints, which the listing window redraws on its
        // next tick.
        if (ReadBreakpoints() != 0 || !IdentifyNames(firmwareIdent)) {
            GoOffline();
            return false;
        }
        // A wrong board is shown in a message box and ends the session.
        if (!FirmwareFitsTarget(firmwareIdent, Settings.TargetBoard)) {
            ShowMessage(kWrongBoardText, kCaptionMessage, MsgIcon::Error);
            GoOffline();
            return false;
        }
        uint32_t firmwareChecksum = 0;
        if (ReadRegValue(Unit(), kRegFirmwareChecksum, 1, firmwareChecksum) != 0) {
            GoOffline();
            return false;
        }
        // The checksum is appended to the firmware name only.
        m_names.firmware += QLatin1Char(' ') + ChecksumHex(firmwareChecksum);
    }
    ShowNames();
    // Cleared only after identification succeeded, so a failed one is tried again at the next
    // connect.
    BoardIdentPending = 0;
    m_view.SetConnectionText(kSystemConnected);
    return true;
}

// Board, application and firmware names; the firmware identification's text
// goes to firmwareIdent too, for the target check.
bool TerminalLoop::IdentifyNames(std::string& firmwareIdent)
{
    std::string text;
    if (!ReadRegisterText(kRegFirmwareName, kFirmwareNameRegisters, text))
        return false;
    m_names.board = AnsiText(text);
    if (!ReadRegisterText(kRegApplicationName, kApplicationNameRegisters, text))
        return false;
    m_names.application = AnsiText(text);
    if (!ReadRegisterText(kRegFirmwareIdent, kFirmwareIdentRegisters, firmwareIdent))
        return false;
    m_names.firmware = AnsiText(firmwareIdent);
    return true;
}

// True when something was due (and done, or taken offline by its failure).
bool TerminalLoop::ServiceBetweenPolls()
{
    const bool boot = BootMode();
    bool serviced = false;
    // Boot mode skips every service but the reply fetch.
    if (BreakpointsChanged == 1 && !boot) {
        serviced = true;
        if (WriteBreakpoints() != 0) {
            GoOffline();
            // True, since something was due even though it failed.
            return true;
        }
        BreakpointsChanged = 0;
    }
    if (IOWatchRefreshDue == 1 && !boot) {
        serviced = true;
        if (RefreshIOWatch() != 0) {
            GoOffline();
            return true;
        }
        IOWatchRefreshDue = 0;
    }
    // Not cleared here, so the watch batch runs on every pass between polls while the flag stays
    // 1.
    if (WatchRefreshDue == 1 && !boot && WatchCount != 0) {
        serviced = true;
        if (RunWatchBatch(m_view) != 0) {
            GoOffline();
            return true;
        }
    }
    // A reply waits in the board's mailbox.
    if (BoardMailboxStatus & kMailboxReplyReady) {
        serviced = true;
        FetchReply();
    }
    return serviced;
}

// Takes the reply that the board announced. It is acknowledged as soon as it
// is read: printing lets other handlers run, and a command one of them sends
// meanwhile must not lose its command-present bit to a late acknowledgement.
void TerminalLoop::FetchReply()
{
    // The length field holds registers minus one: a field of 3 reads 4 registers, 8 bytes.
    const int registers = int((BoardMailboxStatus & kMailboxLengthMask) >> kMailboxLengthShift) + 1;
    uint8_t wire[2 * kMailboxFrameRegisters] = {};
    if (ReadRegsTo(Unit(), kRegReplyFrame, uint16_t(registers), wire) != 0) {
        GoOffline();
        return;
    }
    StoreTermReply(wire, size_t(2 * registers));

    // Sets the reply-taken bit and clears the command-present bit in the same write.
    HostControlWord = (HostControlWord | kHostReplyTaken) & ~kHostCommandPresent;
    // The result is kept; a failure is acted on after printing.
    const bool acknowledged = WriteRegs(Unit(), kRegHostControl, 2, &HostControlWord) == 0;

    // Printing runs only when the reply parses, and may update the watch from it.
    if (ParseTermReply() == 0)
        PrintTermMessage(m_view, false, [this] { return UpdateWatchFromReply(m_view); });
    if (!acknowledged) {
        GoOffline();
        return;
    }
    // A further reply waiting in the mailbox is seen at the next pass.
    if (!PollBoardStatus())
        GoOffline();
}

bool TerminalLoop::PollBoardStatus()
{
    QString line;
    // A failed status read makes the caller go offline.
    if (ShowBoardStatus(Unit(), line) != 0)
        return false;
    m_view.ShowBoardStatusText(line);
    return true;
}

void TerminalLoop::GoOffline()
{
    SetWatchTimer(false);
    WatchRefreshDue = 0;
    // The IO-watch refresh is cancelled only when the view marked its IO watch offline.
    if (m_view.MarkIOWatchOffline())
        IOWatchRefreshDue = 0;
    TerminalOnline = 0;
    m_view.SetCanMenuEnabled(false);
    m_view.SetConnectPressed(false);
    m_view.SetConnectionText(kSystemDisconnected);
    m_view.ClearBoardStatus();
    ShowUnknownNames();
    PrintTerminalLine(m_view, kNotResponding, TermColour::Red);
}

void TerminalLoop::ToggleConnection()
{
    // A user's disconnect prints no not-responding line and leaves WatchRefreshDue and the link as
    // they are.
    if (TerminalOnline == 1) {
        TerminalOnline = 0;
        m_view.SetCanMenuEnabled(false);
        ShowUnknownNames();
        m_view.SetConnectionText(kSystemDisconnected);
        m_view.SetConnectPressed(false);
        m_view.MarkIOWatchOffline();
        SetWatchTimer(false);
        m_view.SetDisplayTimer(false);
    } else {
        TerminalOnline = 1;
        // The next poll identifies the board again.
        BoardIdentPending = 1;
        m_view.SetCanMenuEnabled(true);
        m_view.SetConnectionText(kSystemConnecting);
        m_view.SetConnectPressed(true);
        SetWatchTimer(true);
        if (Settings.TargetBoard == 1)
            m_view.SetDisplayTimer(true);
        WatchRefreshDue = 0;
        // A new connection on Modbus TCP; a serial link that another window
        // closed meanwhile is opened again. A failure shows at the next poll.
        if (Settings.LinkIsEthernet == 1 || LinkOpen == 0)
            OpenComm();
    }
    // Both branches clear the board status.
    m_view.ClearBoardStatus();
}

void TerminalLoop::Finish()
{
    // The link is closed before the session's windows.
    CloseComm();
    m_view.CloseSessionWindows();
    m_view.SetDisplayTimer(false);
    SetWatchTimer(false);
    TerminalOnline = 0;
}
