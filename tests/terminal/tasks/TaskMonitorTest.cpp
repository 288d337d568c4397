// The task monitor's decoding of the board's task blocks, its grid texts and
// the text report, headless.
#include "compiler/SymbolTables.h"
#include "link/BoardState.h"
#include "terminal/tasks/TaskMonitor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Writes the value low byte first. 0x0102 becomes 02 then 01, matching how the blocks are decoded.
void PutU16(uint8_t* block, int offset, uint16_t value)
{
    block[offset] = uint8_t(value);
    block[offset + 1] = uint8_t(value >> 8);
}

struct TimeCase {
    const char* name;
    uint16_t units;
    const char* shown;
    const char* shownAsMinimum;
};

class TaskTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TaskTimes, AreTenthsOfMilliseconds)
{
    EXPECT_EQ(TaskTimeText(GetParam().units).toStdString(), GetParam().shown);
    EXPECT_EQ(TaskMinTimeText(GetParam().units).toStdString(), GetParam().shownAsMinimum);
}

INSTANTIATE_TEST_SUITE_P(Units, TaskTimes,
                         ::testing::Values(TimeCase{"Zero", 0, "0.0", "0.0"}, TimeCase{"One", 1, "0.2", "0.2"},
                                           TimeCase{"Seven", 7, "1.4", "1.4"},
                                           TimeCase{"Five", 5, "1.0", "1.0"},
                                           TimeCase{"Largest", 65534, "13106.8", "13106.8"},
                                           TimeCase{"NotMeasured", 0xFFFF, "13107.0", "0.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StateCase {
    uint16_t state;
    const char* text;
};

class TaskStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(TaskStates, HaveTheirNames)
{
    EXPECT_EQ(TaskStateText(GetParam().state).toStdString(), GetParam().text);
}

// States 0 to 3 have names; 4 and 0xFFFF show "Unknown".
INSTANTIATE_TEST_SUITE_P(Values, TaskStates,
                         ::testing::Values(StateCase{0, "Killed"}, StateCase{1, "Ready"}, StateCase{2, "Wait Signal"},
                                           StateCase{3, "Wait Timeout"}, StateCase{4, "Unknown"},
                                           StateCase{0xFFFF, "Unknown"}),
                         [](const auto& info) { return "State" + std::to_string(info.param.state); });

// The task blocks and symbol tables are globals, so each test starts from and leaves them reset.
class TaskBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBoardState();
        ResetSymbolTables();
    }
    void TearDown() override
    {
        ResetBoardState();
        ResetSymbolTables();
    }
};

TEST_F(TaskBlocks, EntriesAreDecodedLowByteFirstAtTheirOffsets)
{
    // Filling with 0xAA makes any field read from the wrong offset show up as a wrong value.
    std::memset(TaskStatusBlock, 0xAA, sizeof TaskStatusBlock);
    std::memset(TaskPerfBlock, 0xAA, sizeof TaskPerfBlock);
    // Status entries are 4 bytes per task, with the state at offset 2. Performance entries are 32
    // bytes per task, with priority at 8 and the minimum, maximum, average and current times at
    // 14, 16, 18 and 20.
    PutU16(TaskStatusBlock, 63 * 4 + 2, 3);
    uint8_t* perf = TaskPerfBlock + 63 * 32;
    PutU16(perf, 8, 0x0102);
    PutU16(perf, 14, 0xFFFF);
    PutU16(perf, 16, 7);
    PutU16(perf, 18, 0x1234);
    PutU16(perf, 20, 65534);
    const TaskData task = DecodeTask(63);
    EXPECT_EQ(task.state, 3);
    EXPECT_EQ(task.priority, 0x0102);
    EXPECT_EQ(task.minTime, 0xFFFF);
    EXPECT_EQ(task.maxTime, 7);
    EXPECT_EQ(task.avgTime, 0x1234);
    EXPECT_EQ(task.curTime, 65534);

    // Column order: name, state, priority, minimum, maximum, average, current. The priority 0x0102
    // shows as 258. The average 0x1234 (4660 units) shows as 932.0.
    TaskRow row = InitialTaskRow(63);
    FillTaskColumns(task, row);
    EXPECT_EQ(row[0], QStringLiteral("Task #63")) << "the name column is not touched";
    EXPECT_EQ(row[1], QStringLiteral("Wait Timeout"));
    EXPECT_EQ(row[2], QStringLiteral("258"));
    EXPECT_EQ(row[3], QStringLiteral("0.0")) << "a minimum never measured";
    EXPECT_EQ(row[4], QStringLiteral("1.4"));
    EXPECT_EQ(row[5], QStringLiteral("932.0"));
    EXPECT_EQ(row[6], QStringLiteral("13106.8"));
}

TEST_F(TaskBlocks, AFreshRowShowsDefaults)
{
    const TaskRow row = InitialTaskRow(5);
    const TaskRow expected = {QStringLiteral("Task #5"), QStringLiteral("Unknown"), QStringLiteral("0"),
                              QStringLiteral("0.0"), QStringLiteral("0.0"), QStringLiteral("0.0"), QStringLiteral("0.0")};
    EXPECT_EQ(row, expected);
}

