// Terminal command frames: their text, and their way through the board's
// command mailbox to the reply that comes back.
#include "tests/link/ServicesFixture.h"

#include "compiler/BoardTables.h"
#include "link/BoardRegisters.h"
#include "link/TermCommand.h"

#include <cstring>

namespace {

// Opcodes of the instructions these tests build frames for; their operand counts come from the
// instruction table that LoadBoardTables fills.
constexpr uint32_t kBreak = 37;
constexpr uint32_t kPrint = 29;
constexpr uint32_t kCal = 27;

// Each frame test starts from a default settings record with the KXR board's tables loaded, since
// InstructionOperandCount reads them, and with the board state reset.
class TermFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings = SettingsRecord{};
        Settings.TargetBoard = kBoardKxr;
        LoadBoardTables(Settings.TargetBoard);
        ResetBoardState();
    }
    void TearDown() override { ResetBoardState(); }
};

struct FrameCase {
    const char* name;
    uint32_t opcode;
    // Each tuple fills one operand slot; the integer or the REAL is used according to the kind.
    std::vector<std::tuple<uint8_t, int32_t, float>> operands; // kind, integer, REAL
    const char* string;
    std::string frame;
};

class FrameTexts : public TermFrames, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTexts, BuildsTheText)
{
    const FrameCase& c = GetParam();
    // BuildTermCommand reads its operands from these global buffers, slot by slot.
    for (size_t i = 0; i < c.operands.size(); ++i) {
        TermCmdKinds[i] = std::get<0>(c.operands[i]);
        TermCmdInts[i] = std::get<1>(c.operands[i]);
        TermCmdReals[i] = std::get<2>(c.operands[i]);
    }
    // Copies at most one byte less than the buffer, so the string stays terminated.
    std::strncpy(TermCmdString, c.string, sizeof TermCmdString - 1);
    // The operand count comes from the instruction table, not from the case's operand list.
    BuildTermCommand(c.opcode, InstructionOperandCount(c.opcode));
    EXPECT_EQ(std::string(TermCmdFrame), c.frame);
}

// Kinds in these cases: 5 with a REAL, 4 with an integer written as 32 bits, 9 with the string
// buffer, 6 with a variable number, 0 as a second, empty operand.
INSTANTIATE_TEST_SUITE_P(Operands, FrameTexts, ::testing::Values(
    FrameCase{"NoOperand", kBreak, {}, "", std::string("\x02" "00625 E2\x03")},
    FrameCase{"RealOneAndIntegerZero", kPrint, {{5, 0, 1.0f}, {0, 0, 0}}, "", std::string("\x02" "0131D 53F800000 00 60\x03")},
    FrameCase{"MinusOneIs32Bits", kCal, {{4, -1, 0}}, "", std::string("\x02" "0101B 4FFFFFFFF 57\x03")},
    FrameCase{"StringBetweenQuotes", kPrint, {{9, 0, 0}, {0, 0, 0}}, "AB", std::string("\x02" "00F1D 9'AB' 00 1A\x03")},
    FrameCase{"Variable", kPrint, {{6, 5, 0}, {0, 0, 0}}, "", std::string("\x02" "00C1D 65 00 BC\x03")}),
    [](const auto& info) { return std::string(info.param.name); });

// Both operand slots are filled, yet the frame keeps the ten characters of an operand-less BREAK.
TEST_F(TermFrames, OperandCountComesFromTheInstructionTable)
{
    TermCmdKinds[0] = 2;
    TermCmdInts[0] = 7;
    TermCmdKinds[1] = 2;
    TermCmdInts[1] = 8;
    BuildTermCommand(kBreak, InstructionOperandCount(kBreak));
    EXPECT_EQ(std::strlen(TermCmdFrame), 10u) << "BREAK has no operands: the buffer's are left out";
    BuildTermCommand(kInstructionTableSize + 5, InstructionOperandCount(kInstructionTableSize + 5));
    EXPECT_EQ(std::strlen(TermCmdFrame), 10u) << "an opcode outside the table has none either";
}

TEST_F(TermFrames, ChecksumIsTheComplementedSum)
{
    EXPECT_EQ(FrameChecksum(""), 0xFF);
    EXPECT_EQ(FrameChecksum("00912 2A "), 0x50);
    // 0xFF plus 0x01 sums to 0x100, cut to 8 bits is 0x00, and its complement is 0xFF.
    EXPECT_EQ(FrameChecksum("\xFF\x01"), 0xFF) << "the sum is 8 bits";
}

