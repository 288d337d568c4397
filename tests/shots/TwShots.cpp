// Pictures of the Additional Motors page and a drive status window polling a
// morvan-sim that runs apart (a "tarvo" board on 127.0.0.1:MORVAN_SIM_TCP_PORT),
// written to MORVAN_SHOTS_DIR.
#include "link/Exchange.h"
#include "panels/winding/TwDrivesPage.h"
#include "panels/winding/TwStatusWindows.h"
#include "panels/winding/VCustomTarvo1.h"
#include "tests/support/ScriptedUi.h"
#include "tests/shots/SimApartShots.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(TwShots, AdditionalMotorsAndDriveStatusOnMorvanSim)
{
    const QString dir = ShotsAgainstSimApart();
    // An empty folder means either variable was missing or out of range, and the test stops here.
    if (dir.isEmpty())
        FAIL() << kShotsSkipText;
    ScriptedUi ui;
    VCustomTarvo = new TVCustomTarvo;
    // Both status windows get VCustomTarvo as parent; the teardown deletes only VCustomTarvo and
    // merely nulls these two pointers.
    FormTWStatus = new TFormTWStatus(VCustomTarvo);
    DrvStatus = new TDrvStatus(VCustomTarvo);
    ASSERT_EQ(OpenComm(), 0);
    VCustomTarvo->show();
    VCustomTarvo->PageControl1->setCurrentWidget(VCustomTarvo->DrivesPage);
    // The second drive page, whose buttons carry the D6_ prefix used below; Drives[1] is that
    // drive's entry.
    VCustomTarvo->DrivesPage->DrivePages->setCurrentIndex(1);
    // Looks a button up by object name; a name with no match gives null.
    const auto button = [](const char* name) { return VCustomTarvo->findChild<QPushButton*>(QString::fromLatin1(name)); };
    button("D6_POWER_ON")->click();
    VCustomTarvo->DrivesPage->Drives[1].ENABLE_COMMAND->click();
    // The backward jog stays pressed through 2.5 s of polling, so the picture shows it moving.
    QTest::mousePress(button("D6_JOG_BW"), Qt::LeftButton);
    RunEventsFor(2500);
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(" | ").toStdString();
    VCustomTarvo->grab().save(dir + "/35-additional-motors-morvan-sim.png");
    QTest::mouseRelease(button("D6_JOG_BW"), Qt::LeftButton);
    button("D6_GO_TO_POS")->click();
    RunEventsFor(1200);
    button("BitBtn15")->click();
    RunEventsFor(700);
    DrvStatus->grab().save(dir + "/35-drive-status-morvan-sim.png");
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(" | ").toStdString();
    VCustomTarvo->close();
    delete VCustomTarvo;
    VCustomTarvo = nullptr;
    // These two are not deleted here, only forgotten.
    FormTWStatus = nullptr;
    DrvStatus = nullptr;
    CloseComm();
    ResetLink();
}

} // namespace
