// Program control, the CAN interface switch, typed lines and the command
// sender against the simulated board: what reaches the board's mailbox.
#include "terminal/command/ProgramControl.h"

#include "compiler/BoardTables.h"
#include "compiler/SymbolTables.h"
#include "link/BoardRegisters.h"
#include "link/TermCommand.h"
#include "platform/Pump.h"
#include "terminal/command/ExecTermCommand.h"
#include "terminal/reply/TermPrint.h"
#include "terminal/TerminalState.h"
#include "terminal/command/TypedCommand.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"
#include "tests/terminal/reply/RecordedOutput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// The refusal text both the control commands and a typed line show while the board's status word
// has the boot-mode bit.
const QString kBootRefusal = QStringLiteral("Cannot execute MORVAN Commands while board is in Boot Mode!");

class ControlOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    // The fake clock is installed last so every wait a command makes is recorded, not slept.
    void SetUp() override
    {
        Settings.TargetBoard = 0;
        LoadBoardTables(Settings.TargetBoard);
        ResetSymbolTables();
        StartServices(GetParam());
        Settings.TargetBoard = 0;
        ResetTerminalState();
        ResetTerminalLineCounter();
        SetClock(&m_clock);
    }
    void TearDown() override
    {
        // Terminal state is reset again so status and host-control words set by one test do not
        // reach the next.
        ResetTerminalState();
        ServicesBase::TearDown();
    }
    // Copies the mailbox's received frames inside With, so a test can compare counts before and
    // after a command.
    std::vector<SimCommandMailbox::Received> Frames()
    {
        std::vector<SimCommandMailbox::Received> frames;
        With<SimCommandMailbox>([&](SimCommandMailbox& m) { frames = m.ReceivedFrames(); });
        return frames;
    }
    uint32_t HostControlOnBoard()
    {
        uint32_t control = 0;
        // The host-control value spans two registers. Reading it from the board checks the board's
        // copy, not only HostControlWord in the terminal.
        EXPECT_EQ(ReadRegValue(1, kRegHostControl, 2, control), 0);
        return control;
    }

    // Records the milliseconds each wait asks for, which the reset test sums through SleptMs.
    FakeClock m_clock{1};
    ScriptedUi m_ui;
    RecordedOutput m_out;
};

struct ControlCase {
    const char* name;
    std::function<bool(TerminalOutput&)> command;
    uint8_t opcode;
    // Each operand is given as {kind, value, {}}, for example {10, 0xFFFFFFFF, {}}.
    std::vector<SimTermOperand> operands; // kind and value of each operand sent
};

class ControlCommands : public ControlOnSim {};

