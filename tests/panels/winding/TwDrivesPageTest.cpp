// The panel's Additional Motors page against the simulated drives.
#include "platform/LedIndicator.h"
#include "sim/winding/TwLive.h"
#include "tests/panels/winding/TwPanelFixture.h"

#include <QCheckBox>
#include <QTest>

namespace {

// Each drive has 24 registers (twelve 32-bit values) starting at 96 for drive 5, so drive 6 starts
// at 120 and drive 8 at 168.
uint16_t Base(int drive)
{
    return uint16_t(96 + 24 * (drive - 5));
}

// The helpers find widgets by their "D<drive>_" object-name prefix. BoardBit reads one bit of the
// drive's command register at its base.
class TwDrives : public TwPanel {
protected:
    QPushButton* DriveButton(int drive, const char* suffix)
    {
        return Button(QStringLiteral("D%1_").arg(drive) + QString::fromLatin1(suffix));
    }
    QLineEdit* DriveValue(int drive, const char* suffix)
    {
        return VCustomTarvo->findChild<QLineEdit*>(QStringLiteral("D%1_").arg(drive) + QString::fromLatin1(suffix));
    }
    bool BoardBit(int drive, int bit) const { return (Board32(Base(drive)) >> bit) & 1u; }
};

// Each poll reads registers 82 and 74 and then the selected drive's twelve values, with base+22
// read before base+20. Drives 9 and 10 get only the first two reads.
TEST_P(TwDrives, PollReadsTheSelectedDriveOnly)
{
    const struct { int drive; std::vector<uint16_t> reads; } kCases[] = {
        {5, {82, 74, 96, 98, 100, 102, 104, 106, 108, 110, 112, 114, 118, 116}},
        {6, {82, 74, 120, 122, 124, 126, 128, 130, 132, 134, 136, 138, 142, 140}},
        {8, {82, 74, 168, 170, 172, 174, 176, 178, 180, 182, 184, 186, 190, 188}},
        {9, {82, 74}},
        {10, {82, 74}},
    };
    for (const auto& c : kCases) {
        ShowDrive(c.drive);
        ASSERT_TRUE(VCustomTarvo->Timer1Timer()) << c.drive;
        EXPECT_EQ(Firsts(3), c.reads) << c.drive;
        EXPECT_TRUE(Firsts(16).empty()) << c.drive;
    }
}

// Drive 7's block starts at 144, and its bit 7 in registers 82 and 74 lights PRESENT[2] and checks
// simulation box 2. Base bit 1 checks enable. base+6 shows 0xAB as 4 hex digits.
TEST_P(TwDrives, PollShowsTheDriveAndWritesNothing)
{
    const uint16_t b = Base(7);
    SetBoard32(82, 1u << 7);
    SetBoard32(74, 1u << 7 | 1u << 1);
    SetBoard32(b, 1u << 1);
    SetBoard32(uint16_t(b + 4), uint32_t(-25));
    SetBoard32(uint16_t(b + 6), 0xAB);
    SetBoard32(uint16_t(b + 18), 1u << 15 | 1u << 24 | 1u << 31);
    SetBoard32(uint16_t(b + 20), 0x1001);
    SetBoard32(uint16_t(b + 22), 0x8000);
    ShowDrive(7);
    ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    EXPECT_TRUE(Firsts(16).empty());
    EXPECT_TRUE(D().PRESENT[2]->IsOn());
    EXPECT_FALSE(D().PRESENT[0]->IsOn());
    EXPECT_TRUE(D().CheckSIM_D[2]->isChecked());
    EXPECT_TRUE(D().Drives[2].ENABLE_COMMAND->isChecked());
    EXPECT_EQ(DriveValue(7, "SIM_POSITION")->text(), QStringLiteral("-25"));
    EXPECT_EQ(DriveValue(7, "COMMAND")->text(), QStringLiteral("00ABH"));
    EXPECT_EQ(DriveValue(7, "DRIVE_REGISTER")->text(), QStringLiteral("1001H"));
    EXPECT_EQ(DriveValue(7, "ERROR_REGISTER")->text(), QStringLiteral("8000H"));
    // The poll also keeps the drive and error registers for the drive status window.
    EXPECT_EQ(DrvDriveRegister[2], 0x1001u);
    EXPECT_EQ(DrvErrorRegister[2], 0x8000u);
    const auto& leds = D().Drives[2].Leds;
    for (size_t k = 0; k < leds.size(); ++k)  // Alarm (bit 15), In0 (24), Out1 (31)
        EXPECT_EQ(leds[k]->IsOn(), k == 5 || k == 6 || k == 11) << k;
    // The drive status window shows what the poll kept.
    Button(QStringLiteral("BitBtn17"))->click();
    // The status window is tagged with drive index 2. 0x1001 lights DR bit 12 and 0x8000 lights ER
    // bit 15.
    EXPECT_EQ(DrvStatus->Tag, 2);
    EXPECT_TRUE(DrvStatus->isVisible());
    EXPECT_TRUE(DrvStatus->windowTitle().endsWith(QStringLiteral("Drive 7")));
    EXPECT_TRUE(DrvStatus->DR[12]->IsOn());
    EXPECT_TRUE(DrvStatus->ER[15]->IsOn());
}

TEST_P(TwDrives, ReleasingHidingOrClosingClearsAHeldBit)
{
    enum class Leave { Release, Hide, Close };
    // Jog forward sets bit 2 while pressed. Each way of leaving must clear just that bit and empty
    // the held list.
    for (const Leave leave : {Leave::Release, Leave::Hide, Leave::Close}) {
        VCustomTarvo->show();
        ShowDrive(6);
        SetBoard32(Base(6), 0x80000003u);
        QPushButton* jog = DriveButton(6, "JOG_FW");
        QTest::mousePress(jog, Qt::LeftButton);
        EXPECT_TRUE(BoardBit(6, 2));
        switch (leave) {
        case Leave::Release: QTest::mouseRelease(jog, Qt::LeftButton); break;
        case Leave::Hide: VCustomTarvo->hide(); break;
        case Leave::Close: VCustomTarvo->close(); break;
        }
        EXPECT_FALSE(BoardBit(6, 2)) << int(leave);
        // Only that bit: power, enable and bit 31 stay.
        EXPECT_EQ(Board32(Base(6)), 0x80000003u) << int(leave);
        EXPECT_TRUE(D().Held().Empty()) << int(leave);
        // This release is sent only after the bit is already clear, so the button is left up for
        // the next pass.
        QTest::mouseRelease(jog, Qt::LeftButton);
    }
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(" | ").toStdString();
}

// The clear of bit 3 is refused, so the bit stays set and one message is shown. Once faults are
// cleared, hiding or deactivating the panel must retry the clear.
TEST_P(TwDrives, AHeldBitWhoseClearFailedIsClearedOnHideOrDeactivation)
{
    for (const bool hide : {true, false}) {
        VCustomTarvo->show();
        ShowDrive(5);
        QPushButton* jog = DriveButton(5, "JOG_BW");
        QTest::mousePress(jog, Qt::LeftButton);
        ASSERT_TRUE(BoardBit(5, 3));
        RefuseAt(Base(5));
        QTest::mouseRelease(jog, Qt::LeftButton);
        EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable send command!")});
        m_ui.shown.clear();
        EXPECT_TRUE(BoardBit(5, 3));
        m_board.ClearFaults();
        if (hide) {
            VCustomTarvo->hide();
        } else {
            // Deactivation needs a real window change, so the test waits for each window to become
            // active.
            VCustomTarvo->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(VCustomTarvo));
            QWidget other;
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        EXPECT_FALSE(BoardBit(5, 3)) << hide;
        EXPECT_TRUE(D().Held().Empty()) << hide;
    }
}

TEST_P(TwDrives, AlarmResetActsOnPressAndRelease)
{
    ShowDrive(8);
    // The alarm is raised in the simulated unit. Reset sets bit 15 on press and clears it on
    // release. The simulator then clears the error register at base+22 and alarm bit 15 at
    // base+18.
    WithUnit([](SimUnit& u) { SimTwLive::RaiseDriveAlarm(u, 8, 0x0021); });
    QTest::mousePress(DriveButton(8, "ALARM_RESET"), Qt::LeftButton);
    EXPECT_TRUE(BoardBit(8, 15));
    QTest::mouseRelease(DriveButton(8, "ALARM_RESET"), Qt::LeftButton);
    EXPECT_FALSE(BoardBit(8, 15));
    EXPECT_EQ(Board32(uint16_t(Base(8) + 22)), 0u);
    EXPECT_EQ(Board32(uint16_t(Base(8) + 18)) & 1u << 15, 0u);
}

// Each move makes two writes to register 96: its bit, then 0, with 100 ms on the test clock
// between them. The written words are rebuilt high word first.
TEST_P(TwDrives, MovesPulseTheirBit)
{
    const struct { const char* suffix; int bit; } kPulses[] = {{"GO_TO_POS", 4}, {"ABS_STEPS", 5}, {"SET_ACT_POS", 6}};
    for (const auto& p : kPulses) {
        ShowDrive(5);
        const uint64_t slept = m_clock.SleptMs();
        DriveButton(5, p.suffix)->click();
        // Read, set; 100 ms; read, clear.
        EXPECT_EQ(Firsts(16), (std::vector<uint16_t>{96, 96})) << p.suffix;
        EXPECT_EQ(m_clock.SleptMs() - slept, 100u) << p.suffix;
        std::vector<uint32_t> written;
        for (const SimRequest& r : Requests())
            if (r.function == 16)
                written.push_back(uint32_t(r.values.at(0)) << 16 | r.values.at(1));
        EXPECT_EQ(written, (std::vector<uint32_t>{1u << p.bit, 0})) << p.suffix;
    }
}

// Power On sets bit 0 and enable sets bit 1, giving 3. The speed at base+10 becomes the shown
// velocity while jogging, and the position grows from one poll to the next.
TEST_P(TwDrives, CommandButtonsSetTheirBits)
{
    ShowDrive(6);
    DriveButton(6, "POWER_ON")->click();
    D().Drives[1].ENABLE_COMMAND->click();
    EXPECT_EQ(Board32(Base(6)), 3u);
    SetBoard32(uint16_t(Base(6) + 10), 1500);
    QTest::mousePress(DriveButton(6, "JOG_FW"), Qt::LeftButton);
    // The drive runs at its speed and its position moves on every poll.
    ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    EXPECT_EQ(DriveValue(6, "ACTUAL_VELOCITY")->text(), QStringLiteral("1500"));
    EXPECT_TRUE(D().Drives[1].Leds[1]->IsOn());  // Busy
    const int before = DriveValue(6, "ACTUAL_POSITION")->text().toInt();
    ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    EXPECT_GT(DriveValue(6, "ACTUAL_POSITION")->text().toInt(), before);
    QTest::mouseRelease(DriveButton(6, "JOG_FW"), Qt::LeftButton);
    ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    EXPECT_EQ(DriveValue(6, "ACTUAL_VELOCITY")->text(), QStringLiteral("0"));
    DriveButton(6, "POWER_OFF")->click();
    // Power Off clears only bit 0 and leaves enable set.
    EXPECT_EQ(Board32(Base(6)), 2u);
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(" | ").toStdString();
}

// The tabs for drives 9 and 10 (indexes 4 and 5) are hidden, and no action on drive 9 sends a
// request.
TEST_P(TwDrives, DrivesNineAndTenAreHiddenAndDoNothing)
{
    EXPECT_FALSE(D().DrivePages->isTabVisible(4));
    EXPECT_FALSE(D().DrivePages->isTabVisible(5));
    ShowDrive(9);
    QTest::mousePress(DriveButton(9, "JOG_FW"), Qt::LeftButton);
    QTest::mouseRelease(DriveButton(9, "JOG_FW"), Qt::LeftButton);
    DriveButton(9, "GO_TO_POS")->click();
    D().Drives[4].ENABLE_COMMAND->click();
    EXPECT_TRUE(Requests().empty());
}

// The drive 6 box adds bit 6 (0x16 to 0x56). The motor boxes and tabs already follow bits 1, 2 and
// 4. Unchecking M1 then clears only bit 1, giving 0x54.
TEST_P(TwDrives, DriveSimulationBoxKeepsTheOtherBits)
{
    ShowDrive(6);
    SetBoard32(74, 0xFFFF0016u);  // M1, M2, M4
    D().CheckSIM_D[1]->click();
    EXPECT_EQ(Board32(74), 0xFFFF0056u);
    // The motors' boxes, never polled yet, took the board's bits.
    EXPECT_TRUE(P().CheckSIM_M[0]->isChecked());
    EXPECT_TRUE(P().CommandPages->isTabVisible(3));
    EXPECT_FALSE(P().CommandPages->isTabVisible(2));
    P().CheckSIM_M[0]->click();
    EXPECT_EQ(Board32(74), 0xFFFF0054u);
}

// Each drive test runs over both links.
INSTANTIATE_TEST_SUITE_P(Links, TwDrives, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
