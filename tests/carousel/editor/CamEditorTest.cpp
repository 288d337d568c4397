// The carousel window as a user drives it, offscreen, against the simulated
// carousel board on both links.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/editor/CamControlTable.h"
#include "carousel/params/CamMotorTable.h"
#include "carousel/params/CamParamTable.h"
#include "carousel/params/CamParams.h"
#include "carousel/password/FormPWD1.h"
#include "carousel/password/PasswordWord.h"
#include "carousel/status/CamStatusWindows.h"
#include "platform/TextFile.h"
#include "sim/MemoryWindow.h"
#include "sim/carousel/CarouselMachine.h"
#include "tests/carousel/CamWindowFixture.h"
#include "tests/carousel/password/AnswerPrompt.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Helpers shared by both fixtures. Controls are looked up by name in the window, and a control's
// caption and unit labels by that name with "_Label" or "_Unit" appended.
class CamWindow : public CamWindowBase {
protected:
    void Open(Link link)
    {
        OpenWindow(link, true);
        // The log is cleared after opening, so checks against the simulated board see only the
        // requests a test itself causes.
        m_board.ClearLog();
    }
    QLineEdit* Edit(const char* name) { return W().Find<QLineEdit>(name); }
    QComboBox* Combo(const char* name) { return W().Find<QComboBox>(name); }
    QCheckBox* Box(const char* name) { return W().Find<QCheckBox>(name); }
    QLabel* Caption(const char* name) { return W().findChild<QLabel*>(QString::fromLatin1(name) + "_Label"); }
    QLabel* Unit(const char* name) { return W().findChild<QLabel*>(QString::fromLatin1(name) + "_Unit"); }
    // Reads the control's own hidden flag, so the answer does not depend on the window or its page
    // being on screen.
    bool Visible(const char* name) { return !W().Control(QString::fromLatin1(name))->isHidden(); }
    // The register writes (the memory window's address set-up for the password word left out).
    std::vector<SimRequest> WritesDone() const
    {
        std::vector<SimRequest> writes;
        // Function 16 is the Modbus write of multiple registers. Requests inside the memory
        // window's address range are skipped.
        for (const SimRequest& r : m_board.Log())
            if (r.function == 16 && (r.first < SimMemoryWindow::kFirst || r.first > SimMemoryWindow::kLast))
                writes.push_back(r);
        return writes;
    }
    // The next password prompt gets text and OK (a null text: it is closed without OK).
    void AnswerPrompt(const QString& text) { AnswerPasswordPrompt(text); }
    // Puts a 32-bit word at the given address of the simulated memory window. The tests store the
    // complement of 1234 there, paired with "1234" as the accepted answer, or 0 in the refusal
    // loop.
    void SetPasswordWord(uint32_t address, uint32_t word)
    {
        With<SimMemoryWindow>([&](SimMemoryWindow& m) { m.Store(address, 4, word); });
    }
    // Register 0x6040 of unit 1 carries the online flag the window checks before a parameter write
    // or a factory restore.
    void SetOnline(bool on) { m_board.SetRegister(1, 0x6040, on ? 1 : 0); }
};

// Runs against the simulated board once per link, with the window opened in SetUp.
class CamWindowOnSim : public CamWindow, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { Open(GetParam()); }
    void ReadSettings()
    {
        W().ButtonReadClick();
        // Any message during the read fails the test at once, with the messages listed. The log is
        // cleared afterwards so later checks count only what follows.
        ASSERT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(" | ").toStdString();
        m_board.ClearLog();
    }
};

TEST_P(CamWindowOnSim, FreshWindowShowsAZeroRecordAndTenthsOfADegree)
{
    // Nothing has been read or opened yet, so both write buttons start disabled.
    EXPECT_FALSE(W().ButtonWrite->isEnabled());
    EXPECT_FALSE(W().ButtonWriteDisp->isEnabled());
    EXPECT_EQ(Edit("CAM_CAROUSEL_CIRCUMF")->text(), "0");
    // Angles default to tenths of a degree until a read from the board says otherwise.
    EXPECT_EQ(Unit("CAM_PLATE_SHIFT")->text(), QStringLiteral("0.1\u00B0"));
    EXPECT_EQ(W().CAM_POSITIONS->item(0, 1)->text(), QStringLiteral("Start Angle (0.1\u00B0)"));
    EXPECT_EQ(W().PageControl1->count(), 7);
    // "&&" is how Qt stores a literal ampersand in tab text.
    EXPECT_EQ(W().PageControl1->tabText(4), "Disp&&Carousel Param");
    EXPECT_EQ(W().CamControlTables().plateStatus.size(), 30);
    EXPECT_EQ(W().CamControlTables().dispLabCnt.size(), 5);
}

TEST_P(CamWindowOnSim, ReadSettingsFillsThePagesAndEnablesTheWrites)
{
    ReadSettings();
    // The simulated board holds 12 plates. The offsets grid has a top row plus one row per plate,
    // hence 13.
    EXPECT_EQ(W().CAM_NUM_PLATES->value(), 12);
    EXPECT_EQ(Edit("CAM_PLATES_NR")->text(), "12");
    EXPECT_EQ(Edit("CAM_CAROUSEL_CIRCUMF")->text(), "31400");
    EXPECT_EQ(Edit("CAM_NICK_FIND_VELOCITY")->text(), "180");
    EXPECT_TRUE(Box("CAM_HOMING_ENABLE")->isChecked());
    EXPECT_TRUE(Box("CAM_DISP_D1_PRESENT")->isChecked());
    EXPECT_TRUE(Box("CAM_DISP_D2_ENABLE")->isChecked());
    EXPECT_FALSE(Box("CAM_DISP_D3_PRESENT")->isChecked());
    EXPECT_EQ(W().CAM_POSITIONS->item(2, 3)->text(), "-900");
    EXPECT_EQ(W().CAM_HOMING_OFFSETS->rowCount(), 13);
    EXPECT_TRUE(W().ButtonWrite->isEnabled());
    EXPECT_TRUE(W().ButtonWriteDisp->isEnabled());
}

