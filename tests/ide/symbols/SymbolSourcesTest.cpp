// What the symbol pages and the styler list, taken from the compiler's tables
// filled as a compile would fill them. (The Tasks and Labels pages and the
// filters use the pickers' lists, tested with them.)
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/LanguageTables.h"
#include "compiler/SymbolTables.h"
#include "ide/symbols/SymbolSources.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SymbolSources : public ::testing::Test {
protected:
    // Each test starts on the KXR board with its tables loaded and with empty symbol tables.
    void SetUp() override { UseBoard(kBoardKxr); }
    void TearDown() override
    {
        // Settings.TargetBoard is global and StylerListsFollowTheBoard switches it. Emptying the
        // symbol tables and loading KXR again here means the next test does not see this test's
        // board or symbols.
        ResetSymbolTables();
        UseBoard(kBoardKxr);
    }
    static void UseBoard(uint32_t board)
    {
        // The board is stored before its tables are loaded, and the symbol tables are emptied
        // after the load. A test that calls this mid-way therefore starts the new board with no
        // program symbols left over.
        Settings.TargetBoard = board;
        LoadBoardTables(Settings.TargetBoard);
        ResetSymbolTables();
    }
    // A label as the declarations pass stores it: the key upper-cased, the name as written.
    static int Label(const std::string& declared, int line)
    {
        // The key is an upper-cased copy, while the declared spelling is kept as the name: "Main"
        // is stored under the key "MAIN" with the name "Main". The same line is passed for both
        // line arguments.
        std::string key = declared;
        for (char& c : key)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        const StoreResult added = AddLabel(key, declared, line, line);
        EXPECT_TRUE(added.Ok()) << declared;
        return added.Index;
    }
    static int Def(const std::string& declared, uint8_t type)
    {
        // Unlike Label, this passes the declared spelling unchanged as both key and name. The
        // returned index is how the tests reach the entry in DefTable.
        const StoreResult added = AddDef(declared, declared, type);
        EXPECT_TRUE(added.Ok()) << declared;
        return added.Index;
    }
};

TEST_F(SymbolSources, VariablesAreListedIntegersFirst)
{
    ASSERT_TRUE(AddVariable("SPEED", "Speed", TypeReal).Ok());
    ASSERT_TRUE(AddVariable("COUNT", "Count", TypeInt).Ok());
    ASSERT_TRUE(AddVariable("FLAGS", "Flags", TypeUsint).Ok());
    // Names come back as written, with the INT and USINT variables ahead of the REAL one even
    // though SPEED was added first.
    EXPECT_EQ(VariableNames(), (QStringList{"Count", "Flags", "Speed"}));
    // The lookup ignores case, so "count" finds Count. A name that is not a variable gives an
    // empty string rather than a hint.
    EXPECT_EQ(VariableHint("count"), QStringLiteral("# 0"));
    EXPECT_EQ(VariableHint("Speed"), QStringLiteral("# 128"));
    EXPECT_EQ(VariableHint("Unknown"), QString());
}

