// The simulated board's command interpreter and program, driven through its
// command mailbox registers directly (no link, no code of the program).
#include "sim/BoardProfiles.h"
#include "sim/CommandInterpreter.h"
#include "sim/CommandMailbox.h"
#include "sim/MemoryWindow.h"
#include "sim/SimUnit.h"
#include "sim/TermFrames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Mailbox registers: control word, status word, command frame and reply frame. 0x3010 to 0x3050
// leaves room for 64 registers, the most the 6-bit length field can name.
constexpr uint16_t kControl = 0x3002, kMailboxStatus = 0x3004, kCommandFrame = 0x3010, kReplyFrame = 0x3050;
constexpr uint16_t kStatus = 0x4000, kStatusWord = 0x4001, kProgramCounter = 0x3006, kBreakpoints = 0x300A;
// Integer variable n lies at 0x3100 + 2n and real variable 128 + n at 0x3200 + 2n, two registers
// each.
constexpr uint16_t kIntVariables = 0x3100, kRealVariables = 0x3200;

// Opcodes as they appear in commands and replies: 39 answers ready or error, 35 trace, 37 break,
// 30 list, 29 print.
enum : uint8_t { kSet = 21, kAdd = 1, kSub = 2, kMul = 3, kDiv = 4, kAnd = 5, kIf = 20, kPrint = 29, kList = 30,
                 kTrace = 35, kJmp = 36, kBreak = 37, kError = 39, kReset = 92 };

// The value is kept as 32 bits, so -1 is stored as 0xFFFFFFFF; Show prints it back as -1.
SimTermOperand Op(uint8_t kind, int64_t value) { return {kind, uint32_t(value), {}}; }
// Kind 5 carries the bits of a float.
SimTermOperand Real(float v) { return {5, SimRealBits(v), {}}; }
SimTermFrame Cmd(uint8_t opcode, std::vector<SimTermOperand> ops = {}) { return {0, opcode, std::move(ops)}; }

// JMP's kind-10 operand is the code index, -1 meaning where the program stands; a second operand
// of 1 executes one instruction, 0 runs on. Start runs from index 0.
SimTermFrame Start() { return Cmd(kJmp, {Op(10, 0), Op(0, 0)}); }
SimTermFrame Step() { return Cmd(kJmp, {Op(10, -1), Op(0, 1)}); }
SimTermFrame Continue() { return Cmd(kJmp, {Op(10, -1), Op(0, 0)}); }

// A reply as text: "opcode kind:value ..." (texts in quotes), for comparisons.
std::string Show(const SimTermFrame& f)
{
    std::string text = std::to_string(f.opcode);
    for (const SimTermOperand& op : f.operands)
        text += " " + std::to_string(op.kind) + ":" + (op.kind == 9 ? "'" + op.text + "'" : std::to_string(int32_t(op.value)));
    return text;
}

