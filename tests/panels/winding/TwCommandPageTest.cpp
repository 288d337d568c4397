// The panel's Command/Status TW page against the simulated head.
#include "panels/winding/TwCommandPage.h"
#include "panels/winding/TwCommands.h"
#include "panels/winding/TwStatusWindows.h"
#include "panels/winding/VCustomTarvo1.h"
#include "platform/LedIndicator.h"
#include "platform/NamedWindows.h"
#include "tests/panels/winding/TwFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

class TwPanel : public TwBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartTw(GetParam());
        ResetTwCommandState();
        VCustomTarvo = new TVCustomTarvo;
        FormTWStatus = new TFormTWStatus(VCustomTarvo);
        VCustomTarvo->show();
        VCustomTarvo->PageControl1->setCurrentWidget(VCustomTarvo->CommandPage);
        m_board.ClearLog();
    }
    void TearDown() override
    {
        delete VCustomTarvo;
        VCustomTarvo = nullptr;
        FormTWStatus = nullptr;
        ResetTwCommandState();
        TwBase::TearDown();
    }
    TwCommandPage& P() { return *VCustomTarvo->CommandPage; }
    QLineEdit* Value(const char* name) { return P().findChild<QLineEdit*>(QString::fromLatin1(name)); }
    ScriptedUi m_ui;
};

TEST_P(TwPanel, PollRunsOnlyOnItsPage)
{
    EXPECT_TRUE(P().Timer1->isActive());
    VCustomTarvo->PageControl1->setCurrentIndex(0);
    EXPECT_FALSE(P().Timer1->isActive());
}

TEST_P(TwPanel, TabsFollowTheSimulationBoxesAndOnlyTheirBitsChange)
{
    SetBoard32(74, 0xFFFFFE01u);
    P().CheckSIM_M[1]->click();
    EXPECT_TRUE(P().CommandPages->isTabVisible(1));
    EXPECT_FALSE(P().CommandPages->isTabVisible(0));
    EXPECT_EQ(Board32(74), 0xFFFFFE05u);
}

TEST_P(TwPanel, PollShowsTheHeadAndWritesNothing)
{
    SetBoard32(74, 1u << 1);
    SetBoard32(80, 14);
    SetBoard32(68, 0x00010001);
    SetBoard32(66, 0x8000);
    SetBoard32(12, 12345);
    SetBoard32(4, 0x4300);
    ASSERT_TRUE(P().Timer1Timer());
    EXPECT_TRUE(Firsts(16).empty());
    EXPECT_TRUE(P().CheckSIM_M[0]->isChecked());
    EXPECT_TRUE(P().CommandPages->isTabVisible(0));
    EXPECT_EQ(Value("M1_STATUS")->text(), QStringLiteral("14 - Acceleration Backward"));
    EXPECT_EQ(Value("HEAD_ALARMS")->text(), QStringLiteral("00010001H"));
    EXPECT_EQ(Value("HEAD_STATUS")->text(), QStringLiteral("8000H"));
    EXPECT_EQ(Value("BOBBIN_DIAM")->text(), QStringLiteral("123.45"));
    EXPECT_TRUE(P().TW_CMD[14]->IsOn());
    EXPECT_TRUE(P().TW_CMD[8]->IsOn());
    EXPECT_EQ(P().CMD_MOTOR_ROTATION->currentIndex(), 1);
    FormTWStatus->Timer1Timer();
    EXPECT_TRUE(FormTWStatus->HEAD_ALARM[0]->IsOn());
    EXPECT_TRUE(FormTWStatus->HEAD_ALARM[16]->IsOn());
    EXPECT_FALSE(FormTWStatus->HEAD_ALARM[1]->IsOn());
    EXPECT_TRUE(FormTWStatus->HEAD_STATUS[15]->IsOn());
}

TEST_P(TwPanel, FailedPollStopsAndIsReportedOnce)
{
    RefuseAt(80);
    EXPECT_FALSE(P().Timer1Timer());
    EXPECT_FALSE(P().Timer1->isActive());
    EXPECT_FALSE(P().Timer1Timer());
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Error! Unable to read debug data!")});
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("System Error"));
}

TEST_P(TwPanel, HeadButtonsChangeOneBitAndRunSendsTheWord)
{
    SetBoard32(64, 0x00018003);
    P().findChild<QPushButton*>(QStringLiteral("Button9"))->click();
    EXPECT_EQ(Board32(64), 0x00018002u);
    P().CMD_MOTOR_ROTATION->setCurrentIndex(1);
    P().CMD_WINDING_MODALITY->setCurrentIndex(3);
    P().CMD_Disable_FFSX->setChecked(true);
    P().CMD_Disable_FFDX->setChecked(true);
    P().findChild<QPushButton*>(QStringLiteral("ButtonRunTW"))->click();
    EXPECT_EQ(Board32(76), 0x6384u);
    RefuseAt(76);
    P().findChild<QPushButton*>(QStringLiteral("ButtonIdleTW"))->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable send command!")});
}

TEST_P(TwPanel, ServiceCodePrompt)
{
    m_ui.textAnswers << QStringLiteral("vonkepa") << QStringLiteral("nope") << QString();
    VCustomTarvo->BitBtn1->click();
    // The right code opens the XOL00 test window, which this program does not hold yet.
    const QStringList opened{MissingWindowText(QStringLiteral("FormTestXOL"))};
    EXPECT_EQ(m_ui.Messages(), opened);
    VCustomTarvo->BitBtn1->click();
    VCustomTarvo->BitBtn1->click();
    EXPECT_EQ(m_ui.Messages(), (opened + QStringList{"Wrong Password!", "Invalid Password"}));
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("System Error"));
}

INSTANTIATE_TEST_SUITE_P(Links, TwPanel, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
