// Commands sent to the simulated board through its mailbox and the board's
// replies read back from 0x3050, decoded and printed as the terminal's loop
// does it, on both links.
#include "compiler/BoardTables.h"
#include "link/BoardRegisters.h"
#include "link/BoardStatus.h"
#include "link/Exchange.h"
#include "sim/CommandInterpreter.h"
#include "tests/link/ServicesFixture.h"
#include "tests/terminal/reply/RecordedOutput.h"
#include "terminal/command/ExecTermCommand.h"
#include "terminal/reply/TermReply.h"
#include "terminal/TerminalState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One command of the buffer: opcode and up to two integer operands.
struct Command {
    // Command code, written to TermCmdOpcode.
    uint32_t opcode;
    // Each operand is a kind and an integer, copied into TermCmdKinds and TermCmdInts at the same
    // index.
    std::vector<std::pair<uint8_t, int32_t>> operands = {};
};

struct Line {
    const char* text;
    TermColour colour;
};

struct SessionCase {
    const char* name;
    std::vector<Command> commands;
    std::vector<Line> lines; // after the "%04d : " of each
    int polls = 6;           // status polls after each command
    // Written byte-swapped into kRegBreakpoints before the commands run.
    uint16_t breakpoint = 0xFFFF;
};

class RepliesOnSim : public ServicesBase, public ::testing::WithParamInterface<std::tuple<Link, SessionCase>> {
protected:
    void SetUp() override
    {
        Settings.TargetBoard = kBoardKxr;
        LoadBoardTables(Settings.TargetBoard);
        StartServices(std::get<0>(GetParam()));
        // Set again after StartServices, so that kBoardKxr is the target board while the commands
        // run.
        Settings.TargetBoard = kBoardKxr;
        ResetTerminalLineCounter();
        ResetTerminalState();
        // The operand arrays are cleared because the loop below fills only as many entries as a
        // command has, so a shorter command would otherwise keep stale operands.
        std::memset(TermCmdKinds, 0, sizeof TermCmdKinds);
        std::memset(TermCmdInts, 0, sizeof TermCmdInts);
    }
    void TearDown() override
    {
        ResetTerminalState();
        ServicesBase::TearDown();
    }
    const SessionCase& C() const { return std::get<1>(GetParam()); }

    // The loop's status poll and reply service: a reply announced by the
    // status is read, decoded, printed and taken.
    void PollAndPrint()
    {
        QString line;
        // The poll refreshes BoardMailboxStatus, which the lines below read.
        ASSERT_EQ(ShowBoardStatus(1, line), 0);
        if (!(BoardMailboxStatus & kMailboxReplyReady))
            return;
        // A 6-bit length field plus one: a field of 5 means 6 registers, which is 12 bytes.
        const int registers = int((BoardMailboxStatus >> kMailboxLengthShift) & 63) + 1;
        // Sized for the largest read, so any announced length fits.
        uint8_t wire[2 * kMaxReadRegisters] = {};
        ASSERT_EQ(ReadRegsTo(1, kRegReplyFrame, uint16_t(registers), wire), 0);
        StoreTermReply(wire, size_t(2 * registers));
        // Only a reply that parses (result 0) is printed.
        if (ParseTermReply() == 0)
            PrintTermMessage(out, false);
        // Sets reply-taken and clears command-present, then writes the control word back so that
        // the board can post its next reply.
        HostControlWord = (HostControlWord | kHostReplyTaken) & ~kHostCommandPresent;
        ASSERT_EQ(WriteRegs(1, kRegHostControl, 2, &HostControlWord), 0);
    }
    RecordedOutput out;
};

TEST_P(RepliesOnSim, CommandsAndTheirReplies)
{
    // The board holds each code index low byte first, as the host writes it.
    const uint16_t breakpoint = C().breakpoint;
    // For example, breakpoint 3 is stored as 0x0300; the default 0xFFFF is the same either way.
    WithUnit([&](SimUnit& u) { u.Set(kRegBreakpoints, uint16_t(breakpoint << 8 | breakpoint >> 8)); });
    for (const Command& command : C().commands) {
        TermCmdOpcode = command.opcode;
        for (size_t i = 0; i < command.operands.size(); ++i) {
            TermCmdKinds[i] = command.operands[i].first;
            TermCmdInts[i] = command.operands[i].second;
        }
        ASSERT_EQ(ExecTermCommand(out), 0);
        // Each command is followed by the case's number of polls, so the replies it produces are
        // drained before the next command is sent.
        for (int i = 0; i < C().polls; ++i)
            PollAndPrint();
    }
    std::vector<std::string> got, expected;
    for (const auto& line : out.lines)
        got.push_back(line.first.mid(7).toStdString() + (line.second == TermColour::Red ? " [red]" : ""));
    for (const Line& line : C().lines)
        expected.push_back(std::string(line.text) + (line.colour == TermColour::Red ? " [red]" : ""));
    EXPECT_EQ(got, expected);
    // The colours are compared again line by line, so that a mismatch names the line's text.
    for (int i = 0; i < out.lines.size() && i < int(C().lines.size()); ++i)
        EXPECT_EQ(out.lines[i].second, C().lines[i].colour) << C().lines[i].text;
}

