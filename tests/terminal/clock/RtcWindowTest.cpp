// The board clock window as a user drives it, against the simulated board:
// what it shows, what it writes, every box.
#include "link/BoardRegisters.h"
#include "link/Exchange.h"
#include "sim/RtcRegisters.h"
#include "terminal/clock/BoardClock.h"
#include "terminal/clock/Rtc.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"
#include "tests/terminal/clock/RtcOnSim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <ctime>

namespace {

// Fixture for every clock-window test, run once over TCP and once over RTU. SetUp starts the
// services for the link and sets the simulated board to 10:04:09 on 5 March 2024. It then creates
// and shows the window, because showing the window is what puts it into live mode with its tick
// running.
class RtcWindowOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartServices(GetParam());
        // The simulated clock takes its time from m_simMs and not from a real clock. So the
        // board's time moves only when a test adds milliseconds, and a tick's result does not
        // depend on how fast the test runs.
        With<SimRtc>([this](SimRtc& rtc) { rtc.SetTimeSource([this] { return m_simMs.load(); }); });
        // Every test starts from this time. A tick shows it as Edit1 "10", Edit2 "04", Edit3 "09",
        // Edit4 "05", ComboBox1 index 2 ("March") and Edit5 "2024".
        SetBoardTime(2024, 3, 5, 10, 4, 9);
        RTC_Form = new TRTC_Form;
        RTC_Form->show();
    }
    void TearDown() override
    {
        // The window is deleted and the pointer cleared before the base teardown, so no window
        // outlives its test; the next SetUp builds a fresh one.
        delete RTC_Form;
        RTC_Form = nullptr;
        ServicesBase::TearDown();
    }
    void SetBoardTime(int year, int month, int day, int h, int m, int s)
    {
        // BoardSeconds goes through timegm, so the date is taken as UTC with no local time-zone
        // shift before it reaches SetClock.
        With<SimRtc>([&](SimRtc& rtc) { rtc.SetClock(BoardSeconds(year, month, day, h, m, s)); });
    }
    TRTC_Form& W() { return *RTC_Form; }
    // Only write requests (function 16) that the board answered and that carried exactly one value
    // are kept. Refused writes and multi-register writes do not appear here.
    std::vector<std::pair<uint16_t, uint16_t>> Writes() const { return TakenWrites(Requests()); }
    // Clicking CheckBox1 takes the window out of live mode, which stops the tick and opens the
    // fields for editing.
    void StopRtc()
    {
        W().CheckBox1->click();
        ASSERT_FALSE(W().Live());
    }
    // Milliseconds the simulated clock has run. Tests add to it to move the board's time forward
    // between ticks.
    std::atomic<int64_t> m_simMs{0};
    // Records each message box the window would show, with its text, caption and icon, so nothing
    // waits for a user.
    ScriptedUi m_ui;
};

