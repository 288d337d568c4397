// Cell operations of the parameter grids: paste, insert, delete, import, export.
#include "panels/winding/GridEditing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Cells is an in-memory TextCells grid for the editing functions. Row 0 is never filled or
// collected, and the expected results show that the operations act on rows 1 and up.
class Cells : public TextCells {
public:
    // Every row starts with `columns` empty strings, so Cell and SetCell index straight into the
    // rows for any valid row and column.
    Cells(int columns, int rows) : m_columns(columns), m_cells(size_t(rows), QStringList(columns, QString())) {}
    int RowCount() const override { return int(m_cells.size()); }
    int ColumnCount() const override { return m_columns; }
    QString Cell(int c, int r) const override { return m_cells[size_t(r)][c]; }
    void SetCell(int c, int r, const QString& text) override { m_cells[size_t(r)][c] = text; }
    // Collects rows 1 to the end of one column, matching the rows that paste, insert, delete and
    // import change.
    QStringList Column(int c) const
    {
        QStringList column;
        for (size_t r = 1; r < m_cells.size(); ++r)
            column << m_cells[r][c];
        return column;
    }
    // Row r gets r*10, so row 3 holds "30" and an untouched cell shows its own row in the
    // expectations.
    void Fill(int c)
    {
        for (int r = 1; r < RowCount(); ++r)
            SetCell(c, r, QString::number(r * 10));
    }

private:
    int m_columns;
    std::vector<QStringList> m_cells;
};

} // namespace

