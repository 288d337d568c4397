#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <vector>

// The message-table editor's grid as a model: one row per message (0..511),
// column 0 the message number, columns 1..8 the texts of languages 0..7. The
// cells hold what the user typed, of any length; the texts are cut to 32
// characters only when they go into MsgText. The editing commands work on one
// cell (column, row) and move only cells of that column.
class MsgGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kNumberColumn = 0;
    static constexpr int kFirstTextColumn = 1;
    static constexpr int kLastTextColumn = 8;
    static constexpr int kColumns = 9;
    static constexpr int kRows = 512;
    static constexpr int kPasteMax = 4096;

    explicit MsgGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);

    // The grid from MsgText, and MsgText from the grid (MsgText cleared first,
    // each cell in Windows-1252 cut to its first 32 characters).
    void FillFromMsgText();
    void CopyToMsgText() const;

    // The commands of the grid's popup menu; a column outside 1..8 or a row
    // outside 0..511 does nothing. Cut empties the cell and returns its text.
    QString Cut(int column, int row);
    QString Copy(int column, int row) const;
    // The clipboard text (its first 4096 characters) from (column, row) on:
    // a Tab goes to the next column (the rest of the line is dropped in the
    // last one), a line end (CR, LF or several of them) back to the column one
    // row down; it stops at the last row. The cell at (column, row) is emptied
    // at once, any other cell before its first character goes in: a cell that
    // gets no character keeps its text.
    void Paste(int column, int row, const QString& text);
    // Insert: the column's cells from row on move one down (the last row's text
    // is lost), the cell at row is emptied. Delete: the cells below row move one
    // up, the last row's cell is emptied.
    void InsertCell(int column, int row);
    void DeleteCell(int column, int row);

private:
    static bool IsTextCell(int column, int row);
    QString& At(int column, int row);
    const QString& At(int column, int row) const;
    void ColumnChanged(int column, int fromRow, int toRow);

    std::vector<QString> m_cells; // kRows x 8 texts, row-major
};
