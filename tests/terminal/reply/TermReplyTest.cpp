// The board's replies: decoding a frame into the command buffer, and the
// terminal's lines for commands and replies, printed into a recording output.
#include "compiler/BoardTables.h"
#include "compiler/LanguageTables.h"
#include "compiler/SymbolTables.h"
#include "link/BoardState.h"
#include "link/TermCommand.h"
#include "platform/Clock.h"
#include "platform/Pump.h"
#include "sim/TermFrames.h"
#include "terminal/history/BoardErrors.h"
#include "terminal/reply/TermPrint.h"
#include "tests/terminal/reply/RecordedOutput.h"
#include "terminal/reply/TermReply.h"
#include "terminal/TerminalState.h"

#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A frame from the text of its positions 1..L ("LL" stands for the length),
// with its checksum and ETX.
std::string Frame(std::string inner, bool lowerChecksum = false)
{
    // Three bytes hold two hex digits and the terminator. The inner text's size is written over
    // the "LL" at indices 1..2 in uppercase. For example, "0LL00 " has 6 characters, so it becomes
    // "00600 ".
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", unsigned(inner.size()));
    inner.replace(1, 2, digits);
    // The checksum is the one's complement of the byte sum modulo 256, taken over the inner text
    // only (origin, length and body), never over STX.
    uint8_t sum = 0;
    for (char c : inner)
        sum = uint8_t(sum + uint8_t(c));
    // lowerChecksum writes the same value in lowercase hex, so the LowerCaseChecksum case has a
    // frame whose only difference is the letter case of its checksum.
    std::snprintf(digits, sizeof digits, lowerChecksum ? "%02x" : "%02X", unsigned(uint8_t(~sum)));
    return "\x02" + inner + digits + "\x03";
}

// Operand helpers: Int keeps the signed value as its unsigned bits under any kind. Real uses kind
// 5 with the float's bit pattern. Text uses kind 9 and carries its string instead of a number.
SimTermOperand Int(uint8_t kind, int32_t value) { return {kind, uint32_t(value), {}}; }
SimTermOperand Real(float value) { return {5, SimRealBits(value), {}}; }
SimTermOperand Text(const char* text) { return {9, 0, text}; }

// Well-formed replies come from the simulator's frame builder. Frame() is used for the hand-made
// frames that the parser must reject.
std::string Reply(uint8_t opcode, std::vector<SimTermOperand> operands, uint8_t origin = 0)
{
    SimTermFrame frame;
    frame.origin = origin;
    frame.opcode = opcode;
    frame.operands = std::move(operands);
    return BuildSimTermFrame(frame);
}

// The board tables of the KXR family; a compiled program whose variables 0..5
// are A0..A4 and COUNT, 128 is SPEED, with the label LOOP at code index 4
// (names are used only where the case asks for them).
class Replies : public ::testing::Test {
protected:
    // The target board is set before LoadBoardTables reads it. Every global the tests touch is
    // reset, so no test sees state left by another. The pump hook counts each call in pumps.
    void SetUp() override
    {
        Settings = SettingsRecord{};
        Settings.TargetBoard = kBoardKxr;
        LoadBoardTables(Settings.TargetBoard);
        ResetBoardState();
        ResetTerminalState();
        ResetSymbolTables();
        ResetTerminalLineCounter();
        SetProcessMessagesHook([this] { ++pumps; });
        // The stored reply and its origin are cleared so that a frame kept by an earlier test
        // cannot be decoded again here.
        std::memset(TermReplyFrame, 0, sizeof TermReplyFrame);
        TermReplyOrigin = 0;
    }
    // The hook's lambda captures this, so it must be removed before the fixture is destroyed. The
    // clock is unset because one test installs a FakeClock that lives on its stack.
    void TearDown() override
    {
        SetProcessMessagesHook(nullptr);
        SetClock(nullptr);
        ResetSymbolTables();
        ResetBoardState();
        ResetTerminalState();
    }
    // Variables are added in a fixed order, so their indices are fixed. An ASSERT failure here
    // returns only from this helper, not from the calling test.
    static void CompiledProgram(bool withVariables)
    {
        for (const char* name : {"A0", "A1", "A2", "A3", "A4", "COUNT"})
            ASSERT_TRUE(AddVariable(name, name, TypeDint).Ok());
        ASSERT_TRUE(AddVariable("SPEED", "Speed", TypeReal).Ok());
        ASSERT_TRUE(AddLabel("LOOP", "Loop", 3, 4).Ok());
        // Marks the labels as those of the compiled program. LastVarSum decides whether replies
        // print names: the Printing cases without names expect V005, and the cases with names
        // expect COUNT for the same frame.
        CompiledLastLabel = LastLabel;
        LastVarSum = withVariables ? 1 : 0;
    }
    // Stores the frame as the loop would after reading it, and decodes it.
    static int Parse(const std::string& frame)
    {
        StoreTermReply(frame.data(), frame.size());
        return ParseTermReply();
    }
    // The text after "%04d : " of the only line printed (or "<nothing>").
    QString OnlyLine(TermColour* colour = nullptr) const
    {
        // Any count other than one returns a "<N lines>" text. The comparison then fails and shows
        // the count instead of indexing out of range.
        if (out.lines.size() != 1)
            return QStringLiteral("<%1 lines>").arg(out.lines.size());
        if (colour)
            *colour = out.lines[0].second;
        // mid(7) skips the "NNNN : " prefix, which is 7 characters wide while the counter stays
        // below 10000.
        return out.lines[0].first.mid(7);
    }
    // Each recorded line is a pair of text and colour, in printing order.
    RecordedOutput out;
    int pumps = 0;
};

