// The carousel window's Debug page and the status windows against the
// simulated carousel board, on both links, as a user drives them offscreen.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamParams.h"
#include "carousel/status/CamStatus.h"
#include "carousel/status/CamStatusPage.h"
#include "carousel/status/CamStatusWindows.h"
#include "platform/LedIndicator.h"
#include "platform/PieIndicator.h"
#include "sim/DigitalIO.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Starts services against the simulated carousel board on the link under test, creates the
// carousel windows as globals and shows the editor; the tests drive them offscreen.
class CamStatusOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        // Global parameters and status are reset both here and in TearDown, so no test sees values
        // left by another.
        ResetCamParams();
        ResetCamStatus();
        // The fake clock is installed before the services start.
        SetClock(&m_clock);
        StartServices(GetParam(), "carousel");
        CreateCarouselWindows(nullptr);
        CAM_Editor->show();
        // Showing the editor may already talk to the board; clearing the log makes ReadsSeen and
        // Writes hold only what the test causes.
        m_board.ClearLog();
    }
    void TearDown() override
    {
        // The poll hooks are unset before the windows they could reach are deleted.
        TCAM_Editor::SetPollHooks(nullptr, nullptr);
        delete FormKXRIO;
        delete CAM_DISPENSER_STATUS;
        delete CAM_PLATE_STATUS;
        delete CAM_Editor;
        // The globals are nulled so nothing keeps a pointer to a deleted window.
        FormKXRIO = nullptr;
        CAM_DISPENSER_STATUS = nullptr;
        CAM_PLATE_STATUS = nullptr;
        CAM_Editor = nullptr;
        ResetCamParams();
        ResetCamStatus();
        ServicesBase::TearDown();
    }

    TCAM_Editor& W() { return *CAM_Editor; }
    // Reads a QLineEdit or QLabel by control name; any other control fails the test and gives
    // empty text.
    QString Text(const char* name)
    {
        QWidget* w = W().Control(QString::fromLatin1(name));
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        ADD_FAILURE() << "no text control " << name;
        return {};
    }
    // A missing LED fails the test and counts as off.
    bool Lit(QWidget* window, const QString& name)
    {
        auto* led = window->findChild<LedIndicator*>(name);
        EXPECT_NE(led, nullptr) << name.toStdString();
        return led && led->IsOn();
    }
    // Returns -1 when the control is not a PieIndicator.
    int PieStart(const char* name)
    {
        auto* pie = qobject_cast<PieIndicator*>(W().Control(QString::fromLatin1(name)));
        EXPECT_NE(pie, nullptr) << name;
        return pie ? pie->StartAngle() : -1;
    }
    // Every register set here is on unit 1 of the simulated board.
    void Set(uint16_t reg, uint16_t value) { m_board.SetRegister(1, reg, value); }
    // Low word at reg, high word at reg+1: 0x00010005 puts 0x0005 at reg and 0x0001 at reg+1.
    // SetHighFirst swaps them: 77000 (0x00012CC8) puts 0x0001 at reg and 0x2CC8 at reg+1.
    void SetLowFirst(uint16_t reg, uint32_t value)
    {
        Set(reg, uint16_t(value));
        Set(uint16_t(reg + 1), uint16_t(value >> 16));
    }
    void SetHighFirst(uint16_t reg, uint32_t value)
    {
        Set(reg, uint16_t(value >> 16));
        Set(uint16_t(reg + 1), uint16_t(value));
    }
    void ShowDebugPage() { W().PageControl1->setCurrentIndex(TCAM_Editor::PageDebug); }
    // The first registers of the reads the board saw, in order.
    std::vector<uint16_t> ReadsSeen() const
    {
        std::vector<uint16_t> reads;
        // Function code 3 is the Modbus read of holding registers, and 16 in Writes is the write
        // of multiple registers.
        for (const SimRequest& r : m_board.Log())
            if (r.function == 3)
                reads.push_back(r.first);
        return reads;
    }
    std::vector<SimRequest> Writes() const
    {
        std::vector<SimRequest> writes;
        for (const SimRequest& r : m_board.Log())
            if (r.function == 16)
                writes.push_back(r);
        return writes;
    }

    FakeClock m_clock;
    ScriptedUi m_ui;
};

