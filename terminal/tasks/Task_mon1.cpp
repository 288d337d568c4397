/*
 * A non-modal, stay-on-top window showing a 64-row, 7-column task grid. Its controls are built
 * lazily through StartContents, and FormShow and ShowTaskData call EnsureContents before touching
 * the grid. Refresh reads the performance data over the link while advancing a progress bar, then
 * decodes every task into columns 1..6. Clear asks the board to reset that data, and Save writes
 * the grid's current texts as a report. CellText and SetCell count rows from 1, with row 0 meaning
 * the header, so grid row r - 1 holds task r - 1.
 */
#include "terminal/tasks/Task_mon1.h"

#include "link/BoardMemory.h"
#include "link/LinkForCommand.h"
#include "platform/Named.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"
#include "terminal/tasks/TaskMonitor.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TTask_Mon* Task_Mon = nullptr;

namespace {

constexpr int kRowHeight = 20;
// Full scale of the progress bar; each progress callback from ReadPerformanceData adds its byte
// count to the bar's value.
constexpr int kReadBytes = 256 + 2048;

void Fail(const char* text)
{
    ShowMessage(QString::fromLatin1(text), kCaptionMessage, MsgIcon::Error);
}

// The column's width, widened where this font needs more room for the header
// or for the widest text the column shows.
int ColumnWidth(const QTableWidget* grid, int column)
{
    // The widest text each column can show: the longest state name, the largest 16-bit priority
    // and 65535 x 0.2 ms. Column 0 has none, so its width comes only from the base width and the
    // header.
    static const char* const kWidest[kTaskColumns] = {"", "Wait Timeout", "65535", "13107.0",
                                                      "13107.0", "13107.0", "13107.0"};
    constexpr int kHeaderPadding = 12;
    constexpr int kCellPadding = 8;
    const int header = grid->horizontalHeader()->fontMetrics().horizontalAdvance(kTaskHeaders[size_t(column)]);
    const int cell = grid->fontMetrics().horizontalAdvance(QString::fromLatin1(kWidest[column]));
    return std::max({kTaskColumnWidths[size_t(column)], header + kHeaderPadding, cell + kCellPadding});
}

} // namespace

TTask_Mon::TTask_Mon(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Task_Mon"));
    setWindowTitle(QStringLiteral("Tasks Monitor"));
    setModal(false);
    StartContents([this] { BuildControls(); });
}

void TTask_Mon::BuildControls()
{
    StringGrid1 = Named(new QTableWidget(kTaskCount, kTaskColumns, this), "StringGrid1");
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    int width = 0;
    for (int c = 0; c < kTaskColumns; ++c) {
        StringGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(kTaskHeaders[size_t(c)]));
        StringGrid1->setColumnWidth(c, ColumnWidth(StringGrid1, c));
        width += StringGrid1->columnWidth(c);
    }
    for (int r = 0; r < kTaskCount; ++r)
        for (int c = 0; c < kTaskColumns; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem);
    // The width is the sum of the columns plus the scroll bar and a small margin, and the height
    // fits 24 rows, so every column shows without horizontal scrolling.
    StringGrid1->setMinimumSize(width + StringGrid1->verticalScrollBar()->sizeHint().width() + 4, 24 * kRowHeight);

    BitBtn2 = Named(new QPushButton(QStringLiteral("&Refresh"), this), "BitBtn2");
    BitBtn2->setToolTip(QStringLiteral("Refresh displayed tasks data"));
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Clear Data"), this), "BitBtn1");
    BitBtn1->setToolTip(QStringLiteral("Reset KXR task performance data"));
    BitBtn3 = Named(new QPushButton(QStringLiteral("Save Data"), this), "BitBtn3");
    for (QPushButton* b : {BitBtn2, BitBtn1, BitBtn3})
        b->setAutoDefault(false);
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, kReadBytes);
    ProgressBar1->setValue(0);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(ProgressBar1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(buttons);
    // SetFixedSize makes the window take exactly the size its layout asks for.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn2, &QPushButton::clicked, this, &TTask_Mon::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TTask_Mon::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TTask_Mon::BitBtn3Click);
}

