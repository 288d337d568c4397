// The code pass and the statement compiler: statements into code records,
// the blocks with their patched jumps, and every error at its line.
#include "compiler/BoardTables.h"
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/Passes.h"
#include "compiler/PassState.h"
#include "compiler/StatementCompiler.h"
#include "compiler/SymbolTables.h"
#include "compiler/Tokens.h"

#include "PassFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Declared before every snippet: variables X=0, Y=1, P=2, A=3, B=4, I=5 and
// R=128, constants K (300), KR (2.5) and three STRING constants.
const char* const kPrelude = "VAR\n"
                             "X : INT;\n"
                             "Y : INT;\n"
                             "P : INT;\n"
                             "A : DINT;\n"
                             "B : DINT;\n"
                             "I : INT;\n"
                             "R : REAL;\n"
                             "END_VAR\n"
                             "VAR CONSTANT\n"
                             "K : INT := 300;\n"
                             "KR : REAL := 2.5;\n"
                             "ALIAS : STRING := 'X';\n"
                             "CMD : STRING := 'SETBIT';\n"
                             "LAB : STRING := 'Here:';\n"
                             "END_VAR";

// These are the numbers the records carry for the prelude's variables. The INT and DINT variables
// count from 0 in declaration order, while R, the only REAL, is 128.
constexpr int kX = 0, kY = 1, kP = 2, kA = 3, kB = 4, kI = 5, kR = 128;

// Both passes over the prelude and the snippet, as a compile runs them.
Outcome Compile(const std::string& snippet, uint32_t board = kBoardKxr)
{
    // Each call starts from fresh tables for the board, so no row sees another row's labels,
    // strings or records.
    StartCompile(board);
    SourceLines lines = ProgramLines(kPrelude);
    const int offset = int(lines.size());
    // Each copied view points into snippet's characters, not into the temporary list, and snippet
    // lives until the call returns.
    for (const std::string_view line : ProgramLines(snippet))
        lines.push_back(line);
    int line = -1;
    // line is passed by reference and names the failing line. The code pass runs only after the
    // declarations pass succeeds, and OpenBlockError then reports any IF, WHILE or FOR left open.
    int error = RunDeclarationsPass(lines, line, {});
    if (error == CompileOk)
        error = RunCodePass(lines, line, {});
    if (error == CompileOk)
        error = OpenBlockError(line);
    return {error, error == CompileOk ? 0 : line - offset};
}

int PreludeLines()
{
    // Records store absolute source lines, so expectations written per snippet add this count
    // back.
    return int(ProgramLines(kPrelude).size());
}

// One expected operand slot. Only Real sets real; every other helper leaves it 0.
struct Slot {
    uint32_t kind;
    int32_t value;
    float real = 0;
};

Slot Var(int number) { return {Tvar, number}; }
// IntOperandKind picks the kind for the value, so rows not about that rule need not name it.
// SetConstants spells the kinds out to pin the rule itself down.
Slot Int(int32_t value) { return {IntOperandKind(value), value}; }
Slot Real(float value) { return {Treal, 0, value}; }
Slot Jump(int32_t target) { return {Tjump, target}; }
Slot Str(int32_t offset) { return {Tstrg, offset}; }
Slot Obj(int number) { return {Tobj, number}; }
Slot Kind(uint32_t kind, int32_t value) { return {kind, value}; }
// ExpectRecord compares every unlisted slot with this, so an optional argument left out must leave
// kind Tsnt and value 0.
const Slot kZero{Tsnt, 0};

struct Record {
    // The IF and JMP that the compiler adds around a FOR carry SourceLine -1 and are expected that
    // way.
    int line; // within the snippet, -1 for a record the compiler adds
    const char* mnemonic;
    std::vector<Slot> operands; // the slots not listed are kind 0, value 0
};

struct StatementCase {
    const char* name;
    std::string snippet;
    std::vector<Record> records;
    // Rows that use Qmz instructions set this field. Compile loads the row's board before
    // compiling.
    uint32_t board = kBoardKxr;
};

// GoogleTest prints a failing parameter through PrintTo, so only the row's name is shown instead
// of a dump of its bytes.
void PrintTo(const StatementCase& c, std::ostream* out)
{
    *out << c.name;
}

