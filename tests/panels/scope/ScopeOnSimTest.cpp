// A scope run against the simulated drive on both links: the reader thread,
// the ring drained as the window does, the data file and the stop write.
#include "panels/scope/FdbFiles.h"
#include "panels/scope/FdbGains.h"
#include "panels/scope/ScopeAcquisition.h"
#include "panels/scope/ScopeLink.h"
#include "panels/scope/ScopeTimer.h"
#include "sim/drive/DriveScope.h"
#include "tests/link/ServicesFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Each test runs once per link against the simulated drive; Dropped reports how many samples the
// drive itself discarded.
class ScopeOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { StartServices(GetParam(), "drive"); }
    uint64_t Dropped()
    {
        uint64_t n = 0;
        With<SimDriveScope>([&](SimDriveScope& s) { n = s.Dropped(); });
        return n;
    }
};

// A real two-second run: the timer drives the reader, and the loop drains the ring into the data
// file as the window would. The test then checks the time base against the drive's ticks and the
// file against what was drained, and sends the stop write.
TEST_P(ScopeOnSim, TwoSecondRunGivesSamplesFourMsApartAndTenRecordsEach)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.fdbsm"));
    FdbSampleWriter file;
    ASSERT_TRUE(file.Create(path));

    ScopeRing ring;
    ScopeAcquisition acq(ring);
    ScopeTimer timer;
    timer.Start([&] { acq.TimerCallback(); }, std::chrono::milliseconds(100), std::chrono::milliseconds(16));
    acq.BeginRun(1);

    std::vector<uint32_t> times;
    std::vector<FdbSample> samples;
    const auto drain = [&] {
        FdbSample s;
        uint32_t t;
        while (ring.TryPop(s, t)) {
            times.push_back(t);
            samples.push_back(s);
            const auto values = FdbSeriesValues(s.bytes.data());
            for (int k = 0; k < kScopeSeriesCount; ++k)
                ASSERT_TRUE(file.Write(uint32_t(k), t, values[size_t(k)]));
        }
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000 + 320);
    while (std::chrono::steady_clock::now() < end) {
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // EndRun comes before the last drain so that nothing is queued after it; the timer stops only
    // afterwards.
    ASSERT_TRUE(acq.EndRun());
    drain();
    timer.Stop();
    ASSERT_TRUE(file.Close());
    EXPECT_FALSE(acq.ReadError());

    ASSERT_GT(times.size(), 100u) << "about 500 samples in 2 s";
    EXPECT_EQ(times.front(), 0u);
    uint64_t skipped = 0;
    for (size_t i = 1; i < times.size(); ++i) {
        // Times are 4 ms per tick, so every gap must be a whole number of ticks and at least one.
        const uint32_t gap = times[i] - times[i - 1];
        ASSERT_EQ(gap % 4, 0u) << i;
        ASSERT_GE(gap, 4u) << i;
        // A gap of n ticks means n - 1 samples never arrived; for example, 12 ms means two.
        skipped += gap / 4 - 1;
        // The sample's values are those of the waveform at its tick.
        const uint16_t tick = FdbSampleTick(samples[i].bytes.data());
        const SimDriveSample w = DriveWaveform(tick);
        ASSERT_EQ(DecodeFdbSample(samples[i].bytes.data()).refPosition, w.refPosition) << i;
    }
    // Only what the drive dropped is missing (it also drops before the first read).
    EXPECT_LE(skipped, Dropped());
    // A read that comes late finds more than four new samples: the drive
    // drops the oldest, and the gap is 4 ms per tick all the same.
    EXPECT_EQ(times.back() / 4 + 1, times.size() + skipped);

    const FdbSampleLoad load = ReadFdbSampleFile(path);
    ASSERT_EQ(load.result, FdbLoadResult::Ok);
    // Every sample adds ten records, series 0..9, all stamped with that sample's time.
    ASSERT_EQ(load.records.size(), 10 * times.size());
    for (size_t i = 0; i < load.records.size(); ++i) {
        ASSERT_EQ(load.records[i].series, i % 10);
        ASSERT_EQ(load.records[i].timeMs, times[i / 10]);
    }

    m_board.ClearLog();
    // The stop write is one function 16 write of 57 registers at 0x2440 whose first value is zero.
    // The drive sees it as its stop command.
    SendScopeStopWrite(acq.RunNode(), acq.StopImage());
    const auto log = Requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].function, 16);
    EXPECT_EQ(log[0].first, 0x2440);
    EXPECT_EQ(log[0].count, 57);
    EXPECT_EQ(log[0].values[0], 0);
    With<SimDriveScope>([](SimDriveScope& s) {
        ASSERT_FALSE(s.Commands().empty());
        EXPECT_EQ(s.Commands().back(), SimDriveScope::kStopCommand);
    });
}

