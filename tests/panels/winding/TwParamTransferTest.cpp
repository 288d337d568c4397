// The parameter set between the simulated head and the image, on both links.
#include "panels/winding/TwParamTable.h"
#include "panels/winding/TwParamTransfer.h"
#include "panels/winding/TwRegisters.h"
#include "tests/panels/winding/TwFixture.h"

// Without settings only the 89 single rows are read, one function-3 request each, in table order.
// Grid slot 60 keeps 1234. A return of 0 means every read succeeded.
TEST_P(TwOnSim, ReadTakesOnlyTheSingleRowsInRowOrder)
{
    SetTwSlotValue(60, 1234); // a tapering element: never touched
    ASSERT_EQ(ReadTwParamRows(false), 0);
    const std::vector<uint16_t> reads = Firsts(3);
    ASSERT_EQ(reads.size(), 89u);
    std::vector<uint16_t> expected;
    for (int row = 0; row < kTwParamRows; ++row)
        if (!TwParamTable[size_t(row)].grid)
            expected.push_back(uint16_t(TwParamTable[size_t(row)].reg));
    EXPECT_EQ(reads, expected);
    EXPECT_EQ(TwSlotValue(60), 1234);
    EXPECT_EQ(TwParamValue(0x3300), 500);
    EXPECT_EQ(TwParamValue(0x3700), 0x00010001);
}

// With settings all 310 rows are read. The two registers form one signed 32-bit value, so
// 0xFFFFFF9C comes back as -100.
TEST_P(TwOnSim, ReadSettingsTakesEveryRowWithFull32BitValues)
{
    ASSERT_EQ(ReadTwParamRows(true), 0);
    EXPECT_EQ(Firsts(3).size(), size_t(kTwParamRows));
    EXPECT_EQ(TwSlotValue(kTwRatioRow + 2), 40000);
    EXPECT_EQ(TwParamValue(0x3530), 3000);
    SetBoard32(0x3300, 0xFFFFFF9Cu);
    ASSERT_EQ(ReadTwParamRows(false), 0);
    EXPECT_EQ(TwParamValue(0x3300), -100);
}

// The refused read returns 1 and ends the pass. Rows read before it keep their values, and the
// refused request still shows as the last read in the log.
TEST_P(TwOnSim, ReadStopsAtTheFirstFailureKeepingWhatItRead)
{
    RefuseAt(0x3318); // row 14
    EXPECT_EQ(ReadTwParamRows(false), 1);
    EXPECT_EQ(TwParamValue(0x3316), 0); // row 15 not reached
    EXPECT_EQ(TwParamValue(0x331E), 64); // row 12 read
    EXPECT_EQ(Firsts(3).back(), 0x3318);
}

// The first pass sends 89 function-16 writes and leaves grid element 0x3360 at its board value.
// With settings, all 310 rows go out, including grid rows 51..271 and the rows up to 309.
TEST_P(TwOnSim, WriteSendsTheSingleRowsAndWriteSettingsEveryRow)
{
    for (int row = 0; row < kTwParamRows; ++row)
        SetTwSlotValue(row, 100000 + row);
    ASSERT_EQ(WriteTwParamRows(false), 0);
    EXPECT_EQ(Firsts(16).size(), 89u);
    EXPECT_EQ(Board32(0x3300), 100000u);
    EXPECT_EQ(Board32(0x3360), 0u); // tapering element 1: left as it was
    m_board.ClearLog();
    ASSERT_EQ(WriteTwParamRows(true), 0);
    EXPECT_EQ(Firsts(16).size(), size_t(kTwParamRows));
    EXPECT_EQ(Board32(0x3360), uint32_t(100000 + kTwTaperRow));
    EXPECT_EQ(Board32(0x3530), uint32_t(100000 + 271));
    EXPECT_EQ(Board32(0x3596), uint32_t(100000 + 309));
}

// Writing stops at the refused 0x3304: 0x3302 got the 7, but 0x3306 keeps the board's 2500, so no
// later row is sent.
TEST_P(TwOnSim, WriteStopsAtTheFirstFailure)
{
    for (int row = 0; row < kTwParamRows; ++row)
        SetTwSlotValue(row, 7);
    RefuseAt(0x3304);
    EXPECT_EQ(WriteTwParamRows(true), 1);
    EXPECT_EQ(Board32(0x3302), 7u);
    EXPECT_EQ(Board32(0x3306), 2500u);
}