const StatementCase kStatements[] = {
    // Simple assignments and the operand rule.
    {"SetConstants", "X := 5;\nX := -5;\nX := 200;\nX := -129;\nX := 40000;\nA := 70000;\nA := -40000;",
     {{0, "SET", {Var(kX), Kind(Tsnt, 5)}}, {1, "SET", {Var(kX), Kind(Tsnt, -5)}},
      {2, "SET", {Var(kX), Kind(Tusnt, 200)}}, {3, "SET", {Var(kX), Kind(Tint, -129)}},
      {4, "SET", {Var(kX), Kind(Tuint, 40000)}}, {5, "SET", {Var(kA), Kind(Tdint, 70000)}},
      {6, "SET", {Var(kA), Kind(Tdint, -40000)}}}},
    {"SetHexadecimal", "X := 0FFH;\nA := 0FFFFFFFFH;\nX := +12;",
     {{0, "SET", {Var(kX), Kind(Tusnt, 255)}}, {1, "SET", {Var(kA), Kind(Tsnt, -1)}},
      {2, "SET", {Var(kX), Int(12)}}}},
    {"SetReal", "R := 2.5;\nR := 1E3;\nR := 1.5E-3;\nR := -0.5;",
     {{0, "SET", {Var(kR), Real(2.5f)}}, {1, "SET", {Var(kR), Real(1000.0f)}},
      {2, "SET", {Var(kR), Real(1.5e-3f)}}, {3, "SET", {Var(kR), Real(-0.5f)}}}},
    {"SetVariables", "X := Y;\n#P := 7;\nX := &Y;\nX := #Y;",
     {{0, "SET", {Var(kX), Var(kY)}}, {1, "SET", {Kind(Txvar, kP), Int(7)}},
      {2, "SET", {Var(kX), Kind(Tusnt, kY)}}, {3, "SET", {Var(kX), Kind(Txvar, kY)}}}},
    {"MemoryAddresses", "%MW1A := 5;\n%MB10 := X;\n%MD100 := %MR2;\nX := %MWFFFF0000;",
     {{0, "SET", {Kind(Tadrw, 0x1A), Int(5)}}, {1, "SET", {Kind(Tadrb, 0x10), Var(kX)}},
      {2, "SET", {Kind(Tadrl, 0x100), Kind(Tadrf, 2)}}, {3, "SET", {Var(kX), Kind(Tadrw, int32_t(0xFFFF0000u))}}}},
    {"SystemObjects", "B0_DIGITAL_OUTPUTS := 3;\nX := Timer[0];",
     {{0, "SET", {Obj(4), Int(3)}}, {1, "SET", {Var(kX), Obj(73)}}}},
    {"ConstantsAndSymbols", "X := K;\nR := KR;\nX := ON;\nX := OPERATIONAL;",
     {{0, "SET", {Var(kX), Kind(Tint, 300)}}, {1, "SET", {Var(kR), Real(2.5f)}},
      {2, "SET", {Var(kX), Int(1)}}, {3, "SET", {Var(kX), Int(5)}}}},
    {"StringAliases", "ALIAS := 4;\nY := ALIAS;\nCMD(ALIAS, 3);",
     {{0, "SET", {Var(kX), Int(4)}}, {1, "SET", {Var(kY), Var(kX)}}, {2, "SETBIT", {Var(kX), Int(3)}}}},
    {"SourceTokensAfterTheSourceAreNotExamined", "X := Y(3);", {{0, "SET", {Var(kX), Var(kY)}}}},
    {"CommentAfterStatement", "X := 1; (* one\nBREAK; junk after the semicolon",
     {{0, "SET", {Var(kX), Int(1)}}, {1, "BREAK", {}}}},

    // Operators, infix and function forms.
    {"Operators", "X := A + B;\nX := A - 1;\nX := A * 2;\nX := A ** 2;\nX := A / B;\nX := A & B;\nR := R * -0.5;",
     {{0, "ADD", {Var(kX), Var(kA), Var(kB)}}, {1, "SUB", {Var(kX), Var(kA), Int(1)}},
      {2, "MUL", {Var(kX), Var(kA), Int(2)}}, {3, "EXPT", {Var(kX), Var(kA), Int(2)}},
      {4, "DIV", {Var(kX), Var(kA), Var(kB)}}, {5, "AND", {Var(kX), Var(kA), Var(kB)}},
      {6, "MUL", {Var(kR), Var(kR), Real(-0.5f)}}}},
    {"Infix", "X := A OR B;\nX := A XOR 3;\nX := A SHL 2;\nX := A SHR 1;",
     {{0, "OR", {Var(kX), Var(kA), Var(kB)}}, {1, "XOR", {Var(kX), Var(kA), Int(3)}},
      {2, "SHL", {Var(kX), Var(kA), Int(2)}}, {3, "SHR", {Var(kX), Var(kA), Int(1)}}}},
    {"FunctionsOfOperators",
     "X := ADD(A, B);\nX := SUB(A, B);\nX := MUL(A, B);\nX := DIV(A, B);\nX := AND(A, B);\nX := OR(A, B);\n"
     "X := XOR(A, B);\nX := NOT(A);\nX := COM(A);\nX := SHL(A, 1);\nX := SHR(A, 1);\nX := ROL(A, 1);\n"
     "X := ROR(A, 1);",
     {{0, "ADD", {Var(kX), Var(kA), Var(kB)}}, {1, "SUB", {Var(kX), Var(kA), Var(kB)}},
      {2, "MUL", {Var(kX), Var(kA), Var(kB)}}, {3, "DIV", {Var(kX), Var(kA), Var(kB)}},
      {4, "AND", {Var(kX), Var(kA), Var(kB)}}, {5, "OR", {Var(kX), Var(kA), Var(kB)}},
      {6, "XOR", {Var(kX), Var(kA), Var(kB)}}, {7, "NOT", {Var(kX), Var(kA)}}, {8, "COM", {Var(kX), Var(kA)}},
      {9, "SHL", {Var(kX), Var(kA), Int(1)}}, {10, "SHR", {Var(kX), Var(kA), Int(1)}},
      {11, "ROL", {Var(kX), Var(kA), Int(1)}}, {12, "ROR", {Var(kX), Var(kA), Int(1)}}}},
    {"MathFunctions",
     "R := COS(R);\nR := LOG(R);\nR := EXPT(R, 2);\nR := SIN(R);\nR := SQRT(2.0);\nR := TAN(R);\n"
     "X := NEG(Y);\nX := ABS(Y);",
     {{0, "COS", {Var(kR), Var(kR)}}, {1, "LOG", {Var(kR), Var(kR)}}, {2, "EXPT", {Var(kR), Var(kR), Int(2)}},
      {3, "SIN", {Var(kR), Var(kR)}}, {4, "SQRT", {Var(kR), Real(2.0f)}}, {5, "TAN", {Var(kR), Var(kR)}},
      {6, "NEG", {Var(kX), Var(kY)}}, {7, "ABS", {Var(kX), Var(kY)}}}},
    {"Conversions",
     "A := CONV_SINT2DINT(X);\nA := CONV_INT2DINT(X);\nR := CONV_DINT2REAL(A);\nA := CONV_REAL2DINT(R);\n"
     "X := CONV_SWAP16(X);\nA := CONV_SWAP32(A);\nA := CONV_SWAPW32(A);\nA := CONV_RPM2HZ(A, 200);\n"
     "A := CONV_HZ2RPM(A, 200);",
     {{0, "CONV_SINT2DINT", {Var(kA), Var(kX)}}, {1, "CONV_INT2DINT", {Var(kA), Var(kX)}},
      {2, "CONV_DINT2REAL", {Var(kR), Var(kA)}}, {3, "CONV_REAL2DINT", {Var(kA), Var(kR)}},
      {4, "CONV_SWAP16", {Var(kX), Var(kX)}}, {5, "CONV_SWAP32", {Var(kA), Var(kA)}},
      {6, "CONV_SWAPW32", {Var(kA), Var(kA)}}, {7, "CONV_RPM2HZ", {Var(kA), Var(kA), Int(200)}},
      {8, "CONV_HZ2RPM", {Var(kA), Var(kA), Int(200)}}}},
    {"LimitFunctionsFillOneSlot", "X := LIMIT_HI(100);\nX := LIMIT_LO(0, 5);",
     {{0, "LIMIT_HI", {Var(kX), Int(100)}}, {1, "LIMIT_LO", {Var(kX), Int(0)}}}},
    {"ReadFunctions",
     "X := GET_ARRAY(1, 2);\nA := READ_PDO_CANOPEN(0, 1, 2, 4);\nA := READ_OBJ_CANOPEN(1000H, 0, 1);\n"
     "A := READ_SDO_CANOPEN(5, 6000H, 1, 0);\nA := READ_PROFI_IN(0, 2, 1);\nA := READ_DNET_IN(0, 2, 0);\n"
     "A := READ_MODBUS_REG(1, 100, 2, 0);\nX := GETBIT(A, 3);\nX := TASK_STATUS(2);\n"
     "A := GET_PTR_VAL(%MD100, 4);\nR := GET_PTR_REAL(%MD100);",
     {{0, "GET_ARRAY", {Var(kX), Int(1), Int(2)}}, {1, "READ_PDO_CANOPEN", {Var(kA), Int(0), Int(1), Int(2), Int(4)}},
      {2, "READ_OBJ_CANOPEN", {Var(kA), Int(0x1000), Int(0), Int(1)}},
      {3, "READ_SDO_CANOPEN", {Var(kA), Int(5), Int(0x6000), Int(1), Int(0)}},
      {4, "READ_PROFI_IN", {Var(kA), Int(0), Int(2), Int(1)}}, {5, "READ_DNET_IN", {Var(kA), Int(0), Int(2), Int(0)}},
      {6, "READ_MODBUS_REG", {Var(kA), Int(1), Int(100), Int(2), Int(0)}},
      {7, "GETBIT", {Var(kX), Var(kA), Int(3)}}, {8, "TASK_STATUS", {Var(kX), Int(2)}},
      {9, "GET_PTR_VAL", {Var(kA), Kind(Tadrl, 0x100), Int(4)}}, {10, "GET_PTR_REAL", {Var(kR), Kind(Tadrl, 0x100)}}}},
    {"Interpolation",
     "R := POLINT_VALUE(1, 2, 5, R);\nR := POLINT_ERROR(1, 2, 5, R);\nR := LININT_VALUE(1, 2, 5, R);",
     {{0, "POLINT_VALUE", {Var(kR), Int(1), Int(2), Int(5), Var(kR)}},
      {1, "POLINT_ERROR", {Var(kR), Int(1), Int(2), Int(5), Var(kR)}},
      {2, "LININT_VALUE", {Var(kR), Int(1), Int(2), Int(5), Var(kR)}}}},
    {"ReadObjectWithoutItsLastArgument", "A := READ_OBJ_CANOPEN(1000H, 0);",
     {{0, "READ_OBJ_CANOPEN", {Var(kA), Int(0x1000), Int(0), kZero}}}},

    // Instruction statements.
    {"NoArguments", "RET_INT;\nRET;\nBREAK;\nCLEAR;",
     {{0, "RET_INT", {}}, {1, "RET", {}}, {2, "BREAK", {}}, {3, "CLEAR", {}}}},
    {"LabelArguments", "Here: CAL(Here);\nON_ERROR(There);\nJMP(Here);\nThere: JMP There;\nLIST(Here);\nLIST(There, 12);",
     {{0, "CAL", {Jump(0), kZero}}, {1, "ON_ERROR", {Jump(3), kZero}}, {2, "JMP", {Jump(0), kZero}},
      {3, "JMP", {Jump(3), kZero}}, {4, "LIST", {Jump(0)}}, {5, "LIST", {Jump(3), Jump(12)}}}},
    {"Resume", "RESUME NEXT;\nRESUME;", {{0, "RESUME", {Int(1)}}, {1, "RESUME", {kZero}}}},
    {"Trace", "TRACE(ON);\nTRACE(7);", {{0, "TRACE", {Int(1)}}, {1, "TRACE", {Int(7)}}}},
    {"Interrupts",
     "Isr: RET_INT;\nDEFINE_INT(VECTOR_TIMER[3], Isr);\nDEFINE_INT(300, Isr);\nINT(VECTOR_TIMER[3], ENABLE);\n"
     "INT(X, DISABLE);\nDEFINE_INT_VAR(X, KR, Isr);\nDEFINE_INT_VAR(X, 1.5, Isr);\nINT_VAR(X, ENABLE_MATCH);\n"
     "INT_VAR(5, B0_DIGITAL_OUTPUTS);",
     {{0, "RET_INT", {}}, {1, "DEFINE_INT", {Int(23), Jump(0)}}, {2, "DEFINE_INT", {Int(300), Jump(0)}},
      {3, "INT", {Int(23), Int(1)}}, {4, "INT", {Var(kX), Int(0)}},
      {5, "DEFINE_INT_VAR", {Var(kX), Real(2.5f), Jump(0)}}, {6, "DEFINE_INT_VAR", {Var(kX), Real(1.5f), Jump(0)}},
      {7, "INT_VAR", {Var(kX), Int(2)}}, {8, "INT_VAR", {Int(5), Obj(4)}}}},
    // Strings follow each other in the pool, each with its terminator.
    {"Print", "PRINT('Hi');\nPRINT('It$'s', X);\nPRINT(X);\nPRINT();\nPRINT(ALIAS, Timer[0]);",
     {{0, "PRINT", {Str(0), kZero}}, {1, "PRINT", {Str(3), Var(kX)}}, {2, "PRINT", {Var(kX), kZero}},
      {3, "PRINT", {Str(9), kZero}}, {4, "PRINT", {Var(kX), Obj(73)}}}},
    {"ErrorAndSetup", "ERROR(X);\nSETUP(3, 'abc');", {{0, "ERROR", {Var(kX)}}, {1, "SETUP", {Int(3), Str(0)}}}},
    {"Breakpoint", "Here: BREAKPOINT(ON, Here);\nBREAKPOINT(K, 12);",
     {{0, "BREAKPOINT", {Int(1), Jump(0)}}, {1, "BREAKPOINT", {Kind(Tint, 300), Int(12)}}}},
    {"TaskCreate", "TASK_CREATE(1, Worker);\nWorker: TASK_KILL(1);",
     {{0, "TASK_CREATE", {Int(1), Jump(1)}}, {1, "TASK_KILL", {Int(1)}}}},
    {"ThreeArguments", "LIMIT(X, 0, 100);\nSET_ARRAY(1, 2, X);\nCHECK_LIMIT(X, 1, 0);\nDIAGNO(1);",
     {{0, "LIMIT", {Var(kX), Int(0), Int(100)}}, {1, "SET_ARRAY", {Int(1), Int(2), Var(kX)}},
      {2, "CHECK_LIMIT", {Var(kX), Int(1), Int(0)}}, {3, "DIAGNO", {Int(1), kZero}}}},
    {"OneOperandPerSlot",
     "EXPAND_TABLE(1, 2, 3, 4);\nCLOCKOUT_PAR(1, 2, 3, 4, 5);\nCLOCKOUT(1, 2, 3);\n"
     "WRITE_PDO_CANOPEN(0, 1, 2, 4, A);\nMOVE_REMOTE_MOTOR(1, STEPS_FW, 1000, 50);\n"
     "STOP_REMOTE_MOTOR(1, NO_RAMP, 0, 0);\nTOGGLEBIT(X, 3);\nWRITE_OBJ_CANOPEN(1000H, 0, X, 1);\n"
     "SEND_PDO_CANOPEN(0, 1, 1);\nWRITE_SDO_CANOPEN(5, 6000H, 1, 4, A);\nNMT_CANOPEN(5, OPERATIONAL);\n"
     "WRITE_PROFI_OUT(0, 2, 1, X);\nWRITE_DNET_OUT(0, 2, 0, X);\nWRITE_MODBUS_REG(1, 100, 2, 0, A);\n"
     "SETBIT(X, 3);\nRESETBIT(X, 3);\nCOPYBIT(X, 1, Y, 2);\nMOVEBIT X 1 Y 2;\nSYSTEM_RESET(1);",
     {{0, "EXPAND_TABLE", {Int(1), Int(2), Int(3), Int(4)}},
      {1, "CLOCKOUT_PAR", {Int(1), Int(2), Int(3), Int(4), Int(5)}}, {2, "CLOCKOUT", {Int(1), Int(2), Int(3)}},
      {3, "WRITE_PDO_CANOPEN", {Int(0), Int(1), Int(2), Int(4), Var(kA)}},
      {4, "MOVE_REMOTE_MOTOR", {Int(1), Int(2), Kind(Tint, 1000), Int(50)}},
      {5, "STOP_REMOTE_MOTOR", {Int(1), Int(0), Int(0), Int(0)}}, {6, "TOGGLEBIT", {Var(kX), Int(3)}},
      {7, "WRITE_OBJ_CANOPEN", {Kind(Tint, 0x1000), Int(0), Var(kX), Int(1)}},
      {8, "SEND_PDO_CANOPEN", {Int(0), Int(1), Int(1)}},
      {9, "WRITE_SDO_CANOPEN", {Int(5), Kind(Tint, 0x6000), Int(1), Int(4), Var(kA)}},
      {10, "NMT_CANOPEN", {Int(5), Int(5)}}, {11, "WRITE_PROFI_OUT", {Int(0), Int(2), Int(1), Var(kX)}},
      {12, "WRITE_DNET_OUT", {Int(0), Int(2), Int(0), Var(kX)}},
      {13, "WRITE_MODBUS_REG", {Int(1), Int(100), Int(2), Int(0), Var(kA)}}, {14, "SETBIT", {Var(kX), Int(3)}},
      {15, "RESETBIT", {Var(kX), Int(3)}}, {16, "COPYBIT", {Var(kX), Int(1), Var(kY), Int(2)}},
      {17, "MOVEBIT", {Var(kX), Int(1), Var(kY), Int(2)}}, {18, "SYSTEM_RESET", {Int(1)}}}},
    {"TasksAndMemory",
     "TASK_KILL(1);\nTASK_WAIT(1, TASK_INTERVAL, 100);\nTASK_SIGNAL(2);\nSEND_SYNC_CANOPEN(0);\n"
     "SET_PTR_VAL(%MD100, 4, A);\nSYNC_REMOTE_MOTOR(0);\nDATA_STACK_ALLOC(4);\nDATA_STACK_FREE(4);\n"
     "TASK_PRIORITY(1, 5);\nTASK_PERFORMANCE(1, 0);\nWRITE_ONE_MODBUS_REG(1, 100, X);\nSET_PTR_REAL(%MD100, R);",
     {{0, "TASK_KILL", {Int(1)}}, {1, "TASK_WAIT", {Int(1), Int(1), Int(100)}}, {2, "TASK_SIGNAL", {Int(2)}},
      {3, "SEND_SYNC_CANOPEN", {Int(0)}}, {4, "SET_PTR_VAL", {Kind(Tadrl, 0x100), Int(4), Var(kA)}},
      {5, "SYNC_REMOTE_MOTOR", {Int(0)}}, {6, "DATA_STACK_ALLOC", {Int(4)}}, {7, "DATA_STACK_FREE", {Int(4)}},
      {8, "TASK_PRIORITY", {Int(1), Int(5)}}, {9, "TASK_PERFORMANCE", {Int(1), Int(0)}},
      {10, "WRITE_ONE_MODBUS_REG", {Int(1), Int(100), Var(kX)}}, {11, "SET_PTR_REAL", {Kind(Tadrl, 0x100), Var(kR)}}}},
    {"OptionalLastArguments", "WRITE_OBJ_CANOPEN(1000H, 0, X);\nSEND_PDO_CANOPEN(0, 1);",
     {{0, "WRITE_OBJ_CANOPEN", {Kind(Tint, 0x1000), Int(0), Var(kX), kZero}},
      {1, "SEND_PDO_CANOPEN", {Int(0), Int(1), kZero}}}},
    {"QmzInstructions",
     "MOV(STEPS_FW, 100);\nMOV(FREE_BW);\nSTOP(NO_RAMP, 0);\nPRINT_DISPLAY('Speed %d', X);\n"
     "PRINT_DISPLAY(Timer[0]);\nCLEAR_DISPLAY(16);\nKV_MODULATION_PROFILE(1, 2, 8);\nHISTORY_ADD(5);\n"
     "PRINT_DISPLAY_MSG(3, X);",
     {{0, "MOV", {Int(2), Int(100)}}, {1, "MOV", {Int(1), kZero}}, {2, "STOP", {Int(0), Int(0)}},
      {3, "PRINT_DISPLAY", {Str(0), Var(kX)}}, {4, "PRINT_DISPLAY", {Obj(73), kZero}},
      {5, "CLEAR_DISPLAY", {Int(16)}}, {6, "KV_MODULATION_PROFILE", {Int(1), Int(2), Int(8)}},
      {7, "HISTORY_ADD", {Int(5)}}, {8, "PRINT_DISPLAY_MSG", {Int(3), Var(kX)}}},
     kBoardQmz},
    {"LabelBeforeStatement", "Here: X := 1;\nThere:\nAgain: JMP(There);",
     {{0, "SET", {Var(kX), Int(1)}}, {2, "JMP", {Jump(1), kZero}}}},
    // A label named like an instruction: with its colon it is the label,
    // without it the instruction.
    {"LabelNamedLikeAnInstruction", "CLEAR: CLEAR;\nJMP(CLEAR);", {{0, "CLEAR", {}}, {1, "JMP", {Jump(0), kZero}}}},
    {"LabelThroughStringConstant", "LAB BREAK;\nJMP(Here);", {{0, "BREAK", {}}, {1, "JMP", {Jump(0), kZero}}}},

    // Conditions and blocks.
    {"IfComparison", "IF (X, =, Y) THEN\n  BREAK;\nEND_IF;",
     {{0, "IF", {Var(kX), Int(0), Var(kY), Jump(1), Jump(2)}}, {1, "BREAK", {}}}},
    {"IfWithoutParentheses", "IF X >= 5 THEN\nEND_IF;", {{0, "IF", {Var(kX), Int(5), Int(5), Jump(1), Jump(1)}}}},
    {"IfOneOperand", "IF (X) THEN\nEND_IF;\nIF X THEN\nEND_IF;",
     {{0, "IF", {Var(kX), Int(1), kZero, Jump(1), Jump(1)}}, {2, "IF", {Var(kX), Int(1), kZero, Jump(2), Jump(2)}}}},
    {"IfOperandKinds", "IF (R, <, 2.5) THEN\nEND_IF;\nIF (%MW10, <>, K) THEN (* note\nEND_IF;",
     {{0, "IF", {Var(kR), Int(2), Real(2.5f), Jump(1), Jump(1)}},
      {2, "IF", {Kind(Tadrw, 0x10), Int(1), Kind(Tint, 300), Jump(2), Jump(2)}}}},
    {"IfJumpsToLabels", "L1: BREAK;\nIF (X, =, Y) THEN L1 L2;\nL2: IF (X, =, Y) THEN L1 LX;",
     {{0, "BREAK", {}}, {1, "IF", {Var(kX), Int(0), Var(kY), Jump(0), Jump(2)}},
      {2, "IF", {Var(kX), Int(0), Var(kY), Jump(0), Jump(3)}}}},
    {"IfElse", "IF (X) THEN\n  X := 1;\nELSE\n  X := 2;\nEND_IF;\nBREAK;",
     {{0, "IF", {Var(kX), Int(1), kZero, Jump(1), Jump(3)}}, {1, "SET", {Var(kX), Int(1)}},
      {2, "JMP", {Jump(4), kZero}}, {3, "SET", {Var(kX), Int(2)}}, {5, "BREAK", {}}}},
    {"NestedIf", "IF (X) THEN\n  IF (Y) THEN\n    BREAK;\n  ELSE\n  END_IF;\nEND_IF;",
     {{0, "IF", {Var(kX), Int(1), kZero, Jump(1), Jump(4)}}, {1, "IF", {Var(kY), Int(1), kZero, Jump(2), Jump(4)}},
      {2, "BREAK", {}}, {3, "JMP", {Jump(4), kZero}}}},
    {"IfBitTests", "IF_BITSET (X, 3) THEN\nEND_IF;\nL1: IF_BITRESET X 3 THEN L1;",
     {{0, "IF_BITSET", {Var(kX), Int(3), kZero, Jump(1), Jump(1)}},
      {2, "IF_BITRESET", {Var(kX), Int(3), kZero, Jump(1), Jump(2)}}}},
    {"While", "WHILE (X, <, 10) DO\n  X := X + 1;\nEND_WHILE;",
     {{0, "IF", {Var(kX), Int(2), Int(10), Jump(1), Jump(3)}}, {1, "ADD", {Var(kX), Var(kX), Int(1)}},
      {2, "JMP", {Jump(0), kZero}}}},
    {"WhileBitTests", "WHILE_BITSET (X, 1) DO\nEND_WHILE;\nWHILE_BITRESET X 1 DO\nEND_WHILE;",
     {{0, "IF_BITSET", {Var(kX), Int(1), kZero, Jump(1), Jump(2)}}, {1, "JMP", {Jump(0), kZero}},
      {2, "IF_BITRESET", {Var(kX), Int(1), kZero, Jump(3), Jump(4)}}, {3, "JMP", {Jump(2), kZero}}}},
    {"For", "FOR I := 1 TO 10 DO\n  BREAK;\nEND_FOR;",
     {{0, "SET", {Var(kI), Int(1)}}, {-1, "IF", {Var(kI), Int(3), Int(10), Jump(5), Jump(2)}}, {1, "BREAK", {}},
      {2, "ADD", {Var(kI), Var(kI), Int(1)}}, {-1, "JMP", {Jump(1), kZero}}}},
    // With ":=" glued to the name, '-' is no operator: "BY -2" stays one token.
    {"ForBy", "FOR I:=10 TO K BY -2 DO (* down\nEND_FOR;",
     {{0, "SET", {Var(kI), Int(10), Int(-2)}}, {-1, "IF", {Var(kI), Int(3), Kind(Tint, 300), Jump(4), Jump(2)}},
      {1, "ADD", {Var(kI), Var(kI), Int(-2)}}, {-1, "JMP", {Jump(1), kZero}}}},
    {"ForRealStep", "FOR R := 0.0 TO 1.0 BY 0.25 DO\nEND_FOR;",
     {{0, "SET", {Var(kR), Real(0), Real(0.25f)}}, {-1, "IF", {Var(kR), Int(3), Real(1.0f), Jump(4), Jump(2)}},
      {1, "ADD", {Var(kR), Var(kR), Real(0.25f)}}, {-1, "JMP", {Jump(1), kZero}}}},
    // An EXIT leaves the innermost loop only.
    {"ExitInNestedLoops",
     "FOR I := 1 TO 3 DO\n  WHILE (X) DO\n    EXIT;\n  END_WHILE;\n  EXIT;\nEND_FOR;",
     {{0, "SET", {Var(kI), Int(1)}}, {-1, "IF", {Var(kI), Int(3), Int(3), Jump(8), Jump(2)}},
      {1, "IF", {Var(kX), Int(1), kZero, Jump(3), Jump(5)}}, {2, "JMP", {Jump(5), kZero}},
      {3, "JMP", {Jump(2), kZero}}, {4, "JMP", {Jump(8), kZero}}, {5, "ADD", {Var(kI), Var(kI), Int(1)}},
      {-1, "JMP", {Jump(1), kZero}}}},
    {"ExitsOfOneLoop", "WHILE (X) DO\n  EXIT;\n  IF (Y) THEN\n    EXIT;\n  END_IF;\nEND_WHILE;",
     {{0, "IF", {Var(kX), Int(1), kZero, Jump(1), Jump(5)}}, {1, "JMP", {Jump(5), kZero}},
      {2, "IF", {Var(kY), Int(1), kZero, Jump(3), Jump(4)}}, {3, "JMP", {Jump(5), kZero}},
      {5, "JMP", {Jump(0), kZero}}}},
};