// Showing the Debug page runs one poll. The test checks what it shows and which reads it makes.
TEST_P(CamStatusOnSim, DebugPagePollsTheBoard)
{
    CamParams.SetWord(CamFieldOffset("CAM_MACHINE_MASTER"), 1);
    Set(0x6040, 0x8202);
    SetLowFirst(0x6062, 0x00010005);
    Set(0x6041, 0x8001);
    Set(0x6043, 0x0010);
    Set(0x6060, 0x4444); // plate 31 does not exist
    Set(0x6120, 4500);
    Set(0x6121, 7000); // plate 2 is absent
    Set(0x6122, 35999);
    Set(0x6051, 18000);
    SetHighFirst(0x6900, uint32_t(-1200));
    Set(0x60C7, 1);
    Set(0x60D8, 1);
    Set(0x6485, 9);
    Set(0x1101, 0x0030);
    SetLowFirst(0x63AC, 0x0201);
    Set(0x6380, 0xC001);
    SetHighFirst(0x6910, 77000);
    Set(0x63A8, 0x0003);
    ShowDebugPage();
    // Checked first, so a failed read reports its message instead of a list of wrong fields.
    ASSERT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(" | ").toStdString();

    // Status words are shown as four hex digits followed by H. Plate positions are hundredths of a
    // degree: 4500 shows "45.00".
    EXPECT_EQ(Text("CAM_KXR_STATUS"), "8202H");
    EXPECT_EQ(Text("CAM_KXR_STATUS_LABEL"), "Offline,In Alarm");
    EXPECT_EQ(W().Control("CAM_KXR_STATUS")->toolTip(),
              "Offline\r\nFiledbus Error\r\nPlates and Dispensers Ready for Production\r\nIn Alarm");
    EXPECT_FALSE(W().Control("GroupKXRMaster")->isHidden());
    EXPECT_EQ(Text("LabelMachineState"), "Undefined!");
    EXPECT_EQ(Text("LabelDispensers"), "ON");
    EXPECT_EQ(Text("LabelInfeed"), "RUN");
    EXPECT_EQ(Text("LabelCarousel"), "STOP");
    EXPECT_EQ(Text("CAM_CAN_NODESTATUS"), "00010005H");
    // CAN node N follows bit N-1 of 0x00010005: bits 0 and 16 light nodes 1 and 17, and clear bit
    // 1 leaves node 2 off.
    EXPECT_TRUE(Lit(&W(), "CAN_NODE1"));
    EXPECT_FALSE(Lit(&W(), "CAN_NODE2"));
    EXPECT_TRUE(Lit(&W(), "CAN_NODE17"));
    // The word written at 0x6900 is -1200 and is shown as "1200".
    EXPECT_EQ(Text("CAM_PRODUCT_SPEED"), "1200");
    EXPECT_EQ(Text("CAM_DATA_SOURCE"), "MORVAN App");
    EXPECT_TRUE(W().CAM_INHIBIT_BUS->isChecked());
    EXPECT_EQ(Text("CAM_PLATE1_STATUS"), "8001H");
    EXPECT_EQ(Text("CAM_PLATE3_STATUS"), "0010H");
    EXPECT_EQ(Text("CAM_PLATE2_STATUS"), "0000H");
    EXPECT_EQ(Text("CAM_PLATE1_POS"), "45.00");
    EXPECT_EQ(Text("CAM_PLATE2_POS"), "0.00");
    // The expected starts fit 90 plus the position in degrees, wrapped at 360: 45.00 gives 135, an
    // absent plate gives 90, 359.99 gives 89. GIOSTRA_POS follows the same rule with 180.00 from
    // 0x6051, giving 270.
    EXPECT_EQ(PieStart("CAM_PLATE1_P"), 135);
    EXPECT_EQ(PieStart("CAM_PLATE2_P"), 90);
    EXPECT_EQ(PieStart("CAM_PLATE3_P"), 89);
    EXPECT_TRUE(Lit(&W(), "CAM_DISP1"));
    EXPECT_FALSE(Lit(&W(), "CAM_DISP2"));
    EXPECT_TRUE(Lit(&W(), "CAM_INV1"));
    EXPECT_EQ(Text("CAM_DISP_NODESTATUS"), "0201H");
    EXPECT_EQ(Text("CAM_DISP1_STATUS"), "C001H");
    EXPECT_EQ(Text("CAM_DISP1_LABCNT"), "77000");
    EXPECT_EQ(Text("CAM_INV1_STATUS"), "0003H");
    EXPECT_EQ(Text("CAM_PLATE1_POSITION"), "180.00");
    EXPECT_EQ(PieStart("GIOSTRA_POS"), 270);
    EXPECT_EQ(CamUpdating, 0);

    // 15 reads, the machine state, 46 for the dispensers, then the position.
    const std::vector<uint16_t> reads = ReadsSeen();
    // 63 reads in all: the first at 0x6040, the fourth at 0x6485 and the last, for the position,
    // at 0x6051. Polling writes nothing.
    ASSERT_EQ(reads.size(), 15u + 1 + 46 + 1);
    EXPECT_EQ(reads.front(), 0x6040);
    EXPECT_EQ(reads[3], 0x6485);
    EXPECT_EQ(reads.back(), 0x6051);
    EXPECT_TRUE(Writes().empty());
}

