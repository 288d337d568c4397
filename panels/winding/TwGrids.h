#pragma once
#include "panels/winding/GridEditing.h"

class QTableWidget;

// A parameter grid as text cells: row 0 and column 0 are its fixed cells.
class GridCells : public TextCells {
public:
    explicit GridCells(QTableWidget* grid) : m_grid(grid) {}
    int RowCount() const override;
    int ColumnCount() const override;
    QString Cell(int column, int row) const override;
    void SetCell(int column, int row, const QString& text) override;

private:
    QTableWidget* m_grid;
};

// The text of a cell ("" for a cell never written).
QString GridText(const QTableWidget* grid, int row, int column);
void SetGridText(QTableWidget* grid, int row, int column, const QString& text);
// Gives the grid its row and column counts with the fixed row and column
// (grey, never current): row 0 shows as the header, which does not scroll.
void ShapeParamGrid(QTableWidget* grid, int rows, int columns);
// The captions of the fixed row, one per column.
void SetGridCaptions(QTableWidget* grid, const QStringList& captions);