// Each command must add exactly one frame. Start, Step and Continue share opcode 36: Start sends 0
// as its first value, Step and Continue 0xFFFFFFFF, and only Step sends 1 as its second.
TEST_P(ControlCommands, FillTheBufferAndSendIt)
{
    const ControlCase cases[] = {
        {"Break", SendBreakCommand, 37, {}},
        {"Start", SendStartCommand, 36, {{10, 0, {}}, {0, 0, {}}}},
        {"Step", SendStepCommand, 36, {{10, 0xFFFFFFFF, {}}, {0, 1, {}}}},
        {"Continue", SendContinueCommand, 36, {{10, 0xFFFFFFFF, {}}, {0, 0, {}}}},
        {"Reset", SendResetBoardCommand, 92, {{0, 0, {}}}},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Frames().size();
        ASSERT_TRUE(c.command(m_out));
        const auto frames = Frames();
        ASSERT_EQ(frames.size(), before + 1);
        const SimTermFrame& sent = frames.back().command;
        EXPECT_EQ(sent.opcode, c.opcode);
        ASSERT_EQ(sent.operands.size(), c.operands.size());
        for (size_t i = 0; i < c.operands.size(); ++i) {
            EXPECT_EQ(sent.operands[i].kind, c.operands[i].kind) << "operand " << i;
            EXPECT_EQ(sent.operands[i].value, c.operands[i].value) << "operand " << i;
        }
    }
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

// A reset command marks the breakpoints for resending (BreakpointsChanged becomes 1) and waits at
// least 2000 ms, measured on the fake clock.
TEST_P(ControlCommands, ResetResendsTheBreakpointsAfterItsWait)
{
    const uint64_t slept = m_clock.SleptMs();
    ASSERT_TRUE(SendResetBoardCommand(m_out));
    EXPECT_EQ(BreakpointsChanged, 1);
    EXPECT_GE(m_clock.SleptMs() - slept, 2000u);
}

// In boot mode all five commands return false and send no frame, and there is one error box per
// command (five in all). Reset's refusal also leaves BreakpointsChanged at 0.
TEST_P(ControlCommands, AreRefusedInBootMode)
{
    BoardStatusWord = kStatusBootMode;
    for (const auto& command : {SendBreakCommand, SendStartCommand, SendStepCommand, SendContinueCommand,
                                SendResetBoardCommand})
        EXPECT_FALSE(command(m_out));
    EXPECT_TRUE(Frames().empty());
    ASSERT_EQ(m_ui.shown.size(), 5);
    EXPECT_EQ(m_ui.shown[0].text, kBootRefusal);
    EXPECT_EQ(m_ui.shown[0].caption, kCaptionError);
    EXPECT_EQ(m_ui.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(BreakpointsChanged, 0);
}

INSTANTIATE_TEST_SUITE_P(Links, ControlCommands, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

class CanSwitchOnSim : public ControlOnSim {};

// Answering Yes to the request box sets the stop bit both in HostControlWord and on the board and
// shows a warning. Calling with false clears the bit in both places and suggests a reset.
TEST_P(CanSwitchOnSim, StopsAndStartsWhenAsked)
{
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    EXPECT_EQ(SwitchCanInterface(true), CanSwitch::Switched);
    EXPECT_TRUE(HostControlWord & kHostStopCan);
    EXPECT_TRUE(HostControlOnBoard() & kHostStopCan);
    ASSERT_EQ(m_ui.shown.size(), 2);
    EXPECT_EQ(m_ui.shown[0].caption, kCaptionRequest);
    EXPECT_EQ(m_ui.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_ui.shown[1].text, QStringLiteral("CAN Interface disabled!"));
    EXPECT_EQ(m_ui.shown[1].icon, MsgIcon::Warning);

    EXPECT_EQ(SwitchCanInterface(false), CanSwitch::Switched);
    EXPECT_FALSE(HostControlWord & kHostStopCan);
    EXPECT_FALSE(HostControlOnBoard() & kHostStopCan);
    EXPECT_EQ(m_ui.shown.last().text, QStringLiteral("CAN Interface enabled. It is suggested to reset the board anyway!"));
}

// Answering No writes nothing: the word stays 0 and no request reaches the link.
TEST_P(CanSwitchOnSim, NoKeepsItRunning)
{
    m_ui.messageAnswers.enqueue(MsgResult::No);
    EXPECT_EQ(SwitchCanInterface(true), CanSwitch::Kept);
    EXPECT_EQ(HostControlWord, 0u);
    EXPECT_EQ(Requests().size(), 0u);
}

// A refused write returns Failed and restores the word. Starting from stop bit plus reply-taken
// bit, a failed enable leaves both bits exactly as they were.
TEST_P(CanSwitchOnSim, AFailedWriteRollsTheBitBack)
{
    RefuseAt(kRegHostControl);
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    EXPECT_EQ(SwitchCanInterface(true), CanSwitch::Failed);
    EXPECT_FALSE(HostControlWord & kHostStopCan);
    EXPECT_EQ(m_ui.shown.last().text, QStringLiteral("Cannot disable the CAN Interface!"));
    EXPECT_EQ(m_ui.shown.last().caption, kCaptionInformation);
    EXPECT_EQ(m_ui.shown.last().icon, MsgIcon::Error);

    HostControlWord = kHostStopCan | kHostReplyTaken;
    EXPECT_EQ(SwitchCanInterface(false), CanSwitch::Failed);
    EXPECT_EQ(HostControlWord, kHostStopCan | kHostReplyTaken);
    EXPECT_EQ(m_ui.shown.last().text, QStringLiteral("Cannot enable the CAN Interface!"));
}

INSTANTIATE_TEST_SUITE_P(Links, CanSwitchOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

class TypedLineOnSim : public ControlOnSim {};

// A line that compiles is sent as one frame with PRINT's opcode, 29, and no message box.
TEST_P(TypedLineOnSim, ACompiledLineIsSent)
{
    HandleTypedCommandLine(QStringLiteral("PRINT(DRIVER_STATUS)"), m_out);
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].command.opcode, 29);
    EXPECT_TRUE(m_ui.shown.isEmpty());
}

// Each refusal shows its own text with the error caption. The last line compiles, but the
// boot-mode status set just before it blocks sending. No case sends a frame.
TEST_P(TypedLineOnSim, RefusalsShowTheirBoxAndSendNothing)
{
    struct Refusal {
        const char* line;
        uint16_t status;
        QString text;
    };
    const Refusal refusals[] = {
        {"X := 1", 0, QStringLiteral("Unrecognized command")}, // no program declares X
        {"PRINT(1.2.3)", 0, QStringLiteral("Not defined variable or object")},
        {"%MW1G := 5", 0, QStringLiteral("Syntax error")},
        {"PRINT(DRIVER_STATUS)", uint16_t(kStatusBootMode), kBootRefusal},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.line);
        BoardStatusWord = r.status;
        HandleTypedCommandLine(QString::fromLatin1(r.line), m_out);
        ASSERT_FALSE(m_ui.shown.isEmpty());
        EXPECT_EQ(m_ui.shown.last().text, r.text);
        EXPECT_EQ(m_ui.shown.last().caption, kCaptionError);
    }
    EXPECT_TRUE(Frames().empty());
}

// The inner guard lets the hook send BREAK only once. The BREAK frame arrives first, so the outer
// Start frame is sent only after the echo's message pumping returns.
TEST_P(TypedLineOnSim, ACommandSentDuringAnEchoKeepsBothFrames)
{
    // A handler that runs from the echo line's message pumping sends a
    // command of its own: both reach the board, each once.
    bool inner = false;
    SetProcessMessagesHook([&] {
        if (inner)
            return;
        inner = true;
        TermCmdOpcode = 37; // BREAK
        ExecTermCommand(m_out);
    });
    TermCmdOpcode = 36; // Start
    TermCmdKinds[0] = 10;
    TermCmdInts[0] = 0;
    EXPECT_EQ(ExecTermCommand(m_out), 0);
    // The hook is removed before the frames are checked so that no later pumping sends again.
    SetProcessMessagesHook(nullptr);
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].command.opcode, 37);
    EXPECT_EQ(frames[1].command.opcode, 36);
}

// A 200-character PRINT text is refused with kTermFrameTooLong before any request reaches the
// link, and a red line says the command was too long.
TEST_P(TypedLineOnSim, ATooLongCommandIsNotSent)
{
    TermCmdOpcode = 29; // PRINT with a text longer than the mailbox takes
    TermCmdKinds[0] = 9;
    std::memset(TermCmdString, 'A', 200);
    TermCmdString[200] = 0;
    EXPECT_EQ(ExecTermCommand(m_out), kTermFrameTooLong);
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(Requests().empty());
    ASSERT_FALSE(m_out.lines.isEmpty());
    EXPECT_TRUE(m_out.lines.last().first.endsWith(QStringLiteral("<< COMMAND TOO LONG FOR THE BOARD. COMMAND NOT EXECUTED")));
    EXPECT_EQ(m_out.lines.last().second, TermColour::Red);
}

INSTANTIATE_TEST_SUITE_P(Links, TypedLineOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
