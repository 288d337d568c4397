/*
 * Holds the compiler's label, task, definition, array, variable, code and string tables as fixed
 * global arrays, each with a "Last" counter of its top record. Each Add function checks the name
 * and the capacity, writes the next record and returns its index, or -1 with an error. Except for
 * arrays, every Add also records how far its table has been written, so ClearCompileTables wipes
 * only that part, and registers the name in a NameIndex over a slot array. ResetSymbolTables wipes
 * everything, including the arrays and the Compiled counters that ClearCompileTables keeps.
 */
#include "compiler/SymbolTables.h"

#include "compiler/LanguageTables.h"
#include "compiler/MemoryPages.h"
#include "compiler/TableIndexes.h"

#include <algorithm>
#include <cstring>

std::array<SymbolRecord, kLabelCapacity> LabelTable{};
std::array<SymbolRecord, kTaskCapacity> TaskTable{};
std::array<TaskSlot, kTaskSlotCount> TaskSlots{};
std::array<DefRecord, kDefCapacity> DefTable{};
std::array<ArrayRecord, kArrayTableCapacity> ArrayTable{};
std::array<SymbolRecord, kVarCapacity> VarTable{};
// Aligned to a large page, which the whole table fills: a big program's
// records can lie in one (PrepareCodeRecords).
alignas(kLargePageSize) std::array<CodeRecord, kCodeCapacity> CodeTable{};
// The table exactly fills one large page, so its alignment and the AskForLargePages call over
// sizeof CodeTable cover every record.
static_assert(sizeof CodeTable == kLargePageSize);
std::array<char, kStringPoolCapacity> StringPool{};

// -1 means empty: the next record of each table goes at Last + 1.
int32_t LastLabel = -1;
int32_t LastTask = -1;
int32_t LastDef = -1;
int32_t LastArray = -1;
int32_t LastIntVar = -1;
int32_t LastRealVar = -1;
int32_t LastCode = -1;
int32_t StringPoolSize = 0;

// ClearCompileTables leaves these; only ResetSymbolTables sets them back to -1.
int32_t CompiledLastCode = -1;
int32_t CompiledLastDef = -1;
int32_t CompiledLastLabel = -1;
int32_t LastVarSum = 0;

namespace {

// Four times the capacity of each table: short probes even when it is full.
std::array<int16_t, 4 * kLabelCapacity> s_labelSlots;
std::array<int16_t, 4 * kTaskCapacity> s_taskSlots;
std::array<int16_t, 4 * kDefCapacity> s_defSlots;
std::array<int16_t, 4 * kVarCapacity> s_varSlots;

// Keeps at most N - 1 characters and zero-fills the rest of the field, so the field is always
// terminated and holds no old bytes: with N = 8, "ABCDEFGHIJ" becomes "ABCDEFG" and one zero.
template <size_t N>
void CopyText(char (&field)[N], std::string_view text)
{
    const size_t length = std::min(text.size(), N - 1);
    // An empty view may have a null data pointer, which memcpy must not receive.
    if (length > 0)
        std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, N - length);
}

// How many leading records of each table have been written since it was last
// cleared: the rest is still zero, so a clear touches only that part and a
// small program does not pay for the full size of the tables.
struct UsedRecords {
    size_t labels = 0, tasks = 0, defs = 0, code = 0, pool = 0;
    size_t intVars = 0, realVars = 0; // of VarTable from 0 and from kFirstRealVar
} s_used;

// The mark only grows, so rewriting a lower record never hides higher ones from the next clear.
void NoteUsed(size_t& used, size_t end) { used = std::max(used, end); }

template <class Table> void ClearFirst(Table& table, size_t& used, size_t from = 0)
{
    // Clamped so that the real half of VarTable, which starts at from = kFirstRealVar, never runs
    // past the table's end.
    std::fill(table.begin() + from, table.begin() + from + std::min(used, table.size() - from),
              typename Table::value_type{});
    used = 0;
}

StoreError CheckName(std::string_view name, size_t limit)
{
    if (name.empty())
        return StoreError::EmptyName;
    if (name.size() > limit)
        return StoreError::NameTooLong;
    return StoreError::None;
}

} // namespace