class Interpreter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ApplyBoardProfile(unit)); }

    // FindBehaviour returns a pointer; this dereferences it, so the profile must provide the
    // behaviour.
    SimCommandInterpreter& Board() { return *unit.FindBehaviour<SimCommandInterpreter>(); }
    SimCommandMailbox& Mailbox() { return *unit.FindBehaviour<SimCommandMailbox>(); }

    void WriteControl(uint32_t control)
    {
        // High half first: 0x00000C01 goes out as {0x0000, 0x0C01}.
        const uint16_t values[2] = {uint16_t(control >> 16), uint16_t(control)};
        // The order follows a real write: the before-write hook may refuse, the value is stored
        // only if it does not, then the after-write hook acts on it.
        ASSERT_EQ(unit.RunBeforeWrite(kControl, 2, values), 0);
        unit.SetValue32(kControl, control);
        unit.RunAfterWrite(kControl, 2);
    }
    // What the host does to send a command: waits while the board is busy,
    // then the frame and the control word.
    void Send(const SimTermFrame& command)
    {
        // At most 10 reads wait for busy bit 0 to clear; after that the command is sent anyway.
        for (int reads = 0; reads < 10; ++reads) {
            unit.RunBeforeRead(kMailboxStatus, 2);
            if (!(unit.Value32(kMailboxStatus) & 1))
                break;
        }
        std::string text = BuildSimTermFrame(command);
        // A frame of 7 bytes takes 4 registers and is padded with one zero byte.
        const int registers = int(text.size() + 1) / 2;
        std::vector<uint8_t> bytes(text.begin(), text.end());
        bytes.resize(size_t(2 * registers), 0);
        unit.SetBytes(kCommandFrame, bytes);
        // Bits 10 and up hold the register count minus 1, and bit 0 says a command is there: 4
        // registers give 3 << 10 | 1 = 0xC01.
        WriteControl(uint32_t(registers - 1) << 10 | 1);
    }
    // Takes every reply the mailbox shows, as the host's loop does.
    std::vector<std::string> TakeReplies()
    {
        std::vector<std::string> replies;
        // Busy reads use up the 100-read limit too; the loop ends as soon as bit 1, a reply
        // waiting, is clear.
        for (int reads = 0; reads < 100; ++reads) {
            unit.RunBeforeRead(kMailboxStatus, 2);
            const uint32_t status = unit.Value32(kMailboxStatus);
            if (status & 1)
                continue; // busy
            if (!(status & 2))
                break;
            // Bits 10 to 15 hold the length minus 1, so a reply spans 1 to 64 registers.
            const int registers = int(status >> 10 & 63) + 1;
            const std::vector<uint8_t> bytes = unit.Bytes(kReplyFrame, 2 * registers);
            SimTermFrame reply;
            EXPECT_EQ(ParseSimTermFrame(std::string(bytes.begin(), bytes.end()), 0, reply), SimFrameCheck::Good);
            replies.push_back(Show(reply));
            // Writing 2 takes the reply, and the next status read shows the following reply or
            // none.
            WriteControl(2);
        }
        return replies;
    }
    std::vector<std::string> Exchange(const SimTermFrame& command)
    {
        Send(command);
        return TakeReplies();
    }
    // n status polls of the host.
    void Poll(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            unit.RunBeforeRead(kStatus, 2);
    }
    bool Running() const { return unit.Get(kStatusWord) & 1; }
    uint16_t Pc() const { return unit.Get(kProgramCounter); }
    // Integer variable n is the signed 32-bit value at 0x3100 + 2n.
    int32_t Var(int n) const { return int32_t(unit.Value32(uint16_t(kIntVariables + 2 * n))); }

    SimUnit unit{1, "kxr"};
};

using Texts = std::vector<std::string>;

TEST_F(Interpreter, StartRunsTheProgramUntilABreakpoint)
{
    unit.Set(kBreakpoints + 2, 0x0300); // code index 3, low byte first as the host writes it
    EXPECT_EQ(Exchange(Start()), Texts{"39 0:0 0:0"}) << "system ready";
    EXPECT_TRUE(Running());
    // Three polls execute indexes 0, 1 and 2; the fourth poll meets the breakpoint at 3 and stops
    // without executing it.
    Poll(3);
    EXPECT_EQ(Pc(), 3);
    EXPECT_EQ(TakeReplies(), Texts{}) << "nothing to say while it runs";
    Poll();
    EXPECT_FALSE(Running());
    EXPECT_EQ(Pc(), 3);
    EXPECT_EQ(TakeReplies(), Texts{"37 10:3"}) << "BREAK where it stands";
    EXPECT_EQ(Var(0), 1) << "SET V0 := 0, then V0 := V0 + 1";

    EXPECT_EQ(Exchange(Continue()), Texts{"39 0:0 0:0"});
    Poll();
    EXPECT_EQ(Pc(), 4) << "Continue does not stop again on the breakpoint it stands on";
    Poll(4);
    EXPECT_EQ(TakeReplies(), Texts{"37 10:3"}) << "but on the next pass through it";
}

