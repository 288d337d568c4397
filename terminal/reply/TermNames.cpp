#include "terminal/reply/TermNames.h"

#include "compiler/BoardTables.h"
#include "compiler/Listing.h"
#include "compiler/Lookups.h"
#include "compiler/SymbolTables.h"
#include "link/BoardState.h"
#include "terminal/reply/TermReply.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kKindReal = 5;

bool InLoadedTable(int32_t row, int loaded) { return row >= 0 && row < loaded; }

std::string NameOf(const char* name) { return name ? std::string(name) : std::string(); }

} // namespace

// Output longer than 511 characters is cut off, because vsnprintf stops at the buffer size and
// always ends the text with a NUL.
std::string TermFormat(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string TermMnemonic(uint32_t opcode)
{
    if (opcode < uint32_t(LoadedBoardTableCounts().Instructions) && InstructionTable[opcode].Mnemonic)
        return InstructionTable[opcode].Mnemonic;
    return "???";
}

int TermOperandCount(uint32_t opcode)
{
    if (opcode >= uint32_t(LoadedBoardTableCounts().Instructions) || !InstructionTable[opcode].Mnemonic)
        return 0;
    const int count = InstructionTable[opcode].OperandCount;
    // Clamps the table's count into 0..kTermOperandSlots, so a negative count gives 0 and an
    // oversized count gives the slot limit.
    return count < 0 ? 0 : count > kTermOperandSlots ? kTermOperandSlots : count;
}

bool TermVariableNamesKnown() { return LastVarSum != 0; }

std::string TermVariableName(int32_t number)
{
    if (!TermVariableNamesKnown() || number < 0 || number >= kVarCapacity)
        return {};
    const SymbolRecord& var = VarTable[size_t(number)];
    // strnlen keeps the copy inside the field even when a name fills it with no NUL.
    return std::string(var.Name, strnlen(var.Name, sizeof var.Name));
}

std::string TermObjectName(int32_t number)
{
    if (!InLoadedTable(number, LoadedBoardTableCounts().ObjectNames))
        return {};
    return NameOf(SystemObjectNames[size_t(number)]);
}

std::string TermLabelName(int32_t codeIndex)
{
    const int row = FindLabelAtCode(codeIndex);
    if (row < 0)
        return {};
    const SymbolRecord& label = LabelTable[size_t(row)];
    return std::string(label.Name, strnlen(label.Name, sizeof label.Name));
}

std::string TermSystemDefName(int32_t row)
{
    if (!InLoadedTable(row, LoadedBoardTableCounts().SystemDefs))
        return {};
    return NameOf(SystemDefTable[size_t(row)].Name);
}

std::string TermVectorName(int32_t row)
{
    if (!InLoadedTable(row, LoadedBoardTableCounts().Vectors))
        return {};
    return NameOf(VectorTable[size_t(row)].Name);
}

std::string TermReal(float value, int width)
{
    // The exponent form ignores width. For example, "1.500000" with width 10 gets 2 leading
    // spaces.
    if (UseExpNotation(value))
        return PrintfReal(value, true);
    std::string text = PrintfReal(value, false);
    if (text.size() < size_t(width))
        text.insert(0, size_t(width) - text.size(), ' ');
    return text;
}

float TermOperandReal(int i)
{
    if (TermCmdKinds[i] == kKindReal)
        return TermCmdReals[i];
    float value = 0;
    // For any other kind, the integer's bit pattern is reinterpreted, not converted, so an int of
    // 1 does not become 1.0.
    std::memcpy(&value, &TermCmdInts[i], sizeof value);
    return value;
}

int FindLabelAtCode(int codeIndex)
{
    // Clamps CompiledLastLabel to the last row of LabelTable so the scan stays inside it. If
    // several rows share a code index, the lowest row wins; a negative last gives -1.
    const int last = CompiledLastLabel < kLabelCapacity ? CompiledLastLabel : kLabelCapacity - 1;
    for (int row = 0; row <= last; ++row)
        if (LabelTable[size_t(row)].CodeIndex == codeIndex)
            return row;
    return -1;
}