TEST_P(CamWindowOnSim, AngleUnitReadFromTheBoardStaysWhenShownAgain)
{
    // An application name of this form makes the read switch the angle unit to whole degrees, so
    // CamAngleTenths becomes 0.
    Identity([](SimIdentity& id) { id.applicationName = "CAROUSEL V2.10"; });
    int charts = 0;
    // The third hook counts chart redraws. Hooks are static, so they are reset at the end to keep
    // them out of later tests.
    TCAM_Editor::SetHooks({nullptr, nullptr, [&] { ++charts; }});
    ReadSettings();
    EXPECT_EQ(Unit("CAM_HOMING_OFFSET")->text(), QStringLiteral("\u00B0"));
    EXPECT_EQ(W().CAM_POSITIONS->item(0, 1)->text(), QStringLiteral("Start Angle (\u00B0)"));
    EXPECT_EQ(W().CAM_NICK_FIND_ADJ->item(0, 1)->text(), QStringLiteral("\u00B0"));
    EXPECT_GT(charts, 0);
    // Showing the window again must not reset the unit read from the board.
    W().hide();
    W().show();
    EXPECT_EQ(CamAngleTenths, 0);
    EXPECT_EQ(Unit("CAM_HOMING_OFFSET")->text(), QStringLiteral("\u00B0"));
    TCAM_Editor::SetHooks({});
}

TEST_P(CamWindowOnSim, WriteSettingsStopsAtEachRefusalWithNothingWritten)
{
    ReadSettings();
    // Each refusal starts again from this record, shown again, offline and with a zero password
    // word, so one case's edits cannot leak into the next.
    const CamParamsRecord read = CamParams;
    struct Refusal {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    // Each case breaks one thing. Its message must be the last one shown, and no register may be
    // written, so every check has to come before the first write. The password cases store the
    // complement of 1234, then either cancel the prompt or answer "4321".
    const Refusal refusals[] = {
        {"not a number", [this] { Edit("CAM_CAROUSEL_CIRCUMF")->setText("12abc"); },
         "Carousel Circumference (CAM_CAROUSEL_CIRCUMF): enter a number from -32768 to 65535."},
        {"out of range", [this] { Edit("CAM_PLATE_SHIFT")->setText("70000"); },
         "Plate Shift Tolerance (CAM_PLATE_SHIFT): enter a number from -32768 to 65535."},
        {"octet", [this] { Edit("IP_GW_B2")->setText("300"); },
         "IP_GW_B2: enter a number from 0 to 255."},
        {"plate count kept by the binding", [this] { Edit("CAM_NOMINAL_CURRENT")->setText(""); },
         "Nominal Current (CAM_NOMINAL_CURRENT): enter a number from -32768 to 65535."},
        {"grid cell", [this] { W().CAM_POSITIONS->item(3, 2)->setText("1.5"); },
         "CAM Rotations: position 3, column 2: enter a number from -32768 to 65535."},
        {"zero encoder", [this] { Edit("CAM_MASTER_ENC_RES")->setText("0"); },
         "Master Encoder Resolution cannot be zero! Write to KXR aborted!"},
        {"online", [this] { SetOnline(true); },
         "Cannot send new CAM parameters while in Online Mode. Switch KXR to Offline!"},
        {"prompt cancelled", [this] { SetPasswordWord(kPasswordAddressKxr, ~1234u); AnswerPrompt(QString()); },
         "Unable to write data to KXR"},
        {"wrong password", [this] { SetPasswordWord(kPasswordAddressKxr, ~1234u); AnswerPrompt("4321"); },
         "Unable to write data to KXR"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        CamParams = read;
        W().ShowCamParams();
        SetOnline(false);
        SetPasswordWord(kPasswordAddressKxr, 0);
        m_board.ClearLog();
        m_ui.shown.clear();
        r.arrange();
        W().ButtonWriteClick();
        EXPECT_TRUE(WritesDone().empty());
        ASSERT_FALSE(m_ui.Messages().isEmpty());
        EXPECT_EQ(m_ui.Messages().last(), r.message);
    }
}

TEST_P(CamWindowOnSim, WriteSettingsSendsTheSetAndCommitsLast)
{
    ReadSettings();
    // The circumference ends up in register 0x6401 of unit 1.
    Edit("CAM_CAROUSEL_CIRCUMF")->setText("25000");
    SetPasswordWord(kPasswordAddressKxr, ~1234u);
    AnswerPrompt("1234");
    W().ButtonWriteClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{"New CAM parameters stored succesfully to KXR."});
    const auto writes = WritesDone();
    ASSERT_FALSE(writes.empty());
    // The final write goes to 0x60D9, after the whole set has been sent.
    EXPECT_EQ(writes.back().first, 0x60D9);
    EXPECT_EQ(m_board.Register(1, 0x6401), 25000);
    // The simulated clock records the waits, 3000 ms in total here.
    EXPECT_EQ(m_clock.SleptMs(), 3000u);
    // The password is asked once per showing.
    m_ui.shown.clear();
    // No prompt answer is queued this time, yet the write succeeds.
    W().ButtonWriteClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{"New CAM parameters stored succesfully to KXR."});
}

