// The task monitor and the board clock windows as a user drives them, against
// the simulated board: what they show, what they write, every box.
#include "compiler/SymbolTables.h"
#include "platform/TextFile.h"
#include "sim/RtcRegisters.h"
#include "sim/TaskBlocks.h"
#include "terminal/clock/BoardClock.h"
#include "terminal/clock/Rtc.h"
#include "terminal/tasks/Task_mon1.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"
#include "tests/terminal/clock/RtcOnSim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

namespace {

class TaskMonitorOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        // Reset before each test so labels and tasks that a test adds (see the refresh test) do
        // not carry into the next one. TearDown resets again for the same reason.
        ResetSymbolTables();
        StartServices(GetParam());
        // The window lives in the global Task_Mon pointer, so TearDown deletes it and nulls the
        // pointer before the services stop.
        Task_Mon = new TTask_Mon;
        Task_Mon->show();
    }
    void TearDown() override
    {
        delete Task_Mon;
        Task_Mon = nullptr;
        ResetSymbolTables();
        ServicesBase::TearDown();
    }
    TTask_Mon& W() { return *Task_Mon; }
    // Grid row 0 holds the headers, so task n is row n + 1, and the 64 tasks take rows 1 to 64.
    QStringList Row(int r) const
    {
        QStringList cells;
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
    // Header and default texts are compared exactly, padding included.
    EXPECT_EQ(W().CellText(0, 0), QStringLiteral("                        Task Name"));
    EXPECT_EQ(W().CellText(0, 6), QStringLiteral(" Cur Time (ms)"));
    EXPECT_EQ(Row(1), Cells({"Task #0", "Unknown", "0", "0.0", "0.0", "0.0", "0.0"}));
    EXPECT_EQ(W().CellText(64, 0), QStringLiteral("Task #63"));
    EXPECT_EQ(W().ProgressBar1->value(), 0);
}