// A refused read at 0x6052 shows one System Error box and stops both timers. CamUpdating returns
// to 0. Fields read before the failure are shown, while CamPlateStatus[16] keeps its old 0x0BAD,
// so the failed block is not stored.
TEST_P(CamStatusOnSim, AFailedReadStopsThePollOnce)
{
    SetLowFirst(0x6062, 0xFFFFFFFF);
    Set(0x6041, 0x1234);
    Set(0x6052, 0x5678);
    CamPlateStatus[16] = 0x0BAD;
    RefuseAt(0x6052);
    ShowDebugPage();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to read data from KXR"});
    ASSERT_NE(m_ui.Last(), nullptr);
    EXPECT_EQ(m_ui.Last()->caption, "System Error");
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_FALSE(W().Timer1->isActive());
    EXPECT_FALSE(W().Timer2->isActive());
    EXPECT_EQ(CamUpdating, 0);
    EXPECT_EQ(Text("CAM_PLATE1_STATUS"), "1234H");
    EXPECT_EQ(CamPlateStatus[16], 0x0BADu);
    const std::vector<uint16_t> reads = ReadsSeen();
    EXPECT_EQ(reads.back(), 0x6052); // the position poll did not run after the failure
    // The position read at 0x6051 never happens in this poll.
    EXPECT_EQ(std::count(reads.begin(), reads.end(), uint16_t(0x6051)), 0);

    // Back on the page, the poll runs again.
    m_board.ClearFaults();
    // Leaving the Debug page and showing it again restarts Timer1, and the poll then reads 0x6052.
    m_ui.shown.clear();
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageLayout);
    ShowDebugPage();
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_TRUE(W().Timer1->isActive());
    EXPECT_EQ(Text("CAM_PLATE17_STATUS"), "5678H");
}