TEST_P(CamWindowOnSim, FailedStoreIsReportedWithoutSuccess)
{
    ReadSettings();
    // RefuseAt makes the simulated board refuse a write to that register. ClearFaults lifts that
    // refusal before the dispenser write is refused at its own last register, 0x648A.
    RefuseAt(0x60D9);
    W().ButtonWriteClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to write data to KXR"});
    m_board.ClearFaults();
    m_ui.shown.clear();
    RefuseAt(0x648A);
    W().ButtonWriteDispClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to write data to KXR"});
}

TEST_P(CamWindowOnSim, WriteWorkParamWhileOnlineStillWritesTheDispensers)
{
    ReadSettings();
    // Online blocks only the CAM parameter write. The dispenser write still goes through, as 83
    // register writes starting at 0x6400 and ending at 0x648A.
    SetOnline(true);
    Edit("CAM_DISP_D2_START_DELAY")->setText("77");
    W().ButtonWriteDispClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{"New Dispensers parameters stored succesfully to KXR."});
    const auto writes = WritesDone();
    ASSERT_EQ(writes.size(), 83u);
    EXPECT_EQ(writes.front().first, 0x6400);
    EXPECT_EQ(writes.back().first, 0x648A);
    EXPECT_EQ(m_board.Register(1, 0x630B), 77);
}

TEST_P(CamWindowOnSim, MachineCommandsChangeOnlyTheirBits)
{
    // Online and Offline change only bit 0 of 0x6000, so 0x0104 becomes 0x0105 and back. Alarm
    // reset pulses bit 7, writing 0x0184 and then 0x0104, with the simulated clock at 1500 ms.
    m_board.SetRegister(1, 0x6000, 0x0104);
    W().CAM_OnlineClick();
    EXPECT_EQ(m_board.Register(1, 0x6000), 0x0105);
    EXPECT_EQ(m_board.Register(1, 0x6040) & 1, 1);
    W().CAM_OfflineClick();
    EXPECT_EQ(m_board.Register(1, 0x6000), 0x0104);
    m_board.ClearLog();
    W().CAM_Alarm_ResetClick();
    const auto writes = WritesDone();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].values, std::vector<uint16_t>{0x0184});
    EXPECT_EQ(writes[1].values, std::vector<uint16_t>{0x0104});
    EXPECT_EQ(m_clock.SleptMs(), 1500u);

    // In the command word 0x6140, combo index 2 puts 2 into bits 8-9 (0x0001 becomes 0x0201), and
    // box B4 sets bit 4 (0x0211). The B2 button's last write carries 0x0211, so bit 2 is not left
    // set.
    m_board.SetRegister(1, 0x6140, 0x0001);
    Combo("CAM_BOS_CMD_B8_B9")->setCurrentIndex(2);
    W().CAM_BOS_CMD_B8_B9Change();
    EXPECT_EQ(m_board.Register(1, 0x6140), 0x0201);
    Box("CAM_BOS_CMD_B4")->setChecked(true);
    W().CAM_BOS_CMD_B4Click();
    EXPECT_EQ(m_board.Register(1, 0x6140), 0x0211);
    W().Find<QPushButton>("CAM_BOS_CMD_B2")->click();
    EXPECT_EQ(m_board.Register(1, 0x6140), 0x0211);
    EXPECT_EQ(WritesDone().back().values, std::vector<uint16_t>{0x0211});
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

TEST_P(CamWindowOnSim, BoxesSetByThePollWriteNothing)
{
    // While CamUpdating is nonzero, the handlers treat box changes as coming from the poll and
    // send no request at all, reads included.
    CamUpdating = 1;
    W().CAM_INHIBIT_BUS->click();
    Box("CAM_BOS_CMD_B1")->click();
    W().CAM_BOS_CMD_B8_B9Change();
    W().CAM_BOS_CMD_B2Click();
    EXPECT_TRUE(m_board.Log().empty());
    CamUpdating = 0;
    // With CamUpdating back at 0, the same click writes the box's state to 0x60D8.
    W().CAM_INHIBIT_BUS->click();
    EXPECT_EQ(m_board.Register(1, 0x60D8), W().CAM_INHIBIT_BUS->isChecked() ? 1 : 0);
}

TEST_P(CamWindowOnSim, CountersAndUnreachableBoardMessages)
{
    // The counter index given to ButtonResetCntClick is written to 0x6482; Button2 writes 2 to
    // 0x648B.
    W().ButtonResetCntClick(3);
    EXPECT_EQ(m_board.Register(1, 0x6482), 3);
    W().Button2Click();
    EXPECT_EQ(m_board.Register(1, 0x648B), 2);
    // After RefuseAt(-1), the writes of both following buttons fail, and each shows its own
    // message.
    RefuseAt(-1);
    W().Button1Click();
    W().CAM_BOS_CMD_B2Click();
    EXPECT_EQ(m_ui.Messages(), (QStringList{"Unable to reset counter", "Unable to write data to KXR"}));
}

TEST_P(CamWindowOnSim, FactoryDefaultsRefusedOnlineRestoresOffline)
{
    // While online, the factory restore is refused before any write.
    SetOnline(true);
    W().ButtonDefaultsClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Cannot restory Factory Defaults while in Online Mode. Switch KXR to Offline!"});
    EXPECT_TRUE(WritesDone().empty());
    SetOnline(false);
    m_board.SetRegister(1, 0x6081, 5);
    m_ui.shown.clear();
    // The confirmation is answered Yes; afterwards the plate count shows the board's 12 plates.
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    W().ButtonDefaultsClick();
    EXPECT_EQ(m_ui.Messages(), (QStringList{"Restore Factory Defaults?", "Factory Defaults Restored!"}));
    EXPECT_EQ(W().CAM_NUM_PLATES->value(), 12);
    m_ui.shown.clear();
    // A refusal at 0x60DA turns the restore into the write-failure message.
    RefuseAt(0x60DA);
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    W().ButtonDefaultsClick();
    EXPECT_EQ(m_ui.Messages(), (QStringList{"Restore Factory Defaults?", "Unable to write data to KXR"}));
}

