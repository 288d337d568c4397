// The per-compile tables, their limits, the lookups over them and the value
// helpers the compiler shares with the listing and the terminal.
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/SymbolTables.h"
#include "compiler/Tokens.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// Each test starts with board kBoardKxr loaded and empty symbol tables, and resets them
// afterwards, so no record outlives its test; the board matters to the lookups that reach system
// objects.
class SymbolTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings.TargetBoard = kBoardKxr;
        LoadBoardTables(Settings.TargetBoard);
        ResetSymbolTables();
    }
    void TearDown() override { ResetSymbolTables(); }
};

std::string Name(int length, char fill = 'N')
{
    return std::string(size_t(length), fill);
}

// With nothing added, every Last counter reads -1, the empty mark, and LastVarSum reads 0. Each
// lookup answers -1 or false, even for free, which is a system object name that these per-table
// lookups do not search.
TEST_F(SymbolTables, LookupsBeforeAnyCompileFindNothing)
{
    EXPECT_EQ(LastLabel, -1);
    EXPECT_EQ(LastTask, -1);
    EXPECT_EQ(LastDef, -1);
    EXPECT_EQ(LastIntVar, -1);
    EXPECT_EQ(LastRealVar, -1);
    EXPECT_EQ(LastCode, -1);
    EXPECT_EQ(CompiledLastCode, -1);
    EXPECT_EQ(LastVarSum, 0);
    for (const char* name : {"LOOP", "", "free"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FindLabel(name), -1);
        EXPECT_EQ(FindLabelEntry(name), -1);
        EXPECT_EQ(FindLabelAddress(name), -1);
        EXPECT_EQ(FindLabelLine(name), -1);
        EXPECT_EQ(FindTaskLine(name), -1);
        EXPECT_FALSE(IsTaskDefined(name));
        EXPECT_EQ(FindDef(name), -1);
        EXPECT_EQ(FindStringDefByValue(name), -1);
    }
    EXPECT_EQ(FindVariable("X"), -1);
}

// Cleared records hold an empty name, so a lookup of the empty name must skip them. Each adder
// refuses the empty name with EmptyName and stores nothing, which leaves LastIntVar at 0 from A
// and the other counters at -1.
TEST_F(SymbolTables, AnEmptyNameMatchesNoFreeRecord)
{
    EXPECT_EQ(FindVariable(""), -1);
    ASSERT_TRUE(AddVariable("A", "a", TypeInt).Ok());
    EXPECT_EQ(FindVariable(""), -1);
    EXPECT_EQ(FindAnyName(""), -1);
    EXPECT_EQ(FindAnyNameOrDef(""), -1);
    EXPECT_EQ(AddVariable("", "", TypeInt).Error, StoreError::EmptyName);
    EXPECT_EQ(AddDef("", "", TypeInt).Error, StoreError::EmptyName);
    EXPECT_EQ(AddLabel("", "", 0, 0).Error, StoreError::EmptyName);
    EXPECT_EQ(AddArray("", TypeInt, 0, 1).Error, StoreError::EmptyName);
    EXPECT_EQ(LastIntVar, 0);
    EXPECT_EQ(LastDef, -1);
    EXPECT_EQ(LastLabel, -1);
}

// INT and USINT share the numbers from 0 while REAL starts at 128, each in declaration order:
// COUNT 0, SPEED 128, FLAGS 1, RATIO 129. Lookups ignore case and return the table index, which
// FindAnyName passes on unchanged.
TEST_F(SymbolTables, VariablesAreNumberedByKindInDeclarationOrder)
{
    EXPECT_EQ(AddVariable("COUNT", "Count", TypeInt).Index, 0);
    EXPECT_EQ(AddVariable("SPEED", "Speed", TypeReal).Index, 128);
    EXPECT_EQ(AddVariable("FLAGS", "Flags", TypeUsint).Index, 1);
    EXPECT_EQ(AddVariable("RATIO", "Ratio", TypeReal).Index, 129);
    EXPECT_EQ(LastIntVar, 1);
    EXPECT_EQ(LastRealVar, 1);
    EXPECT_EQ(FindVariable("count"), 0);
    EXPECT_EQ(FindVariable("Ratio"), 129);
    EXPECT_STREQ(VarTable[128].Declared, "Speed");
    EXPECT_EQ(VarTable[128].Type, TypeReal);
    EXPECT_EQ(FindAnyName("SPEED"), 128);
}