// Each status window draws from board words. Timer1Timer is called directly instead of waiting out
// the 500 ms and 250 ms intervals.
TEST_P(CamStatusOnSim, StatusWindowsFollowTheWords)
{
    CamParams.SetWord(CamFieldOffset("CAM_MACHINE_MASTER"), 1);
    SetLowFirst(0x6062, 0x2);
    Set(0x6042, 0x8003);
    Set(0x6101, 0x5181); // info bits 0, 7, 8, 12, 14
    Set(0x6121, 12345);
    Set(0x64D9, 4321);
    SetLowFirst(0x63AC, 0x4);
    Set(0x6390, 0xC020);             // dispenser 3 status: missing label, enabled, detected
    Set(0x6391, 42);                 // speed
    SetHighFirst(0x6914, 3000);      // label counter
    Set(0x6394, 555);                // label length
    Set(0x64B2, 0x5);                // inputs 0 and 2
    Set(0x6397, 17);                 // alarm code
    Set(0x6395, 0x8001);             // error register
    Set(0x6396, 0x1001);             // drive register
    Set(0x64BE, 3);                  // phase
    m_board.WithUnit(1, [](SimUnit& u) { u.FindBehaviour<SimDigitalIO>()->SetPhysicalInputs(u, 0, 0x09); });
    Set(0x1101, 0x0010);
    SetLowFirst(0x6068, 100000);
    SetLowFirst(0x606A, 99000);

    // With the KXR IO window shown, the Debug poll also reads the pulse counters at 0x6068 and
    // 0x606A.
    W().ButtonKXRIOClick();
    ASSERT_TRUE(FormKXRIO->isVisible());
    EXPECT_TRUE(FormKXRIO->Timer1->isActive());
    EXPECT_EQ(FormKXRIO->Timer1->interval(), 500);
    ShowDebugPage();
    ASSERT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(" | ").toStdString();
    const std::vector<uint16_t> reads = ReadsSeen();
    EXPECT_NE(std::find(reads.begin(), reads.end(), uint16_t(0x6068)), reads.end());
    EXPECT_NE(std::find(reads.begin(), reads.end(), uint16_t(0x606A)), reads.end());

    // The plate buttons take a zero-based index, while titles count from 1: index 1 is "Plate #2".
    // 12345 shows as "123.45".
    W().PlateButtonClick(1);
    ASSERT_TRUE(CAM_PLATE_STATUS->isVisible());
    EXPECT_EQ(CAM_PLATE_STATUS->Timer1->interval(), 250);
    CAM_PLATE_STATUS->Timer1Timer();
    EXPECT_EQ(CAM_PLATE_STATUS->windowTitle(), "Plate #2 Status");
    EXPECT_EQ(CAM_PLATE_STATUS->CAM_PLATE_POS->text(), "123.45");
    EXPECT_EQ(CAM_PLATE_STATUS->CAM_PLATE_LABLEN->text(), "4321");
    struct Lamp {
        const char* name;
        bool on;
    };
    for (const Lamp& l : {Lamp{"B0", true}, Lamp{"B1", true}, Lamp{"B2", false}, Lamp{"B15", true},
                          Lamp{"INFO_B0", true}, Lamp{"INFO_B3", false}, Lamp{"DI_B0_IN0", true},
                          Lamp{"DI_B0_IN1", true}, Lamp{"DI_B0_IN2", false}, Lamp{"INFO_B12", true},
                          Lamp{"INFO_B13", false}, Lamp{"INFO_B14", true}})
        EXPECT_EQ(Lit(CAM_PLATE_STATUS, l.name), l.on) << l.name;
    // Switched only when a state changes.
    auto* b0 = CAM_PLATE_STATUS->findChild<LedIndicator*>("B0");
    // A second tick with unchanged words must not switch any LED again.
    const int switches = b0->SwitchCount();
    CAM_PLATE_STATUS->Timer1Timer();
    EXPECT_EQ(b0->SwitchCount(), switches);
    // Another plate while shown: only the tag changes; the next tick redraws.
    W().PlateButtonClick(0);
    CAM_PLATE_STATUS->Timer1Timer();
    EXPECT_EQ(CAM_PLATE_STATUS->windowTitle(), "Plate #1 Status");
    EXPECT_FALSE(Lit(CAM_PLATE_STATUS, "B0"));
    EXPECT_EQ(CAM_PLATE_STATUS->CAM_PLATE_POS->text(), "0.00");

    // Dispenser index 2 is "Dispenser #3". Its status 0xC020 lights bits 5, 14 and 15, its inputs
    // 0x5 light IN0 and IN2, its error register 0x8001 lights bits 0 and 15, and its drive
    // register 0x1001 lights bits 0 and 12.
    W().DispenserButtonClick(2);
    CAM_DISPENSER_STATUS->Timer1Timer();
    EXPECT_EQ(CAM_DISPENSER_STATUS->windowTitle(), "Dispenser #3 Status");
    EXPECT_EQ(CAM_DISPENSER_STATUS->CAM_DISP_LABCNT->text(), "3000");
    EXPECT_EQ(CAM_DISPENSER_STATUS->CAM_DISP_SPEED->text(), "42");
    EXPECT_EQ(CAM_DISPENSER_STATUS->CAM_DISP_LAB_LEN->text(), "555");
    EXPECT_EQ(CAM_DISPENSER_STATUS->CAM_DISP_ALCODE->text(), "17");
    EXPECT_EQ(CAM_DISPENSER_STATUS->CAM_DISP_ACTPHASE->text(), "3");
    for (const Lamp& l : {Lamp{"B5", true}, Lamp{"B14", true}, Lamp{"B15", true}, Lamp{"B0", false},
                          Lamp{"DI_B0_IN0", true}, Lamp{"DI_B0_IN1", false}, Lamp{"DI_B0_IN2", true},
                          Lamp{"ERR_REG_B0", true}, Lamp{"ERR_REG_B15", true}, Lamp{"ERR_REG_B1", false},
                          Lamp{"DRV_REG_B0", true}, Lamp{"DRV_REG_B12", true}, Lamp{"DRV_REG_B1", false}})
        EXPECT_EQ(Lit(CAM_DISPENSER_STATUS, l.name), l.on) << l.name;

    // Physical inputs 0x09 light IN0 and IN3; bit 4 of 0x1101 (0x0010) lights OUT4.
    FormKXRIO->Timer1Timer();
    for (const Lamp& l : {Lamp{"B0_IN0", true}, Lamp{"B0_IN1", false}, Lamp{"B0_IN3", true},
                          Lamp{"B0_OUT4", true}, Lamp{"B0_OUT0", false}})
        EXPECT_EQ(Lit(FormKXRIO, l.name), l.on) << l.name;
    EXPECT_EQ(Text("LabelDispensers"), "ON"); // the same output bit on the Debug page
    EXPECT_EQ(FormKXRIO->CAM_KXR_ENC_PULSE_CNT->text(), "100000");
    EXPECT_EQ(FormKXRIO->CAM_KXR_ENC_PULSE_CNT_LAST->text(), "99000");

    // Closing the carousel window closes the plate and dispenser windows; their timers stop.
    W().close();
    // The KXR IO window is not closed with the editor.
    EXPECT_FALSE(CAM_PLATE_STATUS->isVisible());
    EXPECT_FALSE(CAM_PLATE_STATUS->Timer1->isActive());
    EXPECT_FALSE(CAM_DISPENSER_STATUS->Timer1->isActive());
    EXPECT_TRUE(FormKXRIO->isVisible());
}

