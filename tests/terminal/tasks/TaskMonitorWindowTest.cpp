// The task monitor window as a user drives it, against the simulated board:
// what it shows, what it reads and clears, the report it saves, every box.
#include "compiler/SymbolTables.h"
#include "platform/TextFile.h"
#include "sim/TaskBlocks.h"
#include "terminal/tasks/Task_mon1.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Each test runs once per link, TCP and RTU, with a fresh task monitor window shown on the
// simulated board; row 0 of the grid holds the headers and rows 1 to 64 hold tasks 0 to 63.
class TaskMonitorOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        // Symbol tables are cleared before services start and again after the window is deleted,
        // so a label added by one test never names a task in the next.
        ResetSymbolTables();
        StartServices(GetParam());
        Task_Mon = new TTask_Mon;
        Task_Mon->show();
    }
    void TearDown() override
    {
        // The window is deleted before ServicesBase::TearDown stops the services it reads through.
        delete Task_Mon;
        Task_Mon = nullptr;
        ResetSymbolTables();
        ServicesBase::TearDown();
    }
    TTask_Mon& W() { return *Task_Mon; }
    QStringList Row(int r) const
    {
        QStringList cells;
        // Seven columns, 0 to 6, from the task name to the current time.
        for (int c = 0; c < 7; ++c)
            cells << Task_Mon->CellText(r, c);
        return cells;
    }
    ScriptedUi m_ui;
    QTemporaryDir m_dir;
};

QStringList Cells(std::initializer_list<const char*> texts)
{
    QStringList cells;
    for (const char* t : texts)
        cells << QString::fromLatin1(t);
    return cells;
}

TEST_P(TaskMonitorOnSim, ShowingSetsHeadersNamesAndDefaults)
{
    EXPECT_EQ(W().windowTitle(), QStringLiteral("Tasks Monitor"));
    EXPECT_EQ(W().CellText(0, 0), QStringLiteral("                        Task Name"));
    EXPECT_EQ(W().CellText(0, 6), QStringLiteral(" Cur Time (ms)"));
    EXPECT_EQ(Row(1), Cells({"Task #0", "Unknown", "0", "0.0", "0.0", "0.0", "0.0"}));
    EXPECT_EQ(W().CellText(64, 0), QStringLiteral("Task #63"));
    EXPECT_EQ(W().ProgressBar1->value(), 0);
}

TEST_P(TaskMonitorOnSim, RefreshShowsTheBoardsTasksWithProgress)
{
    const StoreResult label = AddLabel("MOTION", "Motion", 1, 0);
    // Gives task slot 1 the task bound to the MOTION label, so row 2 shows "Motion" where it would
    // otherwise show "Task #1".
    TaskSlots[1] = {1, uint32_t(AddTask(label.Index).Index)};
    W().hide();
    W().show(); // the names are taken when the window is shown

    FakeClock clock(400); // a pump every few words
    SetClock(&clock);
    std::vector<int> progress;
    bool refreshOffered = true, closed = false;
    // Runs on every message pump during the read: it records the bar, checks that Refresh stays
    // disabled, and tries to close the window, which must not succeed until the read ends.
    SetProcessMessagesHook([&] {
        progress.push_back(W().ProgressBar1->value());
        refreshOffered = refreshOffered && W().BitBtn2->isEnabled();
        closed = closed || W().close();
    });
    W().BitBtn2->click();

    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Row(1), Cells({"Task #0", "Ready", "1", "0.6", "5.4", "1.4", "1.2"}));
    EXPECT_EQ(Row(2), Cells({"Motion", "Wait Timeout", "2", "2.4", "19.0", "8.0", "7.6"}));
    EXPECT_EQ(Row(3), Cells({"Task #2", "Wait Signal", "3", "0.2", "1.4", "0.4", "0.4"}));
    EXPECT_EQ(Row(4), Cells({"Task #3", "Wait Timeout", "4", "0.0", "0.0", "0.0", "0.0"}));
    EXPECT_EQ(Row(5), Cells({"Task #4", "Ready", "5", "10.0", "13106.8", "62.0", "24.0"}));
    EXPECT_EQ(Row(64), Cells({"Task #63", "Killed", "0", "0.0", "0.0", "0.0", "0.0"}));
    EXPECT_EQ(W().ProgressBar1->value(), 2304);
    // At least two pumps, with the bar higher at the last than at the first, show that progress is
    // reported while reading and not only at the end.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_LT(progress.front(), progress.back());
    EXPECT_FALSE(refreshOffered) << "a second read cannot start while one runs";
    EXPECT_FALSE(closed) << "the window stays open while it reads";
    EXPECT_TRUE(W().isVisible());
    EXPECT_TRUE(W().BitBtn2->isEnabled());
}