TEST(GridPaste, FollowsTheLinesAndTabs)
{
    struct Case {
        const char* name;
        int columns, rows, c0, r0;
        const char* text;
        std::vector<std::pair<int, int>> at; // cells checked
        std::vector<const char*> expected;
    } const cases[] = {
        {"CrLfRows", 2, 21, 1, 3, "5\r\n6\r\n7", {{1, 3}, {1, 4}, {1, 5}, {1, 6}}, {"5", "6", "7", "60"}},
        {"LfOnly", 2, 21, 1, 3, "5\n6\n7\n", {{1, 3}, {1, 4}, {1, 5}, {1, 6}}, {"5", "6", "7", "60"}},
        {"EmptyLinesNotCounted", 2, 21, 1, 1, "1\r\n\r\n\n2", {{1, 1}, {1, 2}, {1, 3}}, {"1", "2", "30"}},
        {"StopsAtLastRow", 2, 21, 1, 19, "5\r\n6\r\n7", {{1, 18}, {1, 19}, {1, 20}}, {"180", "5", "6"}},
        {"TabAtLastColumnDropsRest", 2, 21, 1, 1, "1\t2\r\n3", {{1, 1}, {1, 2}}, {"1", "3"}},
        {"TabMovesRightInWiderGrid", 3, 5, 1, 1, "1\t2\r\n3\t4", {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, {"1", "2", "3", "4"}},
        {"ReplacesWholeCells", 2, 5, 1, 1, "7\r\n8", {{1, 1}, {1, 2}, {1, 3}}, {"7", "8", "30"}},
    };
    // Each case gets a fresh grid, so no case sees another case's paste.
    for (const Case& c : cases) {
        Cells cells(c.columns, c.rows);
        cells.Fill(1);
        // The third column is filled only in wider grids, so a tab that moves right has a known
        // prior value to replace.
        if (c.columns > 2)
            cells.Fill(2);
        PasteIntoCells(cells, c.c0, c.r0, QString::fromLatin1(c.text));
        for (size_t i = 0; i < c.at.size(); ++i)
            EXPECT_EQ(cells.Cell(c.at[i].first, c.at[i].second), QLatin1String(c.expected[i]))
                << c.name << " cell " << c.at[i].first << "," << c.at[i].second;
    }
}

TEST(GridPaste, EmptyClipboardChangesNothingAndLongTextIsCut)
{
    Cells cells(2, 21);
    cells.Fill(1);
    // Empty text leaves the cell as it was.
    PasteIntoCells(cells, 1, 1, QString());
    EXPECT_EQ(cells.Cell(1, 1), QStringLiteral("10"));
    // The 5000 characters contain no line break, so they fill one cell cut to kPasteBufferChars
    // and row 2 keeps "20".
    PasteIntoCells(cells, 1, 1, QString(5000, u'9'));
    EXPECT_EQ(cells.Cell(1, 1).size(), kPasteBufferChars);
    EXPECT_EQ(cells.Cell(1, 2), QStringLiteral("20"));
}

// The column holds rows 1 to 5, that is 10 to 50. Inserting at row 2 shifts rows 2 to 4 down and
// empties row 2, so the 50 in the last row is lost. Deleting at row 2 shifts the rows back up and
// empties the last row.
TEST(GridColumn, InsertAndDeleteMoveOneColumn)
{
    Cells cells(2, 6);
    cells.Fill(1);
    InsertCell(cells, 1, 2);
    EXPECT_EQ(cells.Column(1), (QStringList{"10", "", "20", "30", "40"}));
    DeleteCell(cells, 1, 2);
    EXPECT_EQ(cells.Column(1), (QStringList{"10", "20", "30", "40", ""}));
    InsertCell(cells, 1, 5); // the last row only empties
    EXPECT_EQ(cells.Column(1), (QStringList{"10", "20", "30", "40", ""}));
    cells.Fill(1);
    // Deleting the last row only empties it, and column 0 is never touched by either operation.
    DeleteCell(cells, 1, 5);
    EXPECT_EQ(cells.Column(1), (QStringList{"10", "20", "30", "40", ""}));
    EXPECT_EQ(cells.Cell(0, 1), QString());
}

TEST(GridText, ImportTakesFirstWordsOfWholeLinesUpToTheLastRow)
{
    Cells cells(2, 21);
    cells.Fill(1);
    QList<QByteArray> lines;
    for (int i = 1; i <= 30; ++i)
        lines << QByteArray::number(i * 3) + " second word";
    lines[1] = "   ";                                          // no word: row 2 kept
    lines[2] = QByteArray(60, ' ') + "123456789";              // a word past the 39th character
    ImportTextLines(cells, lines);
    EXPECT_EQ(cells.Cell(1, 1), QStringLiteral("3"));
    EXPECT_EQ(cells.Cell(1, 2), QStringLiteral("20"));
    EXPECT_EQ(cells.Cell(1, 3), QStringLiteral("123456789"));
    EXPECT_EQ(cells.Cell(1, 20), QStringLiteral("60"));

    Cells wide(3, 3);
    // Tabs and spaces both separate words. The first line's third word "3" has no column left, and
    // the second line puts "5" in column 2.
    ImportTextLines(wide, {"1\t2 3", "4 5"});
    EXPECT_EQ(wide.Cell(1, 1), QStringLiteral("1"));
    EXPECT_EQ(wide.Cell(2, 1), QStringLiteral("2"));
    EXPECT_EQ(wide.Cell(2, 2), QStringLiteral("5"));
}

TEST(GridText, ExportWritesOneLinePerRow)
{
    // Of 201 rows, row 0 is not exported, which gives 200 lines from "10" to "2000" (row 200).
    Cells cells(2, 201);
    cells.Fill(1);
    const QStringList lines = ExportTextLines(cells);
    ASSERT_EQ(lines.size(), 200);
    EXPECT_EQ(lines.first(), QStringLiteral("10"));
    EXPECT_EQ(lines.last(), QStringLiteral("2000"));
    Cells wide(3, 3);
    wide.Fill(1);
    wide.Fill(2);
    // Columns are joined by one space and column 0 is left out.
    EXPECT_EQ(ExportTextLines(wide), (QStringList{"10 10", "20 20"}));
}
