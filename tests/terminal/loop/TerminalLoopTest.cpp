/*
 * Tests the terminal loop that runs a session against a simulated board over TCP or serial, one
 * pass at a time through RunPass, whose result shows whether the pass was idle, polled, serviced
 * work, handled a typed line or found the session offline. Start opens the link and resets the
 * shared words. The first poll after the period identifies the board, and later polls read only
 * the status. Between polls, passes write breakpoints, refresh the I/O watch and watch list, and
 * fetch and acknowledge replies. Any refused read or write takes the session offline but leaves
 * the link open. ToggleConnection disconnects and reconnects, and Finish ends the run.
 */
#include "compiler/BoardTables.h"
#include "tests/terminal/loop/LoopFixture.h"

#include "link/Breakpoints.h"
#include "link/TermCommand.h"
#include "sim/BoardIdentity.h"
#include "sim/CommandMailbox.h"
#include "terminal/reply/TermReply.h"

#include <cstring>

namespace {

// Start of a run.

TEST_P(LoopOnSim, StartOpensTheLinkAndSetsTheSharedWords)
{
    // Every shared word and view flag here is set to a non-default value first, so each
    // expectation below proves that Start itself reset or set it.
    m_view.canStopped = true; // stopped in an earlier run
    BoardMailboxStatus = 0x1234;
    HostControlWord = kHostCommandPresent;
    Breakpoints[2] = 7;
    ASSERT_TRUE(Loop().Start(true));

    EXPECT_EQ(LinkOpen, 1);
    EXPECT_EQ(TerminalClosed, 0);
    EXPECT_EQ(TerminalOnline, 1);
    EXPECT_EQ(BoardIdentPending, 1);
    EXPECT_EQ(ListingDebugActive, 1);
    EXPECT_TRUE(m_view.connectOffered);
    EXPECT_TRUE(m_view.connectPressed);
    EXPECT_TRUE(m_view.canMenu);
    EXPECT_TRUE(m_view.watchTimer);
    EXPECT_EQ(WatchTimerActive, 1);
    EXPECT_FALSE(m_view.displayTimer); // only on the QMZ board
    EXPECT_TRUE(m_view.debugWindow);
    EXPECT_TRUE(m_view.shown);
    EXPECT_EQ(m_view.connection, kSystemDisconnected);
    EXPECT_EQ(m_view.names.board, kUnknownName);
    EXPECT_EQ(m_view.names.application, kUnknownName);
    // Start clears the mailbox status, and with Start(true) leaves only the CAN stop bit in the
    // host control word, dropping the command-present bit set above.
    EXPECT_EQ(BoardMailboxStatus, 0u);
    EXPECT_EQ(HostControlWord, kHostStopCan);
    for (uint16_t bp : Breakpoints)
        EXPECT_EQ(bp, kFreeBreakpoint);
    // The period is counted in ticks of the test clock: 100 on the serial link, 20 on TCP.
    EXPECT_EQ(Loop().PollPeriod(), Serial() ? 100u : 20u);
}

// With Start(false), the host control word ends at zero and listing debug stays off, the opposite
// of Start(true) in the test above.
TEST_P(LoopOnSim, CanInterfaceRunningLeavesTheStopBitClear)
{
    HostControlWord = kHostStopCan;
    ASSERT_TRUE(Loop().Start(false));
    EXPECT_EQ(HostControlWord, 0u);
    EXPECT_EQ(ListingDebugActive, 0);
    EXPECT_FALSE(m_view.debugWindow);
}

TEST_P(LoopOnSim, StartDoesNotTouchTheBoardBeforeThePollPeriod)
{
    ASSERT_TRUE(Loop().Start(true));
    // Right after Start the period has not yet run, so the pass is Idle and sends no request at
    // all.
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Idle);
    EXPECT_TRUE(Requests().empty());
}

