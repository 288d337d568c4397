// The instruction set, vectors and symbolic arguments of the three board
// families, and what loading a board does to the working tables.
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <strings.h>
#include <string>

namespace {

// Sets the global board setting and then loads from it, so both name the same board. The tables
// are global, so each test works on whatever its last Load left behind.
void Load(uint32_t board)
{
    Settings.TargetBoard = board;
    LoadBoardTables(Settings.TargetBoard);
}

// Rows up to the terminating one, counted in the table itself.
template <typename Table, typename IsEnd>
int RowsOf(const Table& table, IsEnd isEnd)
{
    int rows = 0;
    // Stops at the table's size when no terminator row comes first.
    while (rows < int(table.size()) && !isEnd(table[rows]))
        ++rows;
    return rows;
}

// A row ends a table when its mnemonic or name is null. The rows past a board's own are null, as
// the reload test checks, so these counts give exactly the loaded rows.
int InstructionRows() { return RowsOf(InstructionTable, [](const InstructionInfo& r) { return r.Mnemonic == nullptr; }); }
int VectorRows() { return RowsOf(VectorTable, [](const SystemDefInfo& r) { return r.Name == nullptr; }); }
int SystemDefRows() { return RowsOf(SystemDefTable, [](const SystemDefInfo& r) { return r.Name == nullptr; }); }
int ObjectNameRows() { return RowsOf(SystemObjectNames, [](const char* r) { return r == nullptr; }); }
int ObjectInfoRows() { return RowsOf(SystemObjectInfoTable, [](const SystemObjectInfo& r) { return r.Name == nullptr; }); }

struct CountCase {
    uint32_t board;
    int vectors;
    int systemDefs;
    int objectNames;
    int objectInfos;
};

// The rows each board loads. Instructions are 114 on every board, so they are not listed.
const CountCase kCounts[] = {
    {kBoardKxr, 176, 68, 462, 179},
    {kBoardQmz, 352, 250, 709, 161},
    {kBoardXol, 128, 154, 397, 186},
};

// The counts the loader reports must match the rows found by scanning up to the terminator.
TEST(BoardTables, EachBoardLoadsItsRowCounts)
{
    for (const CountCase& c : kCounts) {
        SCOPED_TRACE(c.board);
        Load(c.board);
        EXPECT_EQ(InstructionRows(), 114);
        EXPECT_EQ(VectorRows(), c.vectors);
        EXPECT_EQ(SystemDefRows(), c.systemDefs);
        EXPECT_EQ(ObjectNameRows(), c.objectNames);
        EXPECT_EQ(ObjectInfoRows(), c.objectInfos);
        const BoardTableCounts counts = LoadedBoardTableCounts();
        EXPECT_EQ(counts.Instructions, 114);
        EXPECT_EQ(counts.Vectors, c.vectors);
        EXPECT_EQ(counts.SystemDefs, c.systemDefs);
        EXPECT_EQ(counts.ObjectNames, c.objectNames);
        EXPECT_EQ(counts.ObjectInfos, c.objectInfos);
    }
}

// Opcode found by name on boards 0, 1 and 2 (-1 = not an instruction there).
struct InstructionCase {
    const char* name;
    int kxr;
    int qmz;
    int xol;
};

// -1 means the name is not an instruction on that board. "---" fills the opcode rows a board lacks
// and is found at row 0, its first. Empty and unknown names give -1.
const InstructionCase kInstructionCases[] = {
    {"ADD", 1, 1, 1},
    {"add", 1, 1, 1},                  // case ignored, hidden flag ignored
    {"If_BitSet", 90, 90, 90},
    {"SETBIT", 85, 85, 85},            // the opcode is the row, on every board
    {"ROL", 12, 12, 12},               // hidden
    {"MOV", -1, 23, 23},
    {"mov", -1, 23, 23},
    {"STOP", -1, 24, 24},
    {"READ_PDO_CANOPEN", 59, 59, -1},
    {"READ_MODBUS_REG", 83, -1, 83},
    {"WRITE_ONE_MODBUS_REG", 109, -1, -1},
    {"PRINT_DISPLAY", -1, 75, -1},
    {"KV_MODULATION_PROFILE", -1, 80, -1},
    {"SYNC_REMOTE_MOTOR", 103, -1, -1},
    {"SET_PTR_REAL", 113, 113, 113},   // the last opcode
    {"---", 0, 0, 0},                  // the first row without an instruction
    {"", -1, -1, -1},
    {"ADDX", -1, -1, -1},
};

// Each lookup follows its own load, so it sees only that board's table.
TEST(BoardTables, InstructionNamesGiveTheirOpcodePerBoard)
{
    for (const InstructionCase& c : kInstructionCases) {
        SCOPED_TRACE(c.name);
        Load(kBoardKxr);
        EXPECT_EQ(FindInstruction(c.name), c.kxr);
        Load(kBoardQmz);
        EXPECT_EQ(FindInstruction(c.name), c.qmz);
        Load(kBoardXol);
        EXPECT_EQ(FindInstruction(c.name), c.xol);
    }
}

// Two nulls count as equal and null against text as different; otherwise the texts are compared.
bool SameText(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// One row of one board, whole.
struct RowCase {
    uint32_t board;
    int opcode;
    InstructionInfo row;
};

// Fields in order are Hidden, Mnemonic, OperandCount, Description and Syntax. A missing opcode is
// a hidden "---" row with no operands and null texts, as KXR 23 and XOL 59 show. The same opcode
// can carry a different description on each board, as 59 and 60 do.
const RowCase kRowCases[] = {
    {kBoardKxr, 0, {1, "---", 0, nullptr, nullptr}},
    {kBoardKxr, 23, {1, "---", 0, nullptr, nullptr}},
    {kBoardQmz, 23, {0, "MOV", 2, "Move motor", "MOV(<Movement Type>,<Steps or Target Position>"}},
    {kBoardKxr, 1, {1, "ADD", 3, "Addiction of two arguments", nullptr}},
    {kBoardKxr, 22, {1, "XG", 2, nullptr, nullptr}},
    {kBoardXol, 20, {0, "IF", 5, "Compares two numerical arguments", "IF(<Arg1>,<Comparison type>,<Arg2>)"}},
    {kBoardKxr, 59, {0, "READ_PDO_CANOPEN", 5, "Read data from KXR RX PDO", "READ_PDO_CANOPEN(<Ch #>,<Pdo #>,<Offset>,<Length>)"}},
    {kBoardQmz, 59, {0, "READ_PDO_CANOPEN", 5, "Read data from RX PDO", "READ_PDO_CANOPEN(<Ch #>,<Pdo #>,<Offset>,<Length>)"}},
    {kBoardXol, 59, {1, "---", 0, nullptr, nullptr}},
    {kBoardKxr, 60, {0, "WRITE_PDO_CANOPEN", 5, "Write KXR TX PDO data", "WRITE_PDO_CANOPEN(<Ch #>,<Pdo #>,<Offset>,<Length>,<Value>)"}},
    {kBoardQmz, 60, {0, "WRITE_PDO_CANOPEN", 5, "Write TX PDO data", "WRITE_PDO_CANOPEN(<Ch #>,<Pdo #>,<Offset>,<Length>,<Value>)"}},
    {kBoardKxr, 68, {0, "SEND_PDO_CANOPEN", 3, "Transmit a KXR TX PDO", "SEND_PDO_CANOPEN(<Ch #>,<Pdo #>,<Immediate TX>)"}},
    {kBoardQmz, 68, {0, "SEND_PDO_CANOPEN", 3, "Transmit a TX PDO", "SEND_PDO_CANOPEN(<Ch #>,<Pdo #>,<Immediate TX>)"}},
    {kBoardXol, 68, {0, "SEND_PDO_CANOPEN", 3, "Transmit a KXR TX PDO", "SEND_PDO_CANOPEN(<Ch #>,<Pdo #>,<Immediate TX>)"}},
    {kBoardQmz, 83, {1, "---", 0, nullptr, nullptr}},
    {kBoardXol, 104, {0, "CONV_SWAPW32", 2, "Swap words in a 32 bit value", "CONV_SWAPW32 (DINT <Src>)"}},
    {kBoardQmz, 113, {0, "SET_PTR_REAL", 2, "Store a REAL value in a memory address", "SET_PTR_REAL(<Memory Address>,REAL <Value>)"}},
};

TEST(BoardTables, InstructionRowsCarryTheBoardsFlagsAndHints)
{
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(std::to_string(c.board) + "/" + std::to_string(c.opcode));
        Load(c.board);
        // The opcode is the row's index in InstructionTable.
        const InstructionInfo& row = InstructionTable[c.opcode];
        EXPECT_EQ(row.Hidden, c.row.Hidden);
        EXPECT_STREQ(row.Mnemonic, c.row.Mnemonic);
        EXPECT_EQ(row.OperandCount, c.row.OperandCount);
        EXPECT_TRUE(SameText(row.Description, c.row.Description)) << (row.Description ? row.Description : "null");
        EXPECT_TRUE(SameText(row.Syntax, c.row.Syntax)) << (row.Syntax ? row.Syntax : "null");
    }
}

TEST(BoardTables, RealInstructionsPerBoard)
{
    // Rows that are instructions (not "---") on each board.
    const int expected[] = {106, 103, 98};
    // Boards 0 to 2 index the expected counts directly; a row counts when its mnemonic is anything
    // but "---".
    for (uint32_t board = 0; board <= 2; ++board) {
        Load(board);
        int real = 0;
        for (int op = 0; op < kOpcodeCount; ++op)
            real += std::strcmp(InstructionTable[op].Mnemonic, "---") != 0;
        EXPECT_EQ(real, expected[board]) << board;
    }
}

// A name of SystemDefTable or VectorTable: its row and value on a board
// (row -1 = not there).
struct DefCase {
    uint32_t board;
    const char* name;
    int row;
    int value;
};

// The six comparison codes lead every board. Motor copies of a code carry values offset by
// hundreds on QMZ: SYNC_AUTO_A 26, FREE_FW_B 100, SYNC_TARGET_D 324, SYNC_AUTO_F 626. On XOL the
// M3 copy keeps the base, M4 adds 100 and M1 adds 200. Lookups ignore case, and rows of -1 are
// names the board lacks.
const DefCase kSystemDefCases[] = {
    {kBoardKxr, "=", 0, 0},
    {kBoardKxr, ">=", 5, 5},
    {kBoardKxr, "FREE_FW", 6, 0},
    {kBoardKxr, "SYNC_AUTO", 23, 26},
    {kBoardKxr, "NO_RAMP", 24, 0},
    {kBoardKxr, "Pre_Operational", 49, 127},
    {kBoardKxr, "TASK_SIG", 67, 2},
    {kBoardKxr, "FREE_FW_A", -1, 0},
    {kBoardKxr, "TRADITIONAL", -1, 0},
    {kBoardKxr, "RISING_EDGE_INPUT[1]", -1, 0},
    {kBoardQmz, "SYNC_AUTO", 23, 26},
    {kBoardQmz, "FREE_FW_A", 24, 0},
    {kBoardQmz, "SYNC_AUTO_A", 41, 26},
    {kBoardQmz, "FREE_FW_B", 42, 100},
    {kBoardQmz, "SYNC_TARGET_D", 93, 324},
    {kBoardQmz, "SYNC_AUTO_F", 149, 626},
    {kBoardQmz, "NO_RAMP", 150, 0},
    {kBoardQmz, "NO_RAMP_A", 156, 0},
    {kBoardQmz, "SYNC_WITH_STEPS_F", 197, 622},
    {kBoardQmz, "BACKWARD", 206, 1},
    {kBoardQmz, "TRADITIONAL", 207, 0},
    {kBoardQmz, "SINUSOIDAL", 208, 1},
    {kBoardQmz, "MAX_PRIORITY", 217, 7},
    {kBoardQmz, "RISING_EDGE_INPUT[1]", 218, 0},
    {kBoardQmz, "falling_edge_input[6]", 229, 11},
    {kBoardQmz, "OPERATIONAL", 230, 5},
    {kBoardQmz, "TASK_SIG", 249, 2},
    {kBoardQmz, "FREE_FW_M1", -1, 0},
    {kBoardXol, "FREE_FW_M3", 24, 0},
    {kBoardXol, "SYNC_AUTO_M4", 59, 126},
    {kBoardXol, "FREE_FW_M1", 60, 200},
    {kBoardXol, "NO_RAMP", 78, 0},
    {kBoardXol, "SYNC_WITH_STEPS_M1", 101, 222},
    {kBoardXol, "SINUSOIDAL", 112, 1},
    {kBoardXol, "FALLING_EDGE_INPUT[6]", 133, 11},
    {kBoardXol, "TASK_SIG", 153, 2},
    {kBoardXol, "FREE_FW_A", -1, 0},
};

// The value is checked only where the name is found.
TEST(BoardTables, SymbolicArgumentsAndTheirMotorCopies)
{
    for (const DefCase& c : kSystemDefCases) {
        SCOPED_TRACE(std::to_string(c.board) + " " + c.name);
        Load(c.board);
        const int row = FindSystemDef(c.name);
        EXPECT_EQ(row, c.row);
        if (row >= 0) {
            EXPECT_EQ(SystemDefTable[row].Value, c.value);
        }
    }
}

// Each board's first six rows are the comparison codes, each with a value equal to its row.
TEST(BoardTables, ComparisonCodesLeadEveryBoard)
{
    const char* const names[] = {"=", "<>", "<", ">", "<=", ">="};
    for (uint32_t board = 0; board <= 2; ++board) {
        Load(board);
        for (int i = 0; i < 6; ++i) {
            EXPECT_STREQ(SystemDefTable[i].Name, names[i]);
            EXPECT_EQ(SystemDefTable[i].Value, i);
        }
    }
}

// On KXR, rows 0 and 1 are the two NMM vectors and VECTOR_SYSTEM[n] sits at row n with value n for
// n from 2 to 15. TIMER[i] and VECTOR_TIMER[i] share the value 20 + i. Edge vectors count from 300
// as 300 + 32 * bank + 2 * input, plus 1 for falling, so B3 INPUT[15] falling is 300 + 96 + 30 + 1
// = 427.
const DefCase kVectorCases[] = {
    {kBoardKxr, "VECTOR_NMM_CAN1", 0, 0},
    {kBoardKxr, "VECTOR_NMM_CAN2", 1, 1},
    {kBoardKxr, "VECTOR_SYSTEM[2]", 2, 2},
    {kBoardKxr, "VECTOR_SYSTEM[15]", 15, 15},
    {kBoardKxr, "TIMER[0]", 16, 20},
    {kBoardKxr, "TIMER[15]", 31, 35},
    {kBoardKxr, "vector_timer[0]", 32, 20},
    {kBoardKxr, "VECTOR_TIMER[15]", 47, 35},
    {kBoardKxr, "VECTOR_RISING_EDGE_B0_INPUT[0]", 48, 300},
    {kBoardKxr, "VECTOR_FALLING_EDGE_B0_INPUT[0]", 49, 301},
    {kBoardKxr, "VECTOR_RISING_EDGE_B1_INPUT[0]", 80, 332},
    {kBoardKxr, "VECTOR_FALLING_EDGE_B3_INPUT[15]", 175, 427},
    {kBoardKxr, "VECTOR_SYSTEM[1]", -1, 0},
    {kBoardKxr, "VECTOR_MOTOR_RUNNING[A]", -1, 0},
    {kBoardQmz, "VECTOR_FALLING_EDGE_B3_INPUT[15]", 175, 427},
    {kBoardQmz, "VECTOR_RISING_EDGE_KEY[0]", 176, 364},
    {kBoardQmz, "VECTOR_FALLING_EDGE_KEY[31]", 239, 427},
    {kBoardQmz, "VECTOR_MOTOR_RUNNING[A]", 240, 500},
    {kBoardQmz, "VECTOR_MOTOR_FREE_15[A]", 255, 515},
    {kBoardQmz, "VECTOR_MOTOR_RUNNING[B]", 256, 516},
    {kBoardQmz, "VECTOR_MOTOR_SENSOR_ERROR[E]", 327, 587},
    {kBoardQmz, "VECTOR_MOTOR_RUNNING[F]", 336, 680},
    {kBoardQmz, "VECTOR_MOTOR_FREE_15[F]", 351, 695},
    {kBoardXol, "VECTOR_FALLING_EDGE_B0_INPUT[15]", 79, 331},
    {kBoardXol, "VECTOR_RISING_EDGE_B1_INPUT[0]", -1, 0},
    {kBoardXol, "VECTOR_MOTOR_RUNNING[M3]", 80, 500},
    {kBoardXol, "VECTOR_MOTOR_STAND_BY[M4]", 100, 520},
    {kBoardXol, "VECTOR_MOTOR_FREE_15[M1]", 127, 547},
    {kBoardXol, "VECTOR_RISING_EDGE_KEY[0]", -1, 0},
};

TEST(BoardTables, VectorNamesAndNumbers)
{
    for (const DefCase& c : kVectorCases) {
        SCOPED_TRACE(std::to_string(c.board) + " " + c.name);
        Load(c.board);
        const int row = FindVector(c.name);
        EXPECT_EQ(row, c.row);
        if (row >= 0) {
            EXPECT_EQ(VectorTable[row].Value, c.value);
        }
    }
}

// The row a scan from the top finds first for a name, in any case.
template <typename Table, typename NameOf>
int FirstRowNamed(const Table& table, int rows, NameOf nameOf, const std::string& name)
{
    // strcasecmp makes the scan ignore case, as the lookups do.
    for (int row = 0; row < rows; ++row) {
        if (strcasecmp(nameOf(table[row]), name.c_str()) == 0)
            return row;
    }
    return -1;
}

std::string Lower(std::string text)
{
    // The cast keeps bytes above 127 out of tolower's negative range.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The name indexes come with the tables: each name, as the board writes it
// and in lower case, finds the first row that carries it, as a scan would,
// also after a load of another board and back.
TEST(BoardTables, EveryNameFindsTheFirstRowThatCarriesIt)
{
    // KXR comes again at the end to check that the name indexes are rebuilt when a board is
    // reloaded after another one.
    for (const uint32_t board : {kBoardKxr, kBoardQmz, kBoardXol, kBoardKxr}) {
        SCOPED_TRACE(board);
        Load(board);
        // For every row, a lookup of its name, as written and in lower case, must give the first
        // row with that name, so a repeated name such as "---" resolves to its first row.
        const auto check = [](const auto& table, int rows, auto nameOf, int (*find)(std::string_view)) {
            for (int row = 0; row < rows; ++row) {
                const std::string name = nameOf(table[row]);
                const int first = FirstRowNamed(table, rows, nameOf, name);
                ASSERT_EQ(find(name), first) << name;
                ASSERT_EQ(find(Lower(name)), first) << name;
            }
        };
        check(InstructionTable, InstructionRows(), [](const InstructionInfo& r) { return r.Mnemonic; }, FindInstruction);
        check(VectorTable, VectorRows(), [](const SystemDefInfo& r) { return r.Name; }, FindVector);
        check(SystemDefTable, SystemDefRows(), [](const SystemDefInfo& r) { return r.Name; }, FindSystemDef);
        check(SystemObjectNames, ObjectNameRows(), [](const char* r) { return r; }, FindSystemObject);
        check(SystemObjectInfoTable, ObjectInfoRows(), [](const SystemObjectInfo& r) { return r.Name; },
              FindSystemObjectInfo);
        EXPECT_EQ(FindVector("NO_SUCH_VECTOR"), -1);
        EXPECT_EQ(FindSystemDef("NO_SUCH_ARGUMENT"), -1);
    }
}

TEST(BoardTables, UnknownBoardLeavesEveryTableEmpty)
{
    for (uint32_t board : {3u, 7u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(board);
        // QMZ is loaded first, so that empty tables show the unknown board cleared them.
        Load(kBoardQmz);
        Load(board);
        EXPECT_EQ(InstructionRows(), 0);
        EXPECT_EQ(VectorRows(), 0);
        EXPECT_EQ(SystemDefRows(), 0);
        EXPECT_EQ(ObjectNameRows(), 0);
        EXPECT_EQ(ObjectInfoRows(), 0);
        EXPECT_EQ(FindInstruction("ADD"), -1);
        EXPECT_EQ(FindInstruction("---"), -1);
        EXPECT_EQ(FindSystemDef("="), -1);
        EXPECT_EQ(FindVector("TIMER[0]"), -1);
        EXPECT_EQ(FindSystemObject("free"), -1);
        EXPECT_EQ(FindSystemObjectInfo("Timer"), -1);
    }
    // Leaves KXR loaded for the tests that follow.
    Load(kBoardKxr);
}

TEST(BoardTables, ReloadingForAnotherBoardLeavesNothingOfThePrevious)
{
    // KXR after QMZ: the QMZ-only names are gone, while KXR's own names, such as ANALOG_OUT[0] at
    // row 317, are found.
    Load(kBoardQmz);
    Load(kBoardKxr);
    EXPECT_EQ(FindInstruction("MOV"), -1);
    EXPECT_EQ(FindInstruction("PRINT_DISPLAY"), -1);
    EXPECT_EQ(FindSystemDef("FREE_FW_A"), -1);
    EXPECT_EQ(FindVector("VECTOR_MOTOR_RUNNING[A]"), -1);
    EXPECT_EQ(FindSystemObject("KEYBOARD_KEY[0]"), -1);
    EXPECT_EQ(FindSystemObject("ANALOG_OUT[0]"), 317);
    EXPECT_EQ(FindSystemObjectInfo("Keyboard_Key"), -1);
    // The rows beyond the board's own are zero.
    EXPECT_EQ(VectorTable[176].Name, nullptr);
    EXPECT_EQ(VectorTable[351].Name, nullptr);
    EXPECT_EQ(SystemDefTable[68].Name, nullptr);
    EXPECT_EQ(SystemDefTable[249].Name, nullptr);
    EXPECT_EQ(SystemObjectNames[462], nullptr);
    EXPECT_EQ(SystemObjectNames[708], nullptr);
    EXPECT_EQ(SystemObjectInfoTable[179].Name, nullptr);
    EXPECT_EQ(InstructionTable[114].Mnemonic, nullptr);
}

TEST(BoardTables, ALoadWithoutHintsFillsEveryOtherTable)
{
    for (const CountCase& c : kCounts) {
        SCOPED_TRACE(c.board);
        Load(c.board); // the hints of a full load go at the next load
        // Without hints the object info table stays empty, while names, vectors, arguments and
        // instructions load in full.
        LoadBoardTables(c.board, BoardTableParts::WithoutHints);
        EXPECT_EQ(InstructionRows(), 114);
        EXPECT_EQ(VectorRows(), c.vectors);
        EXPECT_EQ(SystemDefRows(), c.systemDefs);
        EXPECT_EQ(ObjectNameRows(), c.objectNames);
        EXPECT_EQ(ObjectInfoRows(), 0);
        EXPECT_EQ(LoadedBoardTableCounts().ObjectInfos, 0);
        EXPECT_EQ(FindSystemObjectInfo("Timer"), -1);
        EXPECT_EQ(FindSystemObject("free"), 0);
        EXPECT_EQ(FindInstruction("ADD"), 1);
        // A full load brings the info rows back.
        Load(c.board);
        EXPECT_EQ(ObjectInfoRows(), c.objectInfos);
    }
    Load(kBoardKxr);
}

// The boards handed to the selector, in call order.
std::vector<uint32_t> s_selected;

TEST(BoardTables, PdoTablesAreSelectedForTheThreeBoardsOnly)
{
    // Loading boards 0 to 3 calls the selector for 0, 1 and 2 only. Removing the selector before
    // the last load keeps that load out of the record.
    SetPdoTableSelector([](uint32_t board) { s_selected.push_back(board); });
    for (uint32_t board : {0u, 1u, 2u, 3u})
        Load(board);
    SetPdoTableSelector(nullptr);
    Load(kBoardKxr);
    EXPECT_EQ(s_selected, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(LanguageTables, KeywordsAndTypesByCode)
{
    // A keyword's code is its place in this list.
    const char* const keywords[] = {"VAR", "COMMENT", "END_VAR", "CONSTANT", "ELSE", "END_IF", "END_WHILE",
                                    "WHILE", "FOR", "END_FOR", "EXIT", "OF", "PWD_FILE", "WHILE_BITSET",
                                    "WHILE_BITRESET"};
    for (int code = 0; code < kKeywordCount; ++code)
        EXPECT_EQ(FindKeyword(keywords[code]), code) << keywords[code];
    EXPECT_EQ(FindKeyword("end_var"), KwEndVar);
    EXPECT_EQ(FindKeyword("IF"), -1);   // an instruction
    EXPECT_EQ(FindKeyword("THEN"), -1); // read as a literal token
    EXPECT_EQ(FindKeyword(""), -1);

    // Codes 6 and 8 are filler entries that hold an apostrophe, so no token can match them; every
    // other code finds its name.
    const char* const types[] = {"SINT", "USINT", "INT", "UINT", "DINT", "REAL", nullptr, "ARRAY", nullptr, "STRING"};
    for (int code = 0; code < kTypeNameCount; ++code) {
        if (types[code] != nullptr) {
            EXPECT_EQ(FindType(types[code]), code) << types[code];
        } else { // the filler can never be a token: an apostrophe starts a string
            EXPECT_NE(std::strchr(TypeNameTable[code], '\''), nullptr);
        }
    }
    // Types are found in any case, and BOOL is not one of them.
    EXPECT_EQ(FindType("real"), TypeReal);
    EXPECT_EQ(FindType("BOOL"), -1);
}

TEST(LanguageTables, OperandKindNamesAreFiveCharacters)
{
    const char* const names[] = {"Tsnt ", "Tusnt", "Tint ", "Tuint", "Tdint", "Treal", "Tvar ", "Txvar",
                                 "Tobj ", "Tstrg", "Tjump", "Tadrb", "Tadrw", "Tadrl", "Tadrf"};
    // Names are padded to five characters. Tdint, Treal and the four address kinds take two image
    // words, and the others take one.
    const int words[] = {1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 2, 2, 2, 2};
    for (int kind = 0; kind < kOperandKindCount; ++kind) {
        EXPECT_STREQ(OperandKindNames[kind], names[kind]) << kind;
        EXPECT_EQ(std::strlen(OperandKindNames[kind]), 5u) << kind;
        EXPECT_EQ(OperandKindImageWords[kind], words[kind]) << kind;
    }
    EXPECT_STREQ(OperandKindNames[Tsnt], "Tsnt ");
    EXPECT_STREQ(OperandKindNames[Tjump], "Tjump");
}

} // namespace