// Every on-board test runs over both TCP and RTU; LinkName gives the instance names.
INSTANTIATE_TEST_SUITE_P(Links, CamWindowOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// Tests that need no board (the link stays as the fixture opened it).
class CamWindowPages : public CamWindow {
protected:
    void SetUp() override { Open(Link::Tcp); }
};

TEST_F(CamWindowPages, DebugPageRunsTheTimersOtherPagesStopThem)
{
    // Selecting the debug page starts both timers and fires each hook once straight away, before
    // the first interval.
    int ticks1 = 0, ticks2 = 0;
    TCAM_Editor::SetHooks({[&] { ++ticks1; }, [&] { ++ticks2; }, nullptr});
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageDebug);
    EXPECT_TRUE(W().Timer1->isActive());
    EXPECT_TRUE(W().Timer2->isActive());
    EXPECT_EQ(W().Timer1->interval(), 500);
    EXPECT_EQ(W().Timer2->interval(), 200);
    EXPECT_EQ(ticks1, 1);
    EXPECT_EQ(ticks2, 1);
    // Leaving the debug page stops both timers.
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageWorking);
    EXPECT_FALSE(W().Timer1->isActive());
    EXPECT_FALSE(W().Timer2->isActive());
    TCAM_Editor::SetHooks({});
}

TEST_F(CamWindowPages, CalibrationInProgressKeepsThePageAndTheWindow)
{
    // A visible GroupBoxMZC marks a calibration in progress. Leaving the page is undone and
    // closing is refused, each with the same message. The messages come asynchronously, hence the
    // waits of up to 10 s.
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageDebug);
    W().GroupBoxMZC->show();
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageLayout);
    EXPECT_EQ(W().PageControl1->currentIndex(), TCAM_Editor::PageDebug);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui.shown.size() == 1; }, 10000));
    EXPECT_FALSE(W().close());
    EXPECT_TRUE(W().isVisible());
    EXPECT_FALSE(W().Timer1->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui.shown.size() == 2; }, 10000));
    EXPECT_EQ(m_ui.Messages(), (QStringList{"Calibration in progress!! Complete or abort the procedure!",
                                            "Calibration in progress!! Complete or abort the procedure!"}));
    W().GroupBoxMZC->hide();
    EXPECT_TRUE(W().close());
}

// An arrange step for the window, then the controls that must be visible and those that must be
// hidden.
struct VisibilityCase {
    const char* what;
    std::function<void(TCAM_Editor&)> arrange;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

TEST_F(CamWindowPages, OptionPagesShowWhatTheSettingsMakeMeaningful)
{
    // The factories return steps that only set a box or a combo; each case then calls the matching
    // handler itself. Cases run in order on one window, so settings left by one case carry into
    // the next.
    const auto tick = [](const char* box, bool on) {
        return [=](TCAM_Editor& w) { w.Find<QCheckBox>(box)->setChecked(on); };
    };
    const auto choose = [](const char* combo, int index) {
        return [=](TCAM_Editor& w) { w.Find<QComboBox>(combo)->setCurrentIndex(index); };
    };
    const VisibilityCase cases[] = {
        {"homing off, per-plate offsets",
         [&](TCAM_Editor& w) {
             tick("CAM_HOMING_ENABLE", false)(w);
             choose("CAM_HOMING_OFFSET_TYPE", 1)(w);
             w.CAM_HOMING_ENABLEClick();
         },
         {"CAM_HOMING_OFFSETS"},
         {"CAM_HOMING_OFFSET", "CAM_HOMING_INPUT_TYPE", "CAM_HOMING_VELOCITY", "CAM_HOMING_OFFSET_TYPE"}},
        {"orientation off, type 2",
         [&](TCAM_Editor& w) {
             tick("CAM_ORIENTATION_ENABLE", false)(w);
             choose("CAM_ORIENTATION_TYPE", 2)(w);
             w.CAM_ORIENTATION_ENABLEClick();
         },
         {"CAM_ORIENTATION2", "CAM_ORIENTATION3_END_ANGLE", "CAM_ORIENTATION_IN3_LEVEL"},
         {"CAM_ORIENTATION1", "CAM_ORIENTATION_START_ANGLE", "CAM_ORIENTATION_TYPE"}},
        {"orientation on, type 1",
         [&](TCAM_Editor& w) {
             tick("CAM_ORIENTATION_ENABLE", true)(w);
             choose("CAM_ORIENTATION_TYPE", 1)(w);
             w.CAM_ORIENTATION_ENABLEClick();
         },
         {"CAM_ORIENTATION1", "CAM_ORIENTATION2", "CAM_ORIENTATION_IN2_LEVEL"},
         {"CAM_ORIENTATION2_START_ANGLE", "CAM_ORIENTATION3_END_ANGLE"}},
        {"nick find on, odd plates off",
         [&](TCAM_Editor& w) {
             tick("CAM_NICK_FIND_ENABLE", true)(w);
             tick("CAM_NICK_FIND_ODD_ANGLES", false)(w);
             w.CAM_NICK_FIND_ENABLEClick();
         },
         {"CAM_NICK_FIND_TYPE", "CAM_LABEL_LENGTH", "CAM_NICK_FIND_ADJ", "CAM_NICK_FIND_DIR"},
         {"CAM_NICK_FIND_START_ANGLE2", "CAM_NICK_FIND_END_ANGLE2"}},
        {"vision off", [&](TCAM_Editor& w) { tick("CAM_BOS_ENABLE", false)(w); w.CAM_BOS_ENABLEClick(); },
         {"CAM_BOS_ENABLE"},
         {"CAM_BOS_MANUF", "CAM_BOS_CHECK_TYPE", "CAM_BOS_PRECHECK_DECELERATION"}},
        {"servo", [&](TCAM_Editor& w) { choose("CAM_PLATE_USE_FDB", 1)(w); w.CAM_PLATE_USE_FDBChange(); },
         {"CAM_MIN_CURRENT_FBACK", "CAM_MAX_CURRENT_FBACK", "CAM_ADV_FDB"},
         {"CAM_MIN_CURRENT_OPEN", "CAM_BOOST_CURRENT_OPEN"}},
        {"stepper", [&](TCAM_Editor& w) { choose("CAM_PLATE_USE_FDB", 0)(w); w.CAM_PLATE_USE_FDBChange(); },
         {"CAM_MIN_CURRENT_OPEN"},
         {"CAM_MAX_CURRENT_FBACK", "CAM_ADV_FDB"}},
        {"ZDT", [&](TCAM_Editor& w) { choose("CAM_NEW_CONF", 1)(w); w.CAM_NEW_CONFChange(); },
         {"GroupBoxD3New", "CAM_DISP_D1_OPTIONS_B14", "CAM_DISP_D5_OPTIONS_B6"},
         {"CAM_DISP_D2_OPTIONS_B1", "CAM_DISP_DECELERATION"}},
        {"KXR", [&](TCAM_Editor& w) { choose("CAM_NEW_CONF", 0)(w); w.CAM_NEW_CONFChange(); },
         {"CAM_DISP_D2_OPTIONS_B3", "CAM_DISP_DECELERATION"},
         {"GroupBoxD1New", "CAM_DISP_D4_OPTIONS_B12"}},
    };
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(W());
        for (const char* n : c.shown)
            EXPECT_TRUE(Visible(n)) << n;
        for (const char* n : c.hidden)
            EXPECT_FALSE(Visible(n)) << n;
    }
    // The box text is the KXR one, because the last case chose KXR.
    EXPECT_EQ(Caption("CAM_DISP_ACCELERATION")->text(), "Acceleration:");
    EXPECT_EQ(Box("CAM_DISP_D1_OPTIONS_B0")->text(), "Enable Missing Label Check");
}

