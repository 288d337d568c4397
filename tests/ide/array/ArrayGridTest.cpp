// The array window's grid: filling, taking the texts back, copy and paste.
#include "ide/array/ArrayGrid.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Resets the global array state around each test; Texts reads the value column of every row in
// order.
class ArrayGrid : public ::testing::Test {
protected:
    void SetUp() override { ResetArrayData(); }
    void TearDown() override { ResetArrayData(); }
    QStringList Texts() const
    {
        QStringList texts;
        for (int r = 0; r < m_grid.Rows(); ++r)
            texts << m_grid.Text(r);
        return texts;
    }
    ArrayGridModel m_grid;
};

// Fill makes one row per element from start: column 0 the index, column 1 the FormatElement text
// in the given view. Only the value column is editable. 0xFFFF shows as -1 in Int, and element 22,
// untouched after the reset, shows 0.
TEST_F(ArrayGrid, FillShowsIndexAndValueOfEachElement)
{
    ArrayBuffer[20] = 70000;
    ArrayBuffer[21] = 0xFFFF;
    m_grid.Fill(20, 3, ArrayView::Int);
    ASSERT_EQ(m_grid.rowCount(), 3);
    EXPECT_EQ(m_grid.columnCount(), 2);
    EXPECT_EQ(m_grid.data(m_grid.index(0, 0)).toString(), QStringLiteral("20"));
    EXPECT_EQ(m_grid.data(m_grid.index(2, 0)).toString(), QStringLiteral("22"));
    EXPECT_EQ(Texts(), (QStringList{"4464", "-1", "0"}));
    EXPECT_EQ(m_grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Morvan Array"));
    EXPECT_EQ(m_grid.headerData(1, Qt::Horizontal).toString(), QStringLiteral("        Value"));
    EXPECT_FALSE(m_grid.flags(m_grid.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m_grid.flags(m_grid.index(0, 1)) & Qt::ItemIsEditable);
}

// setData only changes the cell text; Take parses it and stores 70000 whole, and a refill in Int
// shows its low 16 bits, 4464.
TEST_F(ArrayGrid, ATypedValueIsStoredWhole)
{
    m_grid.Fill(0, 2, ArrayView::Int);
    ASSERT_TRUE(m_grid.setData(m_grid.index(0, 1), QStringLiteral("70000")));
    EXPECT_TRUE(m_grid.Take(ArrayView::Int).Ok());
    EXPECT_EQ(ArrayBuffer[0], 70000u);
    m_grid.Fill(0, 2, ArrayView::Int);
    EXPECT_EQ(m_grid.Text(0), QStringLiteral("4464"));
}

// A cell whose text is still what Fill showed keeps its element on Take, even under another
// integer view: 70000 shown as 4464, and 0x12345678, stay whole.
TEST_F(ArrayGrid, CellsLeftAsShownKeepTheirUpperBits)
{
    ArrayBuffer[0] = 70000;
    ArrayBuffer[1] = 0x12345678;
    m_grid.Fill(0, 2, ArrayView::Int);
    EXPECT_TRUE(m_grid.Take(ArrayView::Int).Ok());
    EXPECT_EQ(ArrayBuffer[0], 70000u);
    EXPECT_TRUE(m_grid.Take(ArrayView::Dint).Ok()) << "switching between integer views";
    EXPECT_EQ(ArrayBuffer[1], 0x12345678u);
}

// Taking under a view other than the one filled converts the shown number: Int 1 and -3 become the
// float bits of 1.0 and -3.0, and Real 2.75 becomes Dint 2.
TEST_F(ArrayGrid, SwitchingBetweenIntegerAndRealConvertsTheShownNumbers)
{
    ArrayBuffer[0] = 1;
    ArrayBuffer[1] = uint32_t(-3);
    m_grid.Fill(0, 2, ArrayView::Int);
    EXPECT_TRUE(m_grid.Take(ArrayView::Real).Ok());
    EXPECT_EQ(ArrayBuffer[0], Bits(1.0f));
    EXPECT_EQ(ArrayBuffer[1], Bits(-3.0f));
    m_grid.Fill(0, 2, ArrayView::Real);
    EXPECT_EQ(Texts(), (QStringList{"1", "-3"}));

    ArrayBuffer[0] = Bits(2.75f);
    m_grid.Fill(0, 1, ArrayView::Real);
    EXPECT_TRUE(m_grid.Take(ArrayView::Dint).Ok());
    EXPECT_EQ(ArrayBuffer[0], 2u);
}

// The comma is accepted, and the cell text is rewritten with a point.
TEST_F(ArrayGrid, ARealWithADecimalCommaIsTakenAndShownWithAPoint)
{
    m_grid.Fill(0, 1, ArrayView::Real);
    m_grid.SetText(0, QStringLiteral("2,5"));
    EXPECT_TRUE(m_grid.Take(ArrayView::Real).Ok());
    EXPECT_EQ(ArrayBuffer[0], Bits(2.5f));
    EXPECT_EQ(m_grid.Text(0), QStringLiteral("2.5"));
}

// Take writes cells in order and stops at the first bad one: row 0 is stored, row 1 fails, and row
// 2 is not reached. The error names the 1-based row and the element index. Once row 1 is fixed,
// 3000000000 exceeds the signed 32-bit range and is reported as OutOfRange.
TEST_F(ArrayGrid, ABadCellNamesItsRowAndLeavesItsElement)
{
    ArrayBuffer[10] = 5;
    ArrayBuffer[11] = 6;
    ArrayBuffer[12] = 7;
    m_grid.Fill(10, 3, ArrayView::Dint);
    m_grid.SetText(0, QStringLiteral("8"));
    m_grid.SetText(1, QStringLiteral("oops"));
    m_grid.SetText(2, QStringLiteral("3000000000"));
    const ArrayGridModel::TakeResult taken = m_grid.Take(ArrayView::Dint);
    EXPECT_EQ(taken.row, 2);
    EXPECT_EQ(taken.element, 11);
    EXPECT_EQ(taken.scan, CellScan::NoNumber);
    EXPECT_EQ(CellErrorText(taken), QStringLiteral("Row 2 (element 11): \"oops\" is not a number!"));
    EXPECT_EQ(ArrayBuffer[10], 8u) << "the readable cells are taken";
    EXPECT_EQ(ArrayBuffer[11], 6u);
    EXPECT_EQ(ArrayBuffer[12], 7u);

    m_grid.SetText(1, QStringLiteral("1"));
    const ArrayGridModel::TakeResult again = m_grid.Take(ArrayView::Dint);
    EXPECT_EQ(again.scan, CellScan::OutOfRange);
    EXPECT_EQ(CellErrorText(again),
              QStringLiteral("Row 3 (element 12): \"3000000000\" does not fit a 32-bit element!"));
}

// NAN would not scan as an Int, but unchanged shown text is not scanned, so Take succeeds and the
// element keeps its bits.
TEST_F(ArrayGrid, AShownTextThatDoesNotConvertIsNoError)
{
    ArrayBuffer[0] = 0xFFFFFFFF; // NAN as a real
    m_grid.Fill(0, 1, ArrayView::Real);
    EXPECT_TRUE(m_grid.Take(ArrayView::Int).Ok());
    EXPECT_EQ(ArrayBuffer[0], 0xFFFFFFFFu);
}

// CopyText puts CRLF after every value, the last included.
TEST_F(ArrayGrid, CopyJoinsTheValuesWithCrLf)
{
    ArrayBuffer[3] = 1;
    ArrayBuffer[4] = 2;
    m_grid.Fill(3, 2, ArrayView::Int);
    EXPECT_EQ(m_grid.CopyText(), QStringLiteral("1\r\n2\r\n"));
}

struct PasteCase {
    const char* name;
    int rows;
    const char* text;
    QStringList after;
};

TEST_F(ArrayGrid, Paste)
{
    // Lines split on CRLF or LF. A blank line after text is skipped, but a blank first line leaves
    // row 1 empty. Anything after a tab is dropped, lines beyond the rows are ignored, and rows
    // beyond the lines keep their text.
    const PasteCase cases[] = {
        {"CrLfAndABlankLine", 4, "1\r\n2\r\n\r\n3", {"1", "2", "3", "0"}},
        {"LfOnly", 3, "7\n8\n9\n", {"7", "8", "9"}},
        {"ABlankLineFirstLeavesRowOneEmpty", 3, "\r\n5", {"", "5", "0"}},
        {"TabSkipsTheRestOfTheLine", 3, "1\t99\r\n2\tx\ty\r\n", {"1", "2", "0"}},
        {"MoreLinesThanRows", 2, "1\r\n2\r\n3\r\n4\r\n", {"1", "2"}},
        {"ACopyPastesBackAsItWas", 3, "-1\r\n0\r\n12\r\n", {"-1", "0", "12"}},
        {"ReplacesTheCellText", 2, "42", {"42", "0"}},
    };
    for (const PasteCase& c : cases) {
        // The reset makes rows that the paste does not reach show 0.
        ResetArrayData();
        m_grid.Fill(0, c.rows, ArrayView::Int);
        m_grid.Paste(QString::fromLatin1(c.text));
        EXPECT_EQ(Texts(), c.after) << c.name;
    }
}

// A paste of more than 4095 characters lands whole, but it only changes texts; element 2999 stays
// 0 until Take stores 3999.
TEST_F(ArrayGrid, PasteTakesTheWholeClipboardAndStaysTextUntilTaken)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QString::number(i + 1000) + QStringLiteral("\r\n");
    ASSERT_GT(text.size(), 4095);
    m_grid.Fill(0, 3000, ArrayView::Dint);
    m_grid.Paste(text);
    EXPECT_EQ(m_grid.Text(2999), QStringLiteral("3999"));
    EXPECT_EQ(ArrayBuffer[2999], 0u);
    EXPECT_TRUE(m_grid.Take(ArrayView::Dint).Ok());
    EXPECT_EQ(ArrayBuffer[2999], 3999u);
}

// A null clipboard string leaves the cell text alone.
TEST_F(ArrayGrid, AnEmptyClipboardChangesNothing)
{
    ArrayBuffer[0] = 9;
    m_grid.Fill(0, 1, ArrayView::Int);
    m_grid.Paste(QString());
    EXPECT_EQ(m_grid.Text(0), QStringLiteral("9"));
}

// The grid holds one row for each of the 65536 elements of the larger board.
TEST_F(ArrayGrid, HoldsAllElementsOfTheQmzBoard)
{
    ArrayBuffer[65535] = 123;
    m_grid.Fill(0, 65536, ArrayView::Int);
    EXPECT_EQ(m_grid.rowCount(), 65536);
    EXPECT_EQ(m_grid.Text(65535), QStringLiteral("123"));
}

} // namespace