TEST_P(TaskMonitorOnSim, AFailedReadKeepsTheGridAndSays)
{
    W().BitBtn2->click();
    const QStringList before = Row(1);
    // After a good first read the board's task 0 record is changed, so an unchanged row 1 after
    // the failed read shows the grid was left as it was.
    With<SimMemoryWindow>([](SimMemoryWindow& m) { StoreSimTask(m, 0, SimTask{2, 9, 1, 2, 3, 4}); });
    // kAlways with onlyRegister makes every access to register 0x3093 raise an exception, so the
    // second refresh cannot succeed.
    SimFaultSpec fault{SimFault::Exception, SimFaultSpec::kAlways};
    fault.onlyRegister = 0x3093;
    m_board.InjectFault(fault);
    W().BitBtn2->click();
    ASSERT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to Refresh Performance Data!")});
    EXPECT_EQ(m_ui.Last()->caption, kCaptionMessage);
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(Row(1), before);
}

TEST_P(TaskMonitorOnSim, ClearDataClearsTheBoardNotTheGrid)
{
    W().BitBtn2->click();
    const QStringList before = Row(5);
    // Clear Data writes to the board only; the grid still shows the values read before it.
    W().BitBtn1->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_EQ(Row(5), before);
    // Offset 4 * 32 is task 4's record at 32 bytes per task, the task shown in row 5.
    With<SimMemoryWindow>([](SimMemoryWindow& m) { EXPECT_EQ(m.Load(kSimTaskPerfAddress + 4 * 32 + 16, 2), 0u); });

    // With the board refusing register 0x4063, the second clear fails and reports its own message.
    RefuseAt(0x4063);
    W().BitBtn1->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to Clear Performance Data!")});
}

TEST_P(TaskMonitorOnSim, SaveDataWritesTheReportOfWhatIsShown)
{
    W().BitBtn2->click();
    const QString path = m_dir.filePath(QStringLiteral("tasks.txt"));
    m_ui.fileAnswers.enqueue(path);
    W().BitBtn3->click();
    ASSERT_TRUE(m_ui.Messages().isEmpty());
    const ScriptedUi::Shown& dialog = m_ui.shown.first();
    EXPECT_EQ(dialog.file.title, QStringLiteral("Save Tasks Performance Data"));
    EXPECT_EQ(dialog.file.filter, QStringLiteral("Text Files|*.txt"));
    EXPECT_EQ(dialog.file.defaultExt, QStringLiteral("txt"));

    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_TRUE(bytes.contains("\r\n"));
    QStringList lines;
    ASSERT_TRUE(ReadTextLines(path, lines));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("       DATE: ")));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("Task #0                           Ready         1              0.6")));
    EXPECT_TRUE(lines[70].startsWith(QStringLiteral("Task #63                          Killed")));

    // A path inside a folder that does not exist makes the write fail.
    m_ui.fileAnswers.enqueue(m_dir.filePath(QStringLiteral("no/such/folder/tasks.txt")));
    W().BitBtn3->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to Save Data!")});
}

TEST_P(TaskMonitorOnSim, AClosedLinkIsOpenedForTheReadOnly)
{
    CloseComm();
    W().BitBtn2->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_EQ(W().CellText(1, 1), QStringLiteral("Ready"));
    // The task monitor brings up the same link state it found, so a link closed before the refresh
    // is closed again after it, as LinkOpen back at 0 shows.
    EXPECT_EQ(LinkOpen, 0);
}

// Every test above runs once for each link, named by LinkName.
INSTANTIATE_TEST_SUITE_P(Links, TaskMonitorOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
