// The scope block's decode, the ring, and the reader's steps with a fake link:
// counts, the time base, start skip, failures and a stop with a full ring.
#include "panels/scope/ScopeAcquisition.h"
#include "panels/scope/ScopeTimer.h"
#include "platform/Clock.h"
#include "tests/panels/scope/ScopeFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Each field of one sample sits little-endian at a fixed offset, and encoding the decoded fields
// rebuilds the same bytes. The listed bytes total 28: two floats, four 16-bit fields, two 32-bit
// positions, then two more 16-bit fields.
TEST(FdbSampleDecode, FieldsAreLittleEndianAtTheirOffsets)
{
    // Any bytes past the listed ones are zeroed by the aggregate initialiser, so the memcmp below
    // also requires the encoder to write zeros there.
    uint8_t s[kFdbSampleBytes] = {
        0x00, 0x00, 0x7A, 0x44, // 1000.0f
        0x00, 0x00, 0x7A, 0xC4, // -1000.0f
        0x10, 0x27,             // 10000 mA
        0xE8, 0x03,             // 1000 mA
        0x40, 0x01,             // 320 V
        0x9C, 0xFF,             // -100 -> -1 rad
        0x78, 0x56, 0x34, 0x12, // 0x12345678
        0x00, 0x00, 0x00, 0x80, // INT32_MIN
        0xF6, 0xFF,             // -10 -> -1 RPM
        0xFF, 0xFF,             // tick 65535
    };
    const FdbSampleFields f = DecodeFdbSample(s);
    EXPECT_EQ(f.refSpeed, 1000.0f);
    EXPECT_EQ(f.realSpeed, -1000.0f);
    EXPECT_EQ(f.refCurrent, 10000);
    EXPECT_EQ(f.realCurrent, 1000);
    EXPECT_EQ(f.busVoltage, 320);
    EXPECT_EQ(f.stallError, -100);
    EXPECT_EQ(f.refPosition, 0x12345678);
    EXPECT_EQ(f.realPosition, INT32_MIN);
    EXPECT_EQ(f.speedError, -10);
    EXPECT_EQ(f.tick, 65535);

    // The series values scale some raw fields: stall error -100 becomes -1.0 at index 5, and speed
    // error -10 becomes -1.0 at index 9.
    const auto v = FdbSeriesValues(s);
    EXPECT_DOUBLE_EQ(v[5], -1.0);
    EXPECT_DOUBLE_EQ(v[9], -1.0);
    // Following error wraps as a 32-bit difference.
    EXPECT_DOUBLE_EQ(v[8], double(int32_t(uint32_t(0x12345678) - uint32_t(0x80000000))));

    // Encoding the decoded fields must give the input back byte for byte, which pins every offset
    // and the byte order in both directions.
    uint8_t back[kFdbSampleBytes];
    EncodeFdbSample(f, back);
    EXPECT_EQ(0, std::memcmp(back, s, sizeof s));
}

// countField is written raw into the block's count bytes; queued is how many samples the reader
// should then push into the ring.
struct CountCase {
    const char* name;
    int countField;
    int queued;
};

class ScopeBlockCounts : public ::testing::TestWithParam<CountCase> {};