TEST_F(Interpreter, StepExecutesOneInstructionAndTellsWhereItStands)
{
    // The trace reply gives the code index the program now stands on.
    EXPECT_EQ(Exchange(Step()), Texts{"35 10:1"});
    EXPECT_FALSE(Running());
    EXPECT_EQ(Exchange(Step()), Texts{"35 10:2"});
    EXPECT_EQ(Var(0), 1);
    EXPECT_EQ(Exchange(Cmd(kTrace, {Op(0, 1)})), Texts{"39 0:0 0:0"});
    // In a LIST reply the kind-4 value is opcode << 16 | index: 65538 is ADD at 2, and 1310724 =
    // 20 << 16 | 4 is IF at 4.
    EXPECT_EQ(Exchange(Step()), (Texts{"30 4:65538 6:128 6:128 5:1056964608", "35 10:3"}))
        << "tracing: LIST of ADD at 2 (1 << 16 | 2) with its operands, then TRACE";
    EXPECT_EQ(Exchange(Cmd(kJmp, {Op(10, 4), Op(0, 1)})), (Texts{"30 4:1310724 6:0 4:2 3:1000 10:1 10:5", "35 10:1"}))
        << "a step from code index 4: the IF with its five operands, taken to 1";
}

TEST_F(Interpreter, TracingWaitsUntilTheHostTookEachLine)
{
    // Tracing is switched on directly, without a TRACE command.
    Board().SetTracing(true);
    Send(Start());
    Poll(5);
    EXPECT_EQ(Pc(), 0) << "the ready reply still waits: the program waits too";
    EXPECT_EQ(TakeReplies(), Texts{"39 0:0 0:0"});
    Poll(5);
    EXPECT_EQ(Pc(), 1);
    // The program does not go past the next line while one trace line is still waiting for the
    // host.
    EXPECT_EQ(Mailbox().RepliesWaiting(), 1u);
    // 1376256 is 21 << 16 | 0, SET at 0; the next reply's 65537 is ADD at 1.
    EXPECT_EQ(TakeReplies(), Texts{"30 4:1376256 6:0 0:0"}) << "LIST of SET at 0";
    Poll();
    EXPECT_EQ(TakeReplies(), Texts{"30 4:65537 6:0 6:0 0:1"});
}

TEST_F(Interpreter, BreakAndResetStopTheProgram)
{
    Send(Start());
    TakeReplies();
    Poll(2);
    // BREAK answers with the index where the program stopped.
    EXPECT_EQ(Exchange(Cmd(kBreak)), Texts{"37 10:2"});
    EXPECT_FALSE(Running());
    Poll(3);
    EXPECT_EQ(Pc(), 2) << "stopped";

    // Filling the four breakpoint registers lets the reset be seen to put 0xFFFF back in each.
    for (int i = 0; i < 4; ++i)
        unit.Set(uint16_t(kBreakpoints + i), uint16_t(10 + i));
    Board().SetTracing(true);
    EXPECT_EQ(Exchange(Continue()), Texts{"39 0:0 0:0"});
    Poll();
    ASSERT_EQ(Mailbox().RepliesWaiting(), 1u) << "a trace line the host has not taken";
    // Send and not Exchange, so that the reset's reply is the only one left to read.
    Send(Cmd(kReset, {Op(0, 0)}));
    EXPECT_EQ(TakeReplies(), Texts{"39 0:0 0:0"}) << "replies not taken are dropped";
    EXPECT_FALSE(Running());
    EXPECT_EQ(Pc(), 0);
    EXPECT_FALSE(Board().Tracing());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(unit.Get(uint16_t(kBreakpoints + i)), 0xFFFF);
}

TEST_F(Interpreter, NoProgramOrNoSuchLine)
{
    EXPECT_EQ(Exchange(Cmd(kJmp, {Op(10, 99), Op(0, 0)})), Texts{"39 0:4 0:99"}) << "LINE NOT EXIST at 99";
    // With status word 0, and below with 0x0C00, JMP answers error 5 and nothing starts.
    unit.Set(kStatusWord, 0); // no program
    EXPECT_EQ(Exchange(Start()), Texts{"39 0:5 0:0"});
    EXPECT_EQ(Exchange(Step()), Texts{"39 0:5 0:0"});
    unit.Set(kStatusWord, 0x0C00); // boot mode
    EXPECT_EQ(Exchange(Continue()), Texts{"39 0:5 0:0"});
    EXPECT_FALSE(Running());
}

