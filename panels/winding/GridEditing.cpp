/*
 * Edits a grid through the TextCells interface. Paste spreads clipboard text over cells, and
 * insert and delete shift one column's cells by a row. Import and export move columns 1 and 2 to
 * and from text lines, starting at row 1 below the header.
 */
#include "panels/winding/GridEditing.h"

#include "platform/TextFile.h"

#include <QRegularExpression>

void PasteIntoCells(TextCells& cells, int c0, int r0, const QString& text)
{
    const QString pasted = text.left(kPasteBufferChars);
    if (pasted.isEmpty())
        return;
    // The start cell is emptied first, because characters are appended to a cell's existing text
    // below.
    cells.SetCell(c0, r0, QString());
    int c = c0;
    int r = r0;
    // pending means the next character starts a fresh cell, which is emptied before it is written.
    // It also makes a CR LF pair or several line breaks advance one row only: "a\r\nb" puts a in
    // row r0 and b in row r0+1.
    bool pending = false;
    bool skipping = false;
    for (const QChar ch : pasted) {
        if (ch == u'\r' || ch == u'\n') {
            skipping = false;
            c = c0;
            if (!pending) {
                ++r;
                pending = true;
                if (r == cells.RowCount())
                    return;
            }
        } else if (ch == u'\t') {
            if (c >= cells.ColumnCount() - 1) {
                // At the last column, skipping drops characters until the next line break clears
                // it.
                skipping = true;
            } else {
                ++c;
                pending = true;
            }
        } else if (!skipping) {
            if (pending)
                cells.SetCell(c, r, QString());
            cells.SetCell(c, r, cells.Cell(c, r) + ch);
            pending = false;
        }
    }
}

void InsertCell(TextCells& cells, int c0, int r0)
{
    // The loop copies from the bottom up, so each cell is read before it is overwritten; the old
    // last row's text is dropped.
    for (int r = cells.RowCount() - 2; r >= r0; --r)
        cells.SetCell(c0, r + 1, cells.Cell(c0, r));
    cells.SetCell(c0, r0, QString());
}

void DeleteCell(TextCells& cells, int c0, int r0)
{
    const int last = cells.RowCount() - 1;
    // Copies top down, so each cell is read before the row above it is overwritten.
    for (int r = r0 + 1; r <= last; ++r)
        cells.SetCell(c0, r - 1, cells.Cell(c0, r));
    cells.SetCell(c0, last, QString());
}

void ImportTextLines(TextCells& cells, const QList<QByteArray>& lines)
{
    // The first line goes to row 1, because row 0 is the header.
    int row = 1;
    for (const QByteArray& line : lines) {
        if (row >= cells.RowCount())
            return;
        const QStringList words = FromAnsi(line).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (!words.isEmpty())
            cells.SetCell(1, row, words[0]);
        if (words.size() > 1 && cells.ColumnCount() > 2)
            cells.SetCell(2, row, words[1]);
        ++row;
    }
}

QStringList ExportTextLines(const TextCells& cells)
{
    QStringList lines;
    for (int r = 1; r < cells.RowCount(); ++r) {
        QString line = cells.Cell(1, r);
        // Without a third column, a row's line holds column 1 alone, with no trailing blank.
        if (cells.ColumnCount() >= 3)
            line += u' ' + cells.Cell(2, r);
        lines << line;
    }
    return lines;
}