QString TTask_Mon::CellText(int row, int column) const
{
    if (row == 0)
        return StringGrid1->horizontalHeaderItem(column)->text();
    const QTableWidgetItem* item = StringGrid1->item(row - 1, column);
    return item ? item->text() : QString();
}

void TTask_Mon::SetCell(int row, int column, const QString& text)
{
    // Expects row 1..64 after EnsureContents; BuildControls gives every cell an item, so item() is
    // not null here.
    StringGrid1->item(row - 1, column)->setText(text);
}

void TTask_Mon::OnShown()
{
    // Skips the reset while a refresh is running, so the grid and progress bar are not reset
    // mid-read.
    if (!Busy())
        FormShow();
}

void TTask_Mon::FormShow()
{
    EnsureContents();
    for (int c = 0; c < kTaskColumns; ++c) {
        StringGrid1->horizontalHeaderItem(c)->setText(kTaskHeaders[size_t(c)]);
        StringGrid1->setColumnWidth(c, ColumnWidth(StringGrid1, c));
    }
    // Every show puts all rows back to their starting texts, looking each task's name up again
    // from the current tables.
    for (int r = 1; r <= kTaskCount; ++r) {
        const TaskRow row = InitialTaskRow(r - 1);
        for (int c = 0; c < kTaskColumns; ++c)
            SetCell(r, c, row[size_t(c)]);
    }
    ProgressBar1->setValue(0);
}

void TTask_Mon::SetBusy(bool busy)
{
    SetBusyFlag(busy);
    // Only Refresh and Clear are disabled; Save stays usable during a read.
    BitBtn2->setEnabled(!busy);
    BitBtn1->setEnabled(!busy);
}

void TTask_Mon::BitBtn2Click()
{
    if (Busy())
        return;
    ProgressBar1->setRange(0, kReadBytes);
    ProgressBar1->setValue(0);
    SetBusy(true);
    // The progress callback adds each chunk's bytes to the bar, and the grid is updated only after
    // the whole read succeeds.
    const int result = WithLinkForCommand([&] { return ReadPerformanceData([this](int bytes) { ProgressBar1->setValue(ProgressBar1->value() + bytes); }); });
    SetBusy(false);
    // On failure, the grid keeps its previous texts.
    if (result != 0) {
        Fail("Unable to Refresh Performance Data!");
        return;
    }
    ShowTaskData();
}

void TTask_Mon::ShowTaskData()
{
    EnsureContents();
    for (int r = 1; r <= kTaskCount; ++r) {
        TaskRow row;
        FillTaskColumns(DecodeTask(r - 1), row);
        // Only data columns are written, so the names set by FormShow stay as they are.
        for (int c = 1; c < kTaskColumns; ++c)
            SetCell(r, c, row[size_t(c)]);
    }
}

void TTask_Mon::BitBtn1Click()
{
    if (Busy())
        return;
    // The grid is not refreshed after clearing; the cleared values appear only after the next
    // Refresh.
    const int result = WithLinkForCommand([&] { return ClearPerformanceData(); });
    if (result != 0)
        Fail("Unable to Clear Performance Data!");
}

void TTask_Mon::BitBtn3Click()
{
    // The report replaces a file of that name without asking.
    QString path;
    if (!AskSaveFile(FileRequest(QStringLiteral("Save Tasks Performance Data"), QStringLiteral("Text Files|*.txt"),
                                 QStringLiteral("txt")),
                     path, ReplacePrompt::None))
        return;
    std::array<TaskRow, kTaskCount> rows;
    // Copies the texts exactly as displayed rather than decoding the blocks again, so the report
    // matches the grid even before any refresh.
    for (int r = 1; r <= kTaskCount; ++r)
        for (int c = 0; c < kTaskColumns; ++c)
            rows[size_t(r - 1)][size_t(c)] = CellText(r, c);
    if (!WriteTextLines(path, TaskReportLines(QDateTime::currentDateTime(), rows)))
        Fail("Unable to Save Data!");
}