// ---- the mailbox ----

using Mailbox = ServicesOnSim;

// Returns the raw bytes of n registers (2n bytes) of unit 1, read under the board's lock, so they
// can be compared with the frame text.
std::string Registers(SimBoard& board, uint16_t first, int n)
{
    std::string text;
    board.WithUnit(1, [&](SimUnit& u) {
        const std::vector<uint8_t> bytes = u.Bytes(first, 2 * n);
        text.assign(bytes.begin(), bytes.end());
    });
    return text;
}

// A PRINT of one variable (kind 6) with an empty second operand; the opcode is stored in
// TermCmdOpcode as well.
void BuildPrintOf(int variable)
{
    TermCmdKinds[0] = 6;
    TermCmdInts[0] = variable;
    TermCmdKinds[1] = 0;
    TermCmdInts[1] = 0;
    TermCmdOpcode = kPrint;
    BuildTermCommand(kPrint, InstructionOperandCount(kPrint));
}

// Reads the board's status until it shows a reply (a bounded number of times), then the reply frame.
std::string FetchReply()
{
    // Bounded to 20 status reads so that a board that never answers ends the test instead of
    // hanging it.
    for (int i = 0; i < 20; ++i) {
        uint32_t mailbox = 0;
        if (ReadRegValue(1, kRegMailboxStatus, 2, mailbox) != 0)
            return "status read failed";
        if (mailbox & kMailboxReplyReady) {
            // The length field holds the register count minus one: a field of 7 means 8 registers,
            // or 16 characters.
            const int n = int((mailbox & kMailboxLengthMask) >> kMailboxLengthShift) + 1;
            uint8_t wire[2 * kMaxReadRegisters] = {};
            if (ReadRegsTo(1, kRegReplyFrame, uint16_t(n), wire) != 0)
                return "reply read failed";
            std::string frame(reinterpret_cast<const char*>(wire), size_t(2 * n));
            // The reply is cut at its first NUL, dropping the padding of an odd-length frame.
            return frame.substr(0, frame.find('\0'));
        }
    }
    return "no reply";
}

// The reply-taken handshake of the terminal.
void TakeReply()
{
    // Sets reply-taken and clears command-present in the shared word, then writes it as two
    // registers.
    HostControlWord = (HostControlWord | kHostReplyTaken) & ~kHostCommandPresent;
    ASSERT_EQ(WriteRegs(1, kRegHostControl, 2, &HostControlWord), 0);
}

// Loads the KXR tables after the services fixture has started the board, since frame building
// needs them.
class MailboxOnSim : public Mailbox {
protected:
    void SetUp() override
    {
        Mailbox::SetUp();
        Settings.TargetBoard = kBoardKxr;
        LoadBoardTables(Settings.TargetBoard);
    }
};

TEST_P(MailboxOnSim, SendsFrameThenControlWord)
{
    BuildPrintOf(5);
    // Reply-taken is set so the test can check that sending clears it.
    HostControlWord = kHostStopCan | kHostReplyTaken | 0x300; // bits 8-9 are not the send's
    ASSERT_EQ(SendTermCommand(), kTermSent);
    const auto log = Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].function, 3);
    EXPECT_EQ(log[0].first, kRegMailboxStatus);
    EXPECT_EQ(log[0].count, 2);
    EXPECT_EQ(log[1].first, kRegCommandFrame);
    EXPECT_EQ(log[1].count, 8) << "16 characters, two per register";
    EXPECT_EQ(log[2].first, kRegHostControl);
    // The length field starts at bit 10: the 16-character frame takes 8 registers, stored as 7.
    const uint32_t expected = kHostStopCan | 0x300 | 7u << 10 | kHostCommandPresent;
    EXPECT_EQ(HostControlWord, expected) << "length 8 - 1, command present, reply taken cleared, the rest kept";
    // The 32-bit control word goes high half first.
    EXPECT_EQ(log[2].values, (std::vector<uint16_t>{uint16_t(expected >> 16), uint16_t(expected)}));
    EXPECT_EQ(Registers(m_board, kRegCommandFrame, 8), std::string(TermCmdFrame));
}