// The poll period, counted on the test clock.
TEST_P(LoopOnSim, PollComesOnlyOnceMoreThanOnePeriodHasPassed)
{
    ASSERT_TRUE(Loop().Start(true));
    const uint32_t period = Serial() ? 100 : 20;
    m_clock.Advance(period);
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Idle);
    EXPECT_EQ(Count(kRegBoardStatus), 0);
    // Nothing was due: the pump may wait until the tick at which the poll is due.
    ASSERT_FALSE(m_waits.empty());
    // Worked on TCP with period 20: after 20 ticks the pass is still idle and asks to wait 1 tick,
    // so the poll comes at tick 21. Polling therefore needs strictly more than one period.
    EXPECT_EQ(m_waits.back(), 1);
    m_clock.Advance(1);
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(Count(kRegBoardStatus), 1);

    // The next poll again one period later; a poll pumps nothing.
    const size_t pumps = m_waits.size();
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Idle);
    EXPECT_EQ(m_waits.size(), pumps + 1);
    // After a poll at tick t, the next wait is period + 1 ticks, so the following poll is again
    // due only once a whole period has passed.
    EXPECT_EQ(m_waits.back(), int(period) + 1);
    m_clock.Advance(period);
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Idle);
    EXPECT_EQ(Count(kRegBoardStatus), 1);
    m_clock.Advance(1);
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(Count(kRegBoardStatus), 2);
}

// Each poll puts the status line it read on the window's status bar.
TEST_P(LoopOnSim, PollShowsTheBoardStatusLine)
{
    // Only the second status register changes, from 0x0800 here to 0x0801 below. The two
    // expectations show that this bit flips EXE from 0 to 1 while PRG and CAN stay at 1.
    WithUnit([](SimUnit& u) { u.Set(kRegBoardStatus + 1, 0x0800); });
    StartAndIdentify();
    EXPECT_EQ(m_view.status, QStringLiteral("PRG: 1 EXE: 0 CAN: 1"));
    WithUnit([](SimUnit& u) { u.Set(kRegBoardStatus + 1, 0x0801); });
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(m_view.status, QStringLiteral("PRG: 1 EXE: 1 CAN: 1"));
}

// Identification.

TEST_P(LoopOnSim, IdentificationShowsTheNamesAndChecksums)
{
    WithUnit([](SimUnit& u) {
        // Breakpoint registers start at 0x300A. The three 0xFFFF words leave the other breakpoints
        // at a value the test does not check.
        u.Set(0x300A, 0x0500); // breakpoint 5, low byte first in the register
        u.Set(0x300B, 0xFFFF);
        u.Set(0x300C, 0xFFFF);
        u.Set(0x300D, 0xFFFF);
    });
    StartAndIdentify();
    EXPECT_EQ(m_view.names.boot, QStringLiteral("KXR BOOT V 2.01 Ck: 1B2EH"));
    EXPECT_EQ(m_view.names.board, QStringLiteral("KXR00"));
    EXPECT_EQ(m_view.names.application, QStringLiteral("DEMO"));
    EXPECT_EQ(m_view.names.firmware, QStringLiteral("KXR-3000-1.15.03 KXR FIRMWARE 5A3CH"));
    // Kept for every window that shows them.
    EXPECT_EQ(IdentifiedBoardNames().firmware, m_view.names.firmware);
    EXPECT_EQ(IdentifiedBoardNames().application, m_view.names.application);
    EXPECT_EQ(m_view.connection, kSystemConnected);
    EXPECT_EQ(BoardIdentPending, 0);
    EXPECT_EQ(TerminalOnline, 1);
    EXPECT_EQ(Breakpoints[0], 5);
    // A clean identification prints nothing to the terminal.
    EXPECT_TRUE(m_printed.lines.isEmpty());

    // Later polls read the status only.
    m_board.ClearLog();
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(Count(kRegBootIdent), 0);
    EXPECT_EQ(Count(kRegFirmwareIdent), 0);
}

