// The declarations pass: variables and constants with their values, the
// program comment and PWD_FILE value, labels with their code indices, and
// every error it reports at its line.
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/Passes.h"
#include "compiler/PassState.h"
#include "compiler/RecordCount.h"
#include "compiler/SymbolTables.h"

#include "PassFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Runs the pass with no progress callback and returns its error together with the source line it
// left in line.
Outcome Declare(const SourceLines& lines)
{
    int line = -1;
    const int error = RunDeclarationsPass(lines, line, {});
    return {error, line};
}

// Lets the cases be written as single strings with "\n" between source lines, split through
// ProgramLines.
Outcome Declare(std::string_view text)
{
    return Declare(ProgramLines(text));
}

// Gives names and strings of an exact length for the 40/41-character name limit and the
// 62/63-character string limit.
std::string Repeat(int count, char c)
{
    return std::string(size_t(count), c);
}

// A VAR block of count variables of one type.
std::string VarBlock(int count, const char* type)
{
    std::string text = "VAR\n";
    for (int i = 0; i < count; ++i)
        text += "V" + std::to_string(i) + " : " + type + ";\n";
    return text + "END_VAR";
}

std::string TenLines()
{
    return "VAR\nA : INT;\nB : INT;\n\n(* no end *)\nC : INT;\nD : INT;\nE : INT;\nF : INT;\nG : INT;";
}

// One table-driven case: a source text and the error and zero-based source line it must give.
struct DeclarationErrorCase {
    const char* name;
    std::string program;
    Outcome expected;
};

// gtest prints a parameter with this overload, so a failing case shows its name instead of the
// struct's bytes.
void PrintTo(const DeclarationErrorCase& c, std::ostream* out)
{
    *out << c.name;
}