// With 0x6040 at 1, Homing and Nick Find both refuse with the same Online Mode message and write
// nothing. If 0x6040 cannot be read, no command is written either.
TEST_P(CamStatusOnSim, PlateCommandsAskForOfflineFirst)
{
    CAM_PLATE_STATUS->setProperty("Tag", 4);
    Set(0x6040, 1);
    CAM_PLATE_STATUS->ButtonHoming->click();
    CAM_PLATE_STATUS->ButtonNickFind->click();
    EXPECT_EQ(m_ui.Messages(),
              QStringList(2, "Cannot force Homing command while in Online Mode. Switch KXR to Offline!"));
    EXPECT_TRUE(Writes().empty());

    m_ui.shown.clear();
    RefuseAt(0x6040);
    CAM_PLATE_STATUS->ButtonHoming->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to read data from KXR"});
    EXPECT_TRUE(Writes().empty());
    m_board.ClearFaults();

    m_ui.shown.clear();
    Set(0x6040, 0);
    CAM_PLATE_STATUS->ButtonHoming->click();
    CAM_PLATE_STATUS->ButtonNickFind->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    // In the cases shown the value written is the Tag plus one: Tag 4 writes 5 here, and Tag 2
    // writes 3 below.
    ASSERT_EQ(Writes().size(), 2u);
    EXPECT_EQ(Writes()[0].first, 0x60DB);
    EXPECT_EQ(Writes()[0].values, std::vector<uint16_t>{5});
    EXPECT_EQ(Writes()[1].first, 0x60DC);

    // A refused write gives the write-failure message.
    RefuseAt(0x60DB);
    CAM_PLATE_STATUS->ButtonHoming->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to write data to KXR"});
}

