// The code wizard's statement rows and the texts that inserting them and the
// editor popup's skeletons hand to the insert routine.
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/Lookups.h"
#include "ide/wizard/WizardTables.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// A wizard page (grid) with a board number, the row count expected for that pair, and the page's
// caption.
struct GridCase {
    int grid;
    uint32_t board;
    int rows;
    const char* caption;
};

class GridRows : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridRows, HoldTheirTable)
{
    const GridCase& c = GetParam();
    // The rows depend on both the grid and the board, but the caption on the grid alone.
    EXPECT_EQ(int(WizardEntries(c.grid, c.board).size()), c.rows);
    EXPECT_EQ(WizardPageCaption(c.grid), QString::fromLatin1(c.caption));
}

// Only the CANopen page changes with the board here: 12 rows on board 0 and 9 on boards 1 and 2.
// Grids 0 and 13 give no rows and an empty caption.
INSTANTIATE_TEST_SUITE_P(Wizard, GridRows,
                         ::testing::Values(GridCase{1, 0, 21, "Arithmetics/Logics"}, GridCase{2, 0, 8, "Comparisions"},
                                           GridCase{3, 0, 8, "Settings"}, GridCase{4, 0, 9, "Conversions"},
                                           GridCase{5, 0, 8, "Subroutines/Interrupts"}, GridCase{6, 0, 5, "Debug"},
                                           GridCase{7, 0, 6, "Trigonometrics"}, GridCase{8, 0, 12, "CANopen"},
                                           GridCase{8, 1, 9, "CANopen"}, GridCase{8, 2, 9, "CANopen"},
                                           GridCase{9, 0, 2, "Profibus"}, GridCase{10, 0, 2, "DeviceNET"},
                                           GridCase{11, 0, 3, "Modbus"}, GridCase{12, 0, 7, "Multitasking"},
                                           GridCase{1, 2, 21, "Arithmetics/Logics"}, GridCase{0, 0, 0, ""},
                                           GridCase{13, 0, 0, ""}));

// Matches on the start of the syntax only. "MOVE_REMOTE_MOTOR" finds "MOVE_REMOTE_MOTOR
// (<Mot#>,...)" but not a row that names it further on.
bool HasSyntax(std::span<const WizardEntry> entries, const char* start)
{
    for (const WizardEntry& e : entries)
        if (QString::fromLatin1(e.Syntax).startsWith(QLatin1String(start)))
            return true;
    return false;
}

// motorRows says whether the CANopen page has the remote-motor rows. When it does, one of them is
// the page's first row.
struct CanopenCase {
    uint32_t board;
    bool motorRows;
    const char* rxPdoText; // description of READ_PDO_CANOPEN
    const char* sendPdoText;
};

class CanopenRows : public ::testing::TestWithParam<CanopenCase> {};

TEST_P(CanopenRows, FollowTheBoard)
{
    const CanopenCase& c = GetParam();
    const std::span<const WizardEntry> rows = WizardEntries(8, c.board);
    // The three remote-motor rows come and go together. The first row is MOVE_REMOTE_MOTOR when
    // they are present and NMT_CANOPEN otherwise.
    EXPECT_EQ(HasSyntax(rows, "MOVE_REMOTE_MOTOR"), c.motorRows);
    EXPECT_EQ(HasSyntax(rows, "STOP_REMOTE_MOTOR"), c.motorRows);
    EXPECT_EQ(HasSyntax(rows, "SYNC_REMOTE_MOTOR"), c.motorRows);
    // Asserted before rows[0] is read, so an empty page stops the test instead of indexing past
    // the end.
    ASSERT_FALSE(rows.empty());
    EXPECT_STREQ(rows[0].Syntax, c.motorRows ? "MOVE_REMOTE_MOTOR (<Mot#>,<TypeMov>,<Pos/Steps>,<Speed>)"
                                             : "NMT_CANOPEN (<NodeId>,<Cmd>)");
    for (const WizardEntry& e : rows) {
        const QString syntax = QString::fromLatin1(e.Syntax);
        // READ_PDO_CANOPEN may appear anywhere in the syntax, but SEND_PDO_CANOPEN must start it.
        // Their descriptions name the board family.
        if (syntax.contains(QLatin1String("READ_PDO_CANOPEN")))
            EXPECT_STREQ(e.Description, c.rxPdoText);
        if (syntax.startsWith(QLatin1String("SEND_PDO_CANOPEN")))
            EXPECT_STREQ(e.Description, c.sendPdoText);
    }
}

