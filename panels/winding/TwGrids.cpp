#include "panels/winding/TwGrids.h"

#include <QHeaderView>
#include <QTableWidget>

QString GridText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void SetGridText(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column)) {
        item->setText(text);
        return;
    }
    grid->setItem(row, column, new QTableWidgetItem(text));
}

int GridCells::RowCount() const { return m_grid->rowCount(); }
int GridCells::ColumnCount() const { return m_grid->columnCount(); }
QString GridCells::Cell(int column, int row) const { return GridText(m_grid, row, column); }
void GridCells::SetCell(int column, int row, const QString& text) { SetGridText(m_grid, row, column, text); }

void ShapeParamGrid(QTableWidget* grid, int rows, int columns)
{
    grid->setRowCount(rows);
    grid->setColumnCount(columns);
    // Row 0 is the fixed row: it keeps the rows numbered as the elements are,
    // and its captions show in the header, which stays in sight while the
    // rows scroll.
    grid->setRowHidden(0, true);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setTabKeyNavigation(true);
    // The fixed column's cells cannot become current, so Tab and the arrow
    // keys pass them by; their text keeps the colour of an enabled one.
    const QBrush fixed = grid->palette().button();
    const QBrush text = grid->palette().buttonText();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (r != 0 && c != 0)
                continue;
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::NoItemFlags);
            item->setBackground(fixed);
            item->setForeground(text);
            grid->setItem(r, c, item);
        }
    grid->setColumnWidth(0, 110);
    grid->setColumnWidth(1, 110);
}

void SetGridCaptions(QTableWidget* grid, const QStringList& captions)
{
    grid->setHorizontalHeaderLabels(captions);
}