// Each row runs CompilerTest's SetUp and TearDown. Compile then loads the row's own board.
class Statements : public CompilerTest, public ::testing::WithParamInterface<StatementCase> {};

void ExpectRecord(const Record& expected, int index, int offset)
{
    // The trace names the index and mnemonic, since one row can hold many records of the same
    // kind.
    SCOPED_TRACE("record " + std::to_string(index) + " " + expected.mnemonic);
    const CodeRecord& record = CodeTable[size_t(index)];
    EXPECT_EQ(record.SourceLine, expected.line < 0 ? -1 : expected.line + offset);
    // The mnemonic is looked up while the row's board tables are loaded, as Compile left them.
    EXPECT_EQ(int(record.Opcode), FindInstruction(expected.mnemonic));
    for (int slot = 0; slot < kOperandSlots; ++slot) {
        // Slots past the listed ones must be kZero, so a stray operand written into a later slot
        // fails the row.
        const Slot want = slot < int(expected.operands.size()) ? expected.operands[size_t(slot)] : kZero;
        EXPECT_EQ(record.Kind[slot], want.kind) << "slot " << slot;
        EXPECT_EQ(record.Value[slot], want.value) << "slot " << slot;
        EXPECT_FLOAT_EQ(record.Real[slot], want.real) << "slot " << slot;
    }
}