TEST_P(LoopOnSim, LongNamesAreCutAtTheirRegistersAndChecksumsKeepFourDigits)
{
    Identity([](SimIdentity& id) {
        // The board name is cut to its 16 characters, "ZDT-BOARD-NAME-L". The identification is
        // cut to 32, "ZDT-3000-1.15.03" plus " A NAME OF 32 CH".
        id.firmwareName = "ZDT-BOARD-NAME-LONGER";                 // 16 characters fit
        id.firmwareIdent = "ZDT-3000-1.15.03 A NAME OF 32 CHARACTERS";
        // Checksums are shown as four hex digits with leading zeros and an H: 0x00A1 gives "00A1H"
        // and 0x0002 gives "0002H".
        id.bootChecksum = 0x00A1;
        id.firmwareChecksum = 0x0002;
    });
    StartAndIdentify();
    EXPECT_EQ(m_view.names.board, QStringLiteral("ZDT-BOARD-NAME-L"));
    EXPECT_EQ(m_view.names.boot, QStringLiteral("KXR BOOT V 2.01 Ck: 00A1H"));
    EXPECT_EQ(m_view.names.firmware, QStringLiteral("ZDT-3000-1.15.03 A NAME OF 32 CH 0002H"));
    EXPECT_EQ(TerminalOnline, 1);
}

// One row of the firmware check: the identification text, the board type number given to
// FirmwareFitsTarget, and whether it must be accepted.
struct TargetCase {
    const char* name;
    const char* firmware;
    uint32_t target;
    bool fits;
};

class TargetCheck : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetCheck, FirmwarePrefixAgainstBoardType)
{
    EXPECT_EQ(FirmwareFitsTarget(GetParam().firmware, GetParam().target), GetParam().fits);
}

// With type 0, KXR, ZDT, UQJ, XQF and YZK prefixes pass, while QMZ, lower case and empty text
// fail. Type 1 accepts QMZ and refuses KXR. Type 2 needs "XOL00", so "XOL01CT" and the shorter
// "XOL0" fail. Type 3 accepts "ABC".
INSTANTIATE_TEST_SUITE_P(
    Prefixes, TargetCheck,
    ::testing::Values(TargetCase{"KxrOnKxr", "KXR-3000-1.15.03", 0, true}, TargetCase{"ZdtOnKxr", "ZDT-3000", 0, true},
                      TargetCase{"UqjOnKxr", "UQJ", 0, true}, TargetCase{"XqfOnKxr", "XQF1", 0, true},
                      TargetCase{"YzkOnKxr", "YZK-1", 0, true}, TargetCase{"QmzOnKxr", "QMZ-1000", 0, false},
                      TargetCase{"LowerCaseOnKxr", "kxr-3000", 0, false}, TargetCase{"EmptyOnKxr", "", 0, false},
                      TargetCase{"QmzOnQmz", "QMZ-1000", 1, true}, TargetCase{"KxrOnQmz", "KXR-3000", 1, false},
                      TargetCase{"XolOnXol", "XOL00CT  1.02", 2, true}, TargetCase{"Xol01OnXol", "XOL01CT", 2, false},
                      TargetCase{"ShortXolOnXol", "XOL0", 2, false}, TargetCase{"AnyOnOtherType", "ABC", 3, true}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

TEST_P(LoopOnSim, ZdtFirmwarePassesOnTheKxrFamily)
{
    // Only the identification text changes. A ZDT prefix passes the check, so no box appears and
    // the session stays online.
    Identity([](SimIdentity& id) { id.firmwareIdent = "ZDT-3000-1.15.03 ZDT FIRMWARE"; });
    StartAndIdentify();
    EXPECT_EQ(TerminalOnline, 1);
    EXPECT_TRUE(m_ui.shown.isEmpty());
    EXPECT_EQ(m_view.connection, kSystemConnected);
}

TEST_P(LoopOnSim, QmzFirmwareOnTheKxrFamilyGoesOffline)
{
    // A QMZ identification fails the check, so the loop shows one error box and goes offline
    // without reading the firmware checksum.
    Identity([](SimIdentity& id) { id.firmwareIdent = "QMZ-1000-1.06.00 QMZ FIRMWARE"; });
    StartAndIdentify();
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown[0].text, kWrongBoardText);
    EXPECT_EQ(m_ui.shown[0].caption, kCaptionMessage);
    EXPECT_EQ(m_ui.shown[0].icon, MsgIcon::Error);
    ExpectOfflineWithItsLine();
    EXPECT_EQ(Count(kRegFirmwareChecksum), 0); // the checksum is read only for the right board
    // Offline: no more polls, only pumping.
    m_board.ClearLog();
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Offline);
    // Offline, the pump gets -1 instead of a tick count, because no poll is ever due.
    EXPECT_EQ(m_waits.back(), -1);
    EXPECT_TRUE(Requests().empty());
}