const DeclarationErrorCase kErrorCases[] = {
    {"HexConstantAccepted", "VAR CONSTANT\nMAXV : INT := 0FFH;\nEND_VAR", {CompileOk, 0}},
    {"EmptyProgram", "", {CompileOk, 0}},
    {"CommentsAndBlankLines", "(* header\n\n   \nBREAK; (* stop", {CompileOk, 0}},
    {"MalformedLine", "X := 'abc", {ErrSyntax, 0}},
    {"MalformedLineInBlock", "VAR\nX : INT := (5;\nEND_VAR", {ErrSyntax, 1}},
    {"VarWithSemicolon", "VAR;\nEND_VAR", {ErrSyntax, 0}},
    {"VarWithOtherWord", "VAR GLOBAL\nEND_VAR", {ErrSyntax, 0}},
    {"VarConstantAnyCase", "var constant\nK : INT := 1;\nend_var", {CompileOk, 0}},
    {"MissingEndVarAtLineCount", TenLines(), {ErrMissingEndVar, 10}},
    {"NameTaken", "VAR\nX : INT;\nX : REAL;\nEND_VAR", {ErrNameExists, 2}},
    {"NameTakenByConstant", "VAR CONSTANT\nX : INT := 1;\nEND_VAR\nVAR\nX : INT;\nEND_VAR", {ErrNameExists, 4}},
    {"NameTakenByLabel", "X:\nVAR\nX : INT;\nEND_VAR", {ErrNameExists, 2}},
    {"NameTakenByInstruction", "VAR\nSETBIT : INT;\nEND_VAR", {ErrNameExists, 1}},
    {"NameTakenBySymbolicArgument", "VAR\nON : INT;\nEND_VAR", {ErrNameExists, 1}},
    {"NameTakenBySystemObject", "VAR\nTimer[0] : INT;\nEND_VAR", {ErrNameExists, 1}},
    {"LabelNamedLikeVariable", "VAR\nX : INT;\nEND_VAR\nX:", {ErrNameExists, 3}},
    {"LabelNamedLikeSystemObject", "B0_DIGITAL_OUTPUTS:", {ErrNameExists, 0}},
    {"LabelTwice", "L1:\nBREAK;\nL1:", {ErrLabelExists, 2}},
    {"VariableLimitInt", VarBlock(128, "INT"), {CompileOk, 0}},
    {"VariableLimitIntExceeded", VarBlock(129, "DINT"), {ErrTooManyVariables, 129}},
    {"VariableLimitReal", VarBlock(128, "REAL"), {CompileOk, 0}},
    {"VariableLimitRealExceeded", VarBlock(129, "REAL"), {ErrTooManyVariables, 129}},
    {"Name40", "VAR\n" + Repeat(40, 'V') + " : INT;\nEND_VAR", {CompileOk, 0}},
    {"Name41", "VAR\n" + Repeat(41, 'V') + " : INT;\nEND_VAR", {ErrNameTooLong, 1}},
    {"ConstantName41", "VAR CONSTANT\n" + Repeat(41, 'K') + ": INT := 1;\nEND_VAR", {ErrNameTooLong, 1}},
    {"Label40", Repeat(40, 'L') + ":", {CompileOk, 0}},
    {"Label41", "BREAK;\n" + Repeat(41, 'L') + ": BREAK;", {ErrNameTooLong, 1}},
    {"UnknownType", "VAR\nX : WORD;\nEND_VAR", {ErrBadDataType, 1}},
    {"FillerTypeIsNoType", "VAR\nX : 'UNUSED';\nEND_VAR", {ErrBadDataType, 1}},
    {"FillerTypeIsNoString", "VAR\nX : 'UNUSED;\nEND_VAR", {ErrSyntax, 1}},
    {"NoColon", "VAR\nX INT;\nEND_VAR", {ErrSyntax, 1}},
    {"TwoColons", "VAR\nX: : INT;\nEND_VAR", {ErrSyntax, 1}},
    {"NoValueNoSemicolon", "VAR\nX : INT\nEND_VAR", {ErrSyntax, 1}},
    {"ValueNoSemicolon", "VAR\nX : INT := 5\nEND_VAR", {ErrMissingSemicolon, 1}},
    {"NotAnAssignment", "VAR\nX : INT = 5;\nEND_VAR", {ErrSyntax, 1}},
    {"ValueIsAName", "VAR\nX : INT := ABC;\nEND_VAR", {ErrBadAssignment, 1}},
    {"HexReal", "VAR CONSTANT\nHEX : REAL := 10H;\nEND_VAR", {ErrBadAssignment, 1}},
    {"HexRealVariable", "VAR\nR : REAL := 0AH;\nEND_VAR", {ErrBadAssignment, 1}},
    // A string token holds at most 64 characters with its quotes.
    {"StringOf62", "VAR CONSTANT\nS : STRING := '" + Repeat(62, 's') + "';\nEND_VAR", {CompileOk, 0}},
    {"StringOf63", "VAR CONSTANT\nS : STRING := '" + Repeat(63, 's') + "';\nEND_VAR", {ErrSyntax, 1}},
    {"StringNoSemicolon", "VAR CONSTANT\nS : STRING := 'abc'\nEND_VAR", {ErrMissingSemicolon, 1}},
    {"ArrayGluedBounds", "VAR\nA : ARRAY[0..9] OF INT;\nEND_VAR", {ErrBadDataType, 1}},
    {"ArraySpacedBounds", "VAR\nA : ARRAY [0..9] OF INT;\nEND_VAR", {ErrSyntax, 1}},
    {"ArrayWithoutBounds", "VAR\nA : ARRAY OF INT;\nEND_VAR", {ErrSyntax, 1}},
    {"ArrayOfNoType", "VAR\nA : ARRAY OF WORD;\nEND_VAR", {ErrBadDataType, 1}},
    {"CommentWithoutSemicolon", "COMMENT 'Filler'", {ErrMissingSemicolon, 0}},
    {"CommentWithoutQuote", "COMMENT Filler;", {ErrSyntax, 0}},
    {"PwdFileWithoutSemicolon", "PWD_FILE 12", {ErrMissingSemicolon, 0}},
    {"EndIfWithoutSemicolon", "END_IF", {ErrMissingSemicolon, 0}},
    {"ExitWithoutSemicolon", "EXIT", {ErrMissingSemicolon, 0}},
    {"EndForWithoutSemicolon", "END_FOR", {ErrMissingSemicolon, 0}},
    {"ElseWithoutSemicolon", "ELSE", {CompileOk, 0}},
    {"NumericConstantStartsStatement", "VAR CONSTANT\nK : INT := 1;\nEND_VAR\nK := 2;", {ErrSyntax, 3}},
    {"StringConstantStartsStatement", "VAR CONSTANT\nS : STRING := 'SETBIT';\nEND_VAR\nS(1, 2);", {CompileOk, 0}},
    {"MemoryAddressKind", "%MX10 := 5;", {ErrSyntax, 0}},
    {"MemoryAddressWithoutKind", "%M := 5;", {ErrSyntax, 0}},
    {"MemoryAddressWithoutAssign", "%MW10 5;", {ErrSyntax, 0}},
    {"VariableWithoutAssign", "VAR\nX : INT;\nEND_VAR\nX = 5;", {ErrSyntax, 3}},
    {"IndirectVariableWithoutAssign", "VAR\nX : INT;\nEND_VAR\n#X 5;", {ErrSyntax, 3}},
    {"ObjectWithoutAssign", "B0_DIGITAL_OUTPUTS 5;", {ErrSyntax, 0}},
    {"UndefinedTarget", "Y := 1;", {ErrUndefinedName, 0}},
    {"NoColonOnLabel", "GOTO_HERE", {ErrLabelColon, 0}},
    {"EndVarOutsideBlock", "END_VAR", {ErrLabelColon, 0}},
    {"ConstantOutsideBlock", "CONSTANT", {ErrLabelColon, 0}},
    {"LabelThenUnknownName", "L1: GOTO_HERE;", {ErrSyntax, 0}},
    {"LabelThenMemoryAddress", "L1: %MB10 := 5;", {ErrSyntax, 0}},
    {"LabelThenComment", "L1: (* waits", {CompileOk, 0}},
    {"LabelNamedLikeSymbolicArgument", "ON: BREAK;", {CompileOk, 0}},
    {"WhileIsAStatement", "WHILE (1) DO", {CompileOk, 0}},
};