TEST_P(Statements, CompileToTheirRecords)
{
    const StatementCase& c = GetParam();
    ASSERT_EQ(Compile(c.snippet, c.board), (Outcome{CompileOk, 0}));
    // This check catches any extra or missing record. ExitInNestedLoops makes 8 records, so
    // LastCode is 7. Its inner EXIT becomes the JMP at 3 to index 5, past END_WHILE's JMP at 4.
    // Its outer EXIT jumps to 8, past the FOR's closing JMP at 7.
    ASSERT_EQ(LastCode, int(c.records.size()) - 1);
    // In For, index 1 is the IF added before the body. Its first target, 5, lies past the loop,
    // and its second, 2, is the body. Index 4 is the added JMP back to 1.
    for (size_t i = 0; i < c.records.size(); ++i)
        ExpectRecord(c.records[i], int(i), PreludeLines());
}

// GoogleTest names each instance after its row, so row names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Snippets, Statements, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase {
    const char* name;
    std::string snippet;
    Outcome expected;
    // Error rows leave no record, so this is how the coverage test counts an opcode that appears
    // only in a row that ends in an error.
    const char* reaches = nullptr; // the instruction the row compiles, when it has no record
    uint32_t board = kBoardKxr;
};

void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds the long snippets for the nesting and pool limit rows.
std::string Repeat(int count, const std::string& text)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