TEST_F(SymbolTables, EachKindHoldsOneHundredTwentyEightVariables)
{
    // The tables are reset per kind, so DINT fills slots 0 to 127 and REAL fills 128 to 255. The
    // 129th record is refused with TableFull, cannot be found and takes no room from the other
    // kind.
    for (uint8_t type : {uint8_t(TypeDint), uint8_t(TypeReal)}) {
        SCOPED_TRACE(int(type));
        ResetSymbolTables();
        for (int i = 0; i < 128; ++i)
            ASSERT_TRUE(AddVariable("V" + std::to_string(i), "", type).Ok()) << i;
        const StoreResult extra = AddVariable("V128", "", type);
        EXPECT_EQ(extra.Error, StoreError::TableFull);
        EXPECT_EQ(FindVariable("V128"), -1);
        EXPECT_EQ(FindVariable("V127"), type == TypeReal ? 255 : 127);
        // The other kind still has room.
        EXPECT_TRUE(AddVariable("OTHER", "", type == TypeReal ? TypeInt : TypeReal).Ok());
    }
}

// Each table's adder, paired with the longest name its field takes: 40 characters, or 43 for
// arrays.
struct NameLimitCase {
    const char* what;
    StoreResult (*add)(const std::string& name);
    int limit;
};

const NameLimitCase kNameLimits[] = {
    {"variable", [](const std::string& n) { return AddVariable(n, n, TypeInt); }, 40},
    {"constant", [](const std::string& n) { return AddDef(n, n, TypeInt); }, 40},
    {"label", [](const std::string& n) { return AddLabel(n, n, 3, 7); }, 40},
    {"array", [](const std::string& n) { return AddArray(n, TypeInt, 0, 9); }, 43},
};

// A name of exactly the limit is stored, and one character more is refused with NameTooLong and
// Index -1 rather than cut. After the loop only the array case remains: its 43-character name is
// whole and the refused one added nothing, so LastArray is 0.
TEST_F(SymbolTables, NamesAreCheckedAgainstTheirFieldBeforeTheyAreStored)
{
    for (const NameLimitCase& c : kNameLimits) {
        SCOPED_TRACE(c.what);
        ResetSymbolTables();
        const StoreResult fits = c.add(Name(c.limit, 'A'));
        ASSERT_TRUE(fits.Ok());
        const StoreResult tooLong = c.add(Name(c.limit + 1, 'B'));
        EXPECT_EQ(tooLong.Error, StoreError::NameTooLong);
        EXPECT_EQ(tooLong.Index, -1);
    }
    EXPECT_EQ(std::strlen(ArrayTable[0].Name), 43u);
    EXPECT_EQ(LastArray, 0);
}

// The declared form, unlike the name, is cut without an error: 60 characters keep their first 40.
TEST_F(SymbolTables, DeclaredFormIsCutToFortyCharacters)
{
    ASSERT_TRUE(AddVariable("X", Name(60, 'x'), TypeInt).Ok());
    EXPECT_EQ(std::string(VarTable[0].Declared), Name(40, 'x'));
    ASSERT_TRUE(AddLabel(Name(40), Name(40, 'l'), 2, 0).Ok());
    EXPECT_EQ(std::string(LabelTable[0].Name), Name(40));
    EXPECT_EQ(FindLabel(Name(40)), 0);
}

struct WordCase {
    const char* line;
    const char* word;
};

// DeclaredWord skips leading blanks and tabs, stops at the next blank, drops one trailing colon
// and cuts the result to 40 characters; a blank line gives the empty word.
const WordCase kWords[] = {
    {"Count : INT;", "Count"},
    {"  Count: INT := 5;", "Count"},
    {"\tLoop1: JMP(Loop2);", "Loop1"},
    {"Loop1:", "Loop1"},
    {"Loop1::", "Loop1:"}, // one colon removed
    {"", ""},
    {"   ", ""},
};