// 21 characters fill 11 registers with one byte left over, which the NUL pads.
TEST_P(MailboxOnSim, OddLengthIsPaddedWithNul)
{
    TermCmdKinds[0] = 9;
    TermCmdKinds[1] = 0;
    std::strcpy(TermCmdString, "ABCD");
    BuildTermCommand(kPrint, InstructionOperandCount(kPrint));
    ASSERT_EQ(std::strlen(TermCmdFrame), 21u);
    ASSERT_EQ(SendTermCommand(), kTermSent);
    const auto log = Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].count, 11);
    EXPECT_EQ(log[1].values.back(), 0x0300) << "ETX, then the NUL in the last register's low byte";
}

// 111 string characters plus the frame's 17 others make 128, which fit in 64 registers; one more
// character and the frame is refused.
TEST_P(MailboxOnSim, FrameUpTo128CharactersGoesLongerIsRefused)
{
    TermCmdKinds[0] = 9;
    TermCmdKinds[1] = 0;
    std::memset(TermCmdString, 'x', 111); // 111 + 17 = 128 characters
    BuildTermCommand(kPrint, InstructionOperandCount(kPrint));
    ASSERT_EQ(std::strlen(TermCmdFrame), 128u);
    ASSERT_EQ(SendTermCommand(), kTermSent);
    EXPECT_EQ(Requests()[1].count, 64);

    m_board.ClearLog();
    std::memset(TermCmdString, 'y', 112);
    BuildTermCommand(kPrint, InstructionOperandCount(kPrint));
    ASSERT_EQ(std::strlen(TermCmdFrame), 129u);
    EXPECT_EQ(SendTermCommand(), kTermFrameTooLong);
    std::memset(TermCmdString, 'z', 255);
    BuildTermCommand(kPrint, InstructionOperandCount(kPrint));
    EXPECT_EQ(std::string(TermCmdFrame).substr(7, 2), "9'") << "built whole, never cut";
    EXPECT_EQ(std::strlen(TermCmdFrame), 255u + 17);
    EXPECT_EQ(SendTermCommand(), kTermFrameTooLong);
    TermCmdFrame[0] = 0;
    // An empty frame is refused under the same result as one that is too long.
    EXPECT_EQ(SendTermCommand(), kTermFrameTooLong) << "no frame at all";
    EXPECT_EQ(m_board.LogSize(), 0u) << "nothing sent";
}

// A refused status read ends the send before anything is written; every request in the log is a
// status read.
TEST_P(MailboxOnSim, StatusReadFailureIsResult1)
{
    BuildPrintOf(1);
    RefuseAt(kRegMailboxStatus);
    EXPECT_EQ(SendTermCommand(), kTermStatusFailed);
    for (const SimRequest& r : Requests())
        EXPECT_EQ(r.first, kRegMailboxStatus);
}

// With the mailbox stuck busy the send gives up after 3000 ms of fake-clock time; the test expects
// 30 to 32 status reads and no write.
TEST_P(MailboxOnSim, BoardStuckBusyIsResult2After3000ms)
{
    FakeClock clock(100);
    SetClock(&clock);
    With<SimCommandMailbox>([](SimCommandMailbox& m) { m.SetStuckBusy(true); });
    BuildPrintOf(1);
    EXPECT_EQ(SendTermCommand(), kTermBoardBusy);
    const auto log = Requests();
    EXPECT_GE(log.size(), 30u) << "status read while the 3000 ms ran";
    EXPECT_LE(log.size(), 32u);
    for (const SimRequest& r : log)
        EXPECT_EQ(r.first, kRegMailboxStatus) << "nothing written";
    // BoardMailboxStatus keeps the last status read, which still has the busy bit set.
    EXPECT_EQ(BoardMailboxStatus & kMailboxBusy, kMailboxBusy);
}

TEST_P(MailboxOnSim, BusyThatClearsIsWaitedFor)
{
    FakeClock clock(100);
    SetClock(&clock);
    With<SimCommandMailbox>([](SimCommandMailbox& m) { m.SetBusyReads(5); });
    BuildPrintOf(1);
    ASSERT_EQ(SendTermCommand(), kTermSent);
    BuildTermCommand(kBreak, InstructionOperandCount(kBreak));
    ASSERT_EQ(SendTermCommand(), kTermSent);
    const auto log = Requests();
    size_t statusReads = 0;
    // From the fourth request on, after the first send's three, only the second send's status
    // reads are counted.
    for (size_t i = 3; i < log.size(); ++i)
        statusReads += log[i].first == kRegMailboxStatus;
    EXPECT_EQ(statusReads, 6u) << "five busy reads, then the free one";
}

