// The listing view's map of code lines and its breakpoint slots.
#include "terminal/listing/ListingMap.h"

#include "link/BoardState.h"

#include <gtest/gtest.h>

namespace {

// A listing in the compiler's row shapes: code index n stands on line kCode[n].
const QStringList kListing = {
    QStringLiteral("                       ******************************************"),
    QStringLiteral("       FILE: /tmp/P.LST"),
    QStringLiteral("+00001 : VAR"),
    QStringLiteral("+00002 : X : INT;"),
    QStringLiteral("+00003 : END_VAR"),
    QStringLiteral("+00004 : X := 1;"),
    QStringLiteral("*      : 0000 : SET  Tvar     0  Tsnt     1H "),
    QStringLiteral("+00005 : (* a comment *)"),
    QStringLiteral("+00007 : LOOP: X := X + 1;"),
    QStringLiteral("*      : 0001 : ADD  Tvar     0  Tvar     0  Tsnt     1H "),
    QStringLiteral("*      : 0002 : JMP  Tjump    1 "),
    QStringLiteral("*      : 0003 : BREAK"),
    QStringLiteral("*      : 0004 : BREAK"),
    QStringLiteral("*      : 0005 : BREAK"),
    QStringLiteral(""),
    QStringLiteral("End of program"),
};
constexpr int kCode[] = {6, 9, 10, 11, 12, 13};
// Row 7 is a source line with no instruction under it.
constexpr int kComment = 7;

class ListingMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBoardState();
        // Each test starts from all breakpoint slots free and a map built from kListing.
        BuildListingLineMap(kListing);
    }
    void TearDown() override
    {
        ResetBoardState();
        ResetListingMap();
    }
};

TEST_F(ListingMap, CodeIndexOfALine)
{
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(CodeIndexOfListingLine(kCode[n]), n);
    // Rows with no instruction give -1, as do rows out of range: 16 is one past the last row, and
    // 1000 and -1 are too.
    for (int line : {0, 2, kComment, 8, 14, 15, 16, 1000, -1})
        EXPECT_EQ(CodeIndexOfListingLine(line), -1) << line;
}

TEST_F(ListingMap, ProgramLines)
{
    EXPECT_EQ(ListingLineOfCodeIndex(5), kCode[5]); // the sixth code line
    EXPECT_EQ(ListingLineOfCodeIndex(0), kCode[0]);
    // Index 6 is one past the last instruction. Every index with no map entry gives -1.
    for (int64_t index : {6, 40000, 32768, 32767, -1})
        EXPECT_EQ(ListingLineOfCodeIndex(index), -1) << index; // no mapping: no jump, no highlight
}

TEST_F(ListingMap, SlotsAreTakenInOrderAndReused)
{
    for (int n = 0; n < 4; ++n)
        ASSERT_TRUE(AddBreakpointAtLine(kCode[n]));
    EXPECT_EQ(FreeBreakpointCount(), 0);
    EXPECT_FALSE(AddBreakpointAtLine(kCode[4])); // the fifth
    RemoveBreakpointsAtLine(kCode[1]);
    EXPECT_EQ(Breakpoints[1], kFreeBreakpoint);
    EXPECT_EQ(FreeBreakpointCount(), 1);
    // A new breakpoint takes the lowest free slot, here 1. BreakpointLines lists in slot order,
    // not line order.
    ASSERT_TRUE(AddBreakpointAtLine(kCode[5]));
    EXPECT_EQ(Breakpoints[1], 5);
    EXPECT_TRUE(BreakpointAtLine(kCode[5]));
    EXPECT_FALSE(BreakpointAtLine(kCode[1]));
    EXPECT_EQ(BreakpointLines(), QList<int>({kCode[0], kCode[5], kCode[2], kCode[3]}));
    ClearAllBreakpointSlots();
    EXPECT_EQ(FreeBreakpointCount(), 4);
}

TEST_F(ListingMap, NoBreakpointOffACodeLine)
{
    EXPECT_FALSE(AddBreakpointAtLine(kComment));
    EXPECT_FALSE(AddBreakpointAtLine(0));
    EXPECT_EQ(FreeBreakpointCount(), 4);
}

TEST_F(ListingMap, BoardBreakpointsOutsideTheMapHaveNoLine)
{
    // Slots hold code indexes: 3 maps to row kCode[3], while 6 and 40000 have no row and are
    // skipped.
    Breakpoints[0] = 3;
    Breakpoints[1] = 6;     // past the program
    Breakpoints[2] = 40000; // past the map
    EXPECT_EQ(BreakpointLines(), QList<int>({kCode[3]}));
}

TEST_F(ListingMap, EditorLines)
{
    EXPECT_EQ(ListingLineOfEditorLine(kListing, 1), 2);
    EXPECT_EQ(ListingLineOfEditorLine(kListing, 4), 5);
    EXPECT_EQ(ListingLineOfEditorLine(kListing, 6), 8); // line 6 is not listed: the next one
    EXPECT_EQ(ListingLineOfEditorLine(kListing, 8), -1);
}

TEST_F(ListingMap, GoToNumbers)
{
    // The whole string must parse as an integer, sign allowed. Anything else gives 0.
    EXPECT_EQ(GoToNumber(QStringLiteral("12")), 12);
    EXPECT_EQ(GoToNumber(QStringLiteral("-3")), -3);
    EXPECT_EQ(GoToNumber(QStringLiteral("abc")), 0);
    EXPECT_EQ(GoToNumber(QStringLiteral("5x")), 0);
    EXPECT_EQ(GoToNumber(QString()), 0);
}

TEST_F(ListingMap, MoreCodeLinesThanTheMapHolds)
{
    QStringList lines{QStringLiteral("banner")};
    // Code index n stands on row n + 1 behind the banner. Line kListingMapSize + 5 would be index
    // kListingMapSize + 4, which is past the map.
    for (int n = 0; n < kListingMapSize + 10; ++n)
        lines << QStringLiteral("*      : %1 : BREAK").arg(n, 4, 10, QLatin1Char('0'));
    BuildListingLineMap(lines);
    EXPECT_EQ(ListingLineOfCodeIndex(kListingMapSize - 1), kListingMapSize);
    EXPECT_EQ(CodeIndexOfListingLine(kListingMapSize + 5), -1);
}

} // namespace