TEST(DeclaredWord, FirstWordWithoutOneTrailingColon)
{
    for (const WordCase& c : kWords)
        EXPECT_EQ(DeclaredWord(c.line), c.word) << c.line;
    EXPECT_EQ(DeclaredWord(Name(50, 'w') + ": INT;"), Name(40, 'w'));
}

// Constants are numbered as added: GREETING 0, MAXV 1, ALIAS 2. Any constant may hold text, but
// FindStringDefByValue searches only STRING constants, with case ignored. Text takes 67
// characters; 68 is refused and the old text stays. Indexes outside 0 to LastDef, here 5 or -1,
// give NoSuchRecord.
TEST_F(SymbolTables, ConstantsAndTheirStringValues)
{
    const StoreResult text = AddDef("GREETING", "Greeting", TypeString);
    const StoreResult number = AddDef("MAXV", "MaxV", TypeInt);
    const StoreResult alias = AddDef("ALIAS", "Alias", TypeInt);
    ASSERT_TRUE(text.Ok() && number.Ok() && alias.Ok());
    EXPECT_EQ(SetDefText(text.Index, "B0_Digital_In[3]"), StoreError::None);
    EXPECT_EQ(SetDefText(alias.Index, "B0_Digital_In[4]"), StoreError::None);
    DefTable[number.Index].IntValue = 255;
    EXPECT_EQ(FindDef("maxv"), 1);
    EXPECT_EQ(FindAnyName("MAXV"), 1);
    EXPECT_EQ(FindStringDefByValue("B0_DIGITAL_IN[3]"), 0);
    EXPECT_EQ(FindStringDefByValue("B0_Digital_In[4]"), -1); // not a STRING constant
    EXPECT_EQ(SetDefText(text.Index, Name(67, 't')), StoreError::None);
    EXPECT_EQ(SetDefText(text.Index, Name(68, 'u')), StoreError::TextTooLong);
    EXPECT_EQ(std::string(DefTable[0].Text), Name(67, 't'));
    EXPECT_EQ(SetDefText(5, "x"), StoreError::NoSuchRecord);
    EXPECT_EQ(SetDefText(-1, "x"), StoreError::NoSuchRecord);
}

TEST_F(SymbolTables, LabelsAndTasks)
{
    ASSERT_TRUE(AddLabel("START", "Start", 4, 0).Ok());
    ASSERT_TRUE(AddLabel("WORKER", "Worker", 10, 3).Ok());
    ASSERT_TRUE(AddLabel("START", "Start", 20, 9).Ok()); // a second record: the first wins
    EXPECT_EQ(FindLabel("start"), 0);
    EXPECT_EQ(FindLabelEntry("Worker"), 1);
    EXPECT_EQ(FindLabelAddress("WORKER"), 3);
    EXPECT_EQ(FindLabelLine("WORKER"), 10);
    EXPECT_EQ(FindLabelAddress("START"), 0);
    EXPECT_EQ(FindTaskLine("WORKER"), -1);
    EXPECT_FALSE(IsTaskDefined("WORKER"));

    const StoreResult task = AddTask(FindLabel("WORKER"));
    ASSERT_TRUE(task.Ok());
    EXPECT_EQ(task.Index, 0);
    EXPECT_EQ(LastTask, 0);
    EXPECT_TRUE(IsTaskDefined("worker"));
    EXPECT_FALSE(IsTaskDefined("START"));
    EXPECT_EQ(FindTaskLine("WORKER"), 10);
    EXPECT_STREQ(TaskTable[0].Declared, "Worker");
    EXPECT_EQ(TaskTable[0].CodeIndex, 3);
    EXPECT_EQ(AddTask(3).Error, StoreError::NoSuchRecord);
    EXPECT_EQ(AddTask(-1).Error, StoreError::NoSuchRecord);
}