const ErrorCase kErrors[] = {
    // A number with characters after it is no number.
    {"NegatedName", "X := -A;", {ErrUndefinedName, 0}},
    {"DigitsAndLetters", "X := 12AB;", {ErrUndefinedName, 0}},
    {"TwoPoints", "R := 1.5.5;", {ErrUndefinedName, 0}},
    {"HexWithJunk", "X := 12XH;", {ErrUndefinedName, 0}},
    {"ExponentWithoutDigits", "R := 1E;", {ErrUndefinedName, 0}},
    {"LoneSign", "X := A + -;", {ErrUndefinedName, 0}},
    {"JunkInArgument", "SETBIT(X, 3B);", {ErrUndefinedName, 0}},
    {"JunkInCondition", "IF (X, =, 12AB) THEN", {ErrBadAssignment, 0}},
    {"NegatedNameInCondition", "IF (X, =, -A) THEN", {ErrBadAssignment, 0}},
    {"MemoryTargetWithoutAddress", "%MW := 1;", {ErrSyntax, 0}},
    {"MemoryTargetWithJunk", "%MWXYZ := 1;", {ErrSyntax, 0}},
    {"MemorySourceWithJunk", "X := %MWXYZ;", {ErrSyntax, 0}},
    {"MemorySourceWithoutAddress", "X := %MW;", {ErrSyntax, 0}},
    {"MemorySourceSigned", "X := %MW-1;", {ErrSyntax, 0}},
    {"MemorySourceKind", "X := %MQ1;", {ErrSyntax, 0}},
    // Operands.
    {"UndefinedSource", "X := UNKNOWN;", {ErrUndefinedName, 0}},
    {"UndefinedOperand", "X := A + UNKNOWN;", {ErrUndefinedName, 0}},
    {"LabelAsSource", "Here: X := Here;", {ErrSyntax, 0}},
    {"LabelAsArgument", "Here: SETBIT(X, Here);", {ErrSyntax, 0}},
    {"UndefinedInCondition", "IF (UNKNOWN) THEN", {ErrBadAssignment, 0}},
    // Assignments.
    {"NoSemicolon", "X := 5", {ErrMissingSemicolon, 0}},
    {"CommentHidesSemicolon", "X := 5 (* five", {ErrMissingSemicolon, 0}},
    {"NumberFollowedByParenthesis", "X := 5(3);", {ErrMissingSemicolon, 0}},
    {"EmptySource", "X := (* nothing;", {ErrMissingSemicolon, 0}},
    {"ThirdOperand", "X := A + B C;", {ErrBadAssignment, 0}},
    {"BarIsNoOperator", "X := A | B;", {ErrSyntax, 0}},
    {"LessIsNoOperator", "X := A < B;", {ErrSyntax, 0}},
    {"NotAFunction", "X := SET(A);", {ErrSyntax, 0}},
    {"FunctionWithoutArguments", "X := ABS;", {ErrSyntax, 0}},
    {"FunctionMissingArgument", "X := GETBIT(A);", {ErrUndefinedName, 0}},
    {"InfixNotAnInstruction", "X := 5 6;", {ErrSyntax, 0}},
    {"AddressOfTarget", "&X := 5;", {ErrUnrecognizedCommand, 0}},
    {"AddressOfTargetWithoutSemicolon", "&X := 5", {ErrMissingSemicolon, 0}},
    {"AssignmentAfterLabelWithoutAssign", "Here: X Y Z;", {ErrSyntax, 0}},
    {"MemoryTargetWithoutAssign", "Here: BREAK;\n%MW10 = 5;", {ErrSyntax, 1}},
    // Instructions.
    {"InstructionWithoutSemicolon", "BREAK", {ErrMissingSemicolon, 0}},
    {"LabelNamedLikeAnInstructionStaysAnInstruction", "CLEAR:\nCLEAR (* wipe", {ErrMissingSemicolon, 1}},
    {"NoInstruction", "Here: Here;", {ErrUnrecognizedCommand, 0}},
    {"EmptyOpcode", "---;", {ErrUnrecognizedCommand, 0}, "---"},
    {"OperatorAsStatement", "ADD(X, 1, 2);", {ErrUnrecognizedCommand, 0}, "ADD"},
    {"SetAsStatement", "SET(X, 1);", {ErrUnrecognizedCommand, 0}, "SET"},
    {"ExchangeAsStatement", "XG(X, Y);", {ErrUnrecognizedCommand, 0}, "XG"},
    {"ExchangeAsFunction", "X := XG(Y);", {ErrSyntax, 0}, "XG"},
    {"NewAsStatement", "NEW(1);", {ErrUnrecognizedCommand, 0}, "NEW"},
    {"FunctionAsStatement", "ABS(Y);", {ErrUnrecognizedCommand, 0}},
    {"ResumeWithParentheses", "RESUME(NEXT);", {ErrSyntax, 0}},
    {"ResumeUnknown", "RESUME LATER;", {ErrSyntax, 0}},
    {"JumpWithoutLabel", "JMP;", {ErrSyntax, 0}},
    {"JumpToNowhere", "JMP(NOWHERE);", {ErrUndefinedLabel, 0}},
    {"CallWithoutLabel", "CAL();", {ErrSyntax, 0}},
    {"ListToNowhere", "LIST(NOWHERE);", {ErrUndefinedLabel, 0}},
    {"ListJunkAddress", "LIST(12AB);", {ErrUndefinedLabel, 0}},
    // An argument that is not written is looked up like any other and found nothing.
    {"ListWithoutAddress", "LIST;", {ErrUndefinedLabel, 0}},
    {"ListEmpty", "LIST();", {ErrUndefinedLabel, 0}},
    {"TraceEmpty", "TRACE();", {ErrUndefinedName, 0}},
    {"DefineIntWithoutLabel", "DEFINE_INT(VECTOR_NMM_CAN1);", {ErrUndefinedLabel, 0}},
    {"DefineIntEmpty", "DEFINE_INT();", {ErrUndefinedName, 0}},
    {"DefineIntVarWithoutLabel", "DEFINE_INT_VAR(X, 1);", {ErrUndefinedLabel, 0}},
    {"DefineIntVarWithoutValue", "DEFINE_INT_VAR(X);", {ErrUndefinedName, 0}},
    {"IntWithoutState", "INT(X);", {ErrUndefinedName, 0}},
    {"ErrorEmpty", "ERROR();", {ErrUndefinedName, 0}},
    {"ClearDisplayEmpty", "CLEAR_DISPLAY();", {ErrUndefinedName, 0}, nullptr, kBoardQmz},
    {"BreakpointWithoutLabel", "BREAKPOINT(ON);", {ErrUndefinedLabel, 0}},
    {"TaskCreateEmpty", "TASK_CREATE();", {ErrUndefinedName, 0}},
    {"TraceWithoutParentheses", "TRACE ON;", {ErrSyntax, 0}},
    {"TraceUnknown", "TRACE(LATER);", {ErrUndefinedName, 0}},
    {"DefineIntUnknownVector", "Isr: DEFINE_INT(NOVECTOR, Isr);", {ErrUndefinedName, 0}},
    {"DefineIntNoLabel", "DEFINE_INT(VECTOR_NMM_CAN1, NOWHERE);", {ErrUndefinedLabel, 0}},
    {"DefineIntVarUnknownVariable", "Isr: DEFINE_INT_VAR(UNKNOWN, 1, Isr);", {ErrUndefinedName, 0}},
    {"DefineIntVarUnknownValue", "Isr: DEFINE_INT_VAR(X, UNKNOWN, Isr);", {ErrUndefinedName, 0}},
    {"DefineIntVarNoLabel", "DEFINE_INT_VAR(X, 1, NOWHERE);", {ErrUndefinedLabel, 0}},
    {"IntUnknown", "INT(UNKNOWN, ENABLE);", {ErrUndefinedName, 0}},
    {"IntNumberState", "INT(X, 5);", {ErrUndefinedName, 0}},
    {"SetupWithoutParentheses", "SETUP 3;", {ErrSyntax, 0}},
    {"PrintUnknown", "PRINT(UNKNOWN);", {ErrUndefinedName, 0}},
    {"PrintLabelSecond", "Here: PRINT(X, Here);", {ErrSyntax, 0}},
    {"PrintDisplayVariable", "PRINT_DISPLAY(X);", {ErrSyntax, 0}, nullptr, kBoardQmz},
    {"PrintDisplayMessageString", "PRINT_DISPLAY_MSG('x');", {ErrSyntax, 0}, nullptr, kBoardQmz},
    {"ErrorUnknown", "ERROR(UNKNOWN);", {ErrUndefinedName, 0}},
    {"BreakpointUnknown", "Here: BREAKPOINT(LATER, Here);", {ErrUndefinedName, 0}},
    {"TaskToNowhere", "TASK_CREATE(1, NOWHERE);", {ErrUndefinedLabel, 0}},
    {"MoveWithoutArguments", "MOV();", {ErrSyntax, 0}, nullptr, kBoardQmz},
    {"MoveOnKxr", "MOV(1, 2);", {ErrLabelColon, 0}},
    {"LimitTwoArguments", "LIMIT(X, 1);", {ErrSyntax, 0}},
    {"LimitHighAsStatement", "LIMIT_HI(X, 100);", {CompileOk, 0}},
    {"SetBitOneArgument", "SETBIT(X);", {ErrSyntax, 0}},
    // Conditions.
    {"IfWithoutThen", "IF (X)", {ErrSyntax, 0}},
    {"IfUnknownComparison", "IF (X, ~, Y) THEN", {ErrSyntax, 0}},
    {"IfExtraOperand", "IF (X, =, Y, X) THEN", {ErrSyntax, 0}},
    {"IfToNowhere", "IF (X) THEN NOWHERE;", {ErrUndefinedLabel, 0}},
    {"IfJumpWithoutSemicolon", "Here: IF (X) THEN Here", {ErrMissingSemicolon, 0}},
    {"WhileWithThen", "WHILE (X) THEN", {ErrSyntax, 0}},
    {"WhileWithoutDo", "WHILE (X)", {ErrSyntax, 0}},
    // Blocks.
    {"ElseWithoutIf", "ELSE", {ErrElseWithoutIf, 0}},
    {"SecondElse", "IF (X) THEN\nELSE\nELSE\nEND_IF;", {ErrElseWithoutIf, 2}},
    {"EndIfWithoutIf", "END_IF;", {ErrEndIfWithoutIf, 0}},
    {"EndWhileWithoutWhile", "END_WHILE;", {ErrEndWhileWithoutWhile, 0}},
    {"EndWhileClosingFor", "WHILE (X) DO\nFOR I := 1 TO 2 DO\nEND_WHILE;\nEND_FOR;", {ErrEndWhileWithoutWhile, 2}},
    {"EndForWithoutFor", "END_FOR;", {ErrEndForWithoutFor, 0}},
    {"EndForClosingWhile", "FOR I := 1 TO 2 DO\nWHILE (X) DO\nEND_FOR;\nEND_WHILE;", {ErrEndForWithoutFor, 2}},
    {"ExitOutsideLoop", "IF (X) THEN\nEXIT;\nEND_IF;", {ErrExitNotAllowed, 1}},
    {"TextAfterElse", "IF (X) THEN\nELSE X := 1;\nEND_IF;", {ErrSyntax, 1}},
    {"TextAfterEndIf", "IF (X) THEN\nEND_IF BREAK;", {ErrSyntax, 1}},
    {"TextAfterEndWhile", "WHILE (X) DO\nEND_WHILE X := 1;", {ErrSyntax, 1}},
    {"TextAfterExit", "WHILE (X) DO\nEXIT BREAK;\nEND_WHILE;", {ErrSyntax, 1}},
    {"TextAfterEndFor", "FOR I := 1 TO 2 DO\nEND_FOR BREAK;", {ErrSyntax, 1}},
    {"TextAfterDo", "FOR I := 1 TO 2 DO X := 1;\nEND_FOR;", {ErrSyntax, 0}},
    {"TextAfterBy", "FOR I := 1 TO 9 BY 2 DO BREAK;\nEND_FOR;", {ErrSyntax, 0}},
    // The code wizard's EXIT line: a second ';' ends nothing more.
    {"ExitWithTwoSemicolons", "WHILE (X) DO\nEXIT;; (*Exit from FORs or WHILEs constructs*)\nEND_WHILE;",
     {CompileOk, 0}},
    {"CommentAfterBlockWords", "WHILE (X) DO\nEXIT; (* out\nEND_WHILE (* done\n", {CompileOk, 0}},
    {"ForWithoutAssign", "FOR I = 1 TO 2 DO", {ErrSyntax, 0}},
    {"ForWithoutTo", "FOR I := 1 UNTIL 2 DO", {ErrSyntax, 0}},
    {"ForWithoutDo", "FOR I := 1 TO 2", {ErrSyntax, 0}},
    {"ForByWithoutDo", "FOR I := 1 TO 2 BY 1", {ErrSyntax, 0}},
    {"ForUnknownVariable", "FOR J := 1 TO 2 DO", {ErrUndefinedName, 0}},
    {"ForUnknownLimit", "FOR I := 1 TO N DO", {ErrUndefinedName, 0}},
    // Blocks left open at the end.
    {"OpenIf", "BREAK;\nIF (X) THEN", {ErrMissingEndIf, 1}},
    {"OpenWhile", "WHILE (X) DO\nBREAK;", {ErrWhileWithoutEndWhile, 0}},
    {"OpenFor", "BREAK;\nFOR I := 1 TO 2 DO\nBREAK;", {ErrForWithoutEndFor, 1}},
    {"OpenIfInsideOpenWhile", "WHILE (X) DO\nIF (X) THEN", {ErrMissingEndIf, 1}},
    // The stacks hold 64 open blocks, 64 open loops and 64 pending EXITs.
    {"SixtyFourIfs", Repeat(64, "IF (X) THEN\n") + Repeat(64, "END_IF;\n"), {CompileOk, 0}},
    {"SixtyFiveIfs", Repeat(65, "IF (X) THEN\n"), {ErrTooDeeplyNested, 64}},
    {"SixtyFiveWhiles", Repeat(65, "WHILE (X) DO\n"), {ErrTooDeeplyNested, 64}},
    {"SixtyFiveFors", Repeat(65, "FOR I := 1 TO 2 DO\n"), {ErrTooDeeplyNested, 64}},
    {"SixtyFiveLoops", Repeat(40, "WHILE (X) DO\n") + Repeat(25, "FOR I := 1 TO 2 DO\n"), {ErrTooDeeplyNested, 64}},
    {"SixtyFourExits", "WHILE (X) DO\n" + Repeat(64, "EXIT;\n") + "END_WHILE;", {CompileOk, 0}},
    {"SixtyFiveExits", "WHILE (X) DO\n" + Repeat(65, "EXIT;\n") + "END_WHILE;", {ErrTooDeeplyNested, 65}},
    // 1040 strings of 62 characters fill 65520 bytes of the pool; one more does not fit.
    {"StringPoolFull", Repeat(1041, "PRINT('" + std::string(62, 's') + "');\n"), {ErrNotEnoughMemory, 1040}},
};

