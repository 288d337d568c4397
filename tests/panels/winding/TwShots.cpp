// Pictures of the Additional Motors page and a drive status window polling a
// morvan-sim that runs apart (a "tarvo" board on 127.0.0.1:MORVAN_SIM_TCP_PORT),
// written to MORVAN_SHOTS_DIR. Skipped unless both are set.
#include "app/Settings.h"
#include "link/Exchange.h"
#include "panels/winding/TwDrivesPage.h"
#include "panels/winding/TwStatusWindows.h"
#include "panels/winding/VCustomTarvo1.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void RunFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(TwShots, AdditionalMotorsAndDriveStatusOnMorvanSim)
{
    const QString dir = qEnvironmentVariable("MORVAN_SHOTS_DIR");
    const int port = qEnvironmentVariableIntValue("MORVAN_SIM_TCP_PORT");
    // qEnvironmentVariableIntValue gives 0 both when the variable is unset and when it is not a
    // number, so a bad port skips the test just as a missing one does.
    if (dir.isEmpty() || port == 0)
        GTEST_SKIP() << "MORVAN_SHOTS_DIR or MORVAN_SIM_TCP_PORT not set";
    ScriptedUi ui;
    Settings = SettingsRecord{};
    Settings.LinkIsEthernet = 1;
    SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
    Settings.TcpPort = uint16_t(port);
    VCustomTarvo = new TVCustomTarvo;
    FormTWStatus = new TFormTWStatus(VCustomTarvo);
    DrvStatus = new TDrvStatus(VCustomTarvo);
    // The test stops here if the link does not open, because every click below needs the simulator
    // to answer.
    ASSERT_EQ(OpenComm(), 0);
    VCustomTarvo->show();
    VCustomTarvo->PageControl1->setCurrentWidget(VCustomTarvo->DrivesPage);
    // Shows the second drive page before its D6_ buttons and Drives[1] are used, so the picture
    // saved below is of that page.
    VCustomTarvo->DrivesPage->DrivePages->setCurrentIndex(1);
    // findChild returns nullptr when no child has the name, so each name used below must match an
    // object on the panel.
    const auto button = [](const char* name) { return VCustomTarvo->findChild<QPushButton*>(QString::fromLatin1(name)); };
    button("D6_POWER_ON")->click();
    VCustomTarvo->DrivesPage->Drives[1].ENABLE_COMMAND->click();
    // A press with no release holds the jog for the whole 2.5 s run, and the picture is grabbed
    // while it is still held.
    QTest::mousePress(button("D6_JOG_BW"), Qt::LeftButton);
    RunFor(2500);
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(" | ").toStdString();
    VCustomTarvo->grab().save(dir + "/35-additional-motors-morvan-sim.png");
    QTest::mouseRelease(button("D6_JOG_BW"), Qt::LeftButton);
    button("D6_GO_TO_POS")->click();
    RunFor(1200);
    // The 700 ms run after clicking BitBtn15 lets the click's events and the windows' timers land
    // before DrvStatus is grabbed.
    button("BitBtn15")->click();
    RunFor(700);
    DrvStatus->grab().save(dir + "/35-drive-status-morvan-sim.png");
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(" | ").toStdString();
    // The panel is deleted and the globals are cleared before the link is closed and reset, so no
    // later test sees these windows or this link.
    VCustomTarvo->close();
    delete VCustomTarvo;
    VCustomTarvo = nullptr;
    FormTWStatus = nullptr;
    DrvStatus = nullptr;
    CloseComm();
    ResetLink();
}

} // namespace