TEST_F(SymbolTables, LabelTableHoldsEightThousandOneHundredNinetyTwo)
{
    // Each label's address equals its index, so L8191 shows 8191 and, as the last one stored, sits
    // at kLabelCapacity - 1.
    for (int i = 0; i < kLabelCapacity; ++i)
        ASSERT_TRUE(AddLabel("L" + std::to_string(i), "", i, i).Ok()) << i;
    EXPECT_EQ(AddLabel("ONE_MORE", "", 0, 0).Error, StoreError::TableFull);
    EXPECT_EQ(LastLabel, kLabelCapacity - 1);
    EXPECT_EQ(FindLabelAddress("L8191"), 8191);
    EXPECT_EQ(FindLabel("L0"), 0);
    EXPECT_EQ(FindLabel("ONE_MORE"), -1);
}

TEST_F(SymbolTables, ConstantTableHoldsEightThousandOneHundredNinetyTwo)
{
    for (int i = 0; i < kDefCapacity; ++i)
        ASSERT_TRUE(AddDef("C" + std::to_string(i), "", TypeInt).Ok()) << i;
    EXPECT_EQ(AddDef("ONE_MORE", "", TypeInt).Error, StoreError::TableFull);
    EXPECT_EQ(FindDef("C8191"), 8191);
}

// The index of a table grows with it: every name is found, the first record
// of a name wins, and after a clear only the new records are there.
TEST_F(SymbolTables, EveryNameIsFoundWhileTheIndexGrowsAndAfterAClear)
{
    constexpr int kCount = 3000;
    for (int i = 0; i < kCount; ++i)
        ASSERT_TRUE(AddDef("C" + std::to_string(i), "", TypeInt).Ok()) << i;
    // The second C17 becomes record 3000, so no record is named C3000 while FindDef(C17) still
    // answers 17. The lower-case lookups check that case is ignored for all 3000 names.
    ASSERT_TRUE(AddDef("C17", "", TypeInt).Ok());
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(FindDef("c" + std::to_string(i)), i) << i;
    EXPECT_EQ(FindDef("C17"), 17);
    EXPECT_EQ(FindDef("C3000"), -1);

    ClearCompileTables();
    ASSERT_TRUE(AddDef("Z", "", TypeInt).Ok());
    EXPECT_EQ(FindDef("Z"), 0);
    EXPECT_EQ(FindDef("C0"), -1);
    EXPECT_EQ(FindDef("C2999"), -1);
}

// What FindAnyName and FindAnyNameOrDef find, in the order of the chain.
struct AnyNameCase {
    const char* name;
    int any;
    int anyOrDef;
};

// Results are indexes within whichever table matched, so LIMITV and LOOP both give 0 and TOTAL
// gives 2 after A and B; the number alone does not tell which table it came from.
const AnyNameCase kAnyNames[] = {
    {"ADD", 1, 1},        // instruction
    {"REAL", 5, 5},       // type
    {"LIMITV", 0, 0},     // constant 0
    {"TOTAL", 2, 2},      // variable 2
    {"LOOP", 0, 0},       // label 0
    {"TIMER[3]", 76, 76}, // system object
    {"END_VAR", 2, 2},    // keyword
    {"ON", -1, 34},       // only a symbolic argument
    {"VECTOR_NMM_CAN1", -1, -1}, // vectors are not in the chain
    {"NOTHING", -1, -1},
};

TEST_F(SymbolTables, AnyNameTriesEveryTableInTurn)
{
    ASSERT_TRUE(AddDef("LIMITV", "", TypeInt).Ok());
    for (const char* v : {"A", "B", "TOTAL"})
        ASSERT_TRUE(AddVariable(v, "", TypeInt).Ok());
    ASSERT_TRUE(AddLabel("LOOP", "Loop", 1, 0).Ok());
    for (const AnyNameCase& c : kAnyNames) {
        EXPECT_EQ(FindAnyName(c.name), c.any) << c.name;
        EXPECT_EQ(FindAnyNameOrDef(c.name), c.anyOrDef) << c.name;
    }
}