// A block holding ticks 10..13 is read once, and the reader takes the count field only up to four.
// Here 0 queues nothing, 3 queues three, and 7 or 0xFFFF queue four.
TEST_P(ScopeBlockCounts, QueueAtMostFourSamples)
{
    ScopeRing ring;
    // BlockWithTicks stores countField in bytes 112 and 113 without checking it against the number
    // of samples actually encoded.
    ScriptedBlocks link{{BlockWithTicks({10, 11, 12, 13}, GetParam().countField)}};
    // The read callback takes the unit, first register, register count and destination buffer, and
    // returns 0 on success; ScriptedBlocks fails any call that is not the scope block read.
    ScopeAcquisition acq(ring, [&](uint8_t u, uint16_t f, uint16_t c, uint8_t* b) { return link.Read(u, f, c, b); });
    // The unit given to BeginRun is the one each read goes to, which lastUnit checks below.
    acq.BeginRun(5);
    // ScopeBlockCount already applies the cap, so on the raw block a count field of 7 reads back
    // as 4.
    EXPECT_EQ(ScopeBlockCount(link.blocks[0].data()), GetParam().queued);
    ASSERT_EQ(acq.ReadScopeBlock(), 0);
    EXPECT_EQ(link.lastUnit, 5);
    // The first sample lands in slot 1, so after n pushes into an empty ring the producer index is
    // n.
    EXPECT_EQ(ring.ProducerIndex(), uint32_t(GetParam().queued));
    FdbSample s;
    uint32_t t = 0;
    for (int i = 0; i < GetParam().queued; ++i) {
        ASSERT_TRUE(ring.TryPop(s, t));
        EXPECT_EQ(FdbSampleTick(s.bytes.data()), 10 + i);
        // The time is 4 ms per tick since the run's first sample, so ticks 10, 11, 12, 13 give 0,
        // 4, 8, 12.
        EXPECT_EQ(t, uint32_t(4 * i));
    }
    EXPECT_FALSE(ring.TryPop(s, t));
}