// Each index reads names straight from its table, so it must be cleared whenever that table is.
constinit NameIndex LabelIndex(s_labelSlots, [](int record) -> const char* { return LabelTable[record].Name; });
constinit NameIndex TaskIndex(s_taskSlots, [](int record) -> const char* { return TaskTable[record].Name; });
constinit NameIndex DefIndex(s_defSlots, [](int record) -> const char* { return DefTable[record].Name; });
constinit NameIndex VariableIndex(s_varSlots, [](int record) -> const char* { return VarTable[record].Name; });

void ClearCompileTables()
{
    ClearFirst(DefTable, s_used.defs);
    ClearFirst(CodeTable, s_used.code);
    ClearFirst(LabelTable, s_used.labels);
    ClearFirst(TaskTable, s_used.tasks);
    ClearFirst(StringPool, s_used.pool);
    ClearFirst(VarTable, s_used.intVars);
    ClearFirst(VarTable, s_used.realVars, kFirstRealVar);
    // TaskSlots has no written mark, so it is cleared in full each time.
    TaskSlots.fill({});
    StringPoolSize = 0;
    LastLabel = LastTask = LastDef = LastArray = -1;
    LastIntVar = LastRealVar = LastCode = -1;
    LabelIndex.Clear();
    TaskIndex.Clear();
    DefIndex.Clear();
    VariableIndex.Clear();
}

void ResetSymbolTables()
{
    // Marking every table as fully written makes the clear below wipe all of it, whatever it
    // holds.
    s_used = {kLabelCapacity, kTaskCapacity, kDefCapacity, kCodeCapacity, kStringPoolCapacity, kVarsPerKind, kVarsPerKind};
    ClearCompileTables();
    ArrayTable.fill({});
    CompiledLastCode = CompiledLastDef = CompiledLastLabel = -1;
    LastVarSum = 0;
}

StoreResult AddVariable(std::string_view name, std::string_view declared, uint8_t type)
{
    if (const StoreError error = CheckName(name, kNameLength); error != StoreError::None)
        return {-1, error};
    const bool real = type == TypeReal;
    int32_t& last = real ? LastRealVar : LastIntVar;
    // Checked before the increment: the table is full once last reaches kVarsPerKind - 1.
    if (last + 1 >= kVarsPerKind)
        return {-1, StoreError::TableFull};
    ++last;
    NoteUsed(real ? s_used.realVars : s_used.intVars, size_t(last) + 1);
    // Integers are numbered from 0 and reals from kFirstRealVar, so the third real variable is
    // kFirstRealVar + 2.
    const int number = real ? kFirstRealVar + last : last;
    SymbolRecord& record = VarTable[number];
    // Clears the other fields as well, since a cleared table can still hold old records above the
    // written mark.
    record = {};
    CopyText(record.Name, name);
    CopyText(record.Declared, declared);
    record.Type = type;
    VariableIndex.Add(number);
    return {number, StoreError::None};
}

StoreResult AddDef(std::string_view name, std::string_view declared, uint8_t type)
{
    if (const StoreError error = CheckName(name, kNameLength); error != StoreError::None)
        return {-1, error};
    if (LastDef + 1 >= kDefCapacity)
        return {-1, StoreError::TableFull};
    const int index = ++LastDef;
    NoteUsed(s_used.defs, size_t(index) + 1);
    DefRecord& record = DefTable[index];
    record = {};
    CopyText(record.Name, name);
    CopyText(record.Declared, declared);
    record.Type = type;
    DefIndex.Add(index);
    return {index, StoreError::None};
}

StoreError SetDefText(int def, std::string_view text)
{
    if (def < 0 || def > LastDef)
        return StoreError::NoSuchRecord;
    // Too long a text is refused, not cut to fit the field.
    if (text.size() > size_t(kDefTextLength))
        return StoreError::TextTooLong;
    CopyText(DefTable[def].Text, text);
    return StoreError::None;
}