// Flags 0x0013 leave CheckBox2 checked and CheckBox3 and CheckBox4 clear; flags 0 give the
// reverse. This shows the three boxes follow the board's flag register on every tick.
TEST_P(RtcWindowOnSim, ShowingStartsLiveAndTicksShowTheBoardsClock)
{
    EXPECT_EQ(W().windowTitle(), QStringLiteral("Board Real Time Clock"));
    EXPECT_TRUE(W().Live());
    EXPECT_TRUE(W().Timer1->isActive());
    EXPECT_EQ(W().Timer1->interval(), 500);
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
    EXPECT_TRUE(W().CheckBox2->isChecked());
    EXPECT_FALSE(W().CheckBox3->isChecked());
    EXPECT_FALSE(W().CheckBox4->isChecked());

    With<SimRtc>([](SimRtc& rtc) { rtc.SetFlags(0); });
    // Adding 2000 ms moves the board from 10:04:09 to 10:04:11, so the next tick must show "11" in
    // Edit3.
    m_simMs += 2000;
    W().Timer1Timer();
    EXPECT_EQ(W().Edit3->text(), QStringLiteral("11"));
    EXPECT_FALSE(W().CheckBox2->isChecked());
    EXPECT_TRUE(W().CheckBox3->isChecked());
    EXPECT_TRUE(W().CheckBox4->isChecked());
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

// Month register values 0 and 13 both fall outside January to December, and each must leave
// ComboBox1 with no selection (index -1) rather than a wrong month.
TEST_P(RtcWindowOnSim, AMonthOutsideTheYearLeavesTheBoxEmpty)
{
    for (uint16_t month : {uint16_t(0), uint16_t(13)}) {
        W().Timer1Timer();
        // Index 2 is March. Checking it first proves each round begins from the restored board
        // time before the bad month is put in.
        ASSERT_EQ(W().ComboBox1->currentIndex(), 2);
        // A board whose month register holds nonsense: stopped for setting, its registers read as written.
        uint16_t set = kRtcSetMode;
        // While the clock is in set mode, SetRegister's value stays in place, so the next tick
        // reads exactly the month written here.
        ASSERT_EQ(WriteRegs(1, kRtcControlRegister, 1, &set), 0); // the clock stops, its registers stay as written
        m_board.SetRegister(1, kRtcMonthRegister, month);
        W().Timer1Timer();
        EXPECT_EQ(W().ComboBox1->currentIndex(), -1) << month;
        // Leaving set mode and resetting the board time brings back March, which the next round's
        // check at index 2 relies on.
        set = 0;
        ASSERT_EQ(WriteRegs(1, kRtcControlRegister, 1, &set), 0);
        SetBoardTime(2024, 3, 5, 10, 4, 9);
    }
}

// A tick shows each register's value as read, with no range check. Minutes 7 gain a leading zero
// ("07"), 123 seconds and 100 hours show in full, and year 999 stays three digits.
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
    // Maps each register in the table to the edit that shows it; any other register, here only the
    // year, falls to Edit5.
    const auto editOf = [this](uint16_t reg) {
        switch (reg) {
        case kRtcSecondsRegister: return W().Edit3;
        case kRtcMinutesRegister: return W().Edit2;
        case kRtcHoursRegister: return W().Edit1;
        case kRtcDayRegister: return W().Edit4;
        default: return W().Edit5;
        }
    };
    uint16_t set = kRtcSetMode;
    ASSERT_EQ(WriteRegs(1, kRtcControlRegister, 1, &set), 0); // the clock stops, its registers stay as written
    for (const auto& c : cases) {
        m_board.SetRegister(1, c.reg, c.value);
        W().Timer1Timer();
        EXPECT_EQ(editOf(c.reg)->text(), QString::fromLatin1(c.shown)) << c.reg << " " << c.value;
    }
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

// After a good tick at 10:04:09, the clock moves 5000 ms. Seconds are then read as "14", but
// refusing the hours register makes the read fail, so Edit1 keeps the earlier "10". The failure
// stops the tick, checks CheckBox1 and opens the setting controls, as if the user had stopped the
// clock.
TEST_P(RtcWindowOnSim, AFailedReadStopsTheTickForEditing)
{
    W().Timer1Timer();
    m_simMs += 5000;
    RefuseAt(kRtcHoursRegister);
    W().Timer1Timer();
    ASSERT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to read RTC data!")});
    EXPECT_EQ(m_ui.Last()->caption, kCaptionMessage);
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_FALSE(W().Timer1->isActive());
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
    // The log is cleared after stopping, so Writes() below sees only what restarting live mode
    // sends, which must be no writes.
    m_board.ClearLog();
    W().CheckBox1->click();
    EXPECT_TRUE(W().Live());
    EXPECT_TRUE(W().Timer1->isActive());
    EXPECT_TRUE(Writes().empty());
}

// PC Time copies the PC's date into the fields, with the day in plain decimal. Change then sends
// eight single-register writes: 0x3099 with 128 first, seconds, minutes, hours, day, month, year
// at 0x309F, and 0x3099 with 0 last. The simulated board's clock then carries the PC's year and
// day.
TEST_P(RtcWindowOnSim, PcTimeThenChangeSetsTheBoard)
{
    StopRtc();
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
        const std::time_t t = std::time_t(rtc.Now());
        std::tm tm{};
        // gmtime_r mirrors the timegm used by BoardSeconds, so no time-zone offset enters the
        // comparison with the fields.
        gmtime_r(&t, &tm);
        EXPECT_EQ(tm.tm_year + 1900, now.date().year());
        EXPECT_EQ(tm.tm_mday, now.date().day());
    });
}

// With no month selected, Change writes 1 to the month register (0x309E). The year shown after the
// tick, 2024, is written back unchanged.
TEST_P(RtcWindowOnSim, ChangeWithNoMonthWritesJanuary)
{
    W().Timer1Timer();
    StopRtc();
    W().ComboBox1->setCurrentIndex(-1);
    m_board.ClearLog();
    W().BitBtn2->click();
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 8u);
    EXPECT_EQ(writes[5], (std::pair<uint16_t, uint16_t>{0x309E, 1}));
    EXPECT_EQ(writes[6], (std::pair<uint16_t, uint16_t>{0x309F, 2024})) << "the year shown is written back unchanged";
}

