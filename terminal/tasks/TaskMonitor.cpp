/*
 * Decodes each board task from two byte blocks with fixed strides and little-endian field offsets,
 * and turns the results into grid texts. It also lays out the saved text report. DecodeTask feeds
 * FillTaskColumns, and the rows as shown feed TaskReportLines, which pads every cell to fixed
 * widths.
 */
#include "terminal/tasks/TaskMonitor.h"
#include "platform/LittleEndian.h"

#include "compiler/SymbolTables.h"
#include "link/BoardState.h"
#include "platform/TextFile.h"

namespace {

constexpr int kStatusEntrySize = 4;
constexpr int kPerfEntrySize = 32;
constexpr int kStateOffset = 2;
constexpr int kPriorityOffset = 8;
constexpr int kMinOffset = 14;
constexpr int kMaxOffset = 16;
constexpr int kAvgOffset = 18;
constexpr int kCurOffset = 20;

constexpr int kNameWidth = 33;
constexpr int kStatusWidth = 13;
constexpr int kValueWidth = 14;
constexpr int kRuleLength = 122;
constexpr int kBannerLength = 33;

// Reads two bytes at offset as a little-endian 16-bit value.
uint16_t U16(const uint8_t* bytes, int offset)
{
    return le::GetU16(bytes + offset);
}

// "%-Ns " of text.
QString Cell(const QString& text, int width)
{
    // leftJustified only pads and never truncates, so a longer text pushes the rest of the line to
    // the right.
    return text.leftJustified(width) + QLatin1Char(' ');
}

QString ReportLine(const std::array<QString, kTaskColumns>& cells)
{
    // The name column is 33 characters wide, status is 13 and each of the five numeric columns is
    // 14, each followed by a blank.
    QString line = Cell(cells[0], kNameWidth) + Cell(cells[1], kStatusWidth);
    for (int c = 2; c < kTaskColumns; ++c)
        line += Cell(cells[c], kValueWidth);
    return line;
}

} // namespace

const std::array<QString, kTaskColumns> kTaskHeaders = {
    QStringLiteral("                        Task Name"), QStringLiteral("       Status"),
    QStringLiteral(" Pri"), QStringLiteral(" Min Time (ms)"), QStringLiteral(" Max Time (ms)"),
    QStringLiteral(" Med Time (ms)"), QStringLiteral(" Cur Time (ms)"),
};

// Starting column widths for the grid; ColumnWidth widens them when the header or the widest cell
// text needs more room.
const std::array<int, kTaskColumns> kTaskColumnWidths = {202, 74, 25, 78, 78, 78, 78};

TaskData DecodeTask(int task)
{
    TaskData d;
    // Out-of-range tasks come back all zero, which TaskStateText shows as "Killed".
    if (task < 0 || task >= kTaskCount)
        return d;
    // For task 3, the status entry starts at byte 12 and the perf entry at byte 96, so state comes
    // from bytes 14 and 15.
    const uint8_t* status = TaskStatusBlock + task * kStatusEntrySize;
    const uint8_t* perf = TaskPerfBlock + task * kPerfEntrySize;
    d.state = U16(status, kStateOffset);
    d.priority = U16(perf, kPriorityOffset);
    d.minTime = U16(perf, kMinOffset);
    d.maxTime = U16(perf, kMaxOffset);
    d.avgTime = U16(perf, kAvgOffset);
    d.curTime = U16(perf, kCurOffset);
    return d;
}

QString TaskStateText(uint16_t state)
{
    switch (state) {
    case 0: return QStringLiteral("Killed");
    case 1: return QStringLiteral("Ready");
    case 2: return QStringLiteral("Wait Signal");
    case 3: return QStringLiteral("Wait Timeout");
    default: return QStringLiteral("Unknown");
    }
}

QString TaskTimeText(uint16_t units)
{
    // Each unit is 0.2 ms. For example, 37 gives "7.4", and the largest value, 65535, gives
    // "13107.0".
    return QString::asprintf("%0.1f", units * 0.2);
}

QString TaskMinTimeText(uint16_t units)
{
    return units == kTaskTimeNotMeasured ? QStringLiteral("0.0") : TaskTimeText(units);
}

QString TaskSlotName(int task)
{
    // A name is taken only when the slot is marked used and its TaskIndex is inside TaskTable;
    // otherwise, for example, task 5 shows "Task #5".
    if (task >= 0 && task < kTaskSlotCount && TaskSlots[size_t(task)].Used == 1) {
        const uint32_t index = TaskSlots[size_t(task)].TaskIndex;
        if (index < TaskTable.size())
            return FromAnsi(QByteArray(TaskTable[index].Declared));
    }
    return QStringLiteral("Task #%1").arg(task);
}

void FillTaskColumns(const TaskData& task, TaskRow& row)
{
    row[1] = TaskStateText(task.state);
    row[2] = QString::number(task.priority);
    row[3] = TaskMinTimeText(task.minTime);
    row[4] = TaskTimeText(task.maxTime);
    row[5] = TaskTimeText(task.avgTime);
    row[6] = TaskTimeText(task.curTime);
}

TaskRow InitialTaskRow(int task)
{
    const QString zero = QStringLiteral("0.0");
    return {TaskSlotName(task), QStringLiteral("Unknown"), QStringLiteral("0"), zero, zero, zero, zero};
}

QStringList TaskReportLines(const QDateTime& when, const std::array<TaskRow, kTaskCount>& rows)
{
    const QDate d = when.date();
    const QTime t = when.time();
    const QString banner(kBannerLength, QLatin1Char('*'));
    const QString rule(kRuleLength, QLatin1Char('*'));
    QStringList lines;
    // The date is written day-month-year, followed by a blank line after the closing banner.
    lines << banner << QString::asprintf("       DATE: %02d-%02d-%d", d.day(), d.month(), d.year())
          << QString::asprintf("       TIME: %02d:%02d:%02d", t.hour(), t.minute(), t.second()) << banner
          << QString();
    // The header uses unpadded texts rather than kTaskHeaders, because Cell does the padding.
    lines << ReportLine({QStringLiteral("Task Name"), QStringLiteral("Status"), QStringLiteral("Pri"),
                         QStringLiteral("Min Time (ms)"), QStringLiteral("Max Time (ms)"),
                         QStringLiteral("Med Time (ms)"), QStringLiteral("Cur Time (ms)")})
          << rule;
    for (const TaskRow& row : rows)
        lines << ReportLine(row);
    lines << rule;
    return lines;
}