// An enable box of an option page, its own settings as a case sets them, and
// the controls it shows whose showing those settings decide instead.
struct EnableBoxCase {
    const char* box;
    const char* settings;
    std::function<void(TCAM_Editor&)> arrange;
    std::set<std::string> decidedBySettings;
};

TEST_F(CamWindowPages, EachEnableBoxHidesExactlyTheControlsThatNameIt)
{
    const auto choose = [](const char* combo, int index) {
        return [=](TCAM_Editor& w) { w.Find<QComboBox>(combo)->setCurrentIndex(index); };
    };
    const auto tick = [](const char* box, bool on) {
        return [=](TCAM_Editor& w) { w.Find<QCheckBox>(box)->setChecked(on); };
    };
    // Controls named by an enable box whose showing depends on a combo or box of that page rather
    // than on the enable box alone.
    const std::set<std::string> byOrientationType = {
        "CAM_ORIENTATION_IN2_LEVEL",    "CAM_ORIENTATION2",           "CAM_ORIENTATION_IN3_LEVEL",
        "CAM_ORIENTATION3",             "CAM_ORIENTATION2_START_ANGLE", "CAM_ORIENTATION2_END_ANGLE",
        "CAM_ORIENTATION3_START_ANGLE", "CAM_ORIENTATION3_END_ANGLE"};
    const std::set<std::string> byOffsetType = {"CAM_HOMING_OFFSET", "CAM_HOMING_OFFSETS"};
    const std::set<std::string> byOddPlates = {"CAM_NICK_FIND_START_ANGLE2", "CAM_NICK_FIND_END_ANGLE2"};
    const auto nothing = [](TCAM_Editor&) {};
    const EnableBoxCase cases[] = {
        {"CAM_PROD_SENSOR_ENABLE", "", nothing, {}},
        {"CAM_ORIENTATION_ENABLE", "type 0", choose("CAM_ORIENTATION_TYPE", 0), byOrientationType},
        {"CAM_ORIENTATION_ENABLE", "type 2", choose("CAM_ORIENTATION_TYPE", 2), byOrientationType},
        {"CAM_ABS_ENC_ENABLE", "", nothing, {}},
        {"CAM_PLATE_POWERCUT_ENABLE", "", nothing, {}},
        {"CAM_HOMING_ENABLE", "one offset", choose("CAM_HOMING_OFFSET_TYPE", 0), byOffsetType},
        {"CAM_HOMING_ENABLE", "per plate", choose("CAM_HOMING_OFFSET_TYPE", 1), byOffsetType},
        {"CAM_NICK_FIND_ENABLE", "odd plates alike", tick("CAM_NICK_FIND_ODD_ANGLES", false), byOddPlates},
        {"CAM_NICK_FIND_ENABLE", "odd plates apart", tick("CAM_NICK_FIND_ODD_ANGLES", true), byOddPlates},
        {"CAM_BOS_ENABLE", "", nothing, {}},
    };
    // Whether each control of the table and its caption and unit labels are hidden.
    const auto hidden = [&] {
        // For each control in the table: its own hidden state, followed by those of its caption
        // and unit labels where they exist.
        std::map<std::string, std::vector<bool>> state;
        for (const ParamRow& r : CamParamTable().Rows())
            if (r.HasControl()) {
                std::vector<bool>& parts = state[r.control.name];
                parts = {!Visible(r.control.name)};
                for (QLabel* label : {Caption(r.control.name), Unit(r.control.name)})
                    if (label)
                        parts.push_back(label->isHidden());
            }
        return state;
    };
    std::set<std::string> boxes;
    // shownBy is a C string; an empty one means the control names no enable box.
    for (const ParamRow& r : CamParamTable().Rows())
        if (*r.control.shownBy)
            boxes.insert(r.control.shownBy);
    for (const EnableBoxCase& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.settings);
        // Erasing each case's box leaves, at the end, only the boxes no case covers.
        boxes.erase(c.box);
        c.arrange(W());
        // Clearing the box first makes the click always tick it. A click also runs the window's
        // handler, as the poll test shows.
        Box(c.box)->setChecked(false);
        Box(c.box)->click();
        ASSERT_TRUE(Box(c.box)->isChecked());
        const auto ticked = hidden();
        Box(c.box)->click();
        const auto cleared = hidden();
        for (const ParamRow& r : CamParamTable().Rows()) {
            if (!r.HasControl())
                continue;
            const std::string name = r.control.name;
            const std::vector<bool>& on = ticked.at(name);
            const std::vector<bool>& off = cleared.at(name);
            // Controls this box names, other than those the settings decide, must have every part
            // shown when ticked and every part hidden when clear. Every other control must be the
            // same in both snapshots.
            if (r.control.shownBy == std::string_view(c.box) && !c.decidedBySettings.count(name)) {
                EXPECT_EQ(on, std::vector<bool>(on.size(), false)) << name << " hidden with the box ticked";
                EXPECT_EQ(off, std::vector<bool>(off.size(), true)) << name << " shown with the box clear";
            } else {
                EXPECT_EQ(on, off) << name << " follows a box that does not show it";
            }
        }
    }
    // gtest evaluates the streamed message only when the check fails, so begin() is never taken on
    // an empty set.
    EXPECT_TRUE(boxes.empty()) << "a box with no case: " << *boxes.begin();
}

