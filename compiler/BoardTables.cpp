#include "compiler/BoardTables.h"

#include "compiler/TableIndexes.h"
#include "compiler/BuiltinTables.h"

#include <algorithm>

std::array<InstructionInfo, kInstructionTableSize> InstructionTable{};
std::array<SystemDefInfo, kVectorTableSize> VectorTable{};
std::array<SystemDefInfo, kSystemDefTableSize> SystemDefTable{};
std::array<const char*, kSystemObjectNamesSize> SystemObjectNames{};
std::array<SystemObjectInfo, kSystemObjectInfoTableSize> SystemObjectInfoTable{};

namespace {

// Storage of the names and texts built at load (the largest board needs
// about a third of it).
std::array<char, 256 * 1024> s_arenaStorage;
NameArena s_arena(s_arenaStorage);

std::array<int16_t, 2 * kInstructionTableSize> s_instructionSlots;
std::array<int16_t, 2 * kVectorTableSize> s_vectorSlots;
std::array<int16_t, 2 * kSystemDefTableSize> s_systemDefSlots;
std::array<int16_t, 2 * kSystemObjectNamesSize> s_objectSlots;
std::array<int16_t, 2 * kSystemObjectInfoTableSize> s_objectInfoSlots;

BoardTableCounts s_counts;
PdoTableSelector s_pdoTableSelector = nullptr;

// Empties the working tables: only the rows the last load wrote, as the rest
// are still zero, so that a first load touches no more of the tables' memory
// than it fills.
void ClearBoardTables()
{
    std::fill_n(InstructionTable.begin(), s_counts.Instructions, InstructionInfo{});
    std::fill_n(VectorTable.begin(), s_counts.Vectors, SystemDefInfo{});
    std::fill_n(SystemDefTable.begin(), s_counts.SystemDefs, SystemDefInfo{});
    std::fill_n(SystemObjectNames.begin(), s_counts.ObjectNames, nullptr);
    std::fill_n(SystemObjectInfoTable.begin(), s_counts.ObjectInfos, SystemObjectInfo{});
    s_arena.Reset();
    InstructionIndex.Clear();
    VectorIndex.Clear();
    SystemDefIndex.Clear();
    SystemObjectIndex.Clear();
    SystemObjectInfoIndex.Clear();
    s_counts = {};
}

void IndexRows(NameIndex& index, int count)
{
    index.Reserve(count);
    for (int row = 0; row < count; ++row)
        index.Add(row);
}

void IndexBoardTables()
{
    IndexRows(InstructionIndex, s_counts.Instructions);
    IndexRows(VectorIndex, s_counts.Vectors);
    IndexRows(SystemDefIndex, s_counts.SystemDefs);
    IndexRows(SystemObjectIndex, s_counts.ObjectNames);
    IndexRows(SystemObjectInfoIndex, s_counts.ObjectInfos);
}

} // namespace

constinit NameIndex InstructionIndex(s_instructionSlots, [](int row) { return InstructionTable[row].Mnemonic; });
constinit NameIndex VectorIndex(s_vectorSlots, [](int row) { return VectorTable[row].Name; });
constinit NameIndex SystemDefIndex(s_systemDefSlots, [](int row) { return SystemDefTable[row].Name; });
constinit NameIndex SystemObjectIndex(s_objectSlots, [](int row) { return SystemObjectNames[row]; });
constinit NameIndex SystemObjectInfoIndex(s_objectInfoSlots, [](int row) { return SystemObjectInfoTable[row].Name; });

void LoadBoardTables(uint32_t board, BoardTableParts parts)
{
    ClearBoardTables();
    if (board > kBoardXol)
        return;
    if (s_pdoTableSelector != nullptr)
        s_pdoTableSelector(board);
    // The last row of every table stays zero: it ends the table.
    s_counts.Instructions = CopyInstructions(board, std::span(InstructionTable).first(kInstructionTableSize - 1));
    s_counts.Vectors = ExpandVectors(board, s_arena, std::span(VectorTable).first(kVectorTableSize - 1));
    s_counts.SystemDefs = ExpandSystemDefs(board, s_arena, std::span(SystemDefTable).first(kSystemDefTableSize - 1));
    s_counts.ObjectNames =
        ExpandObjectNames(board, s_arena, std::span(SystemObjectNames).first(kSystemObjectNamesSize - 1));
    if (parts == BoardTableParts::All)
        s_counts.ObjectInfos =
            BuildObjectInfos(board, std::span(SystemObjectNames).first(s_counts.ObjectNames), s_arena,
                             std::span(SystemObjectInfoTable).first(kSystemObjectInfoTableSize - 1));
    IndexBoardTables();
}

void SetPdoTableSelector(PdoTableSelector selector)
{
    s_pdoTableSelector = selector;
}

BoardTableCounts LoadedBoardTableCounts()
{
    return s_counts;
}

int InstructionOperandCount(uint32_t opcode)
{
    if (opcode >= uint32_t(kInstructionTableSize) || !InstructionTable[opcode].Mnemonic)
        return 0;
    return std::max(InstructionTable[opcode].OperandCount, 0);
}