// Boot mode.

TEST_P(LoopOnSim, BootModeIsReportedOncePerConnectAndNothingIsServiced)
{
    // The three flags given to SetBoardStatus put the board in boot mode. Only the boot name and
    // checksum are then read, and the other names show as not available.
    WithUnit([](SimUnit& u) { SetBoardStatus(u, true, false, false); });
    StartAndIdentify();
    EXPECT_EQ(m_printed.Count(kBootModeLine), 1);
    // The boot-mode line is printed in red.
    EXPECT_EQ(m_printed.lines.last().second, TermColour::Red);
    EXPECT_EQ(m_view.names.boot, QStringLiteral("KXR BOOT V 2.01 Ck: 1B2EH"));
    EXPECT_EQ(m_view.names.board, kNotAvailable);
    EXPECT_EQ(m_view.names.firmware, kNotAvailable);
    EXPECT_EQ(m_view.names.application, kNotAvailable);
    EXPECT_EQ(ListingDebugActive, 0);
    EXPECT_FALSE(m_view.debugWindow);
    EXPECT_EQ(m_view.connection, kSystemConnected);
    EXPECT_EQ(TerminalOnline, 1);
    EXPECT_EQ(Count(kRegBreakpoints), 0);
    EXPECT_EQ(Count(kRegFirmwareName), 0);

    // Breakpoints, I/O watch and watch list wait; the flags stay up.
    BreakpointsChanged = 1;
    IOWatchRefreshDue = 1;
    WatchRefreshDue = 1;
    WatchCount = 1;
    m_board.ClearLog();
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Idle);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(BreakpointsChanged, 1);
    EXPECT_EQ(IOWatchRefreshDue, 1);
    EXPECT_EQ(WatchRefreshDue, 1);

    // The next polls do not repeat the message; a new connect does.
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(m_printed.Count(kBootModeLine), 1);
    // Two toggles make a fresh connect, which re-arms the boot-mode message for the next poll.
    Loop().ToggleConnection();
    Loop().ToggleConnection();
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(m_printed.Count(kBootModeLine), 2);
}

TEST_P(LoopOnSim, RepliesAreFetchedInBootMode)
{
    WithUnit([](SimUnit& u) { SetBoardStatus(u, true, false, false); });
    StartAndIdentify();
    // A reply announced by the last mailbox read (a command sent from a handler).
    BoardMailboxStatus = kMailboxReplyReady | 4u << kMailboxLengthShift;
    m_board.ClearLog();
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    // Even in boot mode, a reply is read with Modbus function 3 and acknowledged with one function
    // 16 write.
    EXPECT_EQ(Count(kRegReplyFrame, 3), 1);
    EXPECT_EQ(Count(kRegHostControl, 16), 1);
    EXPECT_EQ(TerminalOnline, 1);
}

// Failures.

struct FailureCase {
    const char* name;
    uint16_t reg;
};

// Each case pairs a link with the register the board refuses, so every read of the first poll is
// tried on both links.
class LoopFailure : public LoopBase, public ::testing::WithParamInterface<std::tuple<Link, FailureCase>> {
protected:
    // Only the board and link are prepared here, because the test itself calls Start.
    void SetUp() override { StartLoopBoard(std::get<0>(GetParam())); }
};