TEST_P(TaskMonitorOnSim, RefreshShowsTheBoardsTasksWithProgress)
{
    const StoreResult label = AddLabel("MOTION", "Motion", 1, 0);
    // Slot 1 is tied to the task registered under the "MOTION" label, which makes row 2 show
    // "Motion" instead of "Task #1".
    TaskSlots[1] = {1, uint32_t(AddTask(label.Index).Index)};
    W().hide();
    W().show(); // the names are taken when the window is shown

    // The existing comment says this clock pumps every few words, which is what makes the hook
    // below run during a read.
    FakeClock clock(400); // a pump every few words
    SetClock(&clock);
    std::vector<int> progress;
    bool refreshOffered = true, closed = false;
    // The hook runs on each pump during the read. It samples the progress bar, checks whether
    // Refresh can be clicked, and tries to close the window, so the test can check the state the
    // user would meet mid-read.
    SetProcessMessagesHook([&] {
        progress.push_back(W().ProgressBar1->value());
        refreshOffered = refreshOffered && W().BitBtn2->isEnabled();
        // Each close is attempted until one succeeds, and each attempt is expected to be refused.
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
    ASSERT_GE(progress.size(), 2u);
    // The bar is expected to climb during the read rather than jump once at the end.
    EXPECT_LT(progress.front(), progress.back());
    EXPECT_FALSE(refreshOffered) << "a second read cannot start while one runs";
    EXPECT_FALSE(closed) << "the window stays open while it reads";
    EXPECT_TRUE(W().isVisible());
    // After the read, Refresh is offered again and the window is still open.
    EXPECT_TRUE(W().BitBtn2->isEnabled());
}

TEST_P(TaskMonitorOnSim, AFailedReadKeepsTheGridAndSays)
{
    W().BitBtn2->click();
    // The first click fills the grid, and this snapshot is compared with the grid after the
    // failing read.
    const QStringList before = Row(1);
    // Task 0's board data is changed, so a grid that took partial data from the failed read would
    // differ from the snapshot.
    With<SimMemoryWindow>([](SimMemoryWindow& m) { StoreSimTask(m, 0, SimTask{2, 9, 1, 2, 3, 4}); });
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
    W().BitBtn1->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_EQ(Row(5), before);
    // Clearing zeroes the board's data for task 4 (row 5), while the grid keeps showing the values
    // read before.
    With<SimMemoryWindow>([](SimMemoryWindow& m) { EXPECT_EQ(m.Load(kSimTaskPerfAddress + 4 * 32 + 16, 2), 0u); });

    // The second clear is refused at this register, which should give the clear-failure box.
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
    // The file dialog is the first box shown, and no message has been shown before it.
    const ScriptedUi::Shown& dialog = m_ui.shown.first();
    EXPECT_EQ(dialog.file.title, QStringLiteral("Save Tasks Performance Data"));
    EXPECT_EQ(dialog.file.filter, QStringLiteral("Text Files|*.txt"));
    EXPECT_EQ(dialog.file.defaultExt, QStringLiteral("txt"));

    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    // The report uses CR LF line ends.
    EXPECT_TRUE(bytes.contains("\r\n"));
    QStringList lines;
    ASSERT_TRUE(ReadTextLines(path, lines));
    ASSERT_EQ(lines.size(), 72);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("       DATE: ")));
    EXPECT_TRUE(lines[7].startsWith(QStringLiteral("Task #0                           Ready         1              0.6")));
    EXPECT_TRUE(lines[70].startsWith(QStringLiteral("Task #63                          Killed")));

    // A path under folders that do not exist cannot be written, which should give the save-failure
    // box. Messages() has been empty until now, so exactly one message is expected.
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
    // The refresh opens the closed link for its read and leaves it closed again.
    EXPECT_EQ(LinkOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(Links, TaskMonitorOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

class RtcWindowOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartServices(GetParam());
        With<SimRtc>([this](SimRtc& rtc) { rtc.SetTimeSource([this] { return m_simMs.load(); }); });
        // The board time is set before the window exists, so its first tick shows a known time.
        SetBoardTime(2024, 3, 5, 10, 4, 9);
        RTC_Form = new TRTC_Form;
        RTC_Form->show();
    }
    void TearDown() override
    {
        delete RTC_Form;
        RTC_Form = nullptr;
        ServicesBase::TearDown();
    }
    void SetBoardTime(int year, int month, int day, int h, int m, int s)
    {
        With<SimRtc>([&](SimRtc& rtc) { rtc.SetClock(BoardSeconds(year, month, day, h, m, s)); });
    }
    TRTC_Form& W() { return *RTC_Form; }
    std::vector<std::pair<uint16_t, uint16_t>> Writes() const { return TakenWrites(Requests()); }
    // Unchecked CheckBox1 means live. Clicking it once stops the tick and opens the fields for
    // editing.
    void StopRtc()
    {
        W().CheckBox1->click();
        ASSERT_FALSE(W().Live());
    }
    std::atomic<int64_t> m_simMs{0};
    ScriptedUi m_ui;
};

TEST_P(RtcWindowOnSim, ShowingStartsLiveAndTicksShowTheBoardsClock)
{
    EXPECT_EQ(W().windowTitle(), QStringLiteral("Board Real Time Clock"));
    EXPECT_TRUE(W().Live());
    EXPECT_TRUE(W().Timer1->isActive());
    EXPECT_EQ(W().Timer1->interval(), 500);
    // While live, the edit groups, Change (BitBtn2) and PC Time (BitBtn3) are disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{W().GroupBox1, W().GroupBox2, W().BitBtn2, W().BitBtn3})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(W().GroupBox4->isEnabled()) << "the flags are never edited";

    With<SimRtc>([](SimRtc& rtc) { rtc.SetFlags(0x0013); });
    W().Timer1Timer();
    EXPECT_EQ(W().Edit1->text(), QStringLiteral("10"));
    EXPECT_EQ(W().Edit2->text(), QStringLiteral("04"));
    EXPECT_EQ(W().Edit3->text(), QStringLiteral("09"));
    EXPECT_EQ(W().Edit4->text(), QStringLiteral("05"));
    EXPECT_EQ(W().ComboBox1->currentText(), QStringLiteral("March"));
    EXPECT_EQ(W().Edit5->text(), QStringLiteral("2024"));
    // Flags 0x0013 tick only CheckBox2, the battery-low box. Flags 0 clear it and tick the other
    // two boxes.
    EXPECT_TRUE(W().CheckBox2->isChecked());
    EXPECT_FALSE(W().CheckBox3->isChecked());
    EXPECT_FALSE(W().CheckBox4->isChecked());

    With<SimRtc>([](SimRtc& rtc) { rtc.SetFlags(0); });
    // Two seconds from 10:04:09 gives 11 seconds on the next tick.
    m_simMs += 2000;
    W().Timer1Timer();
    EXPECT_EQ(W().Edit3->text(), QStringLiteral("11"));
    EXPECT_FALSE(W().CheckBox2->isChecked());
    EXPECT_TRUE(W().CheckBox3->isChecked());
    EXPECT_TRUE(W().CheckBox4->isChecked());
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

TEST_P(RtcWindowOnSim, AMonthOutsideTheYearLeavesTheBoxEmpty)
{
    for (uint16_t month : {uint16_t(0), uint16_t(13)}) {
        W().Timer1Timer();
        // Each pass starts from March (item 2), which is why the loop ends by leaving set mode and
        // setting the time again.
        ASSERT_EQ(W().ComboBox1->currentIndex(), 2);
        // A board whose month register holds nonsense: stopped for setting, its registers read as written.
        uint16_t set = kRtcSetMode;
        ASSERT_EQ(WriteRegs(1, kRtcControlRegister, 1, &set), 0); // the clock stops, its registers stay as written
        // In set mode the clock is stopped, so this value stays until the next tick reads it.
        m_board.SetRegister(1, kRtcMonthRegister, month);
        W().Timer1Timer();
        // Months 0 and 13 have no combo item, so the box is left with no selection.
        EXPECT_EQ(W().ComboBox1->currentIndex(), -1) << month;
        set = 0;
        ASSERT_EQ(WriteRegs(1, kRtcControlRegister, 1, &set), 0);
        SetBoardTime(2024, 3, 5, 10, 4, 9);
    }
}

TEST_P(RtcWindowOnSim, ATickShowsEveryDigitOfTheRegisters)
{
    const struct {
        uint16_t reg;
        uint16_t value;
        const char* shown;
    } cases[] = {
        {kRtcSecondsRegister, 123, "123"}, {kRtcMinutesRegister, 7, "07"},      {kRtcHoursRegister, 100, "100"},
        {kRtcDayRegister, 255, "255"},     {kRtcYearRegister, 65535, "65535"}, {kRtcYearRegister, 999, "999"},
    };
    // Maps each register to its edit. Every register not named here is the year.
    const auto editOf = [this](uint16_t reg) {
        switch (reg) {
        case kRtcSecondsRegister: return W().Edit3;
        case kRtcMinutesRegister: return W().Edit2;
        case kRtcHoursRegister: return W().Edit1;
        case kRtcDayRegister: return W().Edit4;
        default: return W().Edit5;
        }
    };
    // Set mode is entered once, before the loop, so every written register stays as set until its
    // tick reads it.
    uint16_t set = kRtcSetMode;
    ASSERT_EQ(WriteRegs(1, kRtcControlRegister, 1, &set), 0); // the clock stops, its registers stay as written
    for (const auto& c : cases) {
        m_board.SetRegister(1, c.reg, c.value);
        W().Timer1Timer();
        EXPECT_EQ(editOf(c.reg)->text(), QString::fromLatin1(c.shown)) << c.reg << " " << c.value;
    }
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

TEST_P(RtcWindowOnSim, AFailedReadStopsTheTickForEditing)
{
    W().Timer1Timer();
    // Five seconds later the seconds read is 14. The hours read then fails, and the hours edit
    // keeps the 10 from the first tick.
    m_simMs += 5000;
    RefuseAt(kRtcHoursRegister);
    W().Timer1Timer();
    ASSERT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to read RTC data!")});
    EXPECT_EQ(m_ui.Last()->caption, kCaptionMessage);
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_FALSE(W().Timer1->isActive());
    // After a failed read the window switches itself to stopped (CheckBox1 checked) and opens the
    // fields, as StopRtc would.
    EXPECT_TRUE(W().CheckBox1->isChecked());
    EXPECT_TRUE(W().GroupBox1->isEnabled());
    EXPECT_TRUE(W().BitBtn2->isEnabled());
    EXPECT_EQ(W().Edit3->text(), QStringLiteral("14")) << "read before the failure";
    EXPECT_EQ(W().Edit1->text(), QStringLiteral("10"));
}

TEST_P(RtcWindowOnSim, StopRtcFreezesTheDisplayNotTheBoard)
{
    StopRtc();
    EXPECT_FALSE(W().Timer1->isActive());
    EXPECT_TRUE(W().GroupBox2->isEnabled());
    m_board.ClearLog();
    W().CheckBox1->click();
    EXPECT_TRUE(W().Live());
    EXPECT_TRUE(W().Timer1->isActive());
    // Stopping and restarting the display writes nothing to the board.
    EXPECT_TRUE(Writes().empty());
}

TEST_P(RtcWindowOnSim, PcTimeThenChangeSetsTheBoard)
{
    StopRtc();
    // PC Time fills the fields from the computer's local date and time.
    W().BitBtn3->click();
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(W().Edit5->text(), QString::number(now.date().year()));
    EXPECT_EQ(W().ComboBox1->currentIndex(), now.date().month() - 1);
    EXPECT_EQ(W().Edit4->text(), QString::number(now.date().day())) << "plain decimal, no leading zero";
    m_board.ClearLog();
    W().BitBtn2->click();
    ASSERT_EQ(m_ui.Messages(), QStringList{QStringLiteral("RTC updated succesfully!")});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Information);
    const auto writes = Writes();
    // Eight writes: set mode, the six fields from seconds to year, and leaving set mode.
    ASSERT_EQ(writes.size(), 8u);
    EXPECT_EQ(writes.front(), (std::pair<uint16_t, uint16_t>{0x3099, 128}));
    EXPECT_EQ(writes[1].second, W().Edit3->text().toUShort());
    EXPECT_EQ(writes[2].second, W().Edit2->text().toUShort());
    EXPECT_EQ(writes[3].second, W().Edit1->text().toUShort());
    EXPECT_EQ(writes[4].second, W().Edit4->text().toUShort());
    EXPECT_EQ(writes[5].second, uint16_t(now.date().month()));
    EXPECT_EQ(writes[6], (std::pair<uint16_t, uint16_t>{0x309F, uint16_t(now.date().year())}));
    EXPECT_EQ(writes.back(), (std::pair<uint16_t, uint16_t>{0x3099, 0}));
    With<SimRtc>([&](SimRtc& rtc) {
        // The board's clock is read back as seconds since the epoch and converted as UTC, and its
        // year and day are compared with today's.
        const std::time_t t = std::time_t(rtc.Now());
        std::tm tm{};
        gmtime_r(&t, &tm);
        EXPECT_EQ(tm.tm_year + 1900, now.date().year());
        EXPECT_EQ(tm.tm_mday, now.date().day());
    });
}

TEST_P(RtcWindowOnSim, ChangeWithNoMonthWritesJanuary)
{
    W().Timer1Timer();
    StopRtc();
    // Item -1 clears the month selection, and the write is expected to send month 1.
    W().ComboBox1->setCurrentIndex(-1);
    m_board.ClearLog();
    W().BitBtn2->click();
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 8u);
    EXPECT_EQ(writes[5], (std::pair<uint16_t, uint16_t>{0x309E, 1}));
    EXPECT_EQ(writes[6], (std::pair<uint16_t, uint16_t>{0x309F, 2024})) << "the year shown is written back unchanged";
}

TEST_P(RtcWindowOnSim, AFieldOutOfRangeWritesNothing)
{
    W().Timer1Timer();
    StopRtc();
    W().Edit1->setText(QStringLiteral("25"));
    // The log is cleared here, so an empty Requests() means this click sent nothing. The second
    // click at the end relies on the same cleared log.
    m_board.ClearLog();
    W().BitBtn2->click();
    EXPECT_TRUE(Requests().empty()) << "nothing is written, not even set mode";
    ASSERT_EQ(m_ui.shown.size(), 1);
    // A field error comes through ShowException, which Messages() does not list. That is why it is
    // checked through shown and Last().
    EXPECT_EQ(m_ui.Last()->kind, QStringLiteral("exception"));
    EXPECT_TRUE(m_ui.Last()->text.contains(QStringLiteral("Hours 25")));

    W().Edit1->setText(QString());
    W().BitBtn2->click();
    EXPECT_TRUE(Requests().empty());
}

TEST_P(RtcWindowOnSim, AFailedWriteSaysSoAndLeavesSetMode)
{
    W().Timer1Timer();
    StopRtc();
    SimFaultSpec fault{SimFault::Exception, SimFaultSpec::kAlways};
    fault.onlyRegister = kRtcDayRegister;
    // Every attempt at the day register is refused, so the sequence stops there. The closing write
    // is still expected to take the clock out of set mode.
    m_board.InjectFault(fault);
    m_board.ClearLog();
    W().BitBtn2->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to set RTC data!")});
    const auto writes = Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), (std::pair<uint16_t, uint16_t>{0x3099, 0}));
    With<SimRtc>([](SimRtc& rtc) { EXPECT_FALSE(rtc.InSetMode()); });
}

TEST_P(RtcWindowOnSim, ClosingStopsTheTick)
{
    // BitBtn1 closes the window. Hiding it stops the tick, and showing it again starts live with
    // CheckBox1 cleared.
    W().BitBtn1->click();
    EXPECT_FALSE(W().isVisible());
    EXPECT_FALSE(W().Timer1->isActive());
    W().show();
    EXPECT_TRUE(W().Timer1->isActive()) << "showing again starts live";
    EXPECT_FALSE(W().CheckBox1->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Links, RtcWindowOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