class StatementErrors : public CompilerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(StatementErrors, ReportTheErrorAtItsLine)
{
    const ErrorCase& c = GetParam();
    EXPECT_EQ(Compile(c.snippet, c.board), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Snippets, StatementErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatementCoverage, EveryOpcodeIsReachedByARow)
{
    // Collects the opcodes reached by any row on either board, from the expected records and from
    // the error rows' reaches field.
    std::set<int> reached;
    for (uint32_t board : {kBoardKxr, kBoardQmz}) {
        // Each board's tables are loaded before its rows' mnemonics are looked up. MOV, for
        // example, compiles on Qmz but fails on Kxr.
        StartCompile(board);
        for (const StatementCase& c : kStatements) {
            if (c.board != board)
                continue;
            for (const Record& r : c.records)
                reached.insert(FindInstruction(r.mnemonic));
        }
        // A failed compile leaves no record, so an error row reaches an opcode only through
        // reaches.
        for (const ErrorCase& c : kErrors) {
            if (c.board == board && c.reaches != nullptr)
                reached.insert(FindInstruction(c.reaches));
        }
    }
    // Any opcode from 0 to kOpcodeCount - 1 that no row reaches fails and is named by its number.
    for (int opcode = 0; opcode < kOpcodeCount; ++opcode)
        EXPECT_TRUE(reached.count(opcode)) << "opcode " << opcode << " is reached by no row";
    // A plain TEST gets no CompilerTest TearDown, so the symbol tables that StartCompile filled
    // are reset here.
    ResetSymbolTables();
}

class CodePass : public CompilerTest {};

TEST_F(CodePass, StringsGoIntoThePoolInOrder)
{
    ASSERT_EQ(Compile("PRINT('Hi');\nPRINT('It$'s', X);\nPRINT();\nSETUP(1, 'abc');"), (Outcome{CompileOk, 0}));
    // PRINT() adds an empty string of one terminator byte, and $' is stored as the two characters
    // written. sizeof counts the literal's final NUL, giving 3 + 6 + 1 + 4 = 14 bytes.
    const char expected[] = "Hi\0It$'s\0\0abc"; // with the terminator of the last
    ASSERT_EQ(StringPoolSize, int32_t(sizeof expected));
    EXPECT_EQ(std::memcmp(StringPool.data(), expected, sizeof expected), 0);
}

TEST_F(CodePass, TaskCreateRegistersTheTaskByNumber)
{
    ASSERT_EQ(Compile("TASK_CREATE(1, Worker);\nTASK_CREATE(2, Worker);\nTASK_CREATE(64, Other);\n"
                      "TASK_CREATE(3, 12);\nWorker: BREAK;\nOther: BREAK;"),
              (Outcome{CompileOk, 0}));
    // Four creates give two tasks. Numbers 1 and 2 share WORKER, and number 3 gets 12 instead of a
    // label, so no task comes of it. WORKER's code index is 4 because each of the four lines
    // before its label yields one record.
    ASSERT_EQ(LastTask, 1);
    // Names are stored upper-cased, and IsTaskDefined finds them in lower case too.
    EXPECT_STREQ(TaskTable[0].Name, "WORKER");
    EXPECT_EQ(TaskTable[0].CodeIndex, 4);
    EXPECT_EQ(TaskTable[0].SourceLine, PreludeLines() + 4);
    EXPECT_STREQ(TaskTable[1].Name, "OTHER");
    EXPECT_TRUE(IsTaskDefined("worker"));
    EXPECT_EQ(FindTaskLine("OTHER"), PreludeLines() + 5);
    // Slots are indexed by task number, and each holds its task's index in TaskTable.
    EXPECT_EQ(TaskSlots[1].Used, 1u);
    EXPECT_EQ(TaskSlots[1].TaskIndex, 0u);
    // The same label under a second number is that task too.
    EXPECT_EQ(TaskSlots[2].Used, 1u);
    EXPECT_EQ(TaskSlots[2].TaskIndex, 0u);
    EXPECT_EQ(TaskSlots[3].Used, 0u); // no label
    // Number 64 put OTHER in the task table, yet none of the slots checked here is marked.
    for (int number = 4; number < kTaskSlotCount; ++number)
        EXPECT_EQ(TaskSlots[size_t(number)].Used, 0u) << number;
}

TEST_F(CodePass, AStringConstantLongerThanATokenIsRefused)
{
    // The definitions are made directly rather than through a declarations pass. The constant's
    // text is then set to 65 characters, and using it as an assignment's source fails the code
    // pass with ErrSyntax.
    StartCompile();
    SourceLines lines = {"X := 1;"};
    const StoreResult def = AddDef("S", "S", TypeString);
    ASSERT_EQ(SetDefText(def.Index, std::string(65, 'S')), StoreError::None);
    ASSERT_TRUE(AddVariable("X", "X", TypeInt).Ok());
    lines = {"X := S;"};
    int line = -1;
    EXPECT_EQ(RunCodePass(lines, line, {}), ErrSyntax);
}

TEST_F(CodePass, ProgressEveryThirtySecondLine)
{
    // A hundred BREAK lines and no declarations give one record per line.
    const SourceLines lines(100, "BREAK;");
    std::vector<int> percents;
    int line = 0;
    ASSERT_EQ(RunDeclarationsPass(lines, line, {}), CompileOk);
    ASSERT_EQ(RunCodePass(lines, line, [&](int percent) { percents.push_back(percent); }), CompileOk);
    EXPECT_EQ(percents, (std::vector<int>{33, 43, 54, 65})); // 33 + line * 34 / 100
    EXPECT_EQ(LastCode, 99);
}

// Programs made of every kind of statement, with labels before, between and
// after them: the code index of each label must be the index of the first
// record generated at or after its line.
SourceLines GeneratedProgram(uint32_t seed, int statements)
{
    // One open block: the word that closes it, whether it is a loop, and whether an ELSE was
    // already written. This allows one ELSE per IF and none in a loop.
    struct Open {
        std::string closer;
        bool loop;
        bool hasElse;
    };
    SourceLines lines = ProgramLines(kPrelude);
    std::vector<Open> open;
    int labels = 0;
    int loops = 0;
    // A linear congruential generator that uses the bits from 16 up. Each seed always gives the
    // same program, so a failing seed can be rerun.
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int i = 0; i < statements; ++i) {
        // About one statement in three gets the next label, numbered in order.
        const std::string label = next(3) == 0 ? "G" + std::to_string(labels++) + ": " : "";
        std::string statement;
        // Choices 0 to 12 are listed and 13 falls to the default JMP(G0). A choice that fits
        // nothing at this point leaves only the label on its line.
        switch (next(14)) {
        case 0: statement = "X := X + 1;"; break;
        case 1: statement = "SETBIT(X, 3);"; break;
        case 2: break; // the label alone
        // An unclosed comment runs only to the end of its line, so the next line still compiles.
        case 3: statement = "(* a comment"; break;
        // Jumps to G0 and G0_END. Both exist in every program because the lines appended after the
        // loop define them.
        case 4: statement = "IF (X) THEN G0 G0_END;"; break;
        case 5:
            statement = "IF (X, <, 5) THEN";
            open.push_back({"END_IF;", false, false});
            break;
        case 6:
            statement = "WHILE (X) DO";
            open.push_back({"END_WHILE;", true, false});
            ++loops;
            break;
        case 7:
            statement = "FOR I := 1 TO 10 BY 2 DO";
            open.push_back({"END_FOR;", true, false});
            ++loops;
            break;
        // Closes only the innermost block, or nothing when no block is open. loops is kept in step
        // so EXIT appears only inside a loop.
        case 8:
            if (!open.empty()) {
                statement = open.back().closer;
                loops -= open.back().loop ? 1 : 0;
                open.pop_back();
            }
            break;
        case 9:
            if (!open.empty() && !open.back().loop && !open.back().hasElse) {
                statement = "ELSE";
                open.back().hasElse = true;
            }
            break;
        case 10:
            // loops counts the open WHILE and FOR blocks, so EXIT is written only where a loop
            // encloses it.
            if (loops > 0)
                statement = "EXIT;";
            break;
        case 11:
            // A declaration block goes between statements only when no label was drawn, because
            // continue skips the line that would carry the label.
            if (label.empty()) {
                lines.push_back("VAR");
                lines.push_back("V" + std::to_string(i) + " : INT;");
                lines.push_back("END_VAR");
                continue;
            }
            break;
        // Pushes a blank line, then the break leads to pushing the label alone, or an empty line
        // when there is none.
        case 12: lines.push_back(""); break;
        default: statement = "JMP(G0);"; break;
        }
        lines.push_back(label + statement);
    }
    // Blocks still open are closed innermost first so that the program compiles.
    for (; !open.empty(); open.pop_back())
        lines.push_back(open.back().closer);
    // A final label after all records, whose index must be LastCode + 1. When no label was drawn,
    // this line is G0.
    lines.push_back("G" + std::to_string(labels) + ":");
    lines.push_back("G0_END:");
    return lines;
}