INSTANTIATE_TEST_SUITE_P(Table, ScopeBlockCounts,
                         ::testing::Values(CountCase{"None", 0, 0}, CountCase{"Three", 3, 3}, CountCase{"Four", 4, 4},
                                           CountCase{"Seven", 7, 4}, CountCase{"AllOnes", 0xFFFF, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// blocks holds the ticks of each scripted block in read order; times holds the expected time of
// every queued sample across all blocks.
struct TimeCase {
    const char* name;
    std::vector<std::vector<uint16_t>> blocks; // ticks per block
    std::vector<uint32_t> times;
};

class ScopeTimeBase : public ::testing::TestWithParam<TimeCase> {};

// The time base counts ticks from the run's first sample through every block of the run and
// multiplies by 4 ms.
TEST_P(ScopeTimeBase, CountsFourMsPerTick)
{
    ScopeRing ring;
    ScriptedBlocks link;
    for (const auto& ticks : GetParam().blocks)
        link.blocks.push_back(BlockWithTicks(ticks));
    ScopeAcquisition acq(ring, [&](uint8_t u, uint16_t f, uint16_t c, uint8_t* b) { return link.Read(u, f, c, b); });
    acq.BeginRun(1);
    for (size_t k = 0; k < link.blocks.size(); ++k)
        ASSERT_EQ(acq.ReadScopeBlock(), 0);
    std::vector<uint32_t> times;
    FdbSample s;
    uint32_t t;
    while (ring.TryPop(s, t))
        times.push_back(t);
    EXPECT_EQ(times, GetParam().times);
}

// TickWrap: 65535 to 0 counts as one tick, so the times stay 4 ms apart. Gap: 100 to 102 is two
// ticks, or 8 ms. AcrossBlocks: the second block continues from the first, so tick 9 gives 8.
// EmptyBlock: a block that queues nothing leaves the base alone, so 20 to 22 still gives 8.
INSTANTIATE_TEST_SUITE_P(
    Table, ScopeTimeBase,
    ::testing::Values(TimeCase{"TickWrap", {{65534, 65535, 0, 1}}, {0, 4, 8, 12}},
                      TimeCase{"Gap", {{100, 102}}, {0, 8}},
                      TimeCase{"FirstSampleIsZero", {{5000, 5001}}, {0, 4}},
                      TimeCase{"AcrossBlocks", {{7, 8}, {9, 10, 11}}, {0, 4, 8, 12, 16}},
                      TimeCase{"EmptyBlockKeepsTheBase", {{20}, {}, {22}}, {0, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// EndRun then BeginRun clears the ring and starts the time base again, so tick 900 of the second
// run is at 0 ms, not 3200.
TEST(ScopeTimeBase, ANewRunStartsFromZero)
{
    ScopeRing ring;
    ScriptedBlocks link{{BlockWithTicks({100, 101}), BlockWithTicks({900, 901})}};
    ScopeAcquisition acq(ring, [&](uint8_t u, uint16_t f, uint16_t c, uint8_t* b) { return link.Read(u, f, c, b); });
    acq.BeginRun(1);
    ASSERT_EQ(acq.ReadScopeBlock(), 0);
    acq.EndRun();
    acq.BeginRun(1);
    EXPECT_TRUE(ring.Empty()) << "the old run's samples are gone";
    ASSERT_EQ(acq.ReadScopeBlock(), 0);
    FdbSample s;
    // t starts at 99 so the check below proves TryPop overwrote it.
    uint32_t t = 99;
    ASSERT_TRUE(ring.TryPop(s, t));
    EXPECT_EQ(FdbSampleTick(s.bytes.data()), 900);
    EXPECT_EQ(t, 0u);
    ASSERT_TRUE(ring.TryPop(s, t));
    EXPECT_EQ(t, 4u);
}

// The ring holds 1023 samples and starts filling at slot 1. 1023 pushes leave the producer at
// 1023. Ten more after ten pops put it at 9, since 1023 + 10 = 1033 and 1033 mod 1024 = 9.
TEST(ScopeRingSlots, HoldAtMost1023FirstInSlotOneAndWrap)
{
    ScopeRing ring;
    uint8_t sample[kFdbSampleBytes] = {};
    EXPECT_TRUE(ring.Empty());
    ASSERT_TRUE(ring.TryPush(sample, 0));
    EXPECT_EQ(ring.ProducerIndex(), 1u) << "the first sample goes into slot 1";
    for (uint32_t i = 1; i < 1023; ++i)
        ASSERT_TRUE(ring.TryPush(sample, i)) << i;
    EXPECT_TRUE(ring.Full());
    // A push into a full ring fails and leaves the producer index where it was.
    EXPECT_FALSE(ring.TryPush(sample, 9999));
    EXPECT_EQ(ring.ProducerIndex(), 1023u);

    FdbSample out;
    uint32_t t = 0;
    // Pops come out in push order, so the times read back as 0..9.
    for (uint32_t i = 0; i < 10; ++i) {
        ASSERT_TRUE(ring.TryPop(out, t));
        EXPECT_EQ(t, i);
    }
    for (uint32_t i = 0; i < 10; ++i)
        ASSERT_TRUE(ring.TryPush(sample, 2000 + i));
    EXPECT_EQ(ring.ProducerIndex(), 9u) << "the producer wrapped past slot 1023";
    for (uint32_t i = 10; i < 1023; ++i) {
        ASSERT_TRUE(ring.TryPop(out, t));
        EXPECT_EQ(t, i);
    }
    for (uint32_t i = 0; i < 10; ++i) {
        ASSERT_TRUE(ring.TryPop(out, t));
        EXPECT_EQ(t, 2000 + i);
    }
    EXPECT_TRUE(ring.Empty());
}

// TimerCallback does nothing until BeginRun. After that it skips the first 20 calls and reads on
// the 21st, which matches the kStartSkip + 1 calls used in the next test.
TEST(ScopeReader, FirstReadOnThe21stTick)
{
    ScopeRing ring;
    ScriptedBlocks link{{BlockWithTicks({1})}};
    ScopeAcquisition acq(ring, [&](uint8_t u, uint16_t f, uint16_t c, uint8_t* b) { return link.Read(u, f, c, b); });
    acq.TimerCallback();
    EXPECT_EQ(link.reads, 0) << "no run, no read";
    acq.BeginRun(3);
    for (int i = 0; i < 20; ++i)
        acq.TimerCallback();
    EXPECT_EQ(link.reads, 0);
    acq.TimerCallback();
    EXPECT_EQ(link.reads, 1);
    // The one sample with tick 1 went into slot 1.
    EXPECT_EQ(ring.ProducerIndex(), 1u);
}

// With no scripted blocks the link returns 1. The reader then queues nothing, clears Running, sets
// ReadError, and ignores later timer calls.
TEST(ScopeReader, AFailedReadQueuesNothingAndStopsTheRun)
{
    ScopeRing ring;
    ScriptedBlocks link; // every read fails
    ScopeAcquisition acq(ring, [&](uint8_t u, uint16_t f, uint16_t c, uint8_t* b) { return link.Read(u, f, c, b); });
    acq.BeginRun(1);
    // kStartSkip + 1 calls: the skipped calls, then exactly one read.
    for (int i = 0; i <= ScopeAcquisition::kStartSkip; ++i)
        acq.TimerCallback();
    EXPECT_EQ(link.reads, 1);
    EXPECT_TRUE(ring.Empty());
    EXPECT_FALSE(acq.Running());
    EXPECT_TRUE(acq.ReadError());
    acq.TimerCallback();
    EXPECT_EQ(link.reads, 1) << "a stopped run reads no more";
}

// StopImage is all zeros until a block is read. After that it is the last block read, with its
// first two bytes set to zero.
TEST(ScopeReader, StopImageIsTheLastBlockWithItsCommandZeroed)
{
    ScopeRing ring;
    ScopeBlockImage block = BlockWithTicks({0x1234});
    // These first two bytes are set nonzero so the zeroing in StopImage can be seen.
    block[0] = 0xAB;
    block[1] = 0xCD;
    ScriptedBlocks link{{block}};
    ScopeAcquisition acq(ring, [&](uint8_t u, uint16_t f, uint16_t c, uint8_t* b) { return link.Read(u, f, c, b); });
    acq.BeginRun(1);
    EXPECT_EQ(acq.StopImage(), ScopeBlockImage{}) << "zeros before any block";
    ASSERT_EQ(acq.ReadScopeBlock(), 0);
    acq.EndRun();
    ScopeBlockImage expected = block;
    expected[0] = expected[1] = 0;
    EXPECT_EQ(acq.StopImage(), expected);
}

// EndRun clears Running, then sleeps kStopWaitMs on the clock in use, and returns true.
TEST(ScopeReader, EndRunPausesAHundredMsAfterClearingRunning)
{
    ScopeRing ring;
    ScriptedBlocks link{{BlockWithTicks({1})}};
    ScopeAcquisition acq(ring, [&](uint8_t u, uint16_t f, uint16_t c, uint8_t* b) { return link.Read(u, f, c, b); });
    acq.BeginRun(1);
    FakeClock clock;
    // The fake clock only records the sleep; SetClock(nullptr) afterwards puts the real clock back
    // for later tests.
    SetClock(&clock);
    EXPECT_TRUE(acq.EndRun());
    SetClock(nullptr);
    EXPECT_FALSE(acq.Running());
    EXPECT_EQ(clock.SleptMs(), ScopeAcquisition::kStopWaitMs);
    EXPECT_EQ(ScopeAcquisition::kStopWaitMs, 100u);
}

// A reader blocked on a full ring waits for space, and EndRun releases it. 1021 fillers leave two
// slots of 1023, so samples 1 and 2 go in and sample 3 waits.
TEST(ScopeReader, StopReleasesAReaderWaitingOnAFullRing)
{
    ScopeRing ring;
    uint8_t filler[kFdbSampleBytes] = {};
    ScriptedBlocks link{{BlockWithTicks({1, 2, 3, 4})}};
    ScopeAcquisition acq(ring, [&](uint8_t u, uint16_t f, uint16_t c, uint8_t* b) { return link.Read(u, f, c, b); });
    acq.BeginRun(1);
    // 1021 fillers plus the two block samples reach the 1023-sample capacity.
    for (int i = 0; i < 1021; ++i)
        ASSERT_TRUE(ring.TryPush(filler, 0));
    std::atomic<bool> done{false};
    int result = -1;
    std::thread reader([&] {
        result = acq.ReadScopeBlock();
        done = true;
    });
    // Two samples fit, the third waits.
    while (!ring.Full())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The sleep gives a reader that did not block enough time to finish, so done still being false
    // means it is waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(done.load()) << "a full ring holds the reader";
    FdbSample s;
    uint32_t t;
    ASSERT_TRUE(ring.TryPop(s, t));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(done.load()) << "one slot freed takes the third sample, the fourth waits";
    // EndRun wakes the waiting reader; its ReadScopeBlock still returns 0 with the fourth sample
    // never queued.
    acq.EndRun();
    reader.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(result, 0);
}

// EndRun must not return while a read callback is still running on another thread.
TEST(ScopeReader, EndRunWaitsForTheReadInProgress)
{
    ScopeRing ring;
    std::atomic<bool> inRead{false};
    std::atomic<bool> release{false};
    // This read blocks until release is set, then returns a one-sample block, which keeps a read
    // in progress for as long as the test needs.
    ScopeAcquisition acq(ring, [&](uint8_t, uint16_t, uint16_t, uint8_t* b) {
        inRead = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const ScopeBlockImage img = BlockWithTicks({1});
        std::memcpy(b, img.data(), img.size());
        return 0;
    });
    acq.BeginRun(1);
    // After exactly kStartSkip calls, the next TimerCallback (on the reader thread) performs the
    // read.
    for (int i = 0; i < ScopeAcquisition::kStartSkip; ++i)
        acq.TimerCallback();
    std::thread reader([&] { acq.TimerCallback(); });
    while (!inRead)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<bool> ended{false};
    std::thread stopper([&] {
        acq.EndRun();
        ended = true;
    });
    // 30 ms is long enough for EndRun to have returned if it did not wait for the reader.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(ended.load()) << "Stop waits for the reader";
    release = true;
    stopper.join();
    reader.join();
    EXPECT_TRUE(ended.load());
    // ReaderBusy goes false once the read has finished.
    EXPECT_FALSE(acq.ReaderBusy());
}

// Waits, through the one clock, until done() holds or limitMs have passed.
bool WaitUntil(const std::function<bool()>& done, uint32_t limitMs)
{
    // Times through TheClock, so a test that installs a fake clock controls how long this waits.
    const uint32_t start = TheClock().TickMs();
    while (!done()) {
        if (TheClock().TickMs() - start > limitMs)
            return false;
        TheClock().Sleep(1);
    }
    return true;
}

constexpr uint32_t kTimerLimitMs = 10000; // generous: a loaded machine runs the timer's thread late

// A timer started with a 100 ms delay and a 16 ms period makes its first call no earlier than 100
// ms after Start. It makes no calls after Stop, and releases its callback.
TEST(ScopeTimerThread, CallsAfterItsDueTimeAndStopsWhenAsked)
{
    std::atomic<int> calls{0};
    auto token = std::make_shared<int>(0); // held by the callback for as long as the timer keeps it
    const std::weak_ptr<int> held = token;
    ScopeTimer timer;
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point first;
    timer.Start(
        [&, token] {
            if (calls++ == 0)
                first = std::chrono::steady_clock::now();
        },
        std::chrono::milliseconds(100), std::chrono::milliseconds(16));
    // Dropping the test's own reference leaves the lambda's copy as the only owner, so held
    // expires only when the timer lets go of the callback.
    token.reset();
    ASSERT_TRUE(WaitUntil([&] { return calls >= 5; }, kTimerLimitMs)) << calls.load() << " calls";
    timer.Stop();
    // Calls counted at Stop; the final check requires the count to stay here.
    const int atStop = calls;
    EXPECT_FALSE(timer.Active());
    // first was set by the first call, so this bounds the initial delay from below.
    EXPECT_GE(first - start, std::chrono::milliseconds(100));
    ASSERT_TRUE(WaitUntil([&] { return held.expired(); }, kTimerLimitMs)) << "a stopped timer lets go of its callback";
    EXPECT_EQ(calls.load(), atStop) << "no call after Stop";
}

} // namespace