// ---- decoding ----

struct ParseCase {
    const char* name;
    std::string frame;
    // 0 means decoded. Any other value means the frame was rejected.
    int result;
    uint32_t opcode = 0;
    std::vector<std::pair<uint8_t, int32_t>> operands = {}; // kind, integer (REAL: its bits)
    // The text expected in TermCmdString after decoding. It is empty for cases without a string
    // operand.
    const char* string = "";
    uint8_t origin = 0;
};

class Decoding : public Replies, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(Decoding, FrameGivesBufferOrBadFrame)
{
    const ParseCase& c = GetParam();
    // What an earlier reply left in the buffer.
    TermCmdOpcode = 77;
    // Sentinel values in every slot. A rejected frame must leave them in place, and an accepted
    // one must overwrite even the slots it does not use.
    for (int k = 0; k < kTermOperandSlots; ++k) {
        TermCmdKinds[k] = 14;
        TermCmdInts[k] = 0x5555;
    }
    std::strcpy(TermCmdString, "before");
    ASSERT_EQ(Parse(c.frame), c.result);
    // On rejection, the opcode, the string and the first kind are enough to show that the buffer
    // was not touched.
    if (c.result != 0) {
        EXPECT_EQ(TermCmdOpcode, 77u) << "a bad frame leaves the buffer as it was";
        EXPECT_STREQ(TermCmdString, "before");
        EXPECT_EQ(TermCmdKinds[0], 14);
        return;
    }
    EXPECT_EQ(TermCmdOpcode, c.opcode);
    EXPECT_EQ(TermReplyOrigin, c.origin);
    // Every slot is checked. Slots past the case's operands must come back as kind 0 and integer
    // 0, not as the 14 and 0x5555 sentinels.
    for (int k = 0; k < kTermOperandSlots; ++k) {
        const bool used = size_t(k) < c.operands.size();
        SCOPED_TRACE(k);
        EXPECT_EQ(TermCmdKinds[k], used ? c.operands[k].first : 0);
        // Reals are compared by their bits through memcpy, so 1.0f must decode to exactly
        // 0x3F800000 with no float tolerance.
        if (used && c.operands[k].first == 5) {
            uint32_t bits = 0;
            std::memcpy(&bits, &TermCmdReals[k], sizeof bits);
            EXPECT_EQ(bits, uint32_t(c.operands[k].second));
        } else if (!used || c.operands[k].first != 9) {
            EXPECT_EQ(TermCmdInts[k], used ? c.operands[k].second : 0);
        }
    }
    EXPECT_STREQ(TermCmdString, c.string);
}

// A valid two-operand reply used as the base for the single-byte corruptions.
std::string Good() { return Reply(29, {Int(0, 12), Int(6, 5)}); }

// Works on a copy, so each case corrupts its own frame.
std::string Replaced(std::string frame, size_t pos, char c)
{
    frame[pos] = c;
    return frame;
}