TEST_P(LoopFailure, AFailedReadOfTheFirstPollGoesOffline)
{
    m_view.ioWatchVisible = true;
    IOWatchRefreshDue = 1;
    RefuseAt(std::get<1>(GetParam()).reg);
    ASSERT_TRUE(Loop().Start(true));
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    ExpectOfflineWithItsLine();
    // Going offline marks the visible I/O watch, clears both refresh flags and leaves
    // identification pending for the next connect.
    EXPECT_TRUE(m_view.ioWatchMarked);
    EXPECT_EQ(IOWatchRefreshDue, 0);
    EXPECT_EQ(WatchRefreshDue, 0);
    EXPECT_EQ(BoardIdentPending, 1);
    EXPECT_EQ(LinkOpen, 1); // the link stays open
    // A failed read shows no message box; the failure is reported by the offline line that
    // ExpectOfflineWithItsLine checks.
    EXPECT_TRUE(m_ui.shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Reads, LoopFailure,
    ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu),
                       ::testing::Values(FailureCase{"Status", kRegBoardStatus}, FailureCase{"Mailbox", kRegMailboxStatus},
                                         FailureCase{"BootName", kRegBootIdent},
                                         FailureCase{"BootChecksum", kRegBootChecksum},
                                         FailureCase{"Breakpoints", kRegBreakpoints},
                                         FailureCase{"BoardName", kRegFirmwareName},
                                         FailureCase{"ApplicationName", kRegApplicationName},
                                         FailureCase{"FirmwareName", kRegFirmwareIdent},
                                         FailureCase{"FirmwareChecksum", kRegFirmwareChecksum})),
    [](const auto& info) {
        // Test names read like "Tcp_Status" or "Rtu_FirmwareChecksum".
        return std::string(std::get<0>(info.param) == Link::Tcp ? "Tcp_" : "Rtu_") + std::get<1>(info.param).name;
    });

TEST_P(LoopOnSim, FailedBreakpointWriteGoesOfflineAndKeepsTheFlag)
{
    StartAndIdentify();
    RefuseAt(kRegBreakpoints);
    BreakpointsChanged = 1;
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    ExpectOfflineWithItsLine();
    // The flag stays raised after the failed write, so the breakpoints are written again once the
    // session is back.
    EXPECT_EQ(BreakpointsChanged, 1);
}

TEST_P(LoopOnSim, FailedReplyReadGoesOffline)
{
    StartAndIdentify();
    RefuseAt(kRegReplyFrame);
    BoardMailboxStatus = kMailboxReplyReady | 4u << kMailboxLengthShift;
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    ExpectOfflineWithItsLine();
    // A failed reply read sends no acknowledgement.
    EXPECT_EQ(Count(kRegHostControl, 16), 0);
}

TEST_P(LoopOnSim, FailedAcknowledgementGoesOffline)
{
    StartAndIdentify();
    RefuseAt(kRegHostControl);
    BoardMailboxStatus = kMailboxReplyReady | 4u << kMailboxLengthShift;
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    ExpectOfflineWithItsLine();
}

// Between polls.

TEST_P(LoopOnSim, BreakpointsAreWrittenOnlyWhenChanged)
{
    StartAndIdentify();
    m_board.ClearLog();
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Idle);
    EXPECT_EQ(Count(kRegBreakpoints), 0);

    // Each breakpoint goes to its register with its bytes swapped: 0x0012 at index 0 becomes
    // 0x1200 at 0x300A, and 0x0345 at index 3 becomes 0x4503 at 0x300D.
    Breakpoints[0] = 0x0012;
    Breakpoints[3] = 0x0345;
    BreakpointsChanged = 1;
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    // All breakpoints go out in one Modbus function 16 write, and the change flag is then cleared.
    EXPECT_EQ(Count(kRegBreakpoints, 16), 1);
    EXPECT_EQ(BreakpointsChanged, 0);
    EXPECT_EQ(m_board.Register(1, 0x300A), 0x1200);
    EXPECT_EQ(m_board.Register(1, 0x300D), 0x4503);

    // With the flag cleared, the next pass writes nothing more.
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Idle);
    EXPECT_EQ(Count(kRegBreakpoints, 16), 1);
}

