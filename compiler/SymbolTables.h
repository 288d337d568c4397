#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The compiler's per-compile tables. A compile fills them and they stay
// readable until the next one starts (also after a failed compile): the
// editor's symbol lists, the pickers, the download, the terminal, the debugger
// and the I/O watch read them. A "last" counter holds the index of the last
// record in use, -1 = none.
//
// Records are added only through the Add functions below: they refuse names
// that are empty or too long and a full table, and keep the lookups' indexes
// up to date. The other fields of a record they return may be written directly.

constexpr int kNameLength = 40;      // characters of a name, without its terminator
constexpr int kArrayNameLength = 43;
constexpr int kDefTextLength = 67;   // characters of a STRING constant's text

constexpr int kLabelCapacity = 8192;
constexpr int kTaskCapacity = 8192;
constexpr int kTaskSlotCount = 64;   // task numbers 0..63
constexpr int kDefCapacity = 8192;
constexpr int kArrayTableCapacity = 8192; // ARRAY declarations of one program
constexpr int kVarCapacity = 256;
constexpr int kVarsPerKind = 128;    // integer variables 0..127, REAL variables 128..255
constexpr int kFirstRealVar = 128;
constexpr int kCodeCapacity = 32768;
constexpr int kStringPoolCapacity = 65536;
constexpr int kOperandSlots = 5;

// A label, a task (a copy of its label) or a variable.
struct SymbolRecord {
    char Name[kNameLength + 1];     // as tokenized from the upper-cased line; the lookup key; empty = free
    char Declared[kNameLength + 1]; // as the user wrote it: first word of the line, without one trailing ':'
    uint8_t Type;                   // variables: type code
    uint8_t HasInitial;             // variables: 1 when the declaration gives a value
    union {
        int32_t CodeIndex;          // labels and tasks: code index of the statement that follows
        int32_t InitialValue;       // integer variables
    };
    union {
        int32_t SourceLine;         // labels and tasks: 0-based editor line of the label
        float RealInitialValue;     // REAL variables
    };
};

// A VAR CONSTANT entry.
struct DefRecord {
    char Name[kNameLength + 1];
    char Declared[kNameLength + 1];
    uint8_t Type;                   // 5 = REAL, 9 = STRING, any other = integer
    int32_t IntValue;
    float RealValue;
    char Text[kDefTextLength + 1];  // a STRING constant's value without its quotes
};

struct ArrayRecord {
    char Name[kArrayNameLength + 1];
    uint32_t ElementType;
    int32_t LowBound;
    int32_t HighBound;
};

// One compiled statement. Slot i uses Kind[i] with Value[i], or with Real[i]
// for kind 5 (Treal). A record fills one cache line of 64 bytes, so that
// writing or reading one touches a single line; the kinds (OperandKind, 0..14)
// take a byte each.
struct alignas(64) CodeRecord {
    int32_t SourceLine;             // 0-based editor line; -1 for a record the compiler adds on its own
    uint32_t Opcode;
    uint8_t Kind[kOperandSlots];
    int32_t Value[kOperandSlots];
    float Real[kOperandSlots];
};
static_assert(sizeof(CodeRecord) == 64);

struct TaskSlot {
    uint32_t Used;
    uint32_t TaskIndex;             // index into TaskTable
};

extern std::array<SymbolRecord, kLabelCapacity> LabelTable; // in source order
extern std::array<SymbolRecord, kTaskCapacity> TaskTable;   // labels named by TASK_CREATE
extern std::array<TaskSlot, kTaskSlotCount> TaskSlots;      // by task number
extern std::array<DefRecord, kDefCapacity> DefTable;        // in declaration order
extern std::array<ArrayRecord, kArrayTableCapacity> ArrayTable;
extern std::array<SymbolRecord, kVarCapacity> VarTable;     // index = variable number
extern std::array<CodeRecord, kCodeCapacity> CodeTable;     // index = code index = program address
extern std::array<char, kStringPoolCapacity> StringPool;    // zero-terminated strings by byte offset

extern int32_t LastLabel;
extern int32_t LastTask;
extern int32_t LastDef;
extern int32_t LastArray;
extern int32_t LastIntVar;  // last integer variable, 0..127
extern int32_t LastRealVar; // last REAL variable counted from 0 (its number is 128 + it)
extern int32_t LastCode;
extern int32_t StringPoolSize; // bytes in use

// Left by a compile's code pass for the readers; before the first compile the
// copies are -1 and LastVarSum is 0.
extern int32_t CompiledLastCode;
extern int32_t CompiledLastDef;
extern int32_t CompiledLastLabel;
extern int32_t LastVarSum; // 1 when the program declares at least one variable

// The start of every compile: clears DefTable, CodeTable, LabelTable,
// TaskTable, StringPool, VarTable and TaskSlots, sets the string-pool size to 0
// and every "last" counter to -1 (ArrayTable keeps its records, only its
// counter is reset). The Compiled* copies stay.
void ClearCompileTables();
// Everything back to the state before the first compile (for tests).
void ResetSymbolTables();

enum class StoreError {
    None,
    EmptyName,
    NameTooLong, // more than kNameLength characters (kArrayNameLength for arrays)
    TableFull,
    TextTooLong, // more than kDefTextLength characters
    NoSuchRecord, // the record to copy or to change is not in use
};

struct StoreResult {
    int Index = -1; // the record's index (a variable: its number)
    StoreError Error = StoreError::None;
    bool Ok() const { return Error == StoreError::None; }
};

// The next integer variable (0..127) or, for type REAL, the next REAL variable
// (128..255). declared is cut to kNameLength characters.
StoreResult AddVariable(std::string_view name, std::string_view declared, uint8_t type);
// The next constant; its values are 0 and its text empty.
StoreResult AddDef(std::string_view name, std::string_view declared, uint8_t type);
StoreError SetDefText(int def, std::string_view text);
StoreResult AddLabel(std::string_view name, std::string_view declared, int32_t sourceLine, int32_t codeIndex);
// The next task record: a copy of LabelTable[label].
StoreResult AddTask(int label);
StoreResult AddArray(std::string_view name, uint32_t elementType, int32_t lowBound, int32_t highBound);
// Appends text and its terminator to the string pool: its offset, or -1 when
// the pool has no room for it.
int32_t AddString(std::string_view text);
// The next code record with that line and opcode and empty slots: its index,
// or -1 when CodeTable is full.
int32_t AddCodeRecord(int32_t sourceLine, uint32_t opcode);

// Makes room for the code records 0..count-1 before they are added (the
// count the declarations pass found): only a matter of speed.
void PrepareCodeRecords(int count);

// The first blank-delimited word of a source line (leading blanks and tabs
// skipped) without one trailing ':', at most kNameLength characters: the form
// of a name that the lists and the listing show.
std::string_view DeclaredWord(std::string_view line);