// Board 1 loses the motor rows and gets QMZ texts. Board 2 also loses the motor rows but keeps the
// KXR texts. Board 7 gives the same as board 0.
INSTANTIATE_TEST_SUITE_P(Wizard, CanopenRows,
                         ::testing::Values(CanopenCase{0, true, "Read data from KXR RX PDO", "Transmit a KXR TX PDO"},
                                           CanopenCase{1, false, "Read data from QMZ RX PDO", "Transmit a QMZ TX PDO"},
                                           CanopenCase{2, false, "Read data from KXR RX PDO", "Transmit a KXR TX PDO"},
                                           CanopenCase{7, true, "Read data from KXR RX PDO", "Transmit a KXR TX PDO"}));

struct InsertCase {
    const char* name;
    int grid;
    int entry; // 0-based
    const char* text;
};

class InsertTexts : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertTexts, AreTheStatementWithItsComment)
{
    const InsertCase& c = GetParam();
    // The third argument is 0 in every case.
    EXPECT_EQ(WizardInsertText(c.grid, c.entry, 0), QString::fromLatin1(c.text));
}

// A one-line row becomes its syntax, then "; ", then its description in (* *). A block row instead
// puts the comment after THEN or DO and sets each closing line after "\r\r\n". Row 8 of grid 2
// lies past the page's last row, and −1 means no row is selected; both give an empty text.
INSTANTIATE_TEST_SUITE_P(
    Wizard, InsertTexts,
    ::testing::Values(
        InsertCase{"OrdinaryRow", 1, 0, "<Dest> := ABS (<Src>); (*Return the absolute value*)"},
        InsertCase{"TaskRow", 12, 6, "TASK_WAIT (<Task#>,<Type>,<Timems>); (*Suspend a task for a time or signal*)"},
        InsertCase{"If", 2, 0,
                   "IF (<Arg1> [=,<,>,<>,<=,>=] [<Arg2>]) THEN (*Compares two numerical arguments*)"
                   "\r\r\nELSE\r\r\nEND_IF;"},
        InsertCase{"IfBitreset", 2, 1,
                   "IF_BITRESET (<Arg>,<Bit#>) THEN (*Test if a bit of an argument is clear*)\r\r\nELSE\r\r\nEND_IF;"},
        InsertCase{"While", 2, 3,
                   "WHILE (<Arg1> [=,<,>,<>] [<Arg2>]) DO "
                   "(*Conditionally iterate statements until the comparision is true*)\r\r\nEND_WHILE;"},
        InsertCase{"WhileBitset", 2, 5,
                   "WHILE_BITSET (<Arg>,<Bit#>) DO (*Conditionally iterate statements until the bit is set*)"
                   "\r\r\nEND_WHILE;"},
        InsertCase{"For", 2, 6, "FOR <Arg1> := <Start> TO <End> BY <Incr> DO (*Iterative loop*)\r\r\nEND_FOR;"},
        // EXIT's syntax ends with ';' and still gets the "; " of every one-line row.
        InsertCase{"Exit", 2, 7, "EXIT;; (*Exit from FORs or WHILEs constructs*)"},
        // The clear-bit row inserts the instruction that compiles.
        InsertCase{"ResetBit", 1, 15, "RESETBIT (<Dest>,<Bit#>); (*Clear a bit of an argument*)"},
        InsertCase{"NoSuchRow", 2, 8, ""}, InsertCase{"NoRowSelected", 1, -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The words of a syntax that the program writes (placeholders left out).
QStringList StatementWords(const char* syntax)
{
    QString text = QString::fromLatin1(syntax);
    // Placeholders in angle brackets go first, so "RESETBIT (<Dest>,<Bit#>)" is left with only
    // RESETBIT and punctuation.
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QStringList words;
    // The pattern needs at least two characters and must start with a capital or underscore.
    // One-letter words and lower-case text are therefore not collected.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("[A-Z_][A-Z0-9_]+")).globalMatch(text);
    while (it.hasNext())
        words << it.next().captured();
    return words;
}

class EveryRow : public ::testing::TestWithParam<uint32_t> {};

// Every instruction a row offers is one the board's compiler knows, so an
// inserted row compiles once its placeholders are filled in. Left out: the
// field-bus pages, which only the KXR family shows, and the PDO data rows that
// the XOL00CT reference lists although that board has no such instructions.
TEST_P(EveryRow, NamesWordsOfTheLanguage)
{
    const uint32_t board = GetParam();
    // The board setting is global. Loading its tables makes FindInstruction and FindKeyword answer
    // for this board.
    Settings.TargetBoard = board;
    LoadBoardTables(Settings.TargetBoard);
    // Words of the control constructs that are accepted even when neither lookup knows them.
    const QStringList syntaxWords = {QStringLiteral("IF"),   QStringLiteral("THEN"), QStringLiteral("DO"),
                                     QStringLiteral("TO"),   QStringLiteral("BY"),   QStringLiteral("NEXT"),
                                     QStringLiteral("IF_BITSET"), QStringLiteral("IF_BITRESET")};
    const QStringList xolPdoRows = {QStringLiteral("READ_PDO_CANOPEN"), QStringLiteral("WRITE_PDO_CANOPEN")};
    for (int grid = 1; grid <= kWizardGridCount; ++grid) {
        // Grids 9 to 11 are the Profibus, DeviceNET and Modbus pages, checked only on KXR.
        if (board != kBoardKxr && grid >= 9 && grid <= 11)
            continue;
        for (const WizardEntry& e : WizardEntries(grid, board)) {
            for (const QString& word : StatementWords(e.Syntax)) {
                if (board == kBoardXol && xolPdoRows.contains(word))
                    continue;
                const QByteArray w = word.toLatin1();
                // A word is known when FindInstruction returns more than 0, FindKeyword returns 0
                // or more, or it is one of syntaxWords. The message names the grid, the row and
                // the word.
                const bool known = FindInstruction(w.constData()) > 0 || FindKeyword(w.constData()) >= 0 ||
                                   syntaxWords.contains(word);
                EXPECT_TRUE(known) << "grid " << grid << ": " << e.Syntax << " (" << w.constData() << ")";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Wizard, EveryRow, ::testing::Values(0u, 1u, 2u));

TEST(WizardRows, SyntaxBracketsAreBalanced)
{
    // Only the counts are compared, for both kinds of bracket on every row of boards 0, 1 and 2.
    // Their order and nesting are not checked.
    for (uint32_t board : {0u, 1u, 2u}) {
        for (int grid = 1; grid <= kWizardGridCount; ++grid) {
            for (const WizardEntry& e : WizardEntries(grid, board)) {
                const QString s = QString::fromLatin1(e.Syntax);
                EXPECT_EQ(s.count(QLatin1Char('(')), s.count(QLatin1Char(')'))) << e.Syntax;
                EXPECT_EQ(s.count(QLatin1Char('[')), s.count(QLatin1Char(']'))) << e.Syntax;
            }
        }
    }
}

struct SkeletonCase {
    Skeleton skeleton;
    int comparisonRow;
};

class Skeletons : public ::testing::TestWithParam<SkeletonCase> {};

TEST_P(Skeletons, RepeatTheirComparisonRow)
{
    // Each popup skeleton must insert exactly the text of its row on grid 2, so the popup and the
    // wizard stay the same.
    EXPECT_EQ(SkeletonInsertText(GetParam().skeleton), WizardInsertText(2, GetParam().comparisonRow, 0));
}

// Skeletons follow the comparison page's row order, from IF at row 0 to FOR at row 6.
INSTANTIATE_TEST_SUITE_P(Wizard, Skeletons,
                         ::testing::Values(SkeletonCase{Skeleton::IfThenElse, 0},
                                           SkeletonCase{Skeleton::IfBitresetThenElse, 1},
                                           SkeletonCase{Skeleton::IfBitsetThenElse, 2},
                                           SkeletonCase{Skeleton::WhileDo, 3},
                                           SkeletonCase{Skeleton::WhileBitresetDo, 4},
                                           SkeletonCase{Skeleton::WhileBitsetDo, 5},
                                           SkeletonCase{Skeleton::ForToBy, 6}));

TEST(WizardSkeletons, WhileBitsetHasNoStrayBracket)
{
    // The bit argument's bracket must be followed directly by DO and the opening of the comment.
    EXPECT_TRUE(SkeletonInsertText(Skeleton::WhileBitsetDo).startsWith(QLatin1String("WHILE_BITSET (<Arg>,<Bit#>) DO (*")));
}

} // namespace
