// The board clock: its flags and fields, the checks before a change, and the
// write sequence against the simulated board on both links.
#include "sim/RtcRegisters.h"
#include "terminal/clock/BoardClock.h"
#include "tests/link/ServicesFixture.h"
#include "tests/terminal/clock/RtcOnSim.h"

#include <gtest/gtest.h>


namespace {

// One row of the flag table: the register value and the three boxes the decoder should tick for
// it.
struct FlagCase {
    const char* name;
    uint16_t flags;
    bool batteryLow, noBattery, noNvram;
};

class RtcFlagBits : public ::testing::TestWithParam<FlagCase> {};

TEST_P(RtcFlagBits, TickTheirBoxes)
{
    const RtcFlags f = DecodeRtcFlags(GetParam().flags);
    EXPECT_EQ(f.batteryLow, GetParam().batteryLow);
    EXPECT_EQ(f.noBattery, GetParam().noBattery);
    EXPECT_EQ(f.noNvram, GetParam().noNvram);
}

// The cases expect bit 4 to set batteryLow, a clear bit 1 to set noBattery and a clear bit 0 to
// set noNvram. For example, 0x0002 gives only noNvram, and 0xFFEF, with bits 0 and 1 set and bit 4
// clear, ticks nothing.
INSTANTIATE_TEST_SUITE_P(Values, RtcFlagBits,
                         ::testing::Values(FlagCase{"AllWell", 0x0003, false, false, false},
                                           FlagCase{"BatteryLow", 0x0013, true, false, false},
                                           FlagCase{"Nothing", 0x0000, false, true, true},
                                           FlagCase{"NoBattery", 0x0001, false, true, false},
                                           FlagCase{"NoNvram", 0x0002, false, false, true},
                                           FlagCase{"OtherBitsIgnored", 0xFFEF, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtcFields, TimeFieldsHaveTwoDigitsAndMonthsTheirItem)
{
    // Time fields are padded to two digits ("05"). Months 1 to 12 map to combo items 0 to 11, and
    // anything outside that gives -1, no item.
    EXPECT_EQ(RtcFieldText(5), QStringLiteral("05"));
    EXPECT_EQ(RtcFieldText(59), QStringLiteral("59"));
    EXPECT_EQ(RtcMonthItem(1), 0);
    EXPECT_EQ(RtcMonthItem(12), 11);
    EXPECT_EQ(RtcMonthItem(0), -1);
    EXPECT_EQ(RtcMonthItem(13), -1);
}

struct FieldCase {
    const char* name;
    RtcFieldTexts fields;
    bool ok;
    // A prefix is enough, so each case pins the field and value that were refused, or the shape of
    // the not-a-number message, without fixing the rest of its wording.
    const char* error; // what the message begins with
};

RtcFieldTexts Fields(const char* h, const char* m, const char* s, const char* d, int month, const char* y)
{
    RtcFieldTexts f;
    f.hours = QString::fromLatin1(h);
    f.minutes = QString::fromLatin1(m);
    f.seconds = QString::fromLatin1(s);
    f.day = QString::fromLatin1(d);
    f.monthItem = month;
    f.year = QString::fromLatin1(y);
    return f;
}

class RtcFieldChecks : public ::testing::TestWithParam<FieldCase> {};

TEST_P(RtcFieldChecks, ComeBeforeAnyWrite)
{
    RtcSetting setting;
    // A marker value: a refused parse must leave it, which shows nothing was written into the
    // setting before the check failed.
    setting.year = 1234;
    QString error;
    EXPECT_EQ(ParseRtcFields(GetParam().fields, setting, error), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_TRUE(error.isEmpty());
    } else {
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(GetParam().error))) << error.toStdString();
        EXPECT_EQ(setting.year, 1234) << "a refused setting is not half taken";
    }
}

// The ranges the cases pin: hours 0 to 23, minutes and seconds 0 to 59, day 1 to 31, year from 1.
// Empty or non-numeric text is refused with the text quoted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtcFieldChecks,
    ::testing::Values(FieldCase{"Valid", Fields("23", "59", "59", "31", 11, "2024"), true, ""},
                      FieldCase{"Smallest", Fields("0", "0", "0", "1", 0, "1"), true, ""},
                      FieldCase{"HoursTooLarge", Fields("24", "0", "0", "1", 0, "2024"), false, "Hours 24"},
                      FieldCase{"MinutesTooLarge", Fields("1", "60", "0", "1", 0, "2024"), false, "Minutes 60"},
                      FieldCase{"SecondsTooLarge", Fields("1", "1", "60", "1", 0, "2024"), false, "Seconds 60"},
                      FieldCase{"DayZero", Fields("1", "1", "1", "0", 0, "2024"), false, "Day 0"},
                      FieldCase{"DayTooLarge", Fields("1", "1", "1", "32", 0, "2024"), false, "Day 32"},
                      FieldCase{"YearZero", Fields("1", "1", "1", "1", 0, "0"), false, "Year 0"},
                      FieldCase{"EmptyHours", Fields("", "1", "1", "1", 0, "2024"), false, "'' is not a valid"},
                      FieldCase{"EmptyYear", Fields("1", "1", "1", "1", 0, ""), false, "'' is not a valid"},
                      FieldCase{"Letters", Fields("1", "x1", "1", "1", 0, "2024"), false, "'x1' is not a valid"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RtcFieldChecks, NoMonthSelectedGivesJanuary)
{
    RtcSetting setting;
    QString error;
    // Combo item -1 (nothing selected) gives month 1. Item 2 gives month 3, the item number plus
    // one.
    ASSERT_TRUE(ParseRtcFields(Fields("10", "4", "9", "5", -1, "2024"), setting, error));
    EXPECT_EQ(setting.month, 1);
    ASSERT_TRUE(ParseRtcFields(Fields("10", "4", "9", "5", 2, "2024"), setting, error));
    EXPECT_EQ(setting.month, 3);
    EXPECT_EQ(setting.hours, 10);
    EXPECT_EQ(setting.minutes, 4);
    EXPECT_EQ(setting.seconds, 9);
    EXPECT_EQ(setting.day, 5);
    EXPECT_EQ(setting.year, 2024);
}

// The registers one tick of the window reads, each with its value.
std::map<uint16_t, uint16_t> ReadBoardClock()
{
    std::map<uint16_t, uint16_t> values;
    // ReadRtc calls back once per register it reads and returns 0 when every read succeeded. The
    // map keeps the last value per register.
    EXPECT_EQ(ReadRtc([&](uint16_t reg, uint16_t value) { values[reg] = value; }), 0);
    return values;
}

// The board's clock, on simulated time that the test moves.
class ClockOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartServices(GetParam());
        // The board clock takes its time from m_simMs, so a test advances it by adding
        // milliseconds instead of waiting.
        With<SimRtc>([this](SimRtc& rtc) { rtc.SetTimeSource([this] { return m_simMs.load(); }); });
    }
    void SetBoardTime(int year, int month, int day, int h, int m, int s)
    {
        With<SimRtc>([&](SimRtc& rtc) { rtc.SetClock(BoardSeconds(year, month, day, h, m, s)); });
    }
    std::map<uint16_t, uint16_t> Read() { return ReadBoardClock(); }
    std::atomic<int64_t> m_simMs{0};
};