// Fills every compile table, marks task slot 3 as used and sets the two values kept from the last
// compile, so the checks below show what ClearCompileTables empties and what it leaves.
TEST_F(SymbolTables, ACompileStartsFromClearedTables)
{
    ASSERT_TRUE(AddVariable("X", "X", TypeInt).Ok());
    ASSERT_TRUE(AddVariable("R", "R", TypeReal).Ok());
    ASSERT_TRUE(AddDef("K", "K", TypeInt).Ok());
    ASSERT_TRUE(AddLabel("L", "L", 0, 0).Ok());
    ASSERT_TRUE(AddTask(0).Ok());
    ASSERT_TRUE(AddArray("ARR", TypeInt, 0, 9).Ok());
    ASSERT_GE(AddString("Hello"), 0);
    ASSERT_GE(AddCodeRecord(0, 37), 0);
    TaskSlots[3] = {1, 0};
    CompiledLastCode = 0;
    LastVarSum = 1;

    ClearCompileTables();

    EXPECT_EQ(FindVariable("X"), -1);
    EXPECT_EQ(FindDef("K"), -1);
    EXPECT_EQ(FindLabel("L"), -1);
    EXPECT_FALSE(IsTaskDefined("L"));
    EXPECT_EQ(LastArray, -1);
    EXPECT_STREQ(ArrayTable[0].Name, "ARR"); // only its counter is reset
    EXPECT_EQ(StringPoolSize, 0);
    EXPECT_EQ(StringPool[0], 0);
    EXPECT_EQ(CodeTable[0].Opcode, 0u);
    EXPECT_EQ(TaskSlots[3].Used, 0u);
    EXPECT_EQ(VarTable[0].Name[0], 0);
    EXPECT_EQ(VarTable[kFirstRealVar].Name[0], 0);
    EXPECT_EQ(FindVariable("R"), -1);
    EXPECT_EQ(LastIntVar, -1);
    EXPECT_EQ(LastRealVar, -1);
    EXPECT_EQ(LastCode, -1);
    EXPECT_EQ(CompiledLastCode, 0); // the copies belong to the last compile
    EXPECT_EQ(LastVarSum, 1);
    // Added again from the first record.
    EXPECT_EQ(AddVariable("Y", "Y", TypeInt).Index, 0);
    EXPECT_EQ(AddLabel("M", "M", 0, 0).Index, 0);
}

TEST_F(SymbolTables, StringPoolHoldsSixtyFourKibibytes)
{
    // Each string takes its length plus a terminator at the next free offset. Hi at 0 uses 3
    // bytes, the empty string at 3 uses 1, and It$'s at 4 uses 6 with its dollar kept as written,
    // making 10.
    EXPECT_EQ(AddString("Hi"), 0);
    EXPECT_EQ(AddString(""), 3);
    EXPECT_EQ(AddString("It$'s"), 4);
    EXPECT_STREQ(&StringPool[4], "It$'s");
    EXPECT_EQ(StringPoolSize, 10);
    // Exactly the rest of the pool, terminator included, fits; one byte more does not.
    const std::string rest(size_t(kStringPoolCapacity - StringPoolSize - 1), 's');
    // A refused string leaves StringPoolSize at 10, so the next string still lands there; once the
    // pool is full, even the empty string needs a byte and is refused.
    EXPECT_EQ(AddString(rest + "x"), -1);
    EXPECT_EQ(AddString(rest), 10);
    EXPECT_EQ(StringPoolSize, kStringPoolCapacity);
    EXPECT_EQ(StringPool[kStringPoolCapacity - 1], 0);
    EXPECT_EQ(AddString(""), -1);
}

TEST_F(SymbolTables, CodeTableHoldsThirtyTwoThousandSevenHundredSixtyEight)
{
    // AddCodeRecord returns the next index and keeps the line and opcode; past kCodeCapacity
    // records it returns -1 and LastCode stays at the last index.
    EXPECT_EQ(AddCodeRecord(5, 36), 0);
    EXPECT_EQ(CodeTable[0].SourceLine, 5);
    EXPECT_EQ(CodeTable[0].Opcode, 36u);
    for (int i = 1; i < kCodeCapacity; ++i)
        ASSERT_EQ(AddCodeRecord(-1, 21), i);
    EXPECT_EQ(AddCodeRecord(-1, 21), -1);
    EXPECT_EQ(LastCode, kCodeCapacity - 1);
}