TEST_P(CamStatusOnSim, DispenserAndPulseCommands)
{
    CAM_DISPENSER_STATUS->setProperty("Tag", 2);
    SetHighFirst(0x6914, 3000);
    Set(0x6040, 1);
    CAM_DISPENSER_STATUS->findChild<QPushButton*>("ButtonResetCounter")->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Cannot force Command while in Online Mode. Switch KXR to Offline!"});
    EXPECT_TRUE(Writes().empty());

    m_ui.shown.clear();
    Set(0x6040, 0);
    CAM_DISPENSER_STATUS->findChild<QPushButton*>("ButtonResetCounter")->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0].first, 0x6482);
    EXPECT_EQ(Writes()[0].values, std::vector<uint16_t>{3});
    // The high-first counter's low word at 0x6915 held 3000; the board zeroes it after the
    // command.
    EXPECT_EQ(m_board.Register(1, 0x6915), 0); // the board cleared the counter

    struct Case {
        const char* button;
        uint16_t reg;
        const char* failure;
    };
    // Each button writes its own register from 0x6480 to 0x6483, and a refused write gives that
    // button's own message.
    const Case cases[] = {{"ButtonEject", 0x6480, "Unable to execute Eject Label!"},
                          {"ButtonGetLabLen", 0x6481, "Unable to execute Get Label Length!"},
                          {"ButtonResetCounter", 0x6482, "Unable to execute Reset Labels Counter"},
                          {"ButtonAlarmReset", 0x6483, "Unable to execute Alarm Reset"}};
    for (const Case& c : cases) {
        m_ui.shown.clear();
        m_board.ClearFaults();
        // The log is cleared for each case, so exactly one write must come from the first click.
        m_board.ClearLog();
        CAM_DISPENSER_STATUS->findChild<QPushButton*>(c.button)->click();
        ASSERT_EQ(Writes().size(), 1u) << c.button;
        EXPECT_EQ(Writes()[0].first, c.reg);
        RefuseAt(c.reg);
        CAM_DISPENSER_STATUS->findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(m_ui.Messages(), QStringList{c.failure});
    }

    // The pulse counter reset asks nothing of the machine state.
    m_board.ClearFaults();
    // With the state set to online, the pulse reset still makes exactly one request, to 0x648C,
    // with no read of 0x6040 first, and the board zeroes 0x6068.
    m_board.ClearLog();
    m_ui.shown.clear();
    Set(0x6040, 1);
    SetLowFirst(0x6068, 1234);
    FormKXRIO->Button1->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    ASSERT_EQ(m_board.Log().size(), 1u);
    EXPECT_EQ(m_board.Log()[0].first, 0x648C);
    EXPECT_EQ(m_board.Register(1, 0x6068), 0);
    RefuseAt(0x648C);
    FormKXRIO->Button1->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to reset pulse counter"});
}

TEST_P(CamStatusOnSim, StatusButtonsWorkOnceTheWindowsExist)
{
    for (const char* name : {"BitBtn2", "BitBtn37", "BitBtn5", "BitBtn30", "ButtonKXRIO"})
        EXPECT_TRUE(W().Control(QString::fromLatin1(name))->isEnabled()) << name;
    // BitBtn30 opens the dispenser window with Tag 4 and starts its timer; closing the window
    // stops the timer.
    W().findChild<QPushButton*>("BitBtn30")->click();
    EXPECT_TRUE(CAM_DISPENSER_STATUS->isVisible());
    EXPECT_EQ(CAM_DISPENSER_STATUS->Tag(), 4);
    EXPECT_TRUE(CAM_DISPENSER_STATUS->Timer1->isActive());
    CAM_DISPENSER_STATUS->close();
    EXPECT_FALSE(CAM_DISPENSER_STATUS->Timer1->isActive());
}

