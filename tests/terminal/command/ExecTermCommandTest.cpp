/*
 * Runs ExecTermCommand against the simulated board over both links and checks its return code and
 * the last line it prints. A plain BREAK returns 0 with no red line and pumps messages at least
 * once. A mailbox that stays busy returns 2 with a red, numbered transmission-error line; a silent
 * board returns 1; and a text longer than the mailbox takes returns 3.
 */
#include "terminal/command/ExecTermCommand.h"

#include "compiler/BoardTables.h"
#include "tests/link/ServicesFixture.h"
#include "terminal/reply/TermPrint.h"
#include "tests/terminal/reply/RecordedOutput.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <cstring>

namespace {

class ExecOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    // Board 0's tables load before the services start, and the line counter is reset so printed
    // line numbers begin at 0000 in every test.
    void SetUp() override
    {
        Settings.TargetBoard = 0;
        LoadBoardTables(Settings.TargetBoard);
        StartServices(GetParam());
        Settings.TargetBoard = 0;
        ResetTerminalLineCounter();
    }
    // Opcode 37 is BREAK, which takes no operands, so the command needs nothing else in the
    // buffer.
    void BreakCommand() { TermCmdOpcode = 37; }
    RecordedOutput out;
};

TEST_P(ExecOnSim, SentCommandPrintsNoFailureLine)
{
    BreakCommand();
    EXPECT_EQ(ExecTermCommand(out), 0);
    for (const auto& line : out.lines)
        EXPECT_NE(line.second, TermColour::Red) << line.first.toStdString();
    EXPECT_GE(m_pumps, 1);
}

TEST_P(ExecOnSim, StuckMailboxIsATransmissionError)
{
    FakeClock clock(50); // the 3000 ms wait passes in a few reads
    SetClock(&clock);
    With<SimCommandMailbox>([](SimCommandMailbox& m) { m.SetStuckBusy(true); });
    BreakCommand();
    EXPECT_EQ(ExecTermCommand(out), 2);
    ASSERT_FALSE(out.lines.isEmpty());
    // The line number is the last line's index, padded to four digits. With three printed lines,
    // for example, the last reads "0002 : << TRANSMISSION ERROR. COMMAND NOT EXECUTED".
    EXPECT_EQ(out.lines.last().first, QStringLiteral("%1 : << TRANSMISSION ERROR. COMMAND NOT EXECUTED")
                                           .arg(out.lines.size() - 1, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(out.lines.last().second, TermColour::Red);
    // Removing the fake clock keeps its fast time out of later tests.
    SetClock(nullptr);
}

TEST_P(ExecOnSim, SilentBoardAndOverlongFrameArePrinted)
{
    // Refusing register 0x3004 makes the board silent for this command. The faults are cleared
    // before the second command, so its result of 3 comes only from the frame's length.
    RefuseAt(0x3004);
    BreakCommand();
    EXPECT_EQ(ExecTermCommand(out), 1);
    EXPECT_TRUE(out.lines.last().first.endsWith(QStringLiteral("<< SYSTEM NOT RESPONDING. COMMAND NOT EXECUTED")));

    m_board.ClearFaults();
    TermCmdOpcode = 29; // PRINT with a text longer than the mailbox takes
    TermCmdKinds[0] = 9;
    std::memset(TermCmdString, 'A', 200);
    TermCmdString[200] = 0;
    EXPECT_EQ(ExecTermCommand(out), 3);
    EXPECT_TRUE(out.lines.last().first.endsWith(QStringLiteral("COMMAND NOT EXECUTED")));
}

INSTANTIATE_TEST_SUITE_P(Links, ExecOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
