/*
 * Backs the editor's QTableView with a flat vector of cell strings, kept apart from MsgText.
 * FillFromMsgText and CopyToMsgText are the only bridges to it; edits, cuts, pastes and shifts
 * touch only the vector. Every change ends in a dataChanged signal covering the cells it touched,
 * which is how the view repaints. The number column is computed from the row and never stored.
 */
#include "terminal/msgtable/MsgGrid.h"

#include "platform/TextFile.h"
#include "terminal/msgtable/MsgTable.h"

#include <cstring>

MsgGridModel::MsgGridModel(QObject* parent)
    : QAbstractTableModel(parent), m_cells(size_t(kRows) * kMsgLanguages)
{
}

int MsgGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kRows;
}

int MsgGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

bool MsgGridModel::IsTextCell(int column, int row)
{
    return column >= kFirstTextColumn && column <= kLastTextColumn && row >= 0 && row < kRows;
}

QString& MsgGridModel::At(int column, int row)
{
    // Row-major index: column 3, row 2 is cell 2 × 8 + 2 = 18. Callers keep column in 1..8 and row
    // in 0..511 by checking IsTextCell first.
    return m_cells[size_t(row) * kMsgLanguages + size_t(column - kFirstTextColumn)];
}

const QString& MsgGridModel::At(int column, int row) const
{
    return m_cells[size_t(row) * kMsgLanguages + size_t(column - kFirstTextColumn)];
}

QVariant MsgGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == kNumberColumn)
        return QString::number(index.row());
    return IsTextCell(index.column(), index.row()) ? At(index.column(), index.row()) : QString();
}

bool MsgGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only edits of text cells are taken; the view's commit of an open editor lands here.
    if (role != Qt::EditRole || !IsTextCell(index.column(), index.row()))
        return false;
    At(index.column(), index.row()) = value.toString();
    emit dataChanged(index, index);
    return true;
}

QVariant MsgGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString::number(section);
    if (section == kNumberColumn)
        return QStringLiteral("Msg #");
    // Section 3 gives "Language 2", because the headers count languages from 0.
    return QStringLiteral("Language %1").arg(section - kFirstTextColumn);
}

Qt::ItemFlags MsgGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Enabled only: the number column can be neither selected nor edited.
    if (index.column() == kNumberColumn)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QString MsgGridModel::Cell(int column, int row) const
{
    return IsTextCell(column, row) ? At(column, row) : QString();
}

void MsgGridModel::SetCell(int column, int row, const QString& text)
{
    if (!IsTextCell(column, row))
        return;
    At(column, row) = text;
    ColumnChanged(column, row, row);
}

void MsgGridModel::ColumnChanged(int column, int fromRow, int toRow)
{
    emit dataChanged(index(fromRow, column), index(toRow, column));
}

void MsgGridModel::FillFromMsgText()
{
    for (int m = 0; m < kRows; ++m)
        for (int l = 0; l < kMsgLanguages; ++l)
            At(kFirstTextColumn + l, m) = FromAnsi(QByteArray(MsgText[l][m], qsizetype(strnlen(MsgText[l][m], kMsgTextMax))));
    // One signal covers the whole text area instead of one per cell.
    emit dataChanged(index(0, kFirstTextColumn), index(kRows - 1, kLastTextColumn));
}

void MsgGridModel::CopyToMsgText() const
{
    ClearMsgText();
    for (int m = 0; m < kRows; ++m)
        for (int l = 0; l < kMsgLanguages; ++l) {
            const QByteArray bytes = ToAnsi(At(kFirstTextColumn + l, m));
            // SetMsgText keeps only the first 32 bytes of the encoded text, so a longer cell is
            // cut here and nowhere else.
            SetMsgText(l, m, bytes.constData(), size_t(bytes.size()));
        }
}

QString MsgGridModel::Cut(int column, int row)
{
    if (!IsTextCell(column, row))
        return {};
    const QString text = At(column, row);
    // SetCell emits the change for the emptied cell.
    SetCell(column, row, QString());
    return text;
}

QString MsgGridModel::Copy(int column, int row) const
{
    return Cell(column, row);
}

void MsgGridModel::Paste(int column, int row, const QString& text)
{
    if (!IsTextCell(column, row))
        return;
    const QString pasted = text.left(kPasteMax);
    int c = column;
    int r = row;
    // The starting cell is emptied even when the pasted text begins with a Tab or a line end.
    At(c, r).clear();
    // A cell a Tab or a line end moved to is emptied when the first character
    // goes into it: one that gets none keeps its text.
    bool emptyFirst = false;
    bool afterLineEnd = false;
    bool skipToLineEnd = false;
    int lastRow = row;
    // Pasting "A\tB\r\nC" at (1, 0): A goes into (1, 0); the Tab moves to column 2, where B
    // replaces the text; CR moves to (1, 1); LF is skipped as part of the same line end; C
    // replaces the text of (1, 1); rows 0..1 are signalled.
    for (const QChar ch : pasted) {
        const bool lineEnd = ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
        if (lineEnd) {
            skipToLineEnd = false;
            // A run of CR and LF characters, such as CR LF or two LFs, counts as a single line
            // end.
            if (afterLineEnd)
                continue;
            // On the last row, a line end ends the paste: nothing wraps past row 511.
            if (r == kRows - 1)
                break;
            afterLineEnd = true;
            c = column;
            ++r;
            lastRow = r;
            emptyFirst = true;
            continue;
        }
        afterLineEnd = false;
        if (skipToLineEnd)
            continue;
        if (ch == QLatin1Char('\t')) {
            // A Tab in the last column drops the rest of that line up to its line end.
            if (c == kLastTextColumn) {
                skipToLineEnd = true;
                continue;
            }
            ++c;
            emptyFirst = true;
            continue;
        }
        if (emptyFirst) {
            At(c, r).clear();
            emptyFirst = false;
        }
        At(c, r) += ch;
    }
    // Tabs can reach any column, so the signal spans all text columns, from the first row to the
    // last row a line end reached.
    emit dataChanged(index(row, kFirstTextColumn), index(lastRow, kLastTextColumn));
}

void MsgGridModel::InsertCell(int column, int row)
{
    if (!IsTextCell(column, row))
        return;
    // The copies run from the bottom up, so each cell is read before it is overwritten. Inserting
    // at row 510 moves 510 to 511 and discards the old text of 511.
    for (int r = kRows - 1; r > row; --r)
        At(column, r) = At(column, r - 1);
    At(column, row).clear();
    ColumnChanged(column, row, kRows - 1);
}

void MsgGridModel::DeleteCell(int column, int row)
{
    if (!IsTextCell(column, row))
        return;
    // The copies run top-down, so each cell is read before the one above takes its place.
    for (int r = row; r < kRows - 1; ++r)
        At(column, r) = At(column, r + 1);
    At(column, kRows - 1).clear();
    ColumnChanged(column, row, kRows - 1);
}