TEST_F(CamWindowPages, CatalogueMotorLocksItsValuesCustomUnlocks)
{
    QTemporaryDir dir;
    // Each line holds a code, a name, three numbers and a last field. MOT-C's numbers, 1200, 3400
    // and 4000, are what the test expects in R, L and feedback PPR.
    QFile file(dir.filePath("CamMotors.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1;MOT-A;100;200;300;0\n2;MOT-B;110;210;310;0\n3;MOT-C;1200;3400;4000;1\n");
    file.close();
    ASSERT_EQ(LoadCamMotorTable(file.fileName()), 3);
    // The editor is rebuilt so that its motor combo is filled from the table just loaded. A custom
    // entry plus three motors gives four items.
    delete CAM_Editor;
    CAM_Editor = new TCAM_Editor;
    CAM_Editor->show();
    ASSERT_EQ(Combo("CAM_PLATE_ZUNA_CODE")->count(), 4);
    // Index 1 is the servo mode, as in the servo case above, which shows the maximum feedback
    // current.
    Combo("CAM_PLATE_USE_FDB")->setCurrentIndex(1);
    Combo("CAM_PLATE_ZUNA_CODE")->setCurrentIndex(3);
    W().CAM_PLATE_ZUNA_CODEChange();
    EXPECT_EQ(Edit("CAM_MOTOR_R")->text(), "1200");
    EXPECT_EQ(Edit("CAM_MOTOR_L")->text(), "3400");
    EXPECT_EQ(Edit("CAM_FEEDBACK_PPR")->text(), "4000");
    // A catalogue motor locks R and L but leaves the feedback resolution editable.
    EXPECT_TRUE(Edit("CAM_MOTOR_R")->isReadOnly());
    EXPECT_TRUE(Edit("CAM_MOTOR_L")->isReadOnly());
    EXPECT_FALSE(Edit("CAM_FEEDBACK_PPR")->isReadOnly());
    EXPECT_EQ(Caption("CAM_MIN_CURRENT_FBACK")->text(), "Feedback IQ Min:");
    EXPECT_EQ(Caption("CAM_FEEDBACK_MAX_DISPL")->text(), "Feedback Position Error Limit:");
    EXPECT_FALSE(Visible("CAM_FEEDBACK_SS_KP"));
    EXPECT_TRUE(Visible("CAM_MAX_CURRENT_FBACK")); // servo mode shows it again
    // Index 0 unlocks the edits and keeps the values last filled in.
    Combo("CAM_PLATE_ZUNA_CODE")->setCurrentIndex(0);
    W().CAM_PLATE_ZUNA_CODEChange();
    EXPECT_FALSE(Edit("CAM_MOTOR_R")->isReadOnly());
    EXPECT_EQ(Edit("CAM_MOTOR_R")->text(), "1200");
    EXPECT_EQ(Caption("CAM_MIN_CURRENT_FBACK")->text(), "Min Current Feedback:");
    EXPECT_TRUE(Visible("CAM_FEEDBACK_SS_KP"));
}

TEST_F(CamWindowPages, VariantSwitchRecaptionsAnOpenDispenserWindow)
{
    TCAM_DISPENSER_STATUS status;
    // The editor reaches the dispenser window through this global. It is cleared before the stack
    // object is destroyed.
    CAM_DISPENSER_STATUS = &status;
    status.show();
    auto* label = status.findChild<QLabel*>("Label63");
    auto* reset = status.findChild<QPushButton*>("ButtonAlarmReset");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(reset, nullptr);
    const int driveTab = status.PageControl1->indexOf(status.findChild<QWidget*>("TabSheetDR"));
    ASSERT_GE(driveTab, 0);
    // Index 1 of CAM_NEW_CONF is the ZDT variant; index 0 is KXR.
    Combo("CAM_NEW_CONF")->setCurrentIndex(1);
    W().CAM_NEW_CONFChange();
    EXPECT_EQ(label->text(), "Motor Busy");
    EXPECT_FALSE(reset->isHidden());
    EXPECT_FALSE(status.CAM_DISP_ALCODE->isHidden());
    EXPECT_TRUE(status.PageControl1->isTabVisible(driveTab));
    Combo("CAM_NEW_CONF")->setCurrentIndex(0);
    W().CAM_NEW_CONFChange();
    EXPECT_EQ(label->text(), "Reserved");
    EXPECT_TRUE(reset->isHidden());
    EXPECT_TRUE(status.CAM_DISP_ALCODE->isHidden());
    EXPECT_FALSE(status.PageControl1->isTabVisible(driveTab));
    status.close();
    CAM_DISPENSER_STATUS = nullptr;
}

TEST_F(CamWindowPages, VariantSwitchRecaptionsTheIOWindow)
{
    TFormKXRIO io;
    auto* label = io.findChild<QLabel*>("Label5");
    ASSERT_NE(label, nullptr);
    FormKXRIO = &io;
    const struct {
        int variant;
        const char* caption;
    } cases[] = {{1, "4: Not Used"}, {0, "4: Enable Dispensers"}, {1, "4: Not Used"}};
    for (const auto& c : cases) {
        Combo("CAM_NEW_CONF")->setCurrentIndex(c.variant);
        W().CAM_NEW_CONFChange();
        EXPECT_EQ(label->text(), c.caption) << "variant " << c.variant;
    }
    FormKXRIO = nullptr;
}

// Every index but "0 - KXR" is the ZDT board, also a variant word with no item
// (it is written as the ZDT value).
TEST_F(CamWindowPages, VariantWordWithoutItemShowsTheZdtControls)
{
    const struct {
        int32_t word;
        bool zdt;
    } cases[] = {{0, false}, {1, true}, {5, true}, {-1, true}};
    for (const auto& c : cases) {
        CamParams.SetWord(1152, c.word);
        W().ShowCamParams();
        EXPECT_EQ(Visible("CAM_DISP_D1_OPTIONS_B6"), c.zdt) << c.word;
        EXPECT_EQ(Visible("CAM_DISP_D2_OPTIONS_B14"), c.zdt) << c.word;
        EXPECT_EQ(Visible("CAM_DISP_D1_OPTIONS_B1"), !c.zdt) << c.word;
        EXPECT_EQ(Visible("CAM_DISP_DECELERATION"), !c.zdt) << c.word;
        EXPECT_EQ(Box("CAM_DISP_D3_OPTIONS_B0")->text(),
                  c.zdt ? "Enable Missing Label Recovery" : "Enable Missing Label Check")
            << c.word;
    }
}

TEST_F(CamWindowPages, PlateCountDialogTakesOneToThirty)
{
    // 31 is outside 1..30, so the count stays at 1 and the message names the range. Further down,
    // "07" is read as 7.
    m_ui.textAnswers.enqueue("31");
    W().CAM_DIAG_NUM_PLATESClick();
    EXPECT_EQ(W().CAM_NUM_PLATES->value(), 1);
    EXPECT_EQ(m_ui.Messages(), QStringList{"Invalid number of plates! Must be from 1 to 30"});
    m_ui.textAnswers.enqueue("30");
    W().CAM_DIAG_NUM_PLATESClick();
    EXPECT_EQ(W().CAM_NUM_PLATES->value(), 30);
    m_ui.textAnswers.enqueue("07");
    W().CAM_DIAG_MENC_OFFSETClick();
    EXPECT_EQ(Edit("CAM_MASTER_ENCODER_OFFSET")->text(), "7");
    // Text with no number reads as zero, which is refused for the gear ratio; the edit still shows
    // 0.
    m_ui.textAnswers.enqueue("abc");
    W().CAM_DIAG_PLATE_GEARClick();
    EXPECT_EQ(m_ui.Messages().last(), "Plate Gear Ratio cannot be zero!");
    EXPECT_EQ(Edit("CAM_PLATE_GEAR_RATIO")->text(), "0");
    // Resolution and gear ratio take any value but zero (the edit's own range is
    // checked when the settings are taken).
    const struct {
        const char* typed;
        const char* shown;
    } nonZero[] = {{"70000", "70000"}, {"-4", "-4"}, {"0", "-4"}, {"+12", "12"}};
    for (const auto& c : nonZero) {
        m_ui.textAnswers.enqueue(c.typed);
        W().CAM_DIAG_MENCClick();
        EXPECT_EQ(Edit("CAM_MASTER_ENC_RES")->text(), c.shown) << c.typed;
        m_ui.textAnswers.enqueue(c.typed);
        W().CAM_DIAG_PLATE_GEARClick();
        EXPECT_EQ(Edit("CAM_PLATE_GEAR_RATIO")->text(), c.shown) << c.typed;
    }
    EXPECT_EQ(m_ui.Messages().mid(m_ui.Messages().size() - 2),
              (QStringList{"Master Encoder Resolution cannot be zero!", "Plate Gear Ratio cannot be zero!"}));
    // The CAM button jumps to the CAM page.
    W().CAM_DIAG_CAMClick();
    EXPECT_EQ(W().PageControl1->currentIndex(), TCAM_Editor::PageCam);
}

TEST_F(CamWindowPages, ValuesNoControlCanShowRoundTripUnchanged)
{
    CamParams.SetWord(188, 7);   // bus type: three items
    CamParams.SetWord(0, 45);    // plate count beyond 30
    CamParams.SetWord(24, 2);    // homing, per-plate offsets
    CamParams.SetWord(5280, 0x0103);
    CamParams.SetWord(1032, 0x8020); // dispenser 1 options: bits without a box
    W().ShowCamParams();
    // Bus type 7 has no combo item, so the combo selects nothing, yet the word must still come
    // back as 7.
    EXPECT_EQ(Combo("CAM_BUS_TYPE")->currentIndex(), -1);
    ASSERT_TRUE(W().GetCamParams());
    EXPECT_EQ(CamParams.Word(188), 7);
    EXPECT_EQ(CamParams.Word(0), 45);
    EXPECT_EQ(CamParams.Word(24), 2);
    EXPECT_EQ(CamParams.Word(5280), 0x0103);
    EXPECT_EQ(CamParams.Word(1032), 0x8020); // bits without a box are kept
    W().CAM_NUM_PLATES->setValue(3);  // the user's choice counts
    ASSERT_TRUE(W().GetCamParams());
    EXPECT_EQ(CamParams.Word(0), 3);
    // Clearing the vision box zeroes the whole word at 5280, the bits 0x0103 included.
    Box("CAM_BOS_ENABLE")->setChecked(false);
    ASSERT_TRUE(W().GetCamParams());
    EXPECT_EQ(CamParams.Word(5280), 0);
}

TEST_F(CamWindowPages, TypedValuesKeepTheirSignAndOctetsBuildTheAddress)
{
    // Signed text is stored as a signed word.
    Edit("CAM_HOMING_OFFSET")->setText("-5");
    Edit("IP_ADDR_B3")->setText("192");
    Edit("IP_ADDR_B2")->setText("168");
    Edit("IP_ADDR_B1")->setText("1");
    Edit("IP_ADDR_B0")->setText(" 10 ");
    ASSERT_TRUE(W().GetCamParams());
    EXPECT_EQ(CamParams.Word(44), -5);
    EXPECT_EQ(uint32_t(CamParams.Word(5332)), 0xC0A8010Au);
    // 65531 is the 16-bit pattern of -5, and it is shown as -5.
    CamParams.SetWord(44, 65531);
    W().ShowCamParams();
    EXPECT_EQ(Edit("CAM_HOMING_OFFSET")->text(), "-5");
    const CamParamsRecord before = CamParams;
    // A bad value makes GetCamParams fail and leaves the whole record as it was, with nothing
    // partly updated.
    Edit("CAM_HOMING_ACC")->setText("x");
    EXPECT_FALSE(W().GetCamParams());
    EXPECT_EQ(CamParams, before);
}

TEST_F(CamWindowPages, OpenAndSaveKeepTheReservedBytes)
{
    QTemporaryDir dir;
    QByteArray image(kCamParamsSize, '\0');
    // Reserved bytes get i % 251 + 1, which is never zero and does not repeat within 251 bytes, so
    // a byte that is dropped or shifted shows up.
    for (const CamReservedRange& r : CamReservedRanges())
        for (int i = r.first; i <= r.last; ++i)
            image[i] = char(i % 251 + 1);
    // Byte 0 holds the plate count.
    image[0] = 4; // 4 plates
    const QString in = dir.filePath("in.ccfg");
    ASSERT_TRUE(WriteFileAtomically(in, image));
    // The file dialog's answers are taken from this queue in order.
    m_ui.fileAnswers.enqueue(in);
    W().ButtonOpenClick();
    EXPECT_EQ(W().CAM_NUM_PLATES->value(), 4);
    EXPECT_TRUE(W().ButtonWrite->isEnabled());
    const QString out = dir.filePath("out.ccfg");
    m_ui.fileAnswers.enqueue(out);
    W().ButtonSaveClick();
    QByteArray saved;
    ASSERT_TRUE(ReadFileBytes(out, saved));
    ASSERT_EQ(saved.size(), kCamParamsSize);
    for (const CamReservedRange& r : CamReservedRanges())
        EXPECT_EQ(saved.mid(r.first, r.last - r.first + 1), image.mid(r.first, r.last - r.first + 1)) << r.first;
    EXPECT_EQ(m_ui.Last()->kind, "save");
    EXPECT_EQ(m_ui.Last()->file.title, "Save Carousel Application Configuration File");

    // A zero-length file loads nothing, and the message names its path.
    const QString empty = dir.filePath("empty.ccfg");
    ASSERT_TRUE(WriteFileAtomically(empty, QByteArray()));
    m_ui.fileAnswers.enqueue(empty);
    W().ButtonOpenClick();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("The file %1 is empty: nothing was loaded.").arg(empty));
}

TEST_F(CamWindowPages, PerPlateGridsFollowThePlateCount)
{
    // With 12 plates, each per-plate grid has 13 rows, and row 12 is labelled 12.
    W().CAM_NUM_PLATES->setValue(12);
    Box("CAM_HOMING_ENABLE")->setChecked(true);
    Box("CAM_NICK_FIND_ENABLE")->setChecked(true);
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageWorking);
    EXPECT_EQ(W().CAM_HOMING_OFFSETS->rowCount(), 13);
    EXPECT_EQ(W().CAM_NICK_FIND_ADJ->rowCount(), 13);
    EXPECT_EQ(W().CAM_NICK_FIND_ADJ->item(12, 0)->text(), "12");
}

} // namespace