constexpr TermColour kBlack = TermColour::Black, kBlue = TermColour::Blue, kGreen = TermColour::Green,
                     kGrey = TermColour::Grey, kRed = TermColour::Red;

// kStart and kStep share opcode 36, which is printed as JMP; in the cases, kStart runs on to the
// break and each kStep reports the next traced line.
const Command kStart{36, {{10, 0}, {0, 0}}};
const Command kStep{36, {{10, -1}, {0, 1}}};
const Command kTraceOn{35, {{0, 1}}};

// Every case runs on both links; StartRunsToTheBreakpoint needs 8 polls and
// TraceLinesDrainedInOrder needs 9 to drain all their replies.
INSTANTIATE_TEST_SUITE_P(Links, RepliesOnSim, ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu), ::testing::Values(
    SessionCase{"StartRunsToTheBreakpoint", {kStart},
                {{">> 0 JMP 0 0 ", kBlack}, {"<< SYSTEM READY", kGreen}, {"<< PROGRAM EXECUTION BREAK AT LINE:  3", kGreen}},
                8, 3},
    SessionCase{"SetThenPrint", {{21, {{6, 5}, {0, 12}}}, {29, {{6, 5}, {0, 0}}}},
                {{">> 0 SET V005 12 ", kBlack}, {"<< SYSTEM READY", kGreen}, {">> 0 PRINT V005 0 ", kBlack},
                 {"<< 0 PRINT V005 := 12 (CH)", kBlue}}},
    SessionCase{"StepWithTracing", {kTraceOn, kStep, kStep},
                {{">> 0 TRACE 1 ", kBlack}, {"<< SYSTEM READY", kGreen}, {">> 0 JMP -1 1 ", kBlack},
                 {"<< 0 LINE: 0000: V000 := 0;", kGrey}, {"<< PROGRAM EXECUTION TRACED AT LINE:  1", kGreen},
                 {">> 0 JMP -1 1 ", kBlack}, {"<< 0 LINE: 0001: V000 := V000 + 1;", kGrey},
                 {"<< PROGRAM EXECUTION TRACED AT LINE:  2", kGreen}}},
    SessionCase{"TraceLinesDrainedInOrder", {kTraceOn, kStart, {37}},
                {{">> 0 TRACE 1 ", kBlack}, {"<< SYSTEM READY", kGreen}, {">> 0 JMP 0 0 ", kBlack}, {"<< SYSTEM READY", kGreen},
                 {"<< 0 LINE: 0000: V000 := 0;", kGrey}, {"<< 0 LINE: 0001: V000 := V000 + 1;", kGrey},
                 {"<< 0 LINE: 0002: V128 := V128 +  0.500000;", kGrey}, {"<< 0 LINE: 0003: %MW0001A0 := V000;", kGrey},
                 {"<< 0 LINE: 0004: IF V000 < 1000 THEN 1 ELSE 5;", kGrey}, {"<< 0 LINE: 0001: V000 := V000 + 1;", kGrey},
                 {"<< 0 LINE: 0002: V128 := V128 +  0.500000;", kGrey}, {">> 0 BREAK ", kBlack},
                 {"<< PROGRAM EXECUTION BREAK AT LINE:  3", kGreen}},
                9},
    SessionCase{"ErrorAtAnAddress", {{21, {{13, 0x1000000}, {0, 1}}}},
                {{">> 0 SET %MD1000000 1 ", kBlack}, {"<< 0 ERROR 'NOT ALLOCATED MEMORY' AT ADDRESS: 1000000H", kRed}}},
    SessionCase{"UnknownCommand", {{58}},
                {{">> 0 CLEAR ", kBlack}, {"<< 0 ERROR 'NOT RECOGNIZED COMMAND' AT LINE: 0", kRed}}},
    SessionCase{"BreakSetsTheProgramCounter", {kStep, kStep, {37}},
                {{">> 0 JMP -1 1 ", kBlack}, {"<< PROGRAM EXECUTION TRACED AT LINE:  1", kGreen}, {">> 0 JMP -1 1 ", kBlack},
                 {"<< PROGRAM EXECUTION TRACED AT LINE:  2", kGreen}, {">> 0 BREAK ", kBlack},
                 {"<< PROGRAM EXECUTION BREAK AT LINE:  2", kGreen}}})),
    [](const auto& info) { return TableCaseName<SessionCase>(info); });

} // namespace