TEST_F(TaskBlocks, DeclaredTasksShowTheNameAsWritten)
{
    // Names are Windows-1252 bytes, as the source file holds them.
    const struct {
        const char* key;
        const char* declared;
        QString shown;
    } cases[] = {
        {"MAINLOOP", "MainLoop", QStringLiteral("MainLoop")},
        {"MOT\x80R", "Mot\x80r", QStringLiteral("Mot\u20ACr")},
        {"CAF\xC9", "Caf\xE9", QStringLiteral("Caf\u00E9")},
    };
    // Each case uses its own label line and index, so the three labels do not collide.
    int slot = 0;
    for (const auto& c : cases) {
        const StoreResult label = AddLabel(c.key, c.declared, 3 + slot, 10 + slot);
        ASSERT_TRUE(label.Ok()) << c.declared;
        const StoreResult task = AddTask(label.Index);
        ASSERT_TRUE(task.Ok()) << c.declared;
        // Slot 2k is marked 1 and shows the declared spelling. Slot 2k+1 is marked 0 and keeps the
        // "Task #n" name although it holds the same task index.
        TaskSlots[size_t(2 * slot)] = {1, uint32_t(task.Index)};
        TaskSlots[size_t(2 * slot + 1)] = {0, uint32_t(task.Index)};
        // Declared bytes are read as Windows-1252, so 0x80 shows as the euro sign and 0xE9 as é.
        EXPECT_EQ(TaskSlotName(2 * slot), c.shown);
        EXPECT_EQ(TaskSlotName(2 * slot + 1), QStringLiteral("Task #%1").arg(2 * slot + 1))
            << "a slot the program does not declare";
        ++slot;
    }
}

TEST(TaskReport, BannerHeaderAndOneLinePerTask)
{
    std::array<TaskRow, kTaskCount> rows;
    for (int t = 0; t < kTaskCount; ++t)
        rows[size_t(t)] = InitialTaskRow(t);
    rows[0] = {QStringLiteral("MainLoop"), QStringLiteral("Ready"), QStringLiteral("1"), QStringLiteral("0.6"),
               QStringLiteral("5.4"), QStringLiteral("1.4"), QStringLiteral("1.2")};
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 4, 7));
    const QStringList lines = TaskReportLines(when, rows);

    // Four banner lines, a blank line, header and rule, one line per task, and a closing rule.
    ASSERT_EQ(lines.size(), 4 + 1 + 2 + kTaskCount + 1);
    const QString banner(33, QLatin1Char('*'));
    const QString rule(122, QLatin1Char('*'));
    EXPECT_EQ(lines[0], banner);
    // The date prints day-month-year with zero padding: 5 March gives 05-03-2024.
    EXPECT_EQ(lines[1], QStringLiteral("       DATE: 05-03-2024"));
    EXPECT_EQ(lines[2], QStringLiteral("       TIME: 09:04:07"));
    EXPECT_EQ(lines[3], banner);
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[5], QStringLiteral("%1 %2 %3 %4 %5 %6 %7 ")
                            .arg(QStringLiteral("Task Name"), -33)
                            .arg(QStringLiteral("Status"), -13)
                            .arg(QStringLiteral("Pri"), -14)
                            .arg(QStringLiteral("Min Time (ms)"), -14)
                            .arg(QStringLiteral("Max Time (ms)"), -14)
                            .arg(QStringLiteral("Med Time (ms)"), -14)
                            .arg(QStringLiteral("Cur Time (ms)"), -14));
    EXPECT_EQ(lines[6], rule);
    EXPECT_EQ(lines[7], QStringLiteral("MainLoop                          Ready         1              0.6            "
                                       "5.4            1.4            1.2            "));
    for (int t = 0; t < kTaskCount; ++t) {
        const QString& line = lines[7 + t];
        // The name column is 33 wide and the status column 13, the other five are 14, and each is
        // followed by one space. That gives 34 + 14 + 5 × 15 = 171 characters for a default row.
        EXPECT_EQ(line.size(), 34 + 14 + 5 * 15) << t;
        EXPECT_TRUE(line.startsWith(rows[size_t(t)][0].leftJustified(33) + QLatin1Char(' '))) << t;
    }
    EXPECT_EQ(lines.last(), rule);
}

TEST(TaskReport, ANameLongerThanItsColumnIsKeptWhole)
{
    std::array<TaskRow, kTaskCount> rows;
    for (int t = 0; t < kTaskCount; ++t)
        rows[size_t(t)] = InitialTaskRow(t);
    rows[3][0] = QString(40, QLatin1Char('N'));
    const QStringList lines = TaskReportLines(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), rows);
    // A 40-character name is neither cut nor padded. Only the single space follows it before the
    // status.
    EXPECT_TRUE(lines[7 + 3].startsWith(QString(40, QLatin1Char('N')) + QStringLiteral(" Unknown")));
}

} // namespace