TEST_F(SymbolSources, ConstantValuesByType)
{
    const int text = Def("Greeting", TypeString);
    ASSERT_EQ(SetDefText(text, "Hello board"), StoreError::None);
    // Numeric values are set directly on the DefTable entry at the index that Def returned.
    DefTable[size_t(Def("Ratio", TypeReal))].RealValue = 2.5f;
    DefTable[size_t(Def("Tenth", TypeReal))].RealValue = 0.1f;
    DefTable[size_t(Def("Tiny", TypeReal))].RealValue = 1E-7f;
    DefTable[size_t(Def("Large", TypeReal))].RealValue = 1.5E6f;
    DefTable[size_t(Def("Limit", TypeDint))].IntValue = -40000;
    struct Case {
        const char* name;
        const char* value;
    };
    // Names match in any case. Reals come out in short form: 1E-7 keeps its exponent, while 1.5E6
    // is written out as 1500000.
    const Case cases[] = {
        {"Greeting", "Hello board"}, {"ratio", "2.5"}, {"Tenth", "0.1"}, {"Tiny", "1E-7"}, {"Large", "1500000"},
        {"LIMIT", "-40000"},
        {"TRUE", "1"},            // a symbolic argument of the board
        {"ENABLE_MATCH", "2"},
        {"Nowhere", "Nowhere"},   // neither: the name itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConstantValueText(QString::fromLatin1(c.name)), QString::fromLatin1(c.value)) << c.name;
}

TEST_F(SymbolSources, SystemDefsAreListedOnlyWhenAskedFor)
{
    Def("Greeting", TypeString);
    // Without system definitions, only the program's own constant is listed. With them, the
    // program's constants come first, followed by the board's, TRUE among them.
    EXPECT_EQ(ConstantNames(false), QStringList{"Greeting"});
    const QStringList all = ConstantNames(true);
    EXPECT_EQ(all.first(), QStringLiteral("Greeting"));
    EXPECT_TRUE(all.contains(QStringLiteral("TRUE")));
    EXPECT_GT(all.size(), 10);
}

TEST_F(SymbolSources, VectorNamesByBoard)
{
    // KXR has 11 vector names. QMZ and XOL each have 19, and their first 11 are KXR's in the same
    // order.
    const QStringList kxr = BoardVectorNames(kBoardKxr);
    ASSERT_EQ(kxr.size(), 11);
    EXPECT_EQ(kxr.first(), QStringLiteral("Vector_NMM_CAN1"));
    EXPECT_EQ(kxr.last(), QStringLiteral("Vector_Falling_Edge_B3_Input"));
    for (uint32_t board : {kBoardQmz, kBoardXol}) {
        const QStringList motors = BoardVectorNames(board);
        ASSERT_EQ(motors.size(), 19);
        EXPECT_EQ(motors.mid(0, 11), kxr);
        EXPECT_EQ(motors.last(), QStringLiteral("Vector_Motor_Sensor_Error"));
    }
}

TEST_F(SymbolSources, StylerListsFollowTheBoard)
{
    // Index 5 of the styler lists holds the vector names, so its size follows the board: 11 on KXR
    // and 19 on QMZ.
    EXPECT_EQ(BuildStylerWordLists(kBoardKxr).words[5].size(), 11);
    // The QMZ tables are loaded before the QMZ lists are built. After switching back to KXR, the
    // instruction list no longer contains MOV.
    UseBoard(kBoardQmz);
    const StylerWordLists qmz = BuildStylerWordLists(kBoardQmz);
    EXPECT_EQ(qmz.words[5].size(), 19);
    EXPECT_TRUE(qmz.words[0].contains(QStringLiteral("MOV"))); // a QMZ instruction
    UseBoard(kBoardKxr);
    EXPECT_FALSE(InstructionNames().contains(QStringLiteral("MOV")));
}

TEST_F(SymbolSources, StylerListsHoldTheProgramAndTheLanguage)
{
    ASSERT_TRUE(AddVariable("SPEED", "Speed", TypeReal).Ok());
    ASSERT_TRUE(AddVariable("COUNT", "Count", TypeInt).Ok());
    Label("Main", 1);
    Def("Greeting", TypeString);
    const StylerWordLists lists = BuildStylerWordLists(kBoardKxr);
    const auto& words = lists.words;
    // Index 4 holds the variables, integers first again. Index 7 holds the labels, and index 6 the
    // constants, with the program's own after the system ones.
    EXPECT_EQ(words[4], (QStringList{"Count", "Speed"}));
    EXPECT_EQ(words[7], QStringList{"Main"});
    EXPECT_EQ(words[6].last(), QStringLiteral("Greeting"));
    EXPECT_TRUE(words[6].contains(QStringLiteral("TRUE")));
    // Index 0 mixes instructions with language keywords and type names.
    for (const char* word : {"CAL", "ADD", "END_WHILE", "PWD_FILE", "DO", "THEN", "BY", "OF", "TO", "REAL", "STRING"})
        EXPECT_TRUE(words[0].contains(QString::fromLatin1(word))) << word;
    EXPECT_TRUE(words[1].isEmpty());
    EXPECT_TRUE(words[2].isEmpty());
    // Indexes 1 and 2 stay empty, and index 3 is exactly the system object list.
    EXPECT_EQ(words[3], SystemObjectNameList());
    // Completion: the offered instructions and the objects; hints: their templates.
    EXPECT_TRUE(lists.completion.contains(QStringLiteral("CAL")));
    // Completion leaves out operators such as ADD, and InstructionNames leaves them out too, while
    // CAL is kept in both.
    EXPECT_FALSE(lists.completion.contains(QStringLiteral("ADD"))); // hidden: an operator
    EXPECT_TRUE(lists.completion.contains(SystemObjectNameList().first()));
    EXPECT_TRUE(lists.hints.contains(QStringLiteral("CAL(<Label>)")));
    // The lookup ignores case, and an unknown instruction gives an empty string.
    EXPECT_EQ(InstructionHint(QStringLiteral("cal")), QStringLiteral("Call a subroutine"));
    EXPECT_EQ(InstructionHint(QStringLiteral("NOSUCH")), QString());
    EXPECT_FALSE(InstructionNames().contains(QStringLiteral("ADD")));
    EXPECT_TRUE(InstructionNames().contains(QStringLiteral("CAL")));
}

TEST_F(SymbolSources, ObjectHintIsTypeAndDescription)
{
    const QStringList objects = SystemObjectNameList();
    ASSERT_FALSE(objects.isEmpty());
    // The lower-cased name still finds the object. Its hint joins the type and the description
    // with ": ".
    const QString hint = ObjectHint(objects.first().toLower());
    EXPECT_TRUE(hint.contains(QStringLiteral(": "))) << hint.toStdString();
    // A name that is no system object gives an empty hint.
    EXPECT_EQ(ObjectHint(QStringLiteral("No_Such_Object")), QString());
}

} // namespace
