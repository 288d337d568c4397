// A typed line becomes one command in the terminal command buffer, or a
// refusal with the compiler's message.
#include "terminal/command/TypedCommand.h"

#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Opcodes.h"
#include "compiler/Passes.h"
#include "compiler/PassState.h"
#include "link/BoardState.h"
#include "terminal/TerminalState.h"
#include "tests/compiler/PassFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Variables X=0, Y=1, R=128; constants K (INT 300), KR (REAL 2.5), the STRING
// constants ALIAS ('X'), NUM ('7') and the cycle C1 -> C2 -> C1.
const char* const kProgram = "VAR\n"
                             "X : INT;\n"
                             "Y : INT;\n"
                             "R : REAL;\n"
                             "END_VAR\n"
                             "VAR CONSTANT\n"
                             "K : INT := 300;\n"
                             "KR : REAL := 2.5;\n"
                             "ALIAS : STRING := 'X';\n"
                             "NUM : STRING := '7';\n"
                             "C1 : STRING := 'C2';\n"
                             "C2 : STRING := 'C1';\n"
                             "END_VAR\n"
                             "X := 1;\n"
                             "PRINT('Program');";

// Variable numbers of X and Y in kProgram's declaration order; R, declared as REAL, is numbered
// 128.
constexpr int32_t kX = 0, kY = 1;

// Expected kind and value of one buffer slot. The real field is compared only when the kind is
// Treal.
struct SlotValue {
    int slot;
    uint8_t kind;
    int32_t value;
    float real = 0;
};

// One typed line with its expected opcode, slot contents and, when string is set, the text
// TermCmdString must hold.
struct LineCase {
    const char* name;
    const char* line;
    uint32_t opcode;
    std::vector<SlotValue> expected;
    const char* string = nullptr;
};

// SetUp compiles kProgram through both passes and saves CodeTable[0] and LastCode. It then fills
// every slot with kind 9 and value 77, so each case proves it overwrote or cleared the slots it
// checks. TearDown checks that compiling a typed line changed none of the program's tables.
class TypedLineBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartCompile(kBoardKxr);
        const SourceLines lines = ProgramLines(kProgram);
        int line = -1;
        ASSERT_EQ(RunDeclarationsPass(lines, line, {}), CompileOk);
        ASSERT_EQ(RunCodePass(lines, line, {}), CompileOk);
        m_record0 = CodeTable[0];
        m_lastCode = LastCode;
        ResetBoardState();
        ResetTerminalState();
        // What an earlier command left in the buffer.
        std::fill(std::begin(TermCmdKinds), std::end(TermCmdKinds), uint8_t(9));
        std::fill(std::begin(TermCmdInts), std::end(TermCmdInts), 77);
    }
    void TearDown() override
    {
        // The program's tables stay as the compile left them.
        EXPECT_EQ(LastCode, m_lastCode);
        EXPECT_EQ(std::memcmp(&CodeTable[0], &m_record0, sizeof m_record0), 0);
        // "Program" comes from kProgram's PRINT and must stay the pool's first string, so a typed
        // PRINT such as 'Hi there' is never added to the pool.
        EXPECT_STREQ(StringPool.data(), "Program");
        ResetSymbolTables();
        ResetPassState();
        ResetBoardState();
        ResetTerminalState();
    }
    CodeRecord m_record0{};
    int32_t m_lastCode = -1;
};

class TypedLineCompiles : public TypedLineBase, public ::testing::WithParamInterface<LineCase> {};

TEST_P(TypedLineCompiles, IntoTheCommandBuffer)
{
    const LineCase& c = GetParam();
    ASSERT_EQ(CompileTypedLine(c.line), CompileOk) << c.line;
    EXPECT_EQ(TermCmdOpcode, c.opcode);
    for (const SlotValue& s : c.expected) {
        EXPECT_EQ(TermCmdKinds[s.slot], s.kind) << "slot " << s.slot;
        // Reals are compared with a float tolerance, since 1E3 and 2.5 pass through float
        // conversion.
        if (s.kind == Treal) {
            EXPECT_FLOAT_EQ(TermCmdReals[s.slot], s.real) << "slot " << s.slot;
        } else {
            EXPECT_EQ(TermCmdInts[s.slot], s.value) << "slot " << s.slot;
        }
    }
    if (c.string)
        EXPECT_STREQ(TermCmdString, c.string);
}