TEST_P(ClockOnSim, ATickReadsEachRegisterAlone)
{
    SetBoardTime(2024, 3, 5, 10, 4, 9);
    With<SimRtc>([](SimRtc& rtc) { rtc.SetFlags(0x0013); });
    const auto values = Read();
    EXPECT_EQ(values.at(kRtcFlagsRegister), 0x0013);
    EXPECT_EQ(values.at(kRtcSecondsRegister), 9);
    EXPECT_EQ(values.at(kRtcMinutesRegister), 4);
    EXPECT_EQ(values.at(kRtcHoursRegister), 10);
    EXPECT_EQ(values.at(kRtcDayRegister), 5);
    EXPECT_EQ(values.at(kRtcMonthRegister), 3);
    EXPECT_EQ(values.at(kRtcYearRegister), 2024);
    const auto requests = Requests();
    // Seven single-register reads with function code 3, in kRtcReadOrder, rather than one block
    // read.
    ASSERT_EQ(requests.size(), 7u);
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].function, 3);
        EXPECT_EQ(requests[i].first, kRtcReadOrder[i]);
        EXPECT_EQ(requests[i].count, 1);
    }
    // 61 seconds from 10:04:09 gives 10:05:10, so the minutes register moves from 4 to 5.
    m_simMs += 61000;
    EXPECT_EQ(Read().at(kRtcMinutesRegister), 5) << "the board's clock runs on";
}