StoreResult AddLabel(std::string_view name, std::string_view declared, int32_t sourceLine, int32_t codeIndex)
{
    if (const StoreError error = CheckName(name, kNameLength); error != StoreError::None)
        return {-1, error};
    if (LastLabel + 1 >= kLabelCapacity)
        return {-1, StoreError::TableFull};
    const int index = ++LastLabel;
    NoteUsed(s_used.labels, size_t(index) + 1);
    SymbolRecord& record = LabelTable[index];
    record = {};
    CopyText(record.Name, name);
    CopyText(record.Declared, declared);
    record.CodeIndex = codeIndex;
    record.SourceLine = sourceLine;
    LabelIndex.Add(index);
    return {index, StoreError::None};
}

StoreResult AddTask(int label)
{
    // A label with an empty name is a cleared record, so it cannot become a task.
    if (label < 0 || label > LastLabel || LabelTable[label].Name[0] == 0)
        return {-1, StoreError::NoSuchRecord};
    if (LastTask + 1 >= kTaskCapacity)
        return {-1, StoreError::TableFull};
    const int index = ++LastTask;
    NoteUsed(s_used.tasks, size_t(index) + 1);
    // The task takes a copy of the whole label record, including its CodeIndex and SourceLine.
    TaskTable[index] = LabelTable[label];
    TaskIndex.Add(index);
    return {index, StoreError::None};
}

StoreResult AddArray(std::string_view name, uint32_t elementType, int32_t lowBound, int32_t highBound)
{
    if (const StoreError error = CheckName(name, kArrayNameLength); error != StoreError::None)
        return {-1, error};
    if (LastArray + 1 >= kArrayTableCapacity)
        return {-1, StoreError::TableFull};
    // ArrayTable has no written mark: ClearCompileTables only resets LastArray, and each record is
    // reset here before use.
    const int index = ++LastArray;
    ArrayRecord& record = ArrayTable[index];
    record = {};
    CopyText(record.Name, name);
    record.ElementType = elementType;
    record.LowBound = lowBound;
    record.HighBound = highBound;
    return {index, StoreError::None};
}

int32_t AddString(std::string_view text)
{
    // Needs room for the text and its terminator: with 5 bytes left, a 4-character string fits and
    // a 5-character one does not.
    if (text.size() + 1 > size_t(kStringPoolCapacity - StringPoolSize))
        return -1;
    const int32_t offset = StringPoolSize;
    if (!text.empty())
        std::memcpy(StringPool.data() + offset, text.data(), text.size());
    StringPool[offset + text.size()] = 0;
    // The next string starts right after this one's terminator.
    StringPoolSize += int32_t(text.size() + 1);
    NoteUsed(s_used.pool, size_t(StringPoolSize));
    return offset;
}

int32_t AddCodeRecord(int32_t sourceLine, uint32_t opcode)
{
    // Unlike the other Add functions, a full table gives only -1, with no error code.
    if (LastCode + 1 >= kCodeCapacity)
        return -1;
    const int32_t index = ++LastCode;
    NoteUsed(s_used.code, size_t(index) + 1);
    CodeRecord& record = CodeTable[index];
    record = {};
    record.SourceLine = sourceLine;
    record.Opcode = opcode;
    return index;
}

void PrepareCodeRecords(int count)
{
    // Records past the ones written since the last clear may lie on pages the
    // process has not touched yet. Many of them are worth the table's large
    // page.
    const size_t from = s_used.code;
    // A negative count counts as none, and the count is limited to the table size.
    const size_t to = std::min(size_t(std::max(count, 0)), CodeTable.size());
    // Records below the written mark are already on touched pages, so only from .. to is mapped.
    if (to <= from)
        return;
    // The whole table is offered large pages only when the span to map is big enough to be worth
    // it.
    if ((to - from) * sizeof(CodeRecord) >= kBytesWorthALargePage)
        AskForLargePages(CodeTable.data(), sizeof CodeTable);
    MapPagesForWriting(CodeTable.data() + from, (to - from) * sizeof(CodeRecord));
}

// The first word of a line after leading blanks and tabs, with one trailing ':' removed and cut to
// kNameLength: "  LOOP: x" gives "LOOP", and a blank line gives an empty view.
std::string_view DeclaredWord(std::string_view line)
{
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    std::string_view word = line.substr(start);
    word = word.substr(0, word.find_first_of(" \t"));
    if (!word.empty() && word.back() == ':')
        word.remove_suffix(1);
    return word.substr(0, kNameLength);
}