// Combines the compiler test fixture with gtest's parameter interface so each kErrorCases entry
// runs as its own test.
class DeclarationErrors : public CompilerTest, public ::testing::WithParamInterface<DeclarationErrorCase> {};

TEST_P(DeclarationErrors, ReportTheErrorAtItsLine)
{
    const DeclarationErrorCase& c = GetParam();
    // Outcome holds both the error and the line, so one comparison checks both.
    EXPECT_EQ(Declare(c.program), c.expected);
}

// Each case is reported under its own name. gtest needs these names to be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Snippets, DeclarationErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Declarations : public CompilerTest {};

TEST_F(Declarations, VariablesGetTheirNumbersTypesAndInitialValues)
{
    // ASSERT, so the table checks below don't run on tables that a failed pass left half-filled.
    ASSERT_EQ(Declare("VAR\n"
                      "Count : INT := 5;\n"
                      "  Speed: REAL := 1.5E-3;\n"
                      "Flags : USINT;\n"
                      "Ratio : REAL;\n"
                      "Rounded : DINT := 1.9;\n"
                      "Mask : UINT := 0FFFFH;\n"
                      "AllBits : DINT := 0FFFFFFFFH;\n"
                      "Minus : SINT := -7;\n"
                      "END_VAR"),
              (Outcome{CompileOk, 0}));
    // These are indices of the last entry, not counts. The six integer variables (Count, Flags,
    // Rounded, Mask, AllBits, Minus) take 0 to 5, and the two reals give LastRealVar 1, although
    // they sit at VarTable 128 and 129.
    EXPECT_EQ(LastIntVar, 5);
    EXPECT_EQ(LastRealVar, 1);
    // Name holds the upper-cased form used for lookups, and Declared keeps the spelling as
    // written.
    EXPECT_STREQ(VarTable[0].Name, "COUNT");
    EXPECT_STREQ(VarTable[0].Declared, "Count");
    EXPECT_EQ(VarTable[0].Type, TypeInt);
    EXPECT_EQ(VarTable[0].HasInitial, 1);
    EXPECT_EQ(VarTable[0].InitialValue, 5);
    // The leading spaces before Speed are not part of the declared name.
    EXPECT_STREQ(VarTable[128].Declared, "Speed");
    EXPECT_FLOAT_EQ(VarTable[128].RealInitialValue, 1.5e-3f);
    EXPECT_EQ(VarTable[1].HasInitial, 0);
    EXPECT_EQ(VarTable[1].InitialValue, 0);
    EXPECT_EQ(VarTable[129].HasInitial, 0);
    EXPECT_EQ(VarTable[2].InitialValue, 1); // conversion stops at the '.'
    // 0FFFFH reads as 65535 in a UINT.
    EXPECT_EQ(VarTable[3].InitialValue, 65535);
    // 0FFFFFFFFH sets all 32 bits, which read as a signed value give -1.
    EXPECT_EQ(VarTable[4].InitialValue, -1);
    EXPECT_EQ(VarTable[5].InitialValue, -7);
    // The lookup ignores case: "ratio" finds RATIO at 129, the second real.
    EXPECT_EQ(FindVariable("ratio"), 129);
    EXPECT_EQ(LastCode, -1); // declarations produce no code
}