// The length cases work on the two length digits at frame positions 2 and 3. LengthPastTheBuffer
// sets them to "FF", which is 255. ShortLength changes "06" to "05". LowerCaseLength changes "0C"
// to "0c", the same value in lowercase. LengthPastTheBytesRead keeps only the first 12 bytes of
// its frame. WrongChecksum switches the last checksum digit, just before ETX, between '0' and '1'.
// SeventhOperandIgnored is still accepted, with only the first six operands kept.
INSTANTIATE_TEST_SUITE_P(Frames, Decoding, ::testing::Values(
    ParseCase{"NoOperands", Reply(37, {}), 0, 37},
    ParseCase{"OriginDigit", Reply(39, {Int(0, 0), Int(0, 0)}, 3), 0, 39, {{0, 0}, {0, 0}}, "", 3},
    ParseCase{"SixOperands", Reply(30, {Int(4, 0x140007), Int(6, 1), Int(4, 5), Int(1, 200), Int(10, 13), Int(10, 20)}), 0,
              30, {{4, 0x140007}, {6, 1}, {4, 5}, {1, 200}, {10, 13}, {10, 20}}},
    ParseCase{"SeventhOperandIgnored",
              Reply(30, {Int(0, 1), Int(0, 2), Int(0, 3), Int(0, 4), Int(0, 5), Int(0, 6), Int(0, 7)}), 0, 30,
              {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}},
    ParseCase{"RealOne", Reply(29, {Real(1.0f), Int(6, 130)}), 0, 29, {{5, 0x3F800000}, {6, 130}}},
    ParseCase{"MinusOne", Reply(29, {Int(4, -1), Int(6, 5)}), 0, 29, {{4, -1}, {6, 5}}},
    ParseCase{"StringWithDollarQuote", Reply(29, {Text("IT$'S A TEST"), Int(0, 0)}), 0, 29, {{9, 0}, {0, 0}},
              "IT$'S A TEST"},
    ParseCase{"WrongEtx", Replaced(Good(), Good().size() - 1, 0x04), 1},
    ParseCase{"NoStx", Replaced(Good(), 0, '0'), 1},
    ParseCase{"LengthPastTheBytesRead", Frame("0LL1D 00 ").substr(0, 12), 1},
    ParseCase{"LengthPastTheBuffer", Replaced(Replaced(Good(), 2, 'F'), 3, 'F'), 1},
    ParseCase{"ShortLength", Replaced(Frame("0LL25 "), 3, '5'), 1},
    ParseCase{"WrongChecksum", Replaced(Good(), Good().size() - 2, Good()[Good().size() - 2] == '0' ? '1' : '0'), 1},
    ParseCase{"LowerCaseChecksum", Frame("0LL00 ", true), 1},
    ParseCase{"LowerCaseOpcode", Frame("0LL1d 00 00 "), 1},
    ParseCase{"LowerCaseLength", Replaced(Frame("0LL0A 00 00 "), 3, 'c'), 1},
    ParseCase{"OriginNotADigit", Frame("XLL25 "), 1},
    ParseCase{"KindNotADigit", Frame("0LL1D Z5 00 "), 1},
    ParseCase{"ValueTooLong", Frame("0LL1D 4123456789 00 "), 1},
    ParseCase{"Empty", std::string(), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Replies, StaleBytesBehindAShortReadAreNotAFrame)
{
    const std::string frame = Good();
    ASSERT_EQ(Parse(frame), 0);
    // The next read brings fewer bytes than its length field promises; the
    // old frame's ETX and checksum behind them are no longer there.
    std::string shorter = frame.substr(0, 8);
    StoreTermReply(shorter.data(), shorter.size());
    EXPECT_EQ(ParseTermReply(), 1);
    // A null pointer with length 0 stores an empty reply, which is rejected.
    StoreTermReply(nullptr, 0);
    EXPECT_EQ(ParseTermReply(), 1);
    // Of 300 bytes only 255 are kept. Byte 255 stays 0, and the frame is rejected because it
    // starts with 'A' instead of STX.
    std::string full(300, 'A');
    StoreTermReply(full.data(), full.size());
    EXPECT_EQ(TermReplyFrame[255], 0) << "at most 255 bytes kept, the frame stays terminated";
    EXPECT_EQ(ParseTermReply(), 1);
}

TEST_F(Replies, FrameTheProgramBuildsDecodesToItsBuffer)
{
    // The link's command frame read back as a reply: the same buffer again.
    TermCmdKinds[0] = 12;
    TermCmdInts[0] = 0x1A0;
    TermCmdKinds[1] = 5;
    TermCmdReals[1] = -2.5f;
    std::strcpy(TermCmdString, "unused");
    // The frame holds only as many operands as the instruction table gives opcode 21.
    BuildTermCommand(21, InstructionOperandCount(21));
    StoreTermReply(TermCmdFrame, std::strlen(TermCmdFrame));
    // Clears what the decoder must restore, so a pass cannot come from values left over from
    // before the build.
    std::memset(TermCmdKinds, 0, sizeof TermCmdKinds);
    TermCmdReals[1] = 0;
    ASSERT_EQ(ParseTermReply(), 0);
    EXPECT_EQ(TermCmdOpcode, 21u);
    EXPECT_EQ(TermCmdKinds[0], 12);
    EXPECT_EQ(TermCmdInts[0], 0x1A0);
    EXPECT_EQ(TermCmdKinds[1], 5);
    EXPECT_EQ(TermCmdReals[1], -2.5f);
    EXPECT_STREQ(TermCmdString, "") << "the string is cleared by every reply";
}

// ---- printing ----

struct PrintCase {
    const char* name;
    std::string frame;
    const char* text; // nullptr: nothing printed
    TermColour colour;
    bool names = false;
};

class Printing : public Replies, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(Printing, ReplyGivesLineAndColour)
{
    const PrintCase& c = GetParam();
    CompiledProgram(c.names);
    ASSERT_EQ(Parse(c.frame), 0);
    // false prints a reply ("<<", coloured). The echo tests pass true for a command line (">>",
    // black).
    PrintTermMessage(out, false);
    if (!c.text) {
        EXPECT_TRUE(out.lines.isEmpty());
        return;
    }
    TermColour colour{};
    EXPECT_EQ(OnlyLine(&colour).toStdString(), c.text);
    EXPECT_EQ(colour, c.colour);
    // SetUp resets the line counter, so the first line printed is numbered 0000.
    EXPECT_EQ(out.lines[0].first.left(7), QStringLiteral("0000 : "));
}

constexpr TermColour kBlue = TermColour::Blue, kGrey = TermColour::Grey, kGreen = TermColour::Green,
                     kRed = TermColour::Red;

// Packs the traced opcode into the high 16 bits and the code index into the low 16. Traced(21, 7)
// is 0x150007, and the 0x140007 in SixOperands is Traced(20, 7).
int32_t Traced(uint32_t opcode, uint32_t codeIndex) { return int32_t(opcode << 16 | codeIndex); }

// Integers print in decimal with hex in parentheses, except for plain values of kind 0 and the
// indirect case. Reals show fixed or exponent form according to magnitude. Names are used only
// when CompiledProgram received true; otherwise the number is printed. Numbers without a table
// row, or outside the table, print as numbers. The driver status object of DriverStatusNotPrinted
// prints nothing.
INSTANTIATE_TEST_SUITE_P(Print, Printing, ::testing::Values(
    PrintCase{"VariableNoNames", Reply(29, {Int(0, 12), Int(6, 5)}), "<< 0 PRINT V005 := 12 (CH)", kBlue},
    PrintCase{"VariableNamed", Reply(29, {Int(0, 12), Int(6, 5)}), "<< 0 PRINT COUNT := 12 (CH)", kBlue, true},
    PrintCase{"MinusOneIs32Bits", Reply(29, {Int(4, -1), Int(6, 5)}), "<< 0 PRINT V005 := -1 (FFFFFFFFH)", kBlue},
    PrintCase{"RealFixed", Reply(29, {Real(2.5f), Int(6, 128)}), "<< 0 PRINT SPEED := 2.500000", kBlue, true},
    PrintCase{"RealExponent", Reply(29, {Real(1e-6f), Int(6, 128)}), "<< 0 PRINT V128 := 1.000000e-06", kBlue},
    PrintCase{"Indirect", Reply(29, {Int(0, 7), Int(7, 3)}), "<< 0 PRINT #A3 := 7", kBlue, true},
    PrintCase{"IndirectReal", Reply(29, {Real(-0.25f), Int(7, 3)}), "<< 0 PRINT #V003 := -0.250000", kBlue},
    PrintCase{"Object", Reply(29, {Int(3, 1000), Int(8, 109)}), "<< 0 PRINT TIME := 1000 (3E8H)", kBlue},
    PrintCase{"ObjectReal", Reply(29, {Real(3e9f), Int(8, 109)}), "<< 0 PRINT TIME := 3.000000e+09", kBlue},
    PrintCase{"MemoryByte", Reply(29, {Int(1, 200), Int(11, 0x10)}), "<< 0 PRINT %MB10 := 200 (C8H)", kBlue},
    PrintCase{"MemoryWord", Reply(29, {Int(3, 0x1234), Int(12, 0x1A0)}), "<< 0 PRINT %MW1A0 := 4660 (1234H)", kBlue},
    PrintCase{"MemoryDouble", Reply(29, {Int(4, -1), Int(13, 0x310000)}),
              "<< 0 PRINT %MD310000 := -1 (FFFFFFFFH)", kBlue},
    PrintCase{"MemoryReal", Reply(29, {Real(1.5f), Int(14, 0x20)}), "<< 0 PRINT %MR20 := 1.500000", kBlue},
    PrintCase{"PlainValue", Reply(29, {Int(0, 10), Int(0, 0)}), "<< 0 PRINT 10 (AH)", kBlue},
    PrintCase{"String", Reply(29, {Text("HELLO"), Int(0, 0)}), "<< 0 PRINT 'HELLO'", kBlue},
    PrintCase{"StringOfObject", Reply(29, {Text("DEMO.MRV"), Int(8, 112)}), "<< 0 PRINT FILENAME := 'DEMO.MRV'", kBlue},
    PrintCase{"StringIsNoFormat", Reply(29, {Text("100%s%n%d"), Int(0, 0)}), "<< 0 PRINT '100%s%n%d'", kBlue},
    PrintCase{"OtherOrigin", Reply(29, {Int(0, 1), Int(6, 0)}, 2), "<< 2 PRINT V000 := 1 (1H)", kBlue},
    PrintCase{"VariableBeyondTheTable", Reply(29, {Int(0, 1), Int(6, 300)}), "<< 0 PRINT V300 := 1 (1H)", kBlue, true},
    PrintCase{"UndeclaredVariable", Reply(29, {Int(0, 1), Int(6, 40)}), "<< 0 PRINT V040 := 1 (1H)", kBlue, true},
    PrintCase{"ObjectBeyondTheTable", Reply(29, {Int(0, 1), Int(8, 5000)}), "<< 0 PRINT 5000 := 1 (1H)", kBlue},
    PrintCase{"NegativeObject", Reply(29, {Int(0, 1), Int(8, -2)}), "<< 0 PRINT -2 := 1 (1H)", kBlue},
    PrintCase{"DriverStatusNotPrinted", Reply(29, {Int(3, 0x0801), Int(8, 104)}), nullptr, kBlue}),
    [](const auto& info) { return std::string(info.param.name); });

// A traced-line reply (opcode 30) carries the traced word, then the operands of the traced
// instruction. It prints in grey as "LINE: index", with the label in parentheses when one sits at
// that index. Memory addresses here have six hex digits, against the bare hex of PRINT. An opcode
// with no printable form leaves only the prefix.
INSTANTIATE_TEST_SUITE_P(List, Printing, ::testing::Values(
    PrintCase{"Set", Reply(30, {Int(4, Traced(21, 7)), Int(6, 0), Int(0, 5)}), "<< 0 LINE: 0007: V000 := 5;", kGrey},
    PrintCase{"SetNamedAtLabel", Reply(30, {Int(4, Traced(21, 4)), Int(6, 5), Int(6, 1)}),
              "<< 0 LINE: 0004 (LOOP): COUNT := A1;", kGrey, true},
    PrintCase{"SetReal", Reply(30, {Int(4, Traced(21, 7)), Int(6, 128), Real(2.5f)}), "<< 0 LINE: 0007: V128 :=  2.500000;",
              kGrey},
    PrintCase{"SetRealExponent", Reply(30, {Int(4, Traced(21, 7)), Int(6, 128), Real(2e10f)}),
              "<< 0 LINE: 0007: V128 := 2.000000e+10;", kGrey},
    PrintCase{"SetMemory", Reply(30, {Int(4, Traced(21, 8)), Int(12, 0x1A0), Int(8, 109)}),
              "<< 0 LINE: 0008: %MW0001A0 := TIME;", kGrey},
    PrintCase{"SetString", Reply(30, {Int(4, Traced(21, 8)), Int(6, 1), Text("A B")}), "<< 0 LINE: 0008: V001 := A B;", kGrey},
    PrintCase{"Subtraction", Reply(30, {Int(4, Traced(2, 12)), Int(6, 1), Int(6, 2), Int(0, 3)}),
              "<< 0 LINE: 0012: V001 := V002 - 3;", kGrey},
    PrintCase{"Division", Reply(30, {Int(4, Traced(4, 12)), Int(6, 1), Int(7, 2), Int(0, -3)}),
              "<< 0 LINE: 0012: V001 := #V002 / -3;", kGrey},
    PrintCase{"IfToNextLine", Reply(30, {Int(4, Traced(20, 12)), Int(6, 0), Int(4, 5), Int(1, 100), Int(10, 13), Int(10, 20)}),
              "<< 0 LINE: 0012: IF V000 >= 100 THEN 13;", kGrey},
    PrintCase{"IfWithElse", Reply(30, {Int(4, Traced(20, 12)), Int(6, 0), Int(4, 2), Int(1, 100), Int(10, 30), Int(10, 4)}),
              "<< 0 LINE: 0012: IF V000 < 100 THEN 30 ELSE LOOP;", kGrey},
    PrintCase{"IfComparisonBeyondTheTable",
              Reply(30, {Int(4, Traced(20, 12)), Int(6, 0), Int(4, 9999), Int(1, 1), Int(10, 13), Int(10, 20)}),
              "<< 0 LINE: 0012: IF V000 9999 1 THEN 13;", kGrey},
    PrintCase{"FunctionOfOne", Reply(30, {Int(4, Traced(18, 3)), Int(6, 128), Int(6, 129)}),
              "<< 0 LINE: 0003: V128 := SQRT(V129);", kGrey},
    PrintCase{"FunctionOfTwo", Reply(30, {Int(4, Traced(16, 3)), Int(6, 128), Int(6, 129), Int(0, 2)}),
              "<< 0 LINE: 0003: V128 := EXPT(V129,2);", kGrey},
    PrintCase{"LimitOfVariable", Reply(30, {Int(4, Traced(47, 3)), Int(6, 1), Int(0, 10), Int(0, 20)}),
              "<< 0 LINE: 0003: LIMIT_HI (10,20);", kGrey},
    PrintCase{"Jump", Reply(30, {Int(4, Traced(36, 9)), Int(10, 4)}), "<< 0 LINE: 0009: JMP (LOOP);", kGrey},
    PrintCase{"CallForm", Reply(30, {Int(4, Traced(29, 9)), Int(6, 1), Int(0, 0)}), "<< 0 LINE: 0009: PRINT (V001,0);", kGrey},
    PrintCase{"CallFormWithoutOperands", Reply(30, {Int(4, Traced(28, 9))}), "<< 0 LINE: 0009: RET ;", kGrey},
    PrintCase{"OtherTracedOpcode", Reply(30, {Int(4, Traced(58, 9))}), "<< 0 LINE: 0009: ", kGrey},
    PrintCase{"TracedOpcodeBeyondTheTable", Reply(30, {Int(4, Traced(250, 9))}), "<< 0 LINE: 0009: ", kGrey}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Positions, Printing, ::testing::Values(
    PrintCase{"Trace", Reply(35, {Int(10, 9)}), "<< PROGRAM EXECUTION TRACED AT LINE:  9", kGreen},
    PrintCase{"TraceAtLabel", Reply(35, {Int(10, 4)}), "<< PROGRAM EXECUTION TRACED AT LINE:  4 (LOOP)", kGreen},
    PrintCase{"Break", Reply(37, {Int(10, 300)}), "<< PROGRAM EXECUTION BREAK AT LINE:  300", kGreen},
    PrintCase{"Ready", Reply(39, {Int(0, 0), Int(0, 0)}), "<< SYSTEM READY", kGreen},
    PrintCase{"Error5", Reply(39, {Int(0, 5), Int(0, 12)}), "<< 0 ERROR 'NO PROGRAM IN MEMORY' AT LINE: 12", kRed},
    PrintCase{"Error64", Reply(39, {Int(0, 64), Int(0, 1)}), "<< 0 ERROR 'MASTER MODBUS WRONG ANSWER' AT LINE: 1", kRed},
    PrintCase{"Error65", Reply(39, {Int(0, 65), Int(0, 12)}), "<< 0 ERROR 'Unknown Error' AT LINE: 12", kRed},
    PrintCase{"ErrorMinusOne", Reply(39, {Int(4, -1), Int(0, 12)}), "<< 0 ERROR 'Unknown Error' AT LINE: 12", kRed},
    PrintCase{"ErrorAtAddress", Reply(39, {Int(0, 15), Int(13, 0x1A0)}, 1),
              "<< 1 ERROR 'NOT ALLOCATED MEMORY' AT ADDRESS: 001A0H", kRed},
    PrintCase{"OtherOpcode", Reply(27, {Int(10, 4)}), "<< 0 CAL LOOP ", kBlue},
    PrintCase{"OtherOpcodeOperands", Reply(21, {Int(12, 0x1A0), Real(0.5f)}), "<< 0 SET %MW1A0 0.500000 ", kBlue},
    PrintCase{"OpcodeBeyondTheTable", Reply(0xFF, {Int(0, 1)}), "<< 0 ??? ", kBlue}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Replies, BreakSetsTheProgramCounter)
{
    ProgramCounter = 0;
    ASSERT_EQ(Parse(Reply(37, {Int(10, 300)})), 0);
    PrintTermMessage(out, false);
    // Printing a break reply stores its line, 300, as the program counter.
    EXPECT_EQ(ProgramCounter, 300u);
}

TEST_F(Replies, DriverStatusSetsTheStatusWordEchoOrReply)
{
    ASSERT_EQ(Parse(Reply(29, {Int(3, 0x10801), Int(8, 104)})), 0);
    PrintTermMessage(out, false);
    // 0x10801 keeps only its low 16 bits, giving 0x0801.
    EXPECT_EQ(BoardStatusWord, 0x0801) << "the low 16 bits";
    BoardStatusWord = 0;
    // As an echo, the same buffer sets the status word again but prints nothing.
    PrintTermMessage(out, true);
    EXPECT_EQ(BoardStatusWord, 0x0801);
    EXPECT_TRUE(out.lines.isEmpty());
}

TEST_F(Replies, TraceLineRestartsThePollPeriod)
{
    FakeClock clock(0);
    SetClock(&clock);
    // The clock is moved to 5000 so that the expected tick differs from the LastPollTick of 0 set
    // below.
    clock.Advance(5000);
    LastPollTick = 0;
    ASSERT_EQ(Parse(Reply(30, {Int(4, Traced(21, 7)), Int(6, 0), Int(0, 5)})), 0);
    PrintTermMessage(out, false);
    EXPECT_EQ(LastPollTick, clock.TickMs());
}

TEST_F(Replies, NamedArgumentsOfIntMovAndStop)
{
    // The first INT operand, 1, prints as the name in row 1 of VectorTable.
    const std::string vector = VectorTable[1].Name;
    ASSERT_EQ(Parse(Reply(30, {Int(4, Traced(25, 2)), Int(0, 1), Int(0, 1)})), 0);
    PrintTermMessage(out, false);
    ASSERT_EQ(out.lines.size(), 1);
    EXPECT_EQ(out.lines[0].first.mid(7).toStdString(), "<< 0 LINE: 0002: INT (" + vector + ",1);");
    Settings.TargetBoard = kBoardQmz; // the board with motors: MOV and STOP
    LoadBoardTables(Settings.TargetBoard);
    ASSERT_EQ(Parse(Reply(30, {Int(4, Traced(23, 2)), Int(0, 2), Int(6, 1)})), 0);
    PrintTermMessage(out, false);
    // Lines accumulate in out, so each new print is checked at the next index.
    EXPECT_EQ(out.lines[1].first.mid(7).toStdString(),
              std::string("<< 0 LINE: 0002: MOV (") + SystemDefTable[8].Name + ",V001);");
    // 100000 has no row in the table, so STOP prints the plain number.
    ASSERT_EQ(Parse(Reply(30, {Int(4, Traced(24, 2)), Int(0, 100000), Int(0, 1)})), 0);
    PrintTermMessage(out, false);
    EXPECT_EQ(out.lines[2].first.mid(7).toStdString(), "<< 0 LINE: 0002: STOP (100000,1);") << "no row there: the number";
    // Numbers so large that first row + number passes the 32-bit limit.
    ASSERT_EQ(Parse(Reply(30, {Int(4, Traced(23, 2)), Int(0, 0x7FFFFFFA), Int(6, 1)})), 0);
    PrintTermMessage(out, false);
    EXPECT_EQ(out.lines[3].first.mid(7).toStdString(), "<< 0 LINE: 0002: MOV (2147483642,V001);");
    // 0x7FFFFFFF is the largest 32-bit signed value. It prints as a number rather than wrapping
    // into a row.
    ASSERT_EQ(Parse(Reply(30, {Int(4, Traced(24, 2)), Int(0, 0x7FFFFFFF), Int(0, 1)})), 0);
    PrintTermMessage(out, false);
    EXPECT_EQ(out.lines[4].first.mid(7).toStdString(), "<< 0 LINE: 0002: STOP (2147483647,1);");
}

struct EchoCase {
    const char* name;
    uint32_t opcode;
    // Each operand is kind, integer and real. Only the member matching the kind is printed.
    std::vector<std::tuple<uint8_t, int32_t, float>> operands;
    const char* string;
    const char* text;
    bool names = false;
};

class Echoes : public Replies, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(Echoes, CommandGivesBlackLine)
{
    const EchoCase& c = GetParam();
    CompiledProgram(c.names);
    TermCmdOpcode = c.opcode;
    // Only the case's slots are written. The instruction's operand count decides how many are
    // printed.
    for (size_t i = 0; i < c.operands.size(); ++i) {
        TermCmdKinds[i] = std::get<0>(c.operands[i]);
        TermCmdInts[i] = std::get<1>(c.operands[i]);
        TermCmdReals[i] = std::get<2>(c.operands[i]);
    }
    std::strcpy(TermCmdString, c.string);
    TermReplyOrigin = 5; // an echo always says 0
    PrintTermMessage(out, true);
    TermColour colour{};
    EXPECT_EQ(OnlyLine(&colour).toStdString(), c.text);
    EXPECT_EQ(colour, TermColour::Black);
}

// Echoes print the command buffer itself. OnlyTheInstructionsOperands sets three operands, but CAL
// prints only its one. A string operand is printed between quotes, and "%s" in it stays literal.
INSTANTIATE_TEST_SUITE_P(Commands, Echoes, ::testing::Values(
    EchoCase{"NoOperands", 37, {}, "", ">> 0 BREAK "},
    EchoCase{"Start", 36, {{10, 0, 0}, {0, 0, 0}}, "", ">> 0 JMP 0 0 "},
    EchoCase{"StartAtLabel", 36, {{10, 4, 0}, {0, 0, 0}}, "", ">> 0 JMP LOOP 0 ", true},
    EchoCase{"Step", 36, {{10, -1, 0}, {0, 1, 0}}, "", ">> 0 JMP -1 1 "},
    EchoCase{"PrintVariable", 29, {{6, 5, 0}, {0, 0, 0}}, "", ">> 0 PRINT V005 0 "},
    EchoCase{"PrintNamedIndirect", 29, {{7, 5, 0}, {0, 0, 0}}, "", ">> 0 PRINT #COUNT 0 ", true},
    EchoCase{"SetMemoryToReal", 21, {{12, 0x1A0, 0}, {5, 0, 2.5f}}, "", ">> 0 SET %MW1A0 2.500000 "},
    EchoCase{"SetRealExponent", 21, {{14, 0x20, 0}, {5, 0, 1e-7f}}, "", ">> 0 SET %MR20 1.000000e-07 "},
    EchoCase{"SetObjectMinusOne", 21, {{8, 109, 0}, {4, -1, 0}}, "", ">> 0 SET TIME -1 "},
    EchoCase{"PrintString", 29, {{9, 0, 0}, {0, 0, 0}}, "A%sB", ">> 0 PRINT 'A%sB' 0 "},
    EchoCase{"OnlyTheInstructionsOperands", 27, {{10, 9, 0}, {0, 7, 0}, {0, 8, 0}}, "", ">> 0 CAL 9 "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Replies, WatchListIsOfferedRepliesFirst)
{
    int offered = 0;
    int answer = 0;
    // The hook's answer decides the reply: 0 takes it, so nothing is printed, and -1 declines it,
    // so it is printed.
    const WatchReplyHook watch = [&] {
        ++offered;
        return answer;
    };
    ASSERT_EQ(Parse(Reply(29, {Int(3, 1000), Int(8, 109)})), 0);
    PrintTermMessage(out, false, watch);
    EXPECT_EQ(offered, 1);
    EXPECT_TRUE(out.lines.isEmpty()) << "taken by the watch list";
    answer = -1;
    PrintTermMessage(out, false, watch);
    EXPECT_EQ(out.lines.size(), 1) << "not a watch value: printed";
    PrintTermMessage(out, true, watch);
    EXPECT_EQ(offered, 2) << "echoes are not offered";
    ASSERT_EQ(Parse(Reply(29, {Int(3, 0x801), Int(8, 104)})), 0);
    PrintTermMessage(out, false, watch);
    EXPECT_EQ(offered, 2) << "DRIVER_STATUS goes to the status word first";
}

TEST_F(Replies, EveryLinePumpsOnceAndTheCounterGrowsPast9999)
{
    // One printed line calls the pump hook exactly once.
    ASSERT_EQ(Parse(Reply(39, {Int(0, 0), Int(0, 0)})), 0);
    PrintTermMessage(out, false);
    EXPECT_EQ(pumps, 1);
    for (int i = 1; i < 10001; ++i)
        PrintTerminalLine(out, QStringLiteral("x"), TermColour::Blue);
    // Index 9999 is the 10000th line, since the READY line was 0000. The counter is padded to four
    // digits and grows to five digits past 9999 rather than wrapping.
    EXPECT_EQ(out.lines[9999].first, QStringLiteral("9999 : x"));
    EXPECT_EQ(out.lines[10000].first, QStringLiteral("10000 : x"));
    ResetTerminalLineCounter();
    PrintTerminalLine(out, QStringLiteral("y"), TermColour::Blue);
    EXPECT_EQ(out.lines.last().first, QStringLiteral("0000 : y"));
}

TEST(BoardErrors, TableOf65TextsEndsWithNull)
{
    // The table has 65 entries. Messages 0, 65 and -1 give the fallback text even though entry 0
    // has text of its own.
    EXPECT_EQ(BoardErrorTextCount(), 65);
    EXPECT_STREQ(BoardErrorText[0], "SYSTEM BOOT UP");
    EXPECT_STREQ(BoardErrorText[33], "RESET SYSTEM!");
    EXPECT_STREQ(BoardErrorMessage(3), "TOO MANY RET");
    EXPECT_STREQ(BoardErrorMessage(0), "Unknown Error");
    EXPECT_STREQ(BoardErrorMessage(65), "Unknown Error");
    EXPECT_STREQ(BoardErrorMessage(-1), "Unknown Error");
}

} // namespace