// A refused frame write stops the send before the control word, and a refused control-word write
// gives the same result.
TEST_P(MailboxOnSim, FailedFrameOrControlWriteIsResult2)
{
    BuildPrintOf(1);
    RefuseAt(kRegCommandFrame);
    EXPECT_EQ(SendTermCommand(), kTermBoardBusy);
    for (const SimRequest& r : Requests())
        EXPECT_NE(r.first, kRegHostControl) << "no control word after a failed frame";

    m_board.ClearFaults();
    RefuseAt(kRegHostControl);
    EXPECT_EQ(SendTermCommand(), kTermBoardBusy);
}

TEST_P(MailboxOnSim, FrameComesBackAsReply)
{
    // Variable 5 is the 32-bit value at 0x3100 plus two registers per variable.
    WithUnit([](SimUnit& u) { u.SetValue32(0x3100 + 2 * 5, 12); });
    BuildPrintOf(5);
    ASSERT_EQ(SendTermCommand(), kTermSent);
    EXPECT_EQ(FetchReply(), std::string("\x02" "00C1D 0C 65 A9\x03")) << "PRINT: the value 12, then variable 5";
    TakeReply();
    uint32_t mailbox = 0;
    // Once the reply is taken, the status shows neither a waiting reply nor a busy board.
    ASSERT_EQ(ReadRegValue(1, kRegMailboxStatus, 2, mailbox), 0);
    EXPECT_EQ(mailbox & (kMailboxReplyReady | kMailboxBusy), 0u) << "taken: no reply waits";

    TermCmdOpcode = kBreak;
    BuildTermCommand(kBreak, InstructionOperandCount(kBreak));
    ASSERT_EQ(SendTermCommand(), kTermSent);
    EXPECT_EQ(FetchReply(), std::string("\x02" "00925 A0 4E\x03")) << "BREAK: where the program stands, code index 0";
    TakeReply();

    With<SimCommandMailbox>([](SimCommandMailbox& m) {
        ASSERT_EQ(m.ReceivedFrames().size(), 2u);
        EXPECT_EQ(m.ReceivedFrames()[0].check, SimFrameCheck::Good);
        EXPECT_EQ(m.ReceivedFrames()[1].command.opcode, kBreak);
        EXPECT_EQ(m.RepliesTaken(), 2);
    });
}

// The frame is sent with a wrong checksum, and the board answers it with an error reply.
TEST_P(MailboxOnSim, BadFrameGetsAnErrorReply)
{
    BuildPrintOf(5);
    TermCmdFrame[std::strlen(TermCmdFrame) - 2] ^= 1; // the checksum's last digit
    ASSERT_EQ(SendTermCommand(), kTermSent);
    EXPECT_EQ(FetchReply(), std::string("\x02" "00C27 09 00 CA\x03")) << "ERROR 9, not recognised";
    With<SimCommandMailbox>([](SimCommandMailbox& m) { EXPECT_EQ(m.ReceivedFrames()[0].check, SimFrameCheck::BadChecksum); });
}

TEST_P(MailboxOnSim, RealVariableAndSeveralReplies)
{
    // Variable 130 lies two variables into the block that starts at 0x3200.
    WithUnit([](SimUnit& u) { u.SetValue32(0x3200 + 2 * 2, 0x40490FDB); }); // variable 130 = 3.14159
    With<SimCommandMailbox>([](SimCommandMailbox& m) {
        // A later service may answer one command with several replies.
        m.SetReply(kBreak, [](const SimTermFrame&, SimUnit&) {
            SimTermFrame brk;
            brk.opcode = kBreak;
            brk.operands.push_back({2, 300, {}});
            return std::vector<SimTermFrame>{brk, SimCommandMailbox::ErrorReply(0)};
        });
    });
    BuildPrintOf(130);
    ASSERT_EQ(SendTermCommand(), kTermSent);
    const std::string real = FetchReply();
    EXPECT_EQ(real.substr(7, 10), "540490FDB ") << real;
    TakeReply();

    BuildTermCommand(kBreak, InstructionOperandCount(kBreak));
    ASSERT_EQ(SendTermCommand(), kTermSent);
    EXPECT_EQ(FetchReply().substr(4, 8), "25 212C ") << "first the BREAK at line 300";
    TakeReply();
    EXPECT_EQ(FetchReply().substr(4, 3), "27 ") << "then the ERROR 0";
    TakeReply();
}

// Every mailbox test runs on both Modbus TCP and the serial link, named by LinkName.
INSTANTIATE_TEST_SUITE_P(Link, MailboxOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