// Hours 25 is rejected before any request goes out, not even the set-mode write, and an exception
// box names "Hours 25". The log is not cleared again, so an empty Requests() after the second
// click shows an empty hours field sends nothing either.
TEST_P(RtcWindowOnSim, AFieldOutOfRangeWritesNothing)
{
    W().Timer1Timer();
    StopRtc();
    W().Edit1->setText(QStringLiteral("25"));
    m_board.ClearLog();
    W().BitBtn2->click();
    EXPECT_TRUE(Requests().empty()) << "nothing is written, not even set mode";
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.Last()->kind, QStringLiteral("exception"));
    EXPECT_TRUE(m_ui.Last()->text.contains(QStringLiteral("Hours 25")));

    W().Edit1->setText(QString());
    W().BitBtn2->click();
    EXPECT_TRUE(Requests().empty());
}

// An exception on the day register fails Change partway through the writes. The last taken write
// is still 0x3099 with 0, and the simulated clock is out of set mode, so a failed write never
// leaves the board stopped.
TEST_P(RtcWindowOnSim, AFailedWriteSaysSoAndLeavesSetMode)
{
    W().Timer1Timer();
    StopRtc();
    SimFaultSpec fault{SimFault::Exception, SimFaultSpec::kAlways};
    fault.onlyRegister = kRtcDayRegister;
    m_board.InjectFault(fault);
    m_board.ClearLog();
    W().BitBtn2->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to set RTC data!")});
    const auto writes = Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), (std::pair<uint16_t, uint16_t>{0x3099, 0}));
    With<SimRtc>([](SimRtc& rtc) { EXPECT_FALSE(rtc.InSetMode()); });
}

// Close hides the window and stops the tick. Showing it again restarts the tick with CheckBox1
// unchecked, i.e. live.
TEST_P(RtcWindowOnSim, ClosingStopsTheTick)
{
    W().BitBtn1->click();
    EXPECT_FALSE(W().isVisible());
    EXPECT_FALSE(W().Timer1->isActive());
    W().show();
    EXPECT_TRUE(W().Timer1->isActive()) << "showing again starts live";
    EXPECT_FALSE(W().CheckBox1->isChecked());
}

// Each test above runs once per link, with LinkName giving the instance its name.
INSTANTIATE_TEST_SUITE_P(Links, RtcWindowOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// On a serial line that puts 7 bytes of noise ahead of each of the three
// replies to the terminal's program-counter read, the replies 100, 300 and
// 490 ms late: the read fails, and the window's next tick shows the clock's
// own registers, never the program counter or another of them in their place.
class RtcWindowOnNoisyLine : public RtcWindowOnSim {};

// Three rounds, so a stale reply left by one round's noisy read would show up in the next round's
// tick. 1900 differs from every value the tick is expected to show, so a program-counter reply
// taken as a clock register would fail a check.
TEST_P(RtcWindowOnNoisyLine, AProgramCounterReadThatMetNoiseLeavesNoReplyForTheClock)
{
    m_board.SetRegister(1, kRegProgramCounter, 1900);
    With<SimRtc>([](SimRtc& rtc) { rtc.SetFlags(0x0013); });
    for (int round = 0; round < 3; ++round) {
        SimFaultSpec noise{SimFault::Noise, 3, 7};
        noise.onlyRegister = kRegProgramCounter;
        m_board.InjectFault(noise);
        for (const int lateMs : {100, 300, 490}) {
            SimFaultSpec late{SimFault::Delay, 1, lateMs};
            late.onlyRegister = kRegProgramCounter;
            m_board.InjectFault(late);
        }
        uint32_t counter = 0;
        // A non-zero return means the program-counter read failed, which the noise is set up to
        // cause.
        EXPECT_NE(ReadRegValue(1, kRegProgramCounter, 1, counter), 0) << round;
        W().Timer1Timer();
        EXPECT_EQ(W().Edit1->text(), QStringLiteral("10")) << round;
        EXPECT_EQ(W().Edit2->text(), QStringLiteral("04")) << round;
        EXPECT_EQ(W().Edit3->text(), QStringLiteral("09")) << round;
        EXPECT_EQ(W().Edit5->text(), QStringLiteral("2024")) << round;
        EXPECT_TRUE(W().CheckBox2->isChecked()) << round;
        EXPECT_FALSE(W().CheckBox3->isChecked()) << round;
        EXPECT_FALSE(W().CheckBox4->isChecked()) << round;
    }
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

// Runs only over RTU, since the noise and late replies model a serial line.
INSTANTIATE_TEST_SUITE_P(Serial, RtcWindowOnNoisyLine, ::testing::Values(Link::Rtu), LinkName);

} // namespace