// The time source advances 16 ms per read, so four new samples each time. The first read starts at
// tick 65534, and a count of 7 is taken as 4. After the jump the next ticks are 12..15, which are
// 14 ticks past 65534 (2 to wrap, then 12), so 56 ms.
TEST_P(ScopeOnSim, ScriptedCountsAndTickJumpsReachTheTimeBase)
{
    With<SimDriveScope>([](SimDriveScope& s) {
        s.SetNextTick(65534);
        s.SetTimeSource([n = int64_t(0)]() mutable { return n += 16; }); // four samples per read
        s.ScriptCounts({7});
    });
    ScopeRing ring;
    ScopeAcquisition acq(ring);
    acq.BeginRun(1);
    ASSERT_EQ(acq.ReadScopeBlock(), 0);
    With<SimDriveScope>([](SimDriveScope& s) { s.JumpTick(10); });
    ASSERT_EQ(acq.ReadScopeBlock(), 0);
    std::vector<uint32_t> times;
    FdbSample s;
    uint32_t t;
    while (ring.TryPop(s, t))
        times.push_back(t);
    // Ticks 65534, 65535, 0, 1 (count 7 taken as 4), then 12..15 after the jump.
    EXPECT_EQ(times, (std::vector<uint32_t>{0, 4, 8, 12, 56, 60, 64, 68}));
    acq.EndRun();
}

TEST_P(ScopeOnSim, GainsReadInTableOrder)
{
    FdbGainTexts texts;
    EXPECT_EQ(ReadFdbGains(1, texts), 0);
    EXPECT_EQ(texts[0], QStringLiteral("45"));   // Ki
    EXPECT_EQ(texts[1], QStringLiteral("1200")); // Kp
    EXPECT_EQ(texts[2], QStringLiteral("64"));   // Kt, one register
    EXPECT_EQ(texts[6], QStringLiteral("-2"));   // Kfbw acc
    RefuseAt(0x2815);
    EXPECT_EQ(ReadFdbGains(1, texts), 1);
    EXPECT_EQ(texts[1], QStringLiteral("1200"));
    EXPECT_EQ(texts[2], QStringLiteral("????"));
    EXPECT_EQ(texts[7], QStringLiteral("????"));
}

// A refused stop write is sent once and not retried.
TEST_P(ScopeOnSim, AFailedStopWriteIsOneAttempt)
{
    RefuseAt(0x2440);
    m_board.ClearLog();
    SendScopeStopWrite(1, ScopeBlockImage{});
    EXPECT_EQ(Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Links, ScopeOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// RestoreScopeBaud on a serial link moves BaudIndex 6 back to 4 and leaves 4 as it is. On Ethernet
// it changes nothing, and the high rate is not offered. Settings are reset at the end for later
// tests.
TEST(ScopeBaud, StopRevertsOnlyTheHighSerialRate)
{
    Settings = SettingsRecord{};
    Settings.LinkIsEthernet = 0;
    Settings.BaudIndex = 4;
    RestoreScopeBaud();
    EXPECT_EQ(Settings.BaudIndex, 4u);
    EXPECT_TRUE(ScopeHiSpeedOffered());
    Settings.BaudIndex = 6;
    RestoreScopeBaud();
    EXPECT_EQ(Settings.BaudIndex, 4u);
    Settings.LinkIsEthernet = 1;
    Settings.BaudIndex = 6;
    RestoreScopeBaud();
    EXPECT_EQ(Settings.BaudIndex, 6u);
    EXPECT_FALSE(ScopeHiSpeedOffered());
    CloseComm();
    Settings = SettingsRecord{};
}

} // namespace