// The index of the first record generated at or after line (records the
// compiler adds carry no line), LastCode + 1 when none.
int FirstRecordAtOrAfter(int line)
{
    // Records the compiler adds have SourceLine -1 and never match. The search depends on records
    // following their source lines in order.
    for (int i = 0; i <= LastCode; ++i) {
        if (CodeTable[size_t(i)].SourceLine >= line)
            return i;
    }
    return LastCode + 1;
}

TEST_F(CodePass, LabelAddressesAgreeOnGeneratedPrograms)
{
    // Forty seeds of 300 statements each. Each label's index from the declarations pass must match
    // both the index the code pass met and the first record at or after the label's line.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartCompile();
        const SourceLines lines = GeneratedProgram(seed, 300);
        int line = -1;
        ASSERT_EQ(RunDeclarationsPass(lines, line, {}), CompileOk) << "line " << line << ": " << lines[size_t(line)];
        ASSERT_EQ(RunCodePass(lines, line, {}), CompileOk) << "line " << line << ": " << lines[size_t(line)];
        ASSERT_EQ(OpenBlockError(line), CompileOk);
        // Ensures there are enough labels for the comparison to mean something.
        ASSERT_GT(LastLabel, 10);
        for (int label = 0; label <= LastLabel; ++label) {
            SCOPED_TRACE(LabelTable[size_t(label)].Name);
            // CodePassLabelIndex holds, for each label, the record index the code pass found where
            // it met that label.
            EXPECT_EQ(LabelTable[size_t(label)].CodeIndex, CodePassLabelIndex[size_t(label)]);
            EXPECT_EQ(LabelTable[size_t(label)].CodeIndex, FirstRecordAtOrAfter(LabelTable[size_t(label)].SourceLine));
        }
    }
}

