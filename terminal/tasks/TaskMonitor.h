#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The task monitor's logic (the window: Task_mon1.h, TTask_Mon).
// The task monitor's data, without its window: the 64 task slots of the board
// as TaskStatusBlock and TaskPerfBlock hold them (ReadPerformanceData), the
// texts of the monitor's grid and the text report it saves.

constexpr int kTaskCount = 64;
constexpr int kTaskColumns = 7;
constexpr uint16_t kTaskTimeNotMeasured = 0xFFFF; // a minimum run time never measured

// One task of the board, decoded from the two blocks.
struct TaskData {
    uint16_t state = 0;     // 0 killed, 1 ready, 2 waiting for a signal, 3 waiting for a time-out
    uint16_t priority = 0;
    uint16_t minTime = 0;   // run times in units of 0.2 ms
    uint16_t maxTime = 0;
    uint16_t avgTime = 0;
    uint16_t curTime = 0;
};

// Task t (0..63) from TaskStatusBlock and TaskPerfBlock.
TaskData DecodeTask(int task);

// "Killed", "Ready", "Wait Signal", "Wait Timeout", else "Unknown".
QString TaskStateText(uint16_t state);
// A run time in ms, "%0.1f" of units x 0.2.
QString TaskTimeText(uint16_t units);
// The same, but "0.0" for a minimum that was never measured.
QString TaskMinTimeText(uint16_t units);

// The grid's name column: the declared name of the program's task of that
// number, or "Task #" and the number for a slot the program does not declare.
QString TaskSlotName(int task);

// One grid row: the name (column 0) and the six data columns.
using TaskRow = std::array<QString, kTaskColumns>;
// The data columns 1..6 of task t as the monitor shows them after a read.
void FillTaskColumns(const TaskData& task, TaskRow& row);
// A row as the grid starts: the name, "Unknown", "0" and "0.0" four times.
TaskRow InitialTaskRow(int task);

// The grid's header texts and column widths.
extern const std::array<QString, kTaskColumns> kTaskHeaders;
extern const std::array<int, kTaskColumns> kTaskColumnWidths;

// The report's lines (without line ends): the banner with date and time, the
// header, one line per task from the rows as shown and the closing line.
QStringList TaskReportLines(const QDateTime& when, const std::array<TaskRow, kTaskCount>& rows);
