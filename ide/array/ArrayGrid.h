#pragma once
#include "ide/array/ArrayData.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <vector>

// The array window's grid: the texts of a window of elements, column 0 the
// element index, column 1 its value as text in the view it was filled in. The
// texts are the user's until the grid is taken into ArrayBuffer: typing or
// pasting changes only them.
class ArrayGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kIndexColumn = 0;
    static constexpr int kValueColumn = 1;

    explicit ArrayGridModel(QObject* parent = nullptr);

    // Shows elements start .. start + count - 1 of ArrayBuffer in the view.
    void Fill(int start, int count, ArrayView view);

    // The first cell that could not be taken, if any.
    struct TakeResult {
        int row = 0;        // grid row, 1-based as the user counts them; 0 = all taken
        int element = -1;   // its element index
        CellScan scan = CellScan::Ok;
        QString text;
        bool Ok() const { return row == 0; }
    };
    // Takes the texts into the elements they were filled for, scanned by the
    // rule of the view given (which differs from the filled one when the user
    // switches views). A cell the user did not change keeps its element's 32
    // bits as they are, unless the rule changes between an integer view and
    // Real: then its text is converted as shown. A cell that does not scan
    // leaves its element unchanged; the first such cell the user changed is
    // reported.
    TakeResult Take(ArrayView rule);

    // The value texts, each followed by CR LF.
    QString CopyText() const;
    // Pastes text into the value column from row 1 down: each line of the text
    // into the next row (CR LF pairs and blank lines count once), a TAB ends
    // what is taken of a line, the paste stops at the last row.
    void Paste(const QString& text);

    int FilledStart() const { return m_start; }
    ArrayView FilledView() const { return m_view; }
    int Rows() const { return int(m_texts.size()); }
    QString Text(int row) const { return m_texts.value(row); }
    void SetText(int row, const QString& text); // as the user types it

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void ValuesChanged(int firstRow, int lastRow);

    int m_start = 0;
    ArrayView m_view = ArrayView::Int;
    QStringList m_texts;
    std::vector<uint8_t> m_edited;
};

// The box text for a cell that could not be taken.
QString CellErrorText(const ArrayGridModel::TakeResult& result);