TEST_F(Interpreter, ProgramErrorsStopAtTheLineOrAddress)
{
    // A two-instruction program: SET, then ERROR with code 21, which stops the run at index 1.
    Board().Program().SetProgram({Cmd(kSet, {Op(6, 0), Op(0, 1)}), Cmd(kError, {Op(0, 21)})});
    Send(Start());
    TakeReplies();
    Poll(3);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Pc(), 1);
    EXPECT_EQ(TakeReplies(), Texts{"39 0:21 0:1"}) << "THERMAL PROTECTION at line 1";

    // Kind 13 addresses a double word; 0x1000000 is refused with error 15, while SetMemoryDouble
    // below uses 0x2000.
    Board().Program().SetProgram({Cmd(kSet, {Op(13, 0x1000000), Op(0, 1)})});
    EXPECT_EQ(Exchange(Cmd(kJmp, {Op(10, 0), Op(0, 1)})), Texts{"39 0:15 13:16777216"})
        << "a step from 0: NOT ALLOCATED MEMORY at its address";
    EXPECT_EQ(Pc(), 0) << "stands on the failing instruction";

    // After its last instruction the program answers error 10 and stops.
    Board().Program().SetProgram({Cmd(kSet, {Op(6, 0), Op(0, 1)}), Cmd(kSet, {Op(6, 1), Op(0, 2)})});
    Send(Start());
    TakeReplies();
    Poll(4);
    EXPECT_EQ(TakeReplies(), Texts{"39 0:10 0:1"}) << "END OF PROGRAM EXECUTION after its last instruction";
    EXPECT_FALSE(Running());
}

TEST_F(Interpreter, SeveralInstructionsPerRead)
{
    // With three steps per read, one poll moves the program from 0 to 3.
    Board().SetStepsPerRead(3);
    // Starts the program at index 0 without going through the mailbox.
    Board().Run(unit, 0);
    Poll();
    EXPECT_EQ(Pc(), 3);
}

TEST_F(Interpreter, StatusSetFromOutsideOnlyShowsRunning)
{
    // Bit 0 is set from outside; polls then neither move the counter from 321 nor send replies.
    unit.Set(kStatusWord, 0x0801);
    unit.Set(kProgramCounter, 321);
    Poll(3);
    EXPECT_EQ(Pc(), 321);
    EXPECT_TRUE(Running());
    EXPECT_EQ(TakeReplies(), Texts{});
}

struct CommandCase {
    const char* name;
    std::vector<SimTermFrame> before; // their replies are not looked at
    SimTermFrame command;
    Texts replies;
};

// Reuses Interpreter's board and mailbox helpers, with a CommandCase per test.
class Commands : public Interpreter, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, ReplyToTheCommand)
{
    // The memory word at 0x1A0 (416) holds 0x1234 (4660), as the MemoryWord case reads it.
    unit.FindBehaviour<SimMemoryWindow>()->Store(0x1A0, 2, 0x1234);
    // Real variable 2 at 0x3204 is V130, since reals are numbered from 128.
    unit.SetValue32(kRealVariables + 2 * 2, SimRealBits(2.5f)); // V130
    for (const SimTermFrame& c : GetParam().before) {
        Send(c);
        TakeReplies();
    }
    EXPECT_EQ(Exchange(GetParam().command), GetParam().replies);
}

