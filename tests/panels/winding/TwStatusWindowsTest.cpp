// The head status, drive status and load-cell windows.
#include "panels/winding/TwStatusWindows.h"

#include "app/ProgramSettings.h"
#include "panels/winding/TwCommands.h"
#include "platform/LedIndicator.h"
#include "tests/panels/winding/TwFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

TEST(TwHeadStatusWindow, LedsFollowTheWords)
{
    ResetTwCommandState();
    TFormTWStatus w;
    w.show();
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 1000);
    TwHeadAlarms = 1u | 1u << 16;
    TwHeadStatus = 1u << 15;
    w.Timer1Timer();
    for (int bit = 0; bit < 32; ++bit) {
        EXPECT_EQ(w.HEAD_ALARM[size_t(bit)]->IsOn(), bit == 0 || bit == 16) << bit;
        EXPECT_EQ(w.HEAD_STATUS[size_t(bit)]->IsOn(), bit == 15) << bit;
    }
    EXPECT_NE(w.findChild<LedIndicator*>(QStringLiteral("HEAD_ALARM_B16")), nullptr);
    w.close();
    EXPECT_FALSE(w.Timer1->isActive());
    ResetTwCommandState();
}

TEST(TwDriveStatusWindow, ShowsTheDriveOfItsTag)
{
    ResetTwCommandState();
    DrvDriveRegister[3] = 0x00011001;
    DrvErrorRegister[3] = 0x8000;
    TDrvStatus w;
    w.Tag = 3;
    w.show();
    EXPECT_EQ(w.Timer1->interval(), 500);
    w.Timer1Timer();
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("Drive 8")));
    for (int bit = 0; bit < 16; ++bit) {
        EXPECT_EQ(w.DR[size_t(bit)]->IsOn(), bit == 0 || bit == 12) << bit;
        EXPECT_EQ(w.ER[size_t(bit)]->IsOn(), bit == 15) << bit;
    }
    ResetTwCommandState();
}

class TwLoadCell : public TwBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { StartTw(GetParam()); }
    ScriptedUi m_ui;
};

TEST_P(TwLoadCell, CalibrationNeedsItsGuardSetting)
{
    TDebug_LoadCell w;
    w.ButtonLoadCell->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("The load-cell calibration number is not configured.")});
    EXPECT_TRUE(Requests().empty());
    ProgramSettings::SetValue(QStringLiteral("ThreadWinding/LoadCellCalibrationGuard"), QStringLiteral("305419896"));
    w.ButtonLoadCell->click();
    EXPECT_EQ(Board32(0x379C), 305419896u);
    RefuseAt(0x379C);
    w.ButtonLoadCell->click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Unable send command!"));
    ProgramSettings::SetValue(QStringLiteral("ThreadWinding/LoadCellCalibrationGuard"), QString());
}

INSTANTIATE_TEST_SUITE_P(Links, TwLoadCell, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