TEST_F(Declarations, ConstantsGetTheirValuesAndTexts)
{
    ASSERT_EQ(Declare("VAR CONSTANT\n"
                      "MaxV : INT := 0FFH;\n"
                      "Pi : REAL := 3.25;\n"
                      "S : STRING := 'A$'B';\n"
                      "Name : STRING := 'Mixed Case (x)';\n"
                      "Code : STRING := 12;\n"
                      "Empty : DINT;\n"
                      "END_VAR"),
              (Outcome{CompileOk, 0}));
    // Six constants, so the last index is 5.
    EXPECT_EQ(LastDef, 5);
    // 0FFH is 255.
    EXPECT_EQ(DefTable[FindDef("MAXV")].IntValue, 255);
    // Entries keep declaration order, so MaxV, the first constant, is at index 0.
    EXPECT_STREQ(DefTable[0].Declared, "MaxV");
    EXPECT_FLOAT_EQ(DefTable[FindDef("PI")].RealValue, 3.25f);
    EXPECT_STREQ(DefTable[FindDef("S")].Text, "A$'B"); // '$' kept, four characters
    EXPECT_STREQ(DefTable[FindDef("NAME")].Text, "Mixed Case (x)");
    // A STRING constant given a number keeps its STRING type but stores the number as its integer
    // value.
    EXPECT_EQ(DefTable[FindDef("CODE")].Type, TypeString);
    EXPECT_EQ(DefTable[FindDef("CODE")].IntValue, 12);
    // A constant declared without a value gets 0.
    EXPECT_EQ(DefTable[FindDef("EMPTY")].IntValue, 0);
    // Constants go to DefTable only, so the variable lookup does not find them.
    EXPECT_EQ(FindVariable("MAXV"), -1);
}

