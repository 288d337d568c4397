#pragma once
#include <array>
#include <cstdint>

// The board-dependent vocabulary of the language: instruction set, interrupt
// vectors, symbolic arguments, system objects and their hints. Each board
// family has a built-in variant; LoadBoardTables copies the one its caller
// names (the program: Settings.TargetBoard) into the working tables below, which the compiler, the
// editor's lists and hints, the code wizard, the pickers and the terminal read.
// Nothing but LoadBoardTables writes them. In every table a row whose name
// pointer is null ends the table.

// Board families (the settings' TargetBoard).
constexpr uint32_t kBoardKxr = 0; // KXR family, with the ZDT and YZK boards
constexpr uint32_t kBoardQmz = 1;
constexpr uint32_t kBoardXol = 2; // XOL00CT

// One row per opcode. A row that the board lacks reads "---", operand count 0,
// hidden 1.
struct InstructionInfo {
    uint32_t Hidden;          // 1 = a keyword for highlighting, left out of completion, hints and lists
    const char* Mnemonic;     // null ends the table
    int32_t OperandCount;     // operand slots of a record of this opcode (image, listing, terminal frame)
    const char* Description;  // hint text, may be null
    const char* Syntax;       // hint text that shows the argument order, may be null
};

// A vector name with its vector number, or a symbolic argument with its value.
struct SystemDefInfo {
    const char* Name;
    int32_t Value;
};

// A documented system object: its name in mixed case and a text of the form
// TYPE, colon, blank, description ("USINT: Number of the task ...").
struct SystemObjectInfo {
    const char* Name;
    const char* Text;
};

constexpr int kInstructionTableSize = 1024;
constexpr int kVectorTableSize = 1024;
constexpr int kSystemDefTableSize = 1024;
constexpr int kSystemObjectNamesSize = 2048;
constexpr int kSystemObjectInfoTableSize = 1024;

// The instruction table has this many opcodes on every board.
constexpr int kOpcodeCount = 114;

extern std::array<InstructionInfo, kInstructionTableSize> InstructionTable;   // index = opcode
extern std::array<SystemDefInfo, kVectorTableSize> VectorTable;                // row number
extern std::array<SystemDefInfo, kSystemDefTableSize> SystemDefTable;          // row number
extern std::array<const char*, kSystemObjectNamesSize> SystemObjectNames;      // object number; 0 = "free"
extern std::array<SystemObjectInfo, kSystemObjectInfoTableSize> SystemObjectInfoTable; // row number

// Operand slots of an opcode's records, as the terminal's command frame
// carries them: 0 for an opcode the loaded table does not hold.
int InstructionOperandCount(uint32_t opcode);

// What a load fills: every table, or every table but the system objects'
// hints (SystemObjectInfoTable stays empty), which a compile does not read.
enum class BoardTableParts { All, WithoutHints };

// Copies the language tables of the board family `board` into the working
// tables. Any other value leaves every table empty. Also lets the board
// configuration select its default PDO tables (below).
void LoadBoardTables(uint32_t board, BoardTableParts parts = BoardTableParts::All);

// The board configuration registers here how LoadBoardTables selects the
// default PDO tables of a board family; it is called with TargetBoard 0, 1 or 2
// after the tables were cleared. No selector registered: nothing is selected.
using PdoTableSelector = void (*)(uint32_t targetBoard);
void SetPdoTableSelector(PdoTableSelector selector);

// Rows loaded into each working table (up to the terminating row).
struct BoardTableCounts {
    int Instructions = 0;
    int Vectors = 0;
    int SystemDefs = 0;
    int ObjectNames = 0;
    int ObjectInfos = 0;
};
BoardTableCounts LoadedBoardTableCounts();
