// The message-table editor's grid model: its cells, the editing commands and
// the copy to and from MsgText.
#include "terminal/msgtable/MsgGrid.h"

#include "terminal/msgtable/MsgTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Column 0 shows message numbers; columns 1 to kLast are the texts, column c holding language c -
// 1.
constexpr int kLast = MsgGridModel::kLastTextColumn;
constexpr int kLastRow = MsgGridModel::kRows - 1;

// A grid whose cells (c, r) hold "c,r".
class MsgGridTest : public ::testing::Test {
protected:
    // Every text cell gets its own "c,r" mark, so after an edit each cell shows which cell its
    // content came from, and any cell changed by mistake shows up.
    void SetUp() override
    {
        ResetMsgTable();
        for (int r = 0; r < MsgGridModel::kRows; ++r)
            for (int c = 1; c <= kLast; ++c)
                grid.SetCell(c, r, Mark(c, r));
    }
    void TearDown() override { ResetMsgTable(); }
    // Mark(3, 100) is "3,100".
    static QString Mark(int c, int r) { return QStringLiteral("%1,%2").arg(c).arg(r); }
    MsgGridModel grid;
};

// One row per message and one column per language after the number column; the number column can
// be neither edited nor set through setData.
TEST_F(MsgGridTest, ShapeHeadersAndTheNumberColumn)
{
    EXPECT_EQ(grid.rowCount(), 512);
    EXPECT_EQ(grid.columnCount(), 9);
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Msg #"));
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Language 0"));
    EXPECT_EQ(grid.headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Language 7"));
    EXPECT_EQ(grid.data(grid.index(511, 0), Qt::DisplayRole).toString(), QStringLiteral("511"));
    EXPECT_FALSE(grid.flags(grid.index(3, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.flags(grid.index(3, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.setData(grid.index(3, 0), QStringLiteral("x"), Qt::EditRole));
}

struct PasteCase {
    const char* name;
    int column;
    int row;
    QString text;
    // Cells expected afterwards ({column, row, text}); every other cell keeps its mark.
    std::vector<std::tuple<int, int, QString>> cells;
};

class PasteCases : public MsgGridTest, public ::testing::WithParamInterface<PasteCase> {};

// Every text cell is checked, so a paste that reaches any cell besides those listed fails the
// case.
TEST_P(PasteCases, PastesFromTheSelectedCell)
{
    const PasteCase& p = GetParam();
    grid.Paste(p.column, p.row, p.text);
    for (int r = 0; r < MsgGridModel::kRows; ++r)
        for (int c = 1; c <= kLast; ++c) {
            QString expected = Mark(c, r);
            for (const auto& [ec, er, et] : p.cells)
                if (ec == c && er == r)
                    expected = et;
            ASSERT_EQ(grid.Cell(c, r), expected) << c << "," << r;
        }
}

// The cases show the paste rules: a tab moves one column right and a line end goes to the next row
// at the start column; an empty field leaves its cell as it was, so "a\t\tc" at (2, 5) writes (2,
// 5) and (4, 5) but not (3, 5); a run of line ends counts as one; fields past the last column or
// row are dropped; a cell takes up to 4096 characters, with no cut to 32.
INSTANTIATE_TEST_SUITE_P(Clipboard, PasteCases,
    ::testing::Values(
        PasteCase{"OneText", 2, 5, QStringLiteral("abc"), {{2, 5, QStringLiteral("abc")}}},
        PasteCase{"EmptyClipboardEmptiesTheCell", 2, 5, QString(), {{2, 5, QString()}}},
        PasteCase{"TabsAndLines", 2, 5, QStringLiteral("a\tb\r\nc\td"),
                  {{2, 5, QStringLiteral("a")}, {3, 5, QStringLiteral("b")}, {2, 6, QStringLiteral("c")},
                   {3, 6, QStringLiteral("d")}}},
        PasteCase{"EmptyFieldBetweenTabsLeavesItsCell", 2, 5, QStringLiteral("a\t\tc"),
                  {{2, 5, QStringLiteral("a")}, {4, 5, QStringLiteral("c")}}},
        PasteCase{"TabThenLineEndLeavesTheNextCell", 2, 24, QStringLiteral("k\t\r\nm"),
                  {{2, 24, QStringLiteral("k")}, {2, 25, QStringLiteral("m")}}},
        PasteCase{"TrailingTabLeavesTheNextCell", 2, 5, QStringLiteral("a\t"), {{2, 5, QStringLiteral("a")}}},
        PasteCase{"TabsIntoTheLastColumnLeaveItWhenNothingFollows", kLast - 1, 20, QStringLiteral("x\t\ty"),
                  {{kLast - 1, 20, QStringLiteral("x")}}},
        PasteCase{"TabBeforeALineEndOnTheLastRow", 1, kLastRow, QStringLiteral("a\t\nb"),
                  {{1, kLastRow, QStringLiteral("a")}}},
        PasteCase{"SeveralLineEndsCountOnce", 4, 10, QStringLiteral("x\r\n\r\n\ny"),
                  {{4, 10, QStringLiteral("x")}, {4, 11, QStringLiteral("y")}}},
        PasteCase{"TrailingLineEndLeavesTheNextRow", 4, 10, QStringLiteral("x\r\n"), {{4, 10, QStringLiteral("x")}}},
        PasteCase{"LastColumnTakesOnlyTheFirstField", kLast, 20, QStringLiteral("a\tb\tc\r\nd\te\tf"),
                  {{kLast, 20, QStringLiteral("a")}, {kLast, 21, QStringLiteral("d")}}},
        PasteCase{"StopsAtTheLastRow", 1, kLastRow, QStringLiteral("a\nb\nc"), {{1, kLastRow, QStringLiteral("a")}}},
        PasteCase{"LongTextStaysWholeInTheCell", 1, 0, QString(40, QLatin1Char('w')),
                  {{1, 0, QString(40, QLatin1Char('w'))}}},
        PasteCase{"AtMost4096Characters", 1, 0, QString(5000, QLatin1Char('w')),
                  {{1, 0, QString(4096, QLatin1Char('w'))}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only column 3 moves: rows 100 to 510 go down one, row 100 is emptied, and the old content of the
// last row is lost.
TEST_F(MsgGridTest, InsertMovesTheColumnDownAndLosesTheLastRow)
{
    grid.InsertCell(3, 100);
    EXPECT_EQ(grid.Cell(3, 99), Mark(3, 99));
    EXPECT_EQ(grid.Cell(3, 100), QString());
    EXPECT_EQ(grid.Cell(3, 101), Mark(3, 100));
    EXPECT_EQ(grid.Cell(3, kLastRow), Mark(3, kLastRow - 1));
    EXPECT_EQ(grid.Cell(2, 101), Mark(2, 101)); // other columns stay
    EXPECT_EQ(grid.Cell(4, kLastRow), Mark(4, kLastRow));
}

// Rows 101 to 511 of column 3 move up one and the last row is left empty.
TEST_F(MsgGridTest, DeleteMovesTheColumnUpAndEmptiesTheLastRow)
{
    grid.DeleteCell(3, 100);
    EXPECT_EQ(grid.Cell(3, 99), Mark(3, 99));
    EXPECT_EQ(grid.Cell(3, 100), Mark(3, 101));
    EXPECT_EQ(grid.Cell(3, kLastRow - 1), Mark(3, kLastRow));
    EXPECT_EQ(grid.Cell(3, kLastRow), QString());
    EXPECT_EQ(grid.Cell(2, 100), Mark(2, 100));
}

// On the last row nothing moves, so both insert and delete just empty that cell.
TEST_F(MsgGridTest, InsertAndDeleteOnTheLastRow)
{
    grid.InsertCell(1, kLastRow);
    EXPECT_EQ(grid.Cell(1, kLastRow), QString());
    EXPECT_EQ(grid.Cell(1, kLastRow - 1), Mark(1, kLastRow - 1));
    grid.SetCell(1, kLastRow, QStringLiteral("z"));
    grid.DeleteCell(1, kLastRow);
    EXPECT_EQ(grid.Cell(1, kLastRow), QString());
}

// Copy returns the text and keeps the cell, while Cut returns it and empties the cell.
TEST_F(MsgGridTest, CutCopyAndTheNumberColumn)
{
    EXPECT_EQ(grid.Copy(5, 7), Mark(5, 7));
    EXPECT_EQ(grid.Cell(5, 7), Mark(5, 7));
    EXPECT_EQ(grid.Cut(5, 7), Mark(5, 7));
    EXPECT_EQ(grid.Cell(5, 7), QString());
    // Column 0 holds the numbers: nothing there is cut, pasted, inserted or deleted.
    EXPECT_EQ(grid.Cut(0, 7), QString());
    // Paste and insert at column 0 must leave column 1 as it was, including the row below.
    grid.Paste(0, 7, QStringLiteral("x\ty"));
    grid.InsertCell(0, 7);
    EXPECT_EQ(grid.Cell(1, 7), Mark(1, 7));
    EXPECT_EQ(grid.Cell(1, 8), Mark(1, 8));
}

// Column c, row r goes to MsgText[c - 1][r], cut to 32 characters and coded as Windows-1252: é
// becomes 0xE9, € becomes 0x80, and a character with no such code becomes '?'. Cells not set keep
// their marks, so MsgText[2][3] is "3,3".
TEST_F(MsgGridTest, CopyToMsgTextCutsToWindows1252And32Characters)
{
    grid.SetCell(1, 0, QString(40, QLatin1Char('y')));
    grid.SetCell(8, 511, QStringLiteral("Caf\u00e9 \u20ac"));
    grid.SetCell(2, 0, QStringLiteral("\u4e2d"));
    grid.CopyToMsgText();
    EXPECT_EQ(std::string(MsgText[0][0]), std::string(32, 'y'));
    EXPECT_EQ(std::string(MsgText[7][511]), "Caf\xE9 \x80");
    EXPECT_EQ(std::string(MsgText[1][0]), "?");
    EXPECT_EQ(std::string(MsgText[2][3]), "3,3");

    // A fresh grid filled back from MsgText turns 0xE9 and 0x80 back into é and €, and gets the 32
    // 'y's that were kept.
    MsgGridModel fresh;
    fresh.FillFromMsgText();
    EXPECT_EQ(fresh.Cell(8, 511), QStringLiteral("Caf\u00e9 \u20ac"));
    EXPECT_EQ(fresh.Cell(1, 0), QString(32, QLatin1Char('y')));
}

} // namespace