TEST_P(CamStatusOnSim, VisionPageLeavesAnOpenSpeedListAlone)
{
    // Bits 1 and 4 tick their checkboxes. Bits 8 and 9 hold the speed index 2 that the B8_B9 list
    // should select.
    Set(0x6140, 0x0212); // settings, new format acquisition, speed index 2
    Set(0x6147, 0x8000);
    Set(0x6170, uint16_t(-1));
    Set(0x6171, 25);
    SetLowFirst(0x6190, 0x2);
    ShowDebugPage();
    W().findChild<QTabWidget*>("PageDataDebug")->setCurrentIndex(2);
    // While the list is open, a poll leaves its selection at 0. After hidePopup the next tick
    // selects 2.
    W().CAM_BOS_CMD_B8_B9->showPopup();
    W().Timer1Timer();
    EXPECT_EQ(W().CAM_BOS_CMD_B8_B9->currentIndex(), 0);
    EXPECT_TRUE(W().findChild<QCheckBox*>("CAM_BOS_CMD_B1")->isChecked());
    EXPECT_TRUE(W().findChild<QCheckBox*>("CAM_BOS_CMD_B4")->isChecked());
    EXPECT_EQ(Text("CAM_BOS_COMMAND"), "0212H");
    EXPECT_EQ(W().Control("CAM_BOS_COMMAND")->toolTip(), "BOS_Settings\nNew_Format_ACQ\nSpeed_B1");
    EXPECT_TRUE(Lit(&W(), "CAM_BOS_COMM"));
    // Adjustment words are tenths: 25 shows as "2.5" on lime. 0xFFFF shows "----" on the button
    // palette.
    EXPECT_EQ(Text("CAM_PLATE_BOS_ADJ_1"), "----");
    EXPECT_EQ(Text("CAM_PLATE_BOS_ADJ_2"), "2.5");
    EXPECT_TRUE(W().Control("CAM_PLATE_BOS_ADJ_2")->styleSheet().contains("lime"));
    EXPECT_TRUE(W().Control("CAM_PLATE_BOS_ADJ_1")->styleSheet().contains("palette(button)"));
    W().CAM_BOS_CMD_B8_B9->hidePopup();
    W().Timer1Timer();
    EXPECT_EQ(W().CAM_BOS_CMD_B8_B9->currentIndex(), 2);
    // What the poll set is not written back.
    for (const SimRequest& r : Writes())
        EXPECT_NE(r.first, 0x6140);
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

// Variant 1 shows the DR and ER tabs and variant 0 hides them. Their pages must never appear over
// the shown status page. The order 1, 0, 1 checks both turning them on and turning them off.
TEST_P(CamStatusOnSim, VariantSwitchesTheDispenserWindowsRegisterTabsOnly)
{
    TCAM_DISPENSER_STATUS& window = *CAM_DISPENSER_STATUS;
    window.show();
    QTabWidget* tabs = window.PageControl1;
    auto* statusPage = window.findChild<QWidget*>("TabSheetStatus");
    tabs->setCurrentWidget(statusPage);
    const struct {
        int variant;
        bool registerTabs;
    } cases[] = {{1, true}, {0, false}, {1, true}};
    for (const auto& c : cases) {
        W().findChild<QComboBox*>("CAM_NEW_CONF")->setCurrentIndex(c.variant);
        W().CAM_NEW_CONFChange();
        // Events are processed so tab and page visibility settles before the checks.
        QApplication::processEvents();
        for (const char* name : {"TabSheetDR", "TabSheetER"}) {
            auto* page = window.findChild<QWidget*>(name);
            EXPECT_EQ(tabs->isTabVisible(tabs->indexOf(page)), c.registerTabs) << name << " variant " << c.variant;
            EXPECT_FALSE(page->isVisible()) << name << " lies over the shown page, variant " << c.variant;
        }
        EXPECT_TRUE(statusPage->isVisible()) << "variant " << c.variant;
    }
}

// Each test runs once on TCP and once on RTU, named by LinkName.
INSTANTIATE_TEST_SUITE_P(Links, CamStatusOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
