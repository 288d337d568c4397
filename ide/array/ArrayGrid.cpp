/*
 * Holds the array window's grid as text. Fill formats a clamped window of ArrayBuffer into one
 * text per row, in the given view, and clears the per-row edited marks. Typing and pasting change
 * only the texts and set those marks. Take scans the texts back into the elements counted from
 * m_start. The filled start and view stay fixed between Fill and Take, so the texts go back to the
 * elements they were filled from even after the window's spin boxes move. The Qt model methods
 * expose two columns, and only the value column is editable.
 */
#include "ide/array/ArrayGrid.h"

namespace {

// Take treats a switch between Real and any integer view as needing every row rescanned; a switch
// among the integer views does not.
bool IsRealView(ArrayView view)
{
    return view == ArrayView::Real;
}

} // namespace

ArrayGridModel::ArrayGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void ArrayGridModel::Fill(int start, int count, ArrayView view)
{
    // Start is kept inside the buffer and count is cut to what fits after it: with a buffer of N
    // elements, start N-3 and count 100 give 3 rows, and a negative count gives none.
    start = std::clamp(start, 0, kArrayBufferSize - 1);
    count = std::clamp(count, 0, kArrayBufferSize - start);
    // The reset tells attached views that the rows, the texts and the start all change at once.
    beginResetModel();
    m_start = start;
    m_view = view;
    m_texts.clear();
    m_texts.reserve(count);
    for (int i = 0; i < count; ++i)
        m_texts << FormatElement(ArrayBuffer[size_t(start + i)], view);
    // Every row starts unedited, so a Take right after Fill, with the same view, writes nothing.
    m_edited.assign(size_t(count), 0);
    endResetModel();
}

ArrayGridModel::TakeResult ArrayGridModel::Take(ArrayView rule)
{
    TakeResult first;
    // For example, texts filled as Int and taken by the Real rule: every row is scanned, edited or
    // not, so each element receives the Real value its text reads as.
    const bool convert = IsRealView(rule) != IsRealView(m_view);
    for (int r = 0; r < Rows(); ++r) {
        const bool edited = m_edited[size_t(r)] != 0;
        if (!edited && !convert)
            continue;
        uint32_t& element = ArrayBuffer[size_t(m_start + r)];
        // The value is preset to the element, and only a scan that returns Ok is written back, so
        // a failing cell leaves its element as it was.
        uint32_t value = element;
        QString& text = m_texts[r];
        const CellScan scan = ScanCell(text, rule, value);
        if (scan == CellScan::Ok)
            element = value;
        else if (edited && first.Ok())
            first = {r + 1, m_start + r, scan, text};
    }
    // After a Take by the Real rule, every value cell is announced to the views as changed.
    if (IsRealView(rule) && Rows() > 0)
        ValuesChanged(0, Rows() - 1);
    return first;
}

QString ArrayGridModel::CopyText() const
{
    QString text;
    // Every text, the last one included, ends with CR LF; an empty grid gives an empty string.
    for (const QString& cell : m_texts)
        text += cell + QStringLiteral("\r\n");
    return text;
}

void ArrayGridModel::Paste(const QString& text)
{
    // With an empty text or no rows nothing happens, so row 1 is cleared only when there is
    // somewhere to paste.
    if (text.isEmpty() || m_texts.isEmpty())
        return;
    // Grid rows count from 1 (row 0 holds the captions); the value column is
    // the grid's current and last column, so a TAB skips the rest of a line.
    const int gridRows = Rows() + 1;
    // row is 1-based like the grid's rows; its text is m_texts[row - 1].
    int row = 1;
    bool written = false; // the current cell has had a character of this paste
    bool skipping = false;
    bool lastEndedLine = false;
    // Row 1 is emptied and marked edited up front, whatever the text holds.
    m_texts[0].clear();
    m_edited[0] = 1;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            skipping = false;
            // lastEndedLine folds a CR LF pair, or any run of line ends, into one row step:
            // "12\r\n\r\n34" puts 12 in row 1 and 34 in row 2.
            if (!lastEndedLine) {
                ++row;
                written = false;
            }
            lastEndedLine = true;
            // With 3 rows gridRows is 4, so the paste stops at the third line end, once the last
            // row's line is over.
            if (row >= gridRows)
                break;
            continue;
        }
        lastEndedLine = false;
        if (c == QLatin1Char('\t')) {
            skipping = true;
            continue;
        }
        if (skipping)
            continue;
        QString& cell = m_texts[row - 1];
        // The first character a row gets in this paste replaces its old text; the later ones are
        // appended.
        if (!written)
            cell.clear();
        written = true;
        cell += c;
        m_edited[size_t(row - 1)] = 1;
    }
    // All rows are announced, since any of them may have changed.
    ValuesChanged(0, Rows() - 1);
}

void ArrayGridModel::SetText(int row, const QString& text)
{
    // A row outside the grid is ignored.
    if (row < 0 || row >= Rows())
        return;
    m_texts[row] = text;
    m_edited[size_t(row)] = 1;
    ValuesChanged(row, row);
}

void ArrayGridModel::ValuesChanged(int firstRow, int lastRow)
{
    emit dataChanged(index(firstRow, kValueColumn), index(lastRow, kValueColumn));
}

int ArrayGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Rows();
}

int ArrayGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ArrayGridModel::data(const QModelIndex& index, int role) const
{
    // The edit role gets the same text as the display role, so an editor opens on the cell's
    // current text.
    if (!index.isValid() || index.row() >= Rows() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    if (index.column() == kIndexColumn)
        return QString::number(m_start + index.row());
    return m_texts[index.row()];
}

bool ArrayGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The text is stored unscanned and marked edited through SetText; it is checked only at the
    // next Take.
    if (!index.isValid() || index.column() != kValueColumn || role != Qt::EditRole)
        return false;
    SetText(index.row(), value.toString());
    return true;
}

Qt::ItemFlags ArrayGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == kValueColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ArrayGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == kIndexColumn ? QStringLiteral(" Morvan Array") : QStringLiteral("        Value");
}

QString CellErrorText(const ArrayGridModel::TakeResult& result)
{
    // Out of range has its own wording; any other failed scan is reported as not a number.
    if (result.scan == CellScan::OutOfRange)
        return QStringLiteral("Row %1 (element %2): \"%3\" does not fit a 32-bit element!")
            .arg(result.row)
            .arg(result.element)
            .arg(result.text);
    return QStringLiteral("Row %1 (element %2): \"%3\" is not a number!")
        .arg(result.row)
        .arg(result.element)
        .arg(result.text);
}