TEST_F(Declarations, CommentAndPasswordFile)
{
    ASSERT_EQ(Declare("COMMENT 'First';\nCOMMENT 'Second, Mixed Case';\nPWD_FILE 1234;"),
              (Outcome{CompileOk, 0}));
    // A second COMMENT replaces the first.
    EXPECT_STREQ(CommentText, "Second, Mixed Case");
    EXPECT_EQ(PwdFileValue, 1234u);

    // Clears what the first compile left, so the second checks start from empty values.
    ResetPassState();
    // A PWD_FILE followed by no number still compiles and leaves the value 0.
    ASSERT_EQ(Declare("COMMENT 'It$'s';\nPWD_FILE none;").error, CompileOk);
    EXPECT_STREQ(CommentText, "It$"); // the next quote ends the comment
    EXPECT_EQ(PwdFileValue, 0u);

    // The comment's token holds it with its quotes in 64 characters, well
    // within the header's field.
    ASSERT_EQ(Declare("COMMENT '" + Repeat(62, 'c') + "';").error, CompileOk);
    // 62 characters plus the two quotes make 64, which fits the token.
    EXPECT_EQ(std::string(CommentText), Repeat(62, 'c'));
    EXPECT_EQ(Declare("COMMENT '" + Repeat(63, 'c') + "';"), (Outcome{ErrSyntax, 0}));
}

TEST_F(Declarations, AStringConstantLongerThanATokenStartsNoStatement)
{
    // Constants declared elsewhere may hold up to 67 characters; a token only 64.
    for (int length : {64, 65}) {
        SCOPED_TRACE(length);
        // Each length starts from fresh tables, so the constant S is defined only once per round.
        StartCompile();
        // The constant is added straight to the table to get a text longer than the pass itself
        // would accept from a token.
        const StoreResult def = AddDef("S", "S", TypeString);
        // The text is SETBIT followed by length - 6 X's, so its total length is exactly length.
        ASSERT_EQ(SetDefText(def.Index, "SETBIT" + Repeat(length - 6, 'X')), StoreError::None);
        // At 64 the text fits a token but names no instruction, so it is read like an unknown word
        // missing its label colon. At 65 it no longer fits a token and gives a syntax error.
        EXPECT_EQ(Declare("S(1, 2);").error, length == 64 ? ErrLabelColon : ErrSyntax);
    }
}

TEST_F(Declarations, LabelsGetTheIndexOfTheNextRecord)
{
    // The trailing remarks give each source line and the label's code index or the records the
    // line produces.
    ASSERT_EQ(Declare("VAR\n"                  // 0
                      "I : INT;\n"             // 1
                      "END_VAR\n"              // 2
                      "Start:\n"               // 3  -> 0
                      "BREAK;\n"               // 4  record 0
                      "L1:\n"                  // 5  -> 1
                      "L2: FOR I := 1 TO 3 DO\n" // 6 -> 1, records 1 and 2
                      "  IF (I) THEN\n"        // 7  record 3
                      "    EXIT;\n"            // 8  record 4
                      "  ELSE\n"               // 9  record 5
                      "    I := 2;\n"          // 10 record 6
                      "  END_IF;\n"            // 11 no record
                      "AfterIf: END_FOR;\n"    // 12 -> 7, records 7 and 8
                      "Loop: WHILE (I) DO\n"   // 13 -> 9, record 9
                      "  EXIT;\n"              // 14 record 10
                      "LastJump: END_WHILE;\n" // 15 -> 11, record 11
                      "COMMENT 'x';\n"         // 16
                      "PWD_FILE 3;\n"          // 17
                      "TheEnd:"),              // 18 -> 12
              (Outcome{CompileOk, 0}));
    struct Expected {
        const char* name;
        int codeIndex;
        int line;
    };
    // L1 and L2 both get index 1, because L1's line produces no record.
    const Expected labels[] = {{"START", 0, 3},   {"L1", 1, 5},       {"L2", 1, 6},     {"AFTERIF", 7, 12},
                               {"LOOP", 9, 13},   {"LASTJUMP", 11, 15}, {"THEEND", 12, 18}};
    // Seven labels, so the last index is 6.
    ASSERT_EQ(LastLabel, 6);
    for (int i = 0; i <= LastLabel; ++i) {
        SCOPED_TRACE(labels[i].name);
        EXPECT_STREQ(LabelTable[i].Name, labels[i].name);
        EXPECT_EQ(LabelTable[i].CodeIndex, labels[i].codeIndex);
        EXPECT_EQ(LabelTable[i].SourceLine, labels[i].line);
    }
    // AfterIf is the fourth label, and its Declared keeps the mixed case.
    EXPECT_STREQ(LabelTable[3].Declared, "AfterIf");
    // Twelve records, 0 to 11. TheEnd therefore points at 12, one past the last record.
    EXPECT_EQ(LastCode, 11);
}

