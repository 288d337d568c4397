#include "compiler/BoardTables.h"

#include "compiler/TableIndexes.h"
#include "compiler/BuiltinTables.h"

#include <algorithm>
#include <cassert>
#include <type_traits>

std::array<InstructionInfo, kInstructionTableSize> InstructionTable{};
std::array<SystemDefInfo, kVectorTableSize> VectorTable{};
std::array<SystemDefInfo, kSystemDefTableSize> SystemDefTable{};
std::array<const char*, kSystemObjectNamesSize> SystemObjectNames{};
std::array<SystemObjectInfo, kSystemObjectInfoTableSize> SystemObjectInfoTable{};

namespace {

// Storage of the hint texts built at load (the largest board needs about a
// third of it).
std::array<char, 32 * 1024> s_arenaStorage;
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

// Copies a table's rows, up to the row that ends the table, and attaches its
// index; returns how many were copied.
template <class Row, size_t Size>
int CopyRows(const BoardTableImage& image, std::array<Row, Size>& table, NameIndex& index)
{
    assert(image.Rows.size() < Size);
    const int count = int(std::min(image.Rows.size(), Size - 1));
    for (int row = 0; row < count; ++row) {
        const char* name = image.Names + image.Rows[size_t(row)].Name;
        if constexpr (std::is_same_v<Row, SystemDefInfo>)
            table[size_t(row)] = {name, image.Rows[size_t(row)].Value};
        else
            table[size_t(row)] = name;
    }
    index.Attach(image.Index);
    return count;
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
    InstructionIndex.Attach(InstructionIndexSlots(board));
    s_counts.Vectors = CopyRows(VectorsImage(board), VectorTable, VectorIndex);
    s_counts.SystemDefs = CopyRows(SystemDefsImage(board), SystemDefTable, SystemDefIndex);
    s_counts.ObjectNames = CopyRows(ObjectNamesImage(board), SystemObjectNames, SystemObjectIndex);
    if (parts == BoardTableParts::All) {
        s_counts.ObjectInfos =
            BuildObjectInfos(board, std::span(SystemObjectNames).first(s_counts.ObjectNames), s_arena,
                             std::span(SystemObjectInfoTable).first(kSystemObjectInfoTableSize - 1));
        SystemObjectInfoIndex.Reserve(s_counts.ObjectInfos);
        for (int row = 0; row < s_counts.ObjectInfos; ++row)
            SystemObjectInfoIndex.Add(row);
    }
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