TEST_P(ClockOnSim, AFailedReadKeepsWhatWasShownBeforeIt)
{
    RefuseAt(kRtcHoursRegister);
    std::vector<uint16_t> shown;
    // A refused register makes ReadRtc return 1. The callback has already run for the registers
    // read before it in the read order (flags, seconds, minutes), and it never runs for hours or
    // anything after.
    EXPECT_EQ(ReadRtc([&](uint16_t reg, uint16_t) { shown.push_back(reg); }), 1);
    EXPECT_EQ(shown, (std::vector<uint16_t>{kRtcFlagsRegister, kRtcSecondsRegister, kRtcMinutesRegister}));
}

// A change, taken by the board or refused at one of its writes: a write that
// fails stops the sequence, and the clock is still taken out of set mode.
struct ChangeCase {
    const char* name;
    uint16_t failingRegister; // 0: none fails
    // For example, 0x309B (minutes) is the third write of the sequence, so 2 writes come before
    // it: set mode and seconds.
    size_t writesBeforeIt;    // the writes of the sequence made before the failing one (all 7 when none fails)
};

// On simulated time that stands still, so what was set reads back.
class ClockChanges : public ServicesTable<ChangeCase> {
protected:
    void SetUp() override
    {
        ServicesTable<ChangeCase>::SetUp();
        // Time fixed at 0 keeps the clock from moving between the write and the read-back, so the
        // read values equal the written ones.
        With<SimRtc>([](SimRtc& rtc) { rtc.SetTimeSource([] { return int64_t(0); }); });
    }
};

TEST_P(ClockChanges, WriteInSetModeAndLeaveItAfterwards)
{
    const ChangeCase& c = C();
    // The parameter is a (link, case) pair, and only the link decides how many times the fault
    // fires.
    const bool serial = std::get<0>(GetParam()) == Link::Rtu;
    if (c.failingRegister != 0) {
        // The count matches the attempts a single write makes on each link, so the fault is used
        // up by the failing write. The closing write to 0x3099, even when 0x3099 is the failing
        // register, then goes through.
        SimFaultSpec fault{SimFault::Exception, serial ? 3 : 1}; // every attempt of that one write
        fault.onlyRegister = c.failingRegister;
        m_board.InjectFault(fault);
    }
    RtcSetting s;
    s.seconds = 9;
    s.minutes = 4;
    s.hours = 10;
    s.day = 5;
    s.month = 3;
    s.year = 2024;
    EXPECT_EQ(WriteRtc(s), c.failingRegister != 0 ? 1 : 0);
    // The write sequence: 128 into the control register 0x3099 to enter set mode, then seconds,
    // minutes, hours, day, month and year into 0x309A to 0x309F, and finally 0 into 0x3099.
    const std::vector<std::pair<uint16_t, uint16_t>> sequence = {
        {0x3099, 128}, {0x309A, 9}, {0x309B, 4}, {0x309C, 10}, {0x309D, 5}, {0x309E, 3}, {0x309F, 2024}};
    // The accepted writes up to the failing one, plus the closing write that leaves set mode,
    // which is expected whatever failed.
    std::vector<std::pair<uint16_t, uint16_t>> expected(sequence.begin(), sequence.begin() + long(c.writesBeforeIt));
    expected.emplace_back(0x3099, 0);
    EXPECT_EQ(TakenWrites(Requests()), expected) << "the writes after a failure are not made, set mode is left";
    With<SimRtc>([](SimRtc& rtc) { EXPECT_FALSE(rtc.InSetMode()) << "the board's clock is not left stopped"; });
    if (c.failingRegister != 0)
        return;
    // The write requests are cleared so the read-back's requests are not mixed with them.
    m_board.ClearLog();
    const auto values = ReadBoardClock();
    EXPECT_EQ(values.at(kRtcSecondsRegister), 9);
    EXPECT_EQ(values.at(kRtcDayRegister), 5);
    EXPECT_EQ(values.at(kRtcYearRegister), 2024);
    // The whole change entered set mode once, so the closing write is the only other control
    // write.
    With<SimRtc>([](SimRtc& rtc) { EXPECT_EQ(rtc.SetModeEntries(), 1); });
}

INSTANTIATE_TEST_SUITE_P(Links, ClockOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);
INSTANTIATE_TEST_SUITE_P(Steps, ClockChanges,
                         ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu),
                                            ::testing::Values(ChangeCase{"Taken", 0, 7},
                                                              ChangeCase{"Minutes", 0x309B, 2},
                                                              ChangeCase{"Year", 0x309F, 6},
                                                              ChangeCase{"SetMode", 0x3099, 0})),
                         TableCaseName<ChangeCase>);

} // namespace