// Examples: "10H" is hex and gives 16, "0FFFFFFFFH" sets all 32 bits and reads back as -1, and
// "%MW1A0" gives address 0x1A0. ALIAS ('X') stands for variable X, and NUM ('7') stands for the
// number 7. BREAK leaves slots 0 and 5 at kind 0 with value 0, replacing the 9/77 fill.
const LineCase kLines[] = {
    {"HexPlusOne", "X := 10H + 1", OpAdd, {{0, Tvar, kX}, {1, Tdint, 16}, {2, Tdint, 1}}},
    {"DecimalPlusOne", "x := 10 + 1", OpAdd, {{0, Tvar, kX}, {1, Tdint, 10}, {2, Tdint, 1}}},
    {"Real", "X := 2.5", OpSet, {{0, Tvar, kX}, {1, Treal, 0, 2.5f}}},
    {"RealWithExponent", "X := 1E3", OpSet, {{1, Treal, 0, 1000.0f}}},
    {"Negative", "X := -5", OpSet, {{1, Tdint, -5}}},
    {"AllBitsHex", "X := 0FFFFFFFFH;", OpSet, {{1, Tdint, -1}}},
    {"MemoryTarget", "%MW1A0 := 5", OpSet, {{0, Tadrw, 0x1A0}, {1, Tdint, 5}}},
    {"MemoryValue", "X := %MR10", OpSet, {{1, Tadrf, 0x10}}},
    {"IndirectTarget", "#X := 1", OpSet, {{0, Txvar, kX}}},
    {"VariableNumber", "X := &Y", OpSet, {{1, Tusnt, kY}}},
    {"IndirectValue", "X := #Y", OpSet, {{1, Txvar, kY}}},
    {"Variable", "X := Y", OpSet, {{1, Tvar, kY}}},
    {"RealVariable", "R := R * 2", OpMul, {{0, Tvar, 128}, {1, Tvar, 128}, {2, Tdint, 2}}},
    {"ConstantSimple", "X := K", OpSet, {{1, TypeInt, 300}}},
    {"ConstantOperator", "X := K - Y", OpSub, {{1, TypeInt, 300}, {2, Tvar, kY}}},
    {"RealConstant", "X := KR / 2", OpDiv, {{1, Treal, 0, 2.5f}, {2, Tdint, 2}}},
    {"SymbolSimple", "X := ON", OpSet, {{1, Tdint, 1}}},
    {"SymbolOperator", "X := ON & Y", OpAnd, {{1, Tdint, 1}, {2, Tvar, kY}}},
    {"ObjectTarget", "DRIVER_STATUS := 3", OpSet, {{0, Tobj, 104}, {1, Tdint, 3}}},
    {"ObjectValue", "X := DRIVER_STATUS", OpSet, {{1, Tobj, 104}}},
    {"StringConstantTarget", "ALIAS := 4", OpSet, {{0, Tvar, kX}, {1, Tdint, 4}}},
    {"StringConstantValue", "Y := ALIAS", OpSet, {{1, Tvar, kX}}},
    {"StringConstantLiteral", "Y := NUM + 1", OpAdd, {{1, Tdint, 7}, {2, Tdint, 1}}},
    {"Instruction", "SETBIT(X, 3)", 85, {{0, Tvar, kX}, {1, Tsnt, 3}}},
    {"InstructionWithString", "PRINT('Hi there')", OpPrint, {{0, Tstrg, 0}}, "Hi there"},
    {"FunctionForm", "X := ABS(Y)", 50, {{0, Tvar, kX}, {1, Tvar, kY}}},
    {"InfixForm", "X := Y SHL 2", 10, {{0, Tvar, kX}, {1, Tvar, kY}, {2, Tsnt, 2}}},
    {"UntouchedSlotsCleared", "BREAK", OpBreak, {{0, 0, 0}, {5, 0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Forms, TypedLineCompiles, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    const char* line;
    int error;
};

class TypedLineRefused : public TypedLineBase, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TypedLineRefused, WithTheCompilerMessage)
{
    EXPECT_EQ(CompileTypedLine(GetParam().line), GetParam().error) << GetParam().line;
}

// "#K" is refused because K is a constant, not a variable. C1 and C2 name each other, so "C1 + 1"
// ends in a syntax error instead of looping, and C1 on its own names no value.
const RefusalCase kRefusals[] = {
    {"NeitherInstructionNorAssignment", "FOO", ErrUnrecognizedCommand},
    {"NoAssignSign", "X 5", ErrUnrecognizedCommand},
    {"UnknownTarget", "FOO := 1", ErrUnrecognizedCommand},
    {"IndirectUnknown", "#K := 1", ErrUnrecognizedCommand},
    {"NothingAssigned", "X :=", ErrSyntax},
    {"UnknownName", "X := NOPE", ErrUndefinedName},
    {"UnknownNameInOperator", "X := Y + NOPE", ErrUndefinedName},
    {"NumberWithJunk", "X := 12AB", ErrSyntax},
    {"TwoPoints", "X := 1.2.3", ErrSyntax},
    {"BadHex", "X := 1GH", ErrSyntax},
    {"OperandWithJunk", "X := 10 + 1X", ErrSyntax},
    {"NoSecondOperand", "X := 5 +", ErrSyntax},
    {"MemoryWithoutAddress", "%MW := 1", ErrSyntax},
    {"MemoryBadDigits", "%MWXYZ := 1", ErrSyntax},
    {"MemorySignedAddress", "%MW-10 := 1", ErrSyntax},
    {"MemoryBadWidth", "%MQ10 := 1", ErrSyntax},
    {"MemoryValueBadDigits", "X := %MWZZ", ErrSyntax},
    {"UnknownInfixName", "X := Y FOO 2", ErrSyntax},
    {"UnclosedString", "PRINT('abc", ErrSyntax},
    {"CycleOfStringConstants", "X := C1 + 1", ErrSyntax},
    {"StringConstantIsNoValue", "X := C1", ErrSyntax},
    {"InstructionError", "PRINT(NOPE)", ErrUndefinedName},
    {"InstructionMissingArgument", "SETBIT(X)", ErrSyntax},
};

INSTANTIATE_TEST_SUITE_P(Errors, TypedLineRefused, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

using TypedLine = TypedLineBase;

// Compiling SYSTEM_RESET alone marks the breakpoints for resending, before any command is sent.
TEST_F(TypedLine, SystemResetResendsTheBreakpoints)
{
    ASSERT_EQ(CompileTypedLine("SYSTEM_RESET(0)"), CompileOk);
    EXPECT_EQ(TermCmdOpcode, uint32_t(OpSystemReset));
    EXPECT_EQ(BreakpointsChanged, 1);
}

// Opcode lookup is exact and case-sensitive: "add" is not found. Hidden rows such as SET still
// count, and an empty or unknown name gives -1.
TEST_F(TypedLine, OpcodesAreFoundByTheirExactName)
{
    EXPECT_EQ(FindCommandOpcode("ADD"), OpAdd);
    EXPECT_EQ(FindCommandOpcode("SYSTEM_RESET"), OpSystemReset);
    EXPECT_EQ(FindCommandOpcode("SET"), OpSet); // hidden rows count
    EXPECT_EQ(FindCommandOpcode("add"), -1);
    EXPECT_EQ(FindCommandOpcode(""), -1);
    EXPECT_EQ(FindCommandOpcode("X"), -1);
}

} // namespace