TEST_F(Declarations, TheRecordCountOfEachStatement)
{
    struct Count {
        const char* word;
        int records;
    };
    // FOR and END_FOR take two records each. END_IF and the declaration words take none. Ordinary
    // statements, whether an instruction, a name or a memory address, take one. The lower-case
    // while_bitreset shows that case is ignored.
    const Count counts[] = {{"ELSE", 1},     {"END_WHILE", 1}, {"EXIT", 1}, {"WHILE", 1},     {"WHILE_BITSET", 1},
                            {"while_bitreset", 1}, {"FOR", 2}, {"END_FOR", 2}, {"END_IF", 0}, {"COMMENT", 0},
                            {"PWD_FILE", 0}, {"VAR", 0},       {"END_VAR", 0}, {"CONSTANT", 0}, {"OF", 0},
                            {"SETBIT", 1},   {"X", 1},         {"%MW10", 1}};
    for (const Count& c : counts)
        EXPECT_EQ(StatementRecordCount(c.word), c.records) << c.word;
}

TEST_F(Declarations, TheLabelLimit)
{
    SourceLines lines;
    for (int i = 0; i < kLabelCapacity; ++i)
        lines.push_back("L" + std::to_string(i) + ":");
    EXPECT_EQ(Declare(lines), (Outcome{CompileOk, 0}));
    // Resets the tables so the labels of the first run don't count against the second.
    StartCompile();
    lines.push_back("ONE_TOO_MANY:");
    // The extra label is on source line kLabelCapacity and is refused there.
    EXPECT_EQ(Declare(lines), (Outcome{ErrTooManyLabels, kLabelCapacity}));
}

TEST_F(Declarations, TheRecordLimit)
{
    // kCodeCapacity BREAKs fill records 0 to kCodeCapacity-1.
    SourceLines lines(size_t(kCodeCapacity), "BREAK;");
    lines.push_back("Last:");
    EXPECT_EQ(Declare(lines), (Outcome{CompileOk, 0}));
    EXPECT_EQ(LastCode, kCodeCapacity - 1);
    // The label after the last record points one past it, at kCodeCapacity, and is still accepted.
    EXPECT_EQ(FindLabelAddress("LAST"), kCodeCapacity);

    // A FOR needs two records: with one left it is one too many.
    StartCompile();
    // kCodeCapacity-1 BREAKs leave one record, so the FOR on source line kCodeCapacity-1 fails.
    lines.assign(size_t(kCodeCapacity - 1), "BREAK;");
    lines.push_back("FOR I := 1 TO 2 DO");
    EXPECT_EQ(Declare(lines), (Outcome{ErrTooManyCommands, kCodeCapacity - 1}));

    StartCompile();
    // The BREAK on source line kCodeCapacity finds no record left.
    lines.assign(size_t(kCodeCapacity + 1), "BREAK;");
    EXPECT_EQ(Declare(lines), (Outcome{ErrTooManyCommands, kCodeCapacity}));
}

TEST_F(Declarations, ProgressEveryThirtySecondLine)
{
    const SourceLines lines(100, "BREAK;");
    std::vector<int> percents;
    int line = 0;
    ASSERT_EQ(RunDeclarationsPass(lines, line, [&](int percent) { percents.push_back(percent); }), CompileOk);
    EXPECT_EQ(percents, (std::vector<int>{0, 10, 21, 31})); // line * 33 / 100
}

} // namespace
