// The scope's session without a window, against the simulated drive on both
// links: what it shows its view in which order, the register traffic of a run
// and its data file, and the ends of a run by their causes.
#include "panels/scope/ScopeSession.h"
#include "sim/drive/DriveScope.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Records what the session shows; the run timer is a flag the test ticks by hand.
class RecordingView : public ScopeSessionView {
public:
    // The calls the session makes that change the view, in order; ShowNewPoints, ShowRunTime and
    // ShowMemoryLoad only update counters and values.
    QStringList shown;
    bool timerOn = false;
    int newPoints = 0;
    double runTime = -1;
    uint32_t memoryLoad = 0;
    FdbGainTexts gains;

    void ShowRunStarting() override { shown << QStringLiteral("starting"); }
    void ShowRunEnded() override { shown << QStringLiteral("ended"); }
    void SetRunTimer(bool on) override
    {
        timerOn = on;
        shown << (on ? QStringLiteral("timer on") : QStringLiteral("timer off"));
    }
    bool RunTimerOn() const override { return timerOn; }
    void ShowNewPoints() override { ++newPoints; }
    void ShowRunTime(double currentMs) override { runTime = currentMs; }
    void ShowMemoryLoad(uint32_t load) override { memoryLoad = load; }
    void ShowGains(const FdbGainTexts& texts) override
    {
        gains = texts;
        shown << QStringLiteral("gains");
    }
};

// Stands in as the memory load source, always reporting a load of 99.
uint32_t FullMemory() { return 99; }

// The reader opens in SetUp and closes in TearDown before the services stop, so any run still
// going is ended while the drive can still answer.
class ScopeSessionOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartServices(GetParam(), "drive");
        m_session.OpenReader();
    }
    void TearDown() override
    {
        m_session.CloseReader();
        ServicesBase::TearDown();
    }
    // Ticks as the window's timer would until the stores hold n samples.
    void TickUntil(size_t samples)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Ticking stops once the run timer goes off, the first store reaches the count, or 20 s
        // pass.
        while (m_view.timerOn && m_session.Store(0).Size() < samples && std::chrono::steady_clock::now() < limit) {
            m_session.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    ScriptedUi m_ui;
    RecordingView m_view;
    ScopeSession m_session{m_view};
    QTemporaryDir m_dir;
};

