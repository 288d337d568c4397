// Trace lines: the LIST reply names the instruction the board executes (its
// opcode in bits 16-23 and its code index in bits 0-15 of operand 0) and
// carries that instruction's operands 0..4 as its operands 1..5; the line
// rebuilds the statement from them.
#include "terminal/reply/TermMessage.h"

#include "link/BoardState.h"
#include "terminal/reply/TermNames.h"
#include "terminal/reply/TermReply.h"

#include <algorithm>
#include <limits>

namespace {

enum : uint32_t {
    kOpAdd = 1, kOpSub = 2, kOpMul = 3, kOpDiv = 4,
    kOpIf = 20, kOpSet = 21, kOpMov = 23, kOpStop = 24, kOpInt = 25,
    kOpCal = 27, kOpJmp = 36, kOpLimitHi = 47, kOpLimitLo = 48,
};
constexpr uint8_t kKindVariable = 6;
constexpr int32_t kFirstMotionRow = 6; // the movement types of MOV
constexpr int32_t kFirstStopRow = 12;  // the stop types of STOP

// Instructions shown as "target := NAME(arguments);".
constexpr uint32_t kFunctionForms[] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 49, 50, 55, 77, 78};
// Instructions shown as "NAME (arguments);".
constexpr uint32_t kCallForms[] = {26, 28, 29, 31, 32, 37, 39, 43, 44, 53, 54, 56, 66, 67};

template <size_t N> bool IsOneOf(uint32_t opcode, const uint32_t (&set)[N])
{
    return std::find(std::begin(set), std::end(set), opcode) != std::end(set);
}

std::string Op(int n) { return ListOperandText(n); }

std::string NameOrNumber(const std::string& name, int32_t number)
{
    return name.empty() ? TermFormat("%d", number) : name;
}

std::string OperatorForm(uint32_t traced)
{
    const char* const signs[] = {" + ", " - ", " * ", " / "};
    return Op(1) + " := " + Op(2) + signs[traced - kOpAdd] + Op(3) + ";";
}

std::string FunctionForm(uint32_t traced)
{
    const int count = TermOperandCount(traced);
    std::string text = Op(1) + " := " + TermMnemonic(traced) + "(" + Op(2);
    if (count > 2)
        text += "," + Op(3);
    if (count > 3)
        text += "," + Op(4);
    return text + ");";
}

std::string IfForm(int32_t codeIndex)
{
    std::string text = TermMnemonic(kOpIf) + " " + Op(1) + " ";
    text += NameOrNumber(TermSystemDefName(TermCmdInts[2]), TermCmdInts[2]) + " ";
    text += Op(3) + " THEN ";
    if (TermCmdInts[4] == codeIndex + 1)
        return text + Op(4) + ";";
    return text + Op(4) + " ELSE " + Op(5) + ";";
}

std::string LimitForm(uint32_t traced)
{
    if (TermCmdKinds[1] != kKindVariable)
        return FunctionForm(traced);
    return TermMnemonic(traced) + " (" + Op(2) + "," + Op(3) + ");";
}

// The system definition row that many rows past first, or none when the
// board's number lies beyond every row.
std::string SystemDefNameAfter(int32_t first, int32_t value)
{
    const int64_t row = int64_t(first) + value;
    return row > std::numeric_limits<int32_t>::max() ? std::string() : TermSystemDefName(int32_t(row));
}

// MOV, STOP and INT: the first argument by its name.
std::string NamedArgumentForm(uint32_t traced)
{
    const int32_t value = TermCmdInts[1];
    std::string name;
    if (traced == kOpMov)
        name = SystemDefNameAfter(kFirstMotionRow, value);
    else if (traced == kOpStop)
        name = SystemDefNameAfter(kFirstStopRow, value);
    else
        name = TermVectorName(value);
    return TermMnemonic(traced) + " (" + NameOrNumber(name, value) + "," + Op(2) + ");";
}

std::string CallForm(uint32_t traced)
{
    const int count = std::min(TermOperandCount(traced), kTermOperandSlots - 1);
    std::string text = TermMnemonic(traced) + " ";
    if (count > 0) {
        text += "(";
        for (int n = 1; n <= count; ++n)
            text += (n > 1 ? "," : "") + Op(n);
        text += ")";
    }
    return text + ";";
}

std::string Statement(uint32_t traced, int32_t codeIndex)
{
    if (traced == kOpSet)
        return Op(1) + " := " + Op(2) + ";";
    if (traced >= kOpAdd && traced <= kOpDiv)
        return OperatorForm(traced);
    if (traced == kOpIf)
        return IfForm(codeIndex);
    if (traced == kOpLimitHi || traced == kOpLimitLo)
        return LimitForm(traced);
    if (IsOneOf(traced, kFunctionForms))
        return FunctionForm(traced);
    if (traced == kOpCal || traced == kOpJmp)
        return TermMnemonic(traced) + " (" + Op(1) + ");";
    if (traced == kOpMov || traced == kOpStop || traced == kOpInt)
        return NamedArgumentForm(traced);
    if (IsOneOf(traced, kCallForms))
        return CallForm(traced);
    return {};
}

} // namespace

std::string ListReplyText()
{
    const uint32_t position = uint32_t(TermCmdInts[0]);
    const uint32_t traced = position >> 16 & 0xFF;
    const int32_t codeIndex = int32_t(position & 0xFFFF);
    const std::string label = TermLabelName(codeIndex);
    std::string text = TermFormat("<< %d LINE: %04d", int(TermReplyOrigin), codeIndex);
    text += label.empty() ? std::string(": ") : " (" + label + "): ";
    return text + Statement(traced, codeIndex);
}
