// Pictures of the Debug page and a status window polling a morvan-sim that
// runs apart (a "carousel" board on 127.0.0.1:MORVAN_SIM_TCP_PORT), written
// to MORVAN_SHOTS_DIR.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamParams.h"
#include "carousel/status/CamStatus.h"
#include "carousel/status/CamStatusPage.h"
#include "carousel/status/CamStatusWindows.h"
#include "link/Exchange.h"
#include "tests/support/ScriptedUi.h"
#include "tests/shots/SimApartShots.h"

#include <QApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

TEST(CamStatusShots, DebugPageAndPlateWindowOnMorvanSim)
{
    const QString dir = ShotsAgainstSimApart();
    // An empty result means MORVAN_SHOTS_DIR was unset, or MORVAN_SIM_TCP_PORT was missing or
    // outside 1..65535, and Settings were left as they were; FAIL() then ends the test with that
    // text.
    if (dir.isEmpty())
        FAIL() << kShotsSkipText;
    ScriptedUi ui;
    ResetCamParams();
    ResetCamStatus();
    // This is written after both resets so that they do not clear it, and before the carousel
    // windows are created.
    CamParams.SetWord(CamFieldOffset("CAM_MACHINE_MASTER"), 1);
    CreateCarouselWindows(nullptr);
    // The link opens with the Modbus TCP settings that ShotsAgainstSimApart wrote; a nonzero
    // result ends the test before any window polls.
    ASSERT_EQ(OpenComm(), 0);
    CAM_Editor->show();
    CAM_Editor->PageControl1->setCurrentIndex(TCAM_Editor::PageDebug);
    CAM_Editor->CAM_OnlineClick();
    // The online editor gets 1.5 s of timer and poll events, so the Debug page shows values read
    // from the board before it is grabbed.
    RunEventsFor(1500);
    // Any message raised through ScriptedUi while polling fails this check and is printed, joined
    // by " | ".
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(" | ").toStdString();
    CAM_Editor->grab().save(dir + "/39-debug-page.png");
    CAM_Editor->findChild<QTabWidget*>(QStringLiteral("PageDataDebug"))->setCurrentIndex(1);
    RunEventsFor(800);
    CAM_Editor->grab().save(dir + "/39-debug-dispensers.png");
    CAM_Editor->PlateButtonClick(2);
    RunEventsFor(800);
    CAM_PLATE_STATUS->grab().save(dir + "/39-plate-status.png");
    CAM_Editor->DispenserButtonClick(0);
    CAM_Editor->ButtonKXRIOClick();
    RunEventsFor(800);
    CAM_DISPENSER_STATUS->grab().save(dir + "/39-dispenser-status.png");
    FormKXRIO->grab().save(dir + "/39-kxr-io.png");
    // The editor goes offline and the poll hooks are cleared before the windows are deleted.
    CAM_Editor->CAM_OfflineClick();
    TCAM_Editor::SetPollHooks(nullptr, nullptr);
    delete FormKXRIO;
    delete CAM_DISPENSER_STATUS;
    delete CAM_PLATE_STATUS;
    delete CAM_Editor;
    // The globals are nulled after deletion so that later code sees no pointer to a deleted
    // window.
    CAM_Editor = nullptr;
    FormKXRIO = nullptr;
    CAM_DISPENSER_STATUS = nullptr;
    CAM_PLATE_STATUS = nullptr;
    CloseComm();
    ResetLink();
}

} // namespace