struct KindCase {
    int32_t value;
    uint32_t kind;
};

// Kinds are tried in the order Tsnt, Tusnt, Tint, Tuint, Tdint: 127 is Tsnt, 128 Tusnt, 256 Tint,
// 32768 Tuint and 65536 Tdint. Negatives skip the unsigned kinds, so -129 is Tint and -32769 is
// Tdint.
const KindCase kKinds[] = {
    {0, Tsnt}, {-128, Tsnt}, {127, Tsnt}, {128, Tusnt}, {200, Tusnt}, {255, Tusnt},
    {256, Tint}, {-129, Tint}, {-32768, Tint}, {32767, Tint}, {32768, Tuint}, {40000, Tuint},
    {65535, Tuint}, {65536, Tdint}, {70000, Tdint}, {-32769, Tdint}, {-40000, Tdint},
    {INT32_MIN, Tdint}, {INT32_MAX, Tdint},
};

TEST(ValueHelpers, IntOperandKindTakesTheFirstRangeThatHoldsTheValue)
{
    for (const KindCase& c : kKinds)
        EXPECT_EQ(IntOperandKind(c.value), c.kind) << c.value;
}

struct ExpCase {
    float value;
    bool exp;
};

// Zero of either sign stays in plain notation. Other magnitudes switch to exponent form somewhere
// below 2e-5 and above 1e9, as 1e-6 and 1.5e9 show, with the sign ignored.
const ExpCase kExps[] = {
    {0.0f, false}, {-0.0f, false}, {1e-6f, true}, {-1e-6f, true}, {2e-5f, false}, {0.5f, false},
    {1e9f, false}, {-1e9f, false}, {1.5e9f, true}, {-2e9f, true}, {1e-30f, true},
};

TEST(ValueHelpers, UseExpNotationForTinyAndHugeValues)
{
    for (const ExpCase& c : kExps)
        EXPECT_EQ(UseExpNotation(c.value), c.exp) << c.value;
}

struct LongCase {
    const char* text;
    int32_t value;
};

const LongCase kLongs[] = {
    {"123", 123}, {"  -45x", -45}, {"+7", 7}, {"\t12", 12}, {"1.9", 1}, {"0FFH", 0},
    {"abc", 0}, {"", 0}, {"-", 0}, {"- 5", 0}, {"2147483647", INT32_MAX},
    {"-2147483648", INT32_MIN}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
    {"000000000000000000042", 42},
};

TEST(ValueHelpers, ParseLongReadsTheLeadingDecimalNumber)
{
    for (const LongCase& c : kLongs)
        EXPECT_EQ(ParseLong(c.text), c.value) << c.text;
}

// A trailing semicolon is removed and 1 returned, else 0, also for an empty slot or an index
// outside 0 to 15; a lone semicolon leaves the slot empty. With no fixture here, the shared Tokens
// are cleared before and after.
TEST(ValueHelpers, StripTokenSemicolon)
{
    ClearTokens();
    ASSERT_TRUE(ReplaceToken(0, "X;"));
    ASSERT_TRUE(ReplaceToken(1, "Y"));
    ASSERT_TRUE(ReplaceToken(15, ";"));
    EXPECT_EQ(StripTokenSemicolon(0), 1);
    EXPECT_STREQ(Tokens[0], "X");
    EXPECT_EQ(StripTokenSemicolon(0), 0);
    EXPECT_EQ(StripTokenSemicolon(1), 0);
    EXPECT_EQ(StripTokenSemicolon(2), 0); // empty slot
    EXPECT_EQ(StripTokenSemicolon(15), 1);
    EXPECT_STREQ(Tokens[15], "");
    EXPECT_EQ(StripTokenSemicolon(16), 0);
    EXPECT_EQ(StripTokenSemicolon(-1), 0);
    ClearTokens();
}

} // namespace