TEST_P(LoopOnSim, IOWatchAndWatchBatchRunWhenDue)
{
    StartAndIdentify();
    IOWatchRefreshDue = 1;
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    EXPECT_EQ(IOWatchRefreshDue, 0);
    // A watch batch needs items.
    WatchRefreshDue = 1;
    // The watch batch runs only when WatchCount is not zero. With no items the pass stays Idle and
    // the flag stays raised.
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Idle);
    EXPECT_EQ(WatchRefreshDue, 1);
    WatchCount = 2;
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    EXPECT_EQ(WatchRefreshDue, 0);
}

TEST_P(LoopOnSim, TypedLineIsHandledBeforeAnythingElse)
{
    StartAndIdentify();
    m_view.commandLine = QStringLiteral("X := 1"); // no program declares X: refused
    CommandLinePending = 1;
    // Advancing 500 ticks makes a poll due on either link, so the test can show that the typed
    // line comes first.
    m_clock.Advance(500); // a poll is due too
    m_board.ClearLog();
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::TypedLine);
    EXPECT_EQ(CommandLinePending, 0);
    // The line is refused locally, before any request reaches the board.
    EXPECT_TRUE(Requests().empty());
    ASSERT_FALSE(m_ui.shown.isEmpty());
    EXPECT_EQ(m_ui.shown.last().caption, kCaptionError);
    EXPECT_EQ(m_view.commandLine, QStringLiteral("X := 1")) << "the line keeps its text";
    // The poll that was held back comes on the very next pass.
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Polled);

    // Offline too.
    Loop().ToggleConnection();
    CommandLinePending = 1;
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::TypedLine);
    // A typed line is handled even when offline, and the pass after it reports Offline.
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Offline);
}

// Replies.

// Sends BREAK, whose replies the board gives as set by the test.
void SendBreak()
{
    // Opcode 37 is BREAK, and its operand count comes from the instruction table.
    TermCmdOpcode = 37;
    BuildTermCommand(37, InstructionOperandCount(37));
    // ASSERT in a void helper only ends the helper, so callers go on even if the send failed.
    ASSERT_EQ(SendTermCommand(), kTermSent);
}

TEST_P(LoopOnSim, ReplyIsAcknowledgedRightAfterItIsRead)
{
    StartAndIdentify();
    SendBreak();
    m_board.ClearLog();
    // The board is busy for one status read, then shows its reply.
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    ASSERT_TRUE(BoardMailboxStatus & kMailboxReplyReady);
    m_board.ClearLog();
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);

    const std::vector<SimRequest> log = Requests();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].first, kRegReplyFrame);
    EXPECT_EQ(log[0].function, 3);
    // The acknowledgement comes next, before anything the printing may do.
    EXPECT_EQ(log[1].first, kRegHostControl);
    EXPECT_EQ(log[1].function, 16);
    ASSERT_EQ(log[1].values.size(), 2u);
    // The low two bits of the second host-control register carry the reply-taken code.
    EXPECT_EQ(log[1].values[1] & 3, kHostReplyTaken);
    // Then the status, so that a further reply is seen at once.
    EXPECT_EQ(log[2].first, kRegBoardStatus);
    // What was read is the board's reply frame.
    EXPECT_EQ(TermReplyFrame[0], kStx);
    // The frame read back starts with STX and holds an ETX somewhere.
    EXPECT_EQ(std::strchr(TermReplyFrame, kEtx) != nullptr, true);
    With<SimCommandMailbox>([](SimCommandMailbox& m) { EXPECT_EQ(m.RepliesTaken(), 1); });
}

