// A text file imported into a thread-winding parameter grid: the first byte
// gives the grid's rows, the second its columns. The header row and column and
// the columns past the second are never written; a cell that is written holds
// one word of its line.
#include "fuzz/FuzzInput.h"
#include "panels/winding/GridEditing.h"

#include <vector>

namespace {

class MemoryCells : public TextCells {
public:
    MemoryCells(int columns, int rows) : m_columns(columns), m_rows(rows), m_cells(size_t(columns * rows))
    {
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                m_cells[Index(c, r)] = QStringLiteral("c%1r%2").arg(c).arg(r);
    }
    int RowCount() const override { return m_rows; }
    int ColumnCount() const override { return m_columns; }
    QString Cell(int column, int row) const override { return m_cells[Index(column, row)]; }
    void SetCell(int column, int row, const QString& text) override
    {
        FUZZ_CHECK(column >= 1 && column <= 2 && column < m_columns && row >= 1 && row < m_rows);
        m_cells[Index(column, row)] = text;
    }

private:
    size_t Index(int column, int row) const
    {
        FUZZ_CHECK(column >= 0 && column < m_columns && row >= 0 && row < m_rows);
        return size_t(row * m_columns + column);
    }
    int m_columns;
    int m_rows;
    std::vector<QString> m_cells;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    MemoryCells cells(2 + data[1] % 3, 1 + data[0] % 64);
    const MemoryCells before = cells;
    ImportTextLines(cells, SplitLines(FuzzBytes(data + 2, size - 2)));
    for (int r = 0; r < cells.RowCount(); ++r)
        for (int c = 0; c < cells.ColumnCount(); ++c) {
            const QString text = cells.Cell(c, r);
            if (text == before.Cell(c, r))
                continue;
            FUZZ_CHECK(!text.isEmpty() && !text.contains(u' ') && !text.contains(u'\t'));
        }
    (void)ExportTextLines(cells);
    return 0;
}