// A run the user chooses to save: the view sees starting, gains and timer on, then timer off and
// ended after Stop. On the link it is the gain reads, then only scope block reads, then one stop
// write. The file matches the stores.
TEST_P(ScopeSessionOnSim, ARunShowsItselfAndSendsGainsBlocksAndOneStopWrite)
{
    const QString path = m_dir.filePath(QStringLiteral("s.fdbsm"));
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    m_ui.fileAnswers.enqueue(path);
    m_board.ClearLog();
    m_session.Start(1);
    EXPECT_EQ(m_view.shown, (QStringList{"starting", "gains", "timer on"}));
    EXPECT_EQ(m_view.gains[1], QStringLiteral("1200"));
    const auto save = std::find_if(m_ui.shown.begin(), m_ui.shown.end(),
                                   [](const ScriptedUi::Shown& s) { return s.kind == QLatin1String("save"); });
    ASSERT_NE(save, m_ui.shown.end());
    EXPECT_EQ(save->file.title, QStringLiteral("Save Data to File"));
    EXPECT_EQ(save->file.defaultExt, QStringLiteral("fdbsm"));
    TickUntil(100);
    m_session.Stop();
    EXPECT_EQ(m_view.shown, (QStringList{"starting", "gains", "timer on", "timer off", "ended"}));
    EXPECT_FALSE(m_session.Acquisition().Running());
    ASSERT_GE(m_session.Store(0).Size(), 100u);
    EXPECT_GT(m_view.newPoints, 0);
    EXPECT_GE(m_view.runTime, 0) << "the status step ran";

    // The traffic: the eight gains, then only block reads, then the stop write.
    const auto log = Requests();
    ASSERT_GT(log.size(), 10u);
    for (size_t i = 0; i < kFdbParamEntries.size(); ++i) {
        EXPECT_EQ(log[i].function, 3) << i;
        EXPECT_EQ(log[i].first, kFdbParamEntries[i].reg) << i;
        EXPECT_EQ(log[i].count, kFdbParamEntries[i].count) << i;
    }
    // i + 1 < size leaves out the last request, which is the stop write checked below.
    for (size_t i = kFdbParamEntries.size(); i + 1 < log.size(); ++i) {
        ASSERT_EQ(log[i].function, 3) << i;
        ASSERT_EQ(log[i].first, 0x2440) << i;
        ASSERT_EQ(log[i].count, 57) << i;
    }
    EXPECT_EQ(log.back().function, 16);
    EXPECT_EQ(log.back().first, 0x2440);
    EXPECT_EQ(log.back().values[0], 0);

    const FdbSampleLoad file = ReadFdbSampleFile(path);
    ASSERT_EQ(file.result, FdbLoadResult::Ok);
    ASSERT_EQ(file.records.size(), 10 * m_session.Store(0).Size());
    for (size_t i = 0; i < file.records.size(); ++i) {
        ASSERT_EQ(file.records[i].series, i % 10);
        // Record i is series i % 10 of sample i / 10; its time is the store point's x and its
        // value the point's y.
        ASSERT_EQ(file.records[i].timeMs, m_session.Store(int(i % 10)).At(i / 10).x());
        ASSERT_EQ(file.records[i].value, m_session.Store(int(i % 10)).At(i / 10).y());
    }
    EXPECT_TRUE(m_ui.Messages().contains(QStringLiteral("Save data to file?")));
}

// Once the memory load source reports 99, the session ends the run within kMemoryTicks ticks,
// shows the load, and then shows the out-of-memory message.
TEST_P(ScopeSessionOnSim, FullMemoryEndsTheRunBeforeTheBox)
{
    m_ui.messageAnswers.enqueue(MsgResult::No);
    m_session.Start(1);
    TickUntil(10);
    SetMemoryLoadSource(&FullMemory);
    // The loop stops as soon as the run timer goes off.
    for (int tick = 0; tick < ScopeSession::kMemoryTicks && m_view.timerOn; ++tick)
        m_session.Tick();
    SetMemoryLoadSource(nullptr);
    EXPECT_FALSE(m_view.timerOn);
    EXPECT_EQ(m_view.memoryLoad, 99u);
    EXPECT_EQ(m_view.shown.last(), QStringLiteral("ended"));
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("The system ran out of memory. Acquisition stopped!"));
}

TEST_P(ScopeSessionOnSim, ClosingDuringARunStopsItWithTheStopWrite)
{
    m_ui.messageAnswers.enqueue(MsgResult::No);
    m_session.Start(1);
    TickUntil(10);
    m_board.ClearLog();
    // CloseReader during a run ends it like Stop does, including the write to 0x2440.
    m_session.CloseReader();
    EXPECT_FALSE(m_view.timerOn);
    EXPECT_EQ(m_view.shown.last(), QStringLiteral("ended"));
    ASSERT_FALSE(Writes().empty());
    EXPECT_EQ(Writes().back().first, 0x2440);
}

// When the chosen file cannot be created, the session shows nothing, reports the error, and sends
// no request at all.
TEST_P(ScopeSessionOnSim, AFileThatCannotBeCreatedStartsNothing)
{
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    m_ui.fileAnswers.enqueue(m_dir.filePath(QStringLiteral("no/such/folder/x.fdbsm")));
    m_board.ClearLog();
    m_session.Start(1);
    EXPECT_TRUE(m_view.shown.isEmpty());
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Error! Unable to open data file! Acquisition aborted!"));
    EXPECT_TRUE(Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, ScopeSessionOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