TEST_P(LoopOnSim, CommandSentWhileAReplyIsPrintedKeepsItsPresentBit)
{
    StartAndIdentify();
    SendBreak();
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    ASSERT_TRUE(BoardMailboxStatus & kMailboxReplyReady);
    // A handler that runs from the printer's message pumping sends a command.
    bool sent = false;
    // The hook runs inside the message pumping done while printing, and the sent flag makes it
    // send only once.
    SetProcessMessagesHook([&] {
        if (!sent) {
            sent = true;
            SendBreak();
        }
    });
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    SetProcessMessagesHook(nullptr);
    // If a command was sent during printing, its present bit must survive the acknowledgement. If
    // the hook never ran, only the reply-taken code is checked.
    if (sent)
        EXPECT_EQ(m_board.Register(1, kRegHostControl + 1) & kHostCommandPresent, kHostCommandPresent);
    else
        EXPECT_EQ(m_board.Register(1, kRegHostControl + 1) & 3, kHostReplyTaken);
}

TEST_P(LoopOnSim, QueuedRepliesAreDrainedBackToBack)
{
    With<SimCommandMailbox>([](SimCommandMailbox& m) {
        // The simulated board answers BREAK with two error replies queued one after the other.
        m.SetReply(37, [](const SimTermFrame&, SimUnit&) {
            return std::vector<SimTermFrame>{SimCommandMailbox::ErrorReply(0), SimCommandMailbox::ErrorReply(5, 12)};
        });
    });
    StartAndIdentify();
    SendBreak();
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled); // busy
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled); // first reply shown
    m_board.ClearLog();
    // Without the clock moving: both replies in two passes.
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Idle);
    EXPECT_EQ(Count(kRegReplyFrame, 3), 2);
    EXPECT_EQ(Count(kRegHostControl, 16), 2);
    With<SimCommandMailbox>([](SimCommandMailbox& m) {
        EXPECT_EQ(m.RepliesTaken(), 2);
        EXPECT_EQ(m.RepliesWaiting(), 0u);
    });
}

TEST_P(LoopOnSim, AcknowledgementKeepsTheCanStopBit)
{
    m_view.canStopped = true;
    StartAndIdentify();
    SendBreak();
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(Loop().RunPass(), TerminalLoop::Pass::Serviced);
    // The CAN stop bit, bit 16 of the host control word, sits in bit 0 of the high register and
    // survives the acknowledgement.
    EXPECT_EQ(m_board.Register(1, kRegHostControl), 0x0001); // bit 16: the high register's bit 0
    EXPECT_EQ(m_board.Register(1, kRegHostControl + 1) & 3, kHostReplyTaken);
}

// Connect and Disconnect.

TEST_P(LoopOnSim, DisconnectKeepsTheLinkAndConnectIdentifiesAgain)
{
    StartAndIdentify();
    Loop().ToggleConnection();
    EXPECT_EQ(TerminalOnline, 0);
    EXPECT_EQ(m_view.connection, kSystemDisconnected);
    EXPECT_FALSE(m_view.connectPressed);
    EXPECT_FALSE(m_view.watchTimer);
    EXPECT_FALSE(m_view.canMenu);
    EXPECT_EQ(m_view.names.board, kUnknownName);
    EXPECT_EQ(LinkOpen, 1);
    // A Disconnect prints no offline line, unlike a failure.
    EXPECT_TRUE(m_printed.lines.isEmpty()); // Disconnect is no failure

    m_board.ClearLog();
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Offline);
    EXPECT_TRUE(Requests().empty());

    WatchRefreshDue = 1;
    Loop().ToggleConnection();
    EXPECT_EQ(TerminalOnline, 1);
    EXPECT_EQ(BoardIdentPending, 1);
    // Reconnecting clears a pending watch refresh and sets identification pending again. The state
    // stays connecting until the next poll identifies the board.
    EXPECT_EQ(WatchRefreshDue, 0);
    EXPECT_EQ(m_view.connection, kSystemConnecting);
    EXPECT_TRUE(m_view.connectPressed);
    EXPECT_TRUE(m_view.watchTimer);
    EXPECT_TRUE(m_view.canMenu);
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(Count(kRegBootIdent), 1);
    EXPECT_EQ(m_view.names.board, QStringLiteral("KXR00"));
    EXPECT_EQ(m_view.connection, kSystemConnected);
}