// Worked cases: 2.5 has bits 0x40200000 = 1075838976 and 2.5 + 0.5 = 3.0 has 0x40400000 =
// 1077936128; Operators gives 20 - 5 = 15, * 3 = 45, / 2 = 22, and 22 AND 0xFE = 22; 2.7 set into
// an integer gives 2. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Table, Commands, ::testing::Values(
    CommandCase{"PrintVariable", {Cmd(kSet, {Op(6, 5), Op(0, 12)})}, Cmd(kPrint, {Op(6, 5), Op(0, 0)}), {"29 0:12 6:5"}},
    CommandCase{"PrintMinusOne", {Cmd(kSet, {Op(6, 5), Op(4, -1)})}, Cmd(kPrint, {Op(6, 5), Op(0, 0)}), {"29 0:-1 6:5"}},
    CommandCase{"PrintReal", {}, Cmd(kPrint, {Op(6, 130), Op(0, 0)}), {"29 5:1075838976 6:130"}},
    CommandCase{"SetIntegerFromReal", {Cmd(kSet, {Op(6, 1), Real(2.7f)})}, Cmd(kPrint, {Op(6, 1), Op(0, 0)}), {"29 0:2 6:1"}},
    CommandCase{"AddRealToReal", {Cmd(kAdd, {Op(6, 130), Op(6, 130), Real(0.5f)})}, Cmd(kPrint, {Op(6, 130), Op(0, 0)}),
                {"29 5:1077936128 6:130"}},
    CommandCase{"Operators",
                {Cmd(kSet, {Op(6, 1), Op(0, 20)}), Cmd(kSub, {Op(6, 1), Op(6, 1), Op(0, 5)}),
                 Cmd(kMul, {Op(6, 1), Op(6, 1), Op(0, 3)}), Cmd(kDiv, {Op(6, 1), Op(6, 1), Op(0, 2)}),
                 Cmd(kAnd, {Op(6, 1), Op(6, 1), Op(1, 0xFE)})},
                Cmd(kPrint, {Op(6, 1), Op(0, 0)}), {"29 0:22 6:1"}},
    CommandCase{"DivideByZero", {}, Cmd(kDiv, {Op(6, 1), Op(6, 1), Op(0, 0)}), {"39 0:1 0:0"}},
    CommandCase{"Indirect", {Cmd(kSet, {Op(6, 2), Op(0, 7)}), Cmd(kSet, {Op(7, 2), Op(0, 9)})},
                Cmd(kPrint, {Op(6, 7), Op(0, 0)}), {"29 0:9 6:7"}},
    CommandCase{"MemoryWord", {}, Cmd(kPrint, {Op(12, 0x1A0), Op(0, 0)}), {"29 2:4660 12:416"}},
    CommandCase{"SetMemoryDouble", {Cmd(kSet, {Op(13, 0x2000), Op(4, -1)})}, Cmd(kPrint, {Op(13, 0x2000), Op(0, 0)}),
                {"29 0:-1 13:8192"}},
    CommandCase{"MemoryNotAllocated", {}, Cmd(kSet, {Op(13, 0x2000000), Op(0, 1)}), {"39 0:15 13:33554432"}},
    CommandCase{"Object", {Cmd(kSet, {Op(8, 109), Op(3, 1000)})}, Cmd(kPrint, {Op(8, 109), Op(0, 0)}), {"29 2:1000 8:109"}},
    CommandCase{"DriverStatus", {}, Cmd(kPrint, {Op(8, 104), Op(0, 0)}), {"29 2:2048 8:104"}},
    CommandCase{"ObjectNotAvailable", {}, Cmd(kPrint, {Op(8, 5000), Op(0, 0)}), {"39 0:36 0:0"}},
    CommandCase{"VariableOutOfRange", {}, Cmd(kPrint, {Op(6, 300), Op(0, 0)}), {"39 0:6 0:0"}},
    CommandCase{"ConstantIsNoTarget", {}, Cmd(kSet, {Op(0, 5), Op(0, 1)}), {"39 0:9 0:0"}},
    CommandCase{"Text", {}, Cmd(kPrint, {{9, 0, "IT$'S"}, Op(8, 112)}), {"29 9:'IT$'S' 8:112"}},
    CommandCase{"SetAnswersReady", {}, Cmd(kSet, {Op(6, 1), Op(0, 1)}), {"39 0:0 0:0"}},
    CommandCase{"UnknownOpcode", {}, Cmd(58), {"39 0:9 0:0"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