TEST_F(CodePass, ANewCodePassStartsWithEveryLabelUnmet)
{
    StartCompile();
    const SourceLines lines = GeneratedProgram(7, 300);
    int line = -1;
    ASSERT_EQ(RunDeclarationsPass(lines, line, {}), CompileOk);
    ASSERT_EQ(RunCodePass(lines, line, {}), CompileOk);
    ASSERT_GT(LastLabel, 10);
    // The last label must have been met, so the all -1 check after ResetBlockStacks shows that the
    // reset cleared it.
    ASSERT_NE(CodePassLabelIndex[size_t(LastLabel)], -1);
    ResetBlockStacks();
    for (size_t label = 0; label < CodePassLabelIndex.size(); ++label)
        ASSERT_EQ(CodePassLabelIndex[label], -1) << "label " << label;
}

TEST_F(CodePass, LabelsThatDisagreeFailTheCompile)
{
    // No prelude here. L1 labels record 1, and L2, alone on its line, labels the JMP at 2.
    const SourceLines lines = ProgramLines("BREAK;\nL1: BREAK;\nL2:\nJMP(L1);");
    int line = -1;
    ASSERT_EQ(RunDeclarationsPass(lines, line, {}), CompileOk);
    // LabelTable[1] is L2, whose index is 2. Raising it to 3 makes the code pass meet L2 at a
    // different index, and the pass fails naming L2's line.
    LabelTable[1].CodeIndex += 1; // as if a statement had been counted wrong
    EXPECT_EQ(RunCodePass(lines, line, {}), ErrNotEnoughMemory);
    EXPECT_EQ(line, 2);
}

// A typed line compiles into a record of its own and leaves the program's
// tables, blocks and tasks alone.
class TypedLine : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        // The program has two records and an 8-byte pool holding Program and its terminator.
        // Record 0 is saved to show, byte for byte, that typed lines leave it alone.
        ASSERT_EQ(Compile("PRINT('Program');\nWorker: BREAK;"), (Outcome{CompileOk, 0}));
        m_program = CodeTable[0];
    }
    void ExpectProgramUntouched()
    {
        EXPECT_EQ(LastCode, 1);
        EXPECT_EQ(std::memcmp(&CodeTable[0], &m_program, sizeof m_program), 0);
        EXPECT_EQ(StringPoolSize, 8);
        EXPECT_EQ(LastTask, -1);
        EXPECT_TRUE(IfStack.Empty());
        EXPECT_TRUE(WhileStack.Empty());
    }
    TypedStatement Typed(const char* line, const char* mnemonic)
    {
        // ASSERT cannot be used in a function that returns a value, so a tokenizing failure is
        // reported with EXPECT and the statement is still returned.
        EXPECT_EQ(TokenizeTerminalLine(line), kTokensReady);
        TypedStatement statement;
        // The typed compile calls read the tokens of the last TokenizeTerminalLine. The opcode is
        // set from the mnemonic here, as a caller would set it.
        statement.Record.Opcode = uint32_t(FindInstruction(mnemonic));
        return statement;
    }
    CodeRecord m_program{};
};

TEST_F(TypedLine, AnInstruction)
{
    // Lower-case names and a missing semicolon are both accepted: x resolves to variable X.
    TypedStatement statement = Typed("setbit(x, 3)", "SETBIT");
    ASSERT_EQ(CompileTypedInstruction(statement), CompileOk);
    EXPECT_EQ(statement.Record.Kind[0], Tvar);
    EXPECT_EQ(statement.Record.Value[0], kX);
    EXPECT_EQ(statement.Record.Value[1], 3);
    ExpectProgramUntouched();
}

TEST_F(TypedLine, StringsStayInTheStatement)
{
    TypedStatement statement = Typed("PRINT('Typed $'text', X)", "PRINT");
    ASSERT_EQ(CompileTypedInstruction(statement), CompileOk);
    // The string stays in the statement with $' as written. Slot 0 holds offset 0 within the
    // statement's own strings, and the program's pool still begins with Program.
    EXPECT_EQ(statement.FirstString(), "Typed $'text");
    EXPECT_EQ(statement.Record.Kind[0], Tstrg);
    EXPECT_EQ(statement.Record.Value[0], 0);
    EXPECT_EQ(statement.Record.Kind[1], Tvar);
    EXPECT_STREQ(StringPool.data(), "Program");
    ExpectProgramUntouched();
}

TEST_F(TypedLine, BlocksAndTasksAreNotOpened)
{
    TypedStatement condition = Typed("IF (X) THEN", "IF");
    ASSERT_EQ(CompileTypedInstruction(condition), CompileOk);
    EXPECT_EQ(condition.Record.Value[3], 1); // the record after index 0
    // DO in place of THEN is accepted as well. Neither IF opens a block, so both block stacks stay
    // empty.
    TypedStatement loop = Typed("IF (X) DO", "IF");
    ASSERT_EQ(CompileTypedInstruction(loop), CompileOk);
    TypedStatement task = Typed("TASK_CREATE(2, Worker)", "TASK_CREATE");
    ASSERT_EQ(CompileTypedInstruction(task), CompileOk);
    EXPECT_EQ(task.Record.Kind[1], Tjump);
    // Worker resolves to the program's record 1, but slot 2 is not marked used.
    EXPECT_EQ(task.Record.Value[1], 1);
    EXPECT_EQ(TaskSlots[2].Used, 0u);
    ExpectProgramUntouched();
}

TEST_F(TypedLine, FunctionFormsAndOperands)
{
    TypedStatement function = Typed("X := ABS(Y)", "ABS");
    // The argument list fills from slot 1, so slot 0's kind is set here as the assignment's target
    // would set it.
    function.Record.Kind[0] = Tvar;
    ASSERT_EQ(CompileTypedArgList(function, 3), CompileOk); // the '(' at index 3 is passed over
    EXPECT_EQ(function.Record.Kind[1], Tvar);
    EXPECT_EQ(function.Record.Value[1], kY);

    TypedStatement infix = Typed("X := A OR 5", "OR");
    // Token 2 is A, the first operand of the infix OR. A goes into slot 1 and 5 into slot 2.
    ASSERT_EQ(CompileTypedArgList(infix, 2), CompileOk);
    EXPECT_EQ(infix.Record.Value[1], kA);
    EXPECT_EQ(infix.Record.Value[2], 5);

    TypedStatement operand = Typed("X := 12AB", "SET");
    // Token 2 is read into slot 1. After the line is tokenized again, the same call reads the new
    // token, and %MR10 gives Tadrf with its digits read as hexadecimal, so 10 becomes 0x10.
    EXPECT_EQ(CompileTypedOperand(operand, 2, 1), ErrUndefinedName);
    ASSERT_EQ(TokenizeTerminalLine("X := %MR10"), kTokensReady);
    ASSERT_EQ(CompileTypedOperand(operand, 2, 1), CompileOk);
    EXPECT_EQ(operand.Record.Kind[1], Tadrf);
    EXPECT_EQ(operand.Record.Value[1], 0x10);

    TypedStatement unknown = Typed("FOO(1)", "SET");
    // FOO is no instruction, so the compile fails whatever opcode the statement was given.
    EXPECT_EQ(CompileTypedInstruction(unknown), ErrUnrecognizedCommand);
    ExpectProgramUntouched();
}

} // namespace