TEST_P(LoopOnSim, ConnectReopensALinkThatWasClosed)
{
    StartAndIdentify();
    Loop().ToggleConnection();
    // Disconnect leaves the link open, so the test closes it from outside to make Connect open it
    // again.
    CloseComm(); // another window closed it
    Loop().ToggleConnection();
    EXPECT_EQ(LinkOpen, 1);
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(TerminalOnline, 1);
    EXPECT_EQ(m_view.connection, kSystemConnected);
}

TEST_F(LoopBase, ConnectOnTcpOpensANewConnection)
{
    StartLoopBoard(Link::Tcp);
    StartAndIdentify();
    const int before = m_board.TcpConnectionsAccepted();
    Loop().ToggleConnection();
    Loop().ToggleConnection();
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    // On TCP, a disconnect and connect make the board accept one new connection.
    EXPECT_EQ(m_board.TcpConnectionsAccepted(), before + 1);
    EXPECT_EQ(m_view.connection, kSystemConnected);
}

TEST_F(LoopBase, ConnectOnSerialKeepsAnOpenLink)
{
    StartLoopBoard(Link::Rtu);
    StartAndIdentify();
    Loop().ToggleConnection();
    Loop().ToggleConnection();
    EXPECT_EQ(PollNow(), TerminalLoop::Pass::Polled);
    EXPECT_EQ(TerminalOnline, 1);
}

TEST_F(LoopBase, QmzRunUsesTheDisplayTimer)
{
    // The "qmz" board turns on the display timer, which a disconnect or Finish turns off again.
    StartLoopBoard(Link::Tcp, "qmz");
    StartAndIdentify();
    EXPECT_TRUE(m_view.displayTimer);
    EXPECT_EQ(m_view.names.board, QStringLiteral("QMZ02"));
    Loop().ToggleConnection();
    EXPECT_FALSE(m_view.displayTimer);
    Loop().ToggleConnection();
    EXPECT_TRUE(m_view.displayTimer);
    Loop().Finish();
    EXPECT_FALSE(m_view.displayTimer);
}

// End of a run.

TEST_P(LoopOnSim, EndClosesTheLinkAndTheSessionWindows)
{
    StartAndIdentify();
    Loop().Finish();
    // Finish closes the link, which a Disconnect never does.
    EXPECT_EQ(LinkOpen, 0);
    EXPECT_TRUE(m_view.windowsClosed);
    EXPECT_FALSE(m_view.shown);
    EXPECT_FALSE(m_view.watchTimer);
    EXPECT_EQ(TerminalOnline, 0);
}

TEST_P(LoopOnSim, LinkThatCannotBeOpenedEndsTheRunAtOnce)
{
    QString mainStatus;
    // The hook catches the text the main window's status bar would show.
    SetMainWindowHooks({nullptr, [&](const QString& text) { mainStatus = text; }});
    if (Serial())
        Settings.ComPort = 99; // no such port
    else
        Settings.TcpPort = 1;  // nothing listens there
    EXPECT_FALSE(Loop().Start(true));
    const QString expected = Serial() ? QStringLiteral("Error Opening Serial Port!") : QStringLiteral("Unable to contact Host!");
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown[0].text, expected);
    EXPECT_EQ(m_ui.shown[0].caption, kCaptionMessage);
    EXPECT_EQ(m_ui.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(mainStatus, expected);
    // A failed Start closes the terminal at once and never shows its window.
    EXPECT_EQ(TerminalClosed, 1);
    EXPECT_FALSE(m_view.shown);
    // The hooks are reset so later tests do not write to this test's local.
    SetMainWindowHooks({});
}

// Every LoopOnSim test runs once on TCP and once on the serial link.
INSTANTIATE_TEST_SUITE_P(Links, LoopOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
