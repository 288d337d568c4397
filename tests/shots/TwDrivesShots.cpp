// Pictures of the winding panel's Additional Motors page, a drive status
// window and the Command/Status page, on the simulated drives.
#include "platform/LedIndicator.h"
#include "sim/winding/TwLive.h"
#include "tests/panels/winding/TwPanelFixture.h"
#include "tests/shots/ShotsDir.h"

#include <QCheckBox>
#include <QTest>

namespace {

uint16_t Base(int drive)
{
    // First board register of a drive's block, 24 registers per drive, starting at 96 for drive 5:
    // drive 5 gives 96 and drive 6 gives 120.
    return uint16_t(96 + 24 * (drive - 5));
}

class TwDrivesShots : public TwPanel {
protected:
    QPushButton* DriveButton(int drive, const char* suffix)
    {
        // Builds the object name from the drive and the suffix, e.g. drive 5 and "POWER_ON" give
        // "D5_POWER_ON".
        return Button(QStringLiteral("D%1_").arg(drive) + QString::fromLatin1(suffix));
    }
};

TEST_P(TwDrivesShots, Pictures)
{
    const QString dir = ShotsDir();
    ASSERT_FALSE(dir.isEmpty()) << kShotsDirMissing;
    ShowDrive(5);
    SetBoard32(74, 1u << 2);
    // With Base(5) = 96, these writes go to board registers 106, 108 and 102.
    SetBoard32(uint16_t(Base(5) + 10), 2500);
    SetBoard32(uint16_t(Base(5) + 12), 40000);
    SetBoard32(uint16_t(Base(5) + 6), 0x12);
    DriveButton(5, "POWER_ON")->click();
    D().Drives[0].ENABLE_COMMAND->click();
    // The jog button stays pressed through three timer ticks so the page is grabbed mid-jog; it is
    // released only after the picture.
    QTest::mousePress(DriveButton(5, "JOG_FW"), Qt::LeftButton);
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    VCustomTarvo->resize(1180, 640);
    ASSERT_TRUE(VCustomTarvo->grab().save(dir + QStringLiteral("/35-additional-motors.png")));
    QTest::mouseRelease(DriveButton(5, "JOG_FW"), Qt::LeftButton);
    // The alarm is raised on the simulated unit itself, and the next tick reads it.
    WithUnit([](SimUnit& u) { SimTwLive::RaiseDriveAlarm(u, 5, 0x0021); });
    ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    DriveButton(5, "GO_TO_POS")->click();
    ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    Button(QStringLiteral("BitBtn13"))->click();
    ASSERT_TRUE(DrvStatus->grab().save(dir + QStringLiteral("/35-drive-status.png")));
    // The Command/Status TW page with the longest state text and M1 and M2 simulated.
    VCustomTarvo->PageControl1->setCurrentWidget(VCustomTarvo->CommandPage);
    SetBoard32(80, 3);
    SetBoard32(74, 3u << 1);
    ASSERT_TRUE(VCustomTarvo->Timer1Timer());
    P().CommandPages->setCurrentIndex(1);
    ASSERT_TRUE(VCustomTarvo->grab().save(dir + QStringLiteral("/35-panel.png")));
}

// Only the TCP link is instantiated; LinkName gives the case its name.
INSTANTIATE_TEST_SUITE_P(Tcp, TwDrivesShots, ::testing::Values(Link::Tcp), LinkName);

} // namespace
