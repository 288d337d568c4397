#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The cell operations of the parameter grids, on any table of text cells
// (row 0 and column 0 are the fixed header cells; the operations never write
// row 0).
class TextCells {
public:
    virtual ~TextCells() = default;
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual QString Cell(int column, int row) const = 0;
    virtual void SetCell(int column, int row, const QString& text) = 0;
};

// The clipboard text a paste takes at most.
constexpr int kPasteBufferChars = 4096;

// Spreadsheet-style paste from cell (c0, r0): a TAB moves one column right (at
// the last column the rest of the line is dropped), a line break back to
// column c0 of the next row (a CR LF pair and empty lines count once); it
// stops at the last row. Nothing happens for an empty text.
void PasteIntoCells(TextCells& cells, int c0, int r0, const QString& text);

// Column c0 from row r0 one row down (the last row's text is lost), then
// cell (c0, r0) emptied.
void InsertCell(TextCells& cells, int c0, int r0);
// Column c0 below r0 one row up over r0, then the last row's cell emptied.
void DeleteCell(TextCells& cells, int c0, int r0);

// The lines of a text file into the grid: the first word of line k (words
// separated by blanks) into column 1 of row k, the second into column 2 when
// the grid has more than two columns; a line without a word leaves its row as
// it is. Stops once the last row was filled; lines past it are ignored.
void ImportTextLines(TextCells& cells, const QList<QByteArray>& lines);
// One line per row 1..last: column 1, or columns 1 and 2 with one blank
// between them in a grid of three or more columns.
QStringList ExportTextLines(const TextCells& cells);