// Cross Angle Max is checked before the pulley diameter. Any nonzero value passes, including -1.
TEST(TwWriteRefusal, CrossAngleFirstThenPulley)
{
    ResetTwParamImage();
    EXPECT_EQ(TwWriteRefusal(), QStringLiteral("The Cross Angle Max parameter must be different to 0!"));
    SetTwParamValue(kTwCrossAngleMax, 1);
    EXPECT_EQ(TwWriteRefusal(), QStringLiteral("The Thread Winding Pulley Diameter parameter must be different to 0!"));
    SetTwParamValue(kTwPulleyDiameter, -1);
    EXPECT_EQ(TwWriteRefusal(), QString());
    ResetTwParamImage();
}

// One store command reaches the head, which reports 3500 stored at 0x3346. A refused request makes
// the store return 1.
TEST_P(TwOnSim, StoreSendsItsCommand)
{
    ASSERT_EQ(StoreTwParams(), 0);
    Head([](SimTwHead& h) {
        EXPECT_EQ(h.StoreCommands(), 1);
        EXPECT_EQ(h.Stored().at(0x3346), 3500u);
    });
    RefuseAt(0);
    EXPECT_EQ(StoreTwParams(), 1);
}

// The fake clock lets the polling wait run without real time passing.
class TwDefaults : public TwOnSim {
protected:
    void SetUp() override
    {
        TwOnSim::SetUp();
        SetClock(&m_clock);
    }
    // Counts the reads whose first register is the head's command register, which are the polls.
    int Polls() const
    {
        int n = 0;
        for (uint16_t first : Firsts(3))
            n += first == kTwRegHeadCommand;
        return n;
    }
    FakeClock m_clock;
};

// The head finishes on its third poll. That is three polls and one command write, and 0x3300 goes
// back to 500 from 1. The wait is spread over the polls, and events were pumped while waiting.
TEST_P(TwDefaults, RestoredOnTheThirdPoll)
{
    SetBoard32(0x3300, 1);
    EXPECT_EQ(RestoreTwDefaults(), TwDefaultsResult::Restored);
    EXPECT_EQ(Polls(), 3);
    EXPECT_EQ(Board32(0x3300), 500u);
    EXPECT_EQ(Firsts(16), std::vector<uint16_t>{kTwRegCommand});
    EXPECT_GE(m_clock.SleptMs(), 3u * 80u); // 100 ms each, less what the ticks moved the clock
    EXPECT_GT(m_pumps, 0);
}

// With the head set never to finish, the wait ends after exactly kTwDefaultsPolls polls.
TEST_P(TwDefaults, GivesUpAfterFiftyPolls)
{
    Head([](SimTwHead& h) { h.SetDefaultsPolls(-1); });
    EXPECT_EQ(RestoreTwDefaults(), TwDefaultsResult::TimedOut);
    EXPECT_EQ(Polls(), kTwDefaultsPolls);
}

// A refused command write ends the restore before any poll or sleep.
TEST_P(TwDefaults, FailedCommandNeitherWaitsNorPolls)
{
    RefuseAt(kTwRegCommand);
    EXPECT_EQ(RestoreTwDefaults(), TwDefaultsResult::CommandFailed);
    EXPECT_EQ(Polls(), 0);
    EXPECT_EQ(m_clock.SleptMs(), 0u);
}

// A refused poll ends the wait at once, before any sleep.
TEST_P(TwDefaults, FailedPollEndsTheWait)
{
    RefuseAt(kTwRegHeadCommand);
    EXPECT_EQ(RestoreTwDefaults(), TwDefaultsResult::ReadFailed);
    EXPECT_EQ(m_clock.SleptMs(), 0u); // the first read failed: no wait
}

INSTANTIATE_TEST_SUITE_P(Links, TwOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);
INSTANTIATE_TEST_SUITE_P(Links, TwDefaults, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);
