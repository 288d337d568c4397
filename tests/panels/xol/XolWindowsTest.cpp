// The XOL00 direct-commands and functional-test windows against the simulated
// board, on both links.
#include "platform/settings/ProgramSettings.h"
#include "panels/xol/FormTestXOL1.h"
#include "panels/xol/FormXOLDirCMD1.h"
#include "panels/xol/XolDirCommands.h"
#include "panels/xol/XolDirTables.h"
#include "panels/xol/XolTest.h"
#include "platform/LedIndicator.h"
#include "tests/panels/xol/XolFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>

namespace {

// Sends the key press through sendEvent, so the window handles it before this returns and the
// checks that follow see its effect at once.
void PressEscape(QWidget& window)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &escape);
}

// Each test runs once per link, Tcp and Rtu, as set by the instantiation below. It gets a fresh
// direct-command window over a started board.
class XolDirWindow : public XolBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartXol(GetParam());
        FormXOLDirCMD = new TFormXOLDirCMD;
        // Clearing the log after the window is built keeps anything the construction did out of
        // the reads and writes the tests compare.
        m_board.ClearLog();
    }
    void TearDown() override
    {
        delete FormXOLDirCMD;
        FormXOLDirCMD = nullptr;
        // One test installs an online probe; resetting it here keeps it from reaching the next
        // test.
        SetXolTerminalOnlineProbe(nullptr);
        XolBase::TearDown();
    }
    TFormXOLDirCMD& W() { return *FormXOLDirCMD; }
    // Controls are found by object name, the same names the window's tables use.
    template <class T> T* Get(const char* name) { return W().findChild<T*>(QString::fromLatin1(name)); }
    // SubPages is indexed by motor, so the sub-page is set on that motor's own tab widget after
    // the motor tab is chosen.
    void Page(int motor, int sub)
    {
        W().PageControl1->setCurrentIndex(motor);
        W().SubPages[size_t(motor)]->setCurrentIndex(sub);
    }
    // Polls the page on view and gives the registers it read.
    std::vector<uint16_t> Poll()
    {
        // With the log emptied first, ReadFirsts reports only the reads this one poll made.
        m_board.ClearLog();
        EXPECT_TRUE(W().PollXolStatus());
        return ReadFirsts();
    }
    // Collects the message boxes the window shows; tests read them with Messages() and Last(), and
    // clear shown between cases.
    ScriptedUi m_ui;
};

TEST_P(XolDirWindow, ThePollReadsOnlyThePageOnView)
{
    Page(kXolPageM3, 0);
    // The comparison covers order as well as membership, so it pins the exact read sequence for
    // the M3 first page.
    EXPECT_EQ(Poll(), (std::vector<uint16_t>{0x1011, 0x1010, 0x1014, 0x1015, 0x1017, 0x1009, 0x1019, 0x101A, 0x1026,
                                             0x1000}));
    EXPECT_EQ(Get<QComboBox>("OVER_CURR_A")->currentText(), QStringLiteral("2250 mA"));
    EXPECT_EQ(Get<QComboBox>("MTSTEPA_A")->currentText(), QStringLiteral("1/16"));
    EXPECT_EQ(Get<QLineEdit>("CURRPOS_A")->text(), QStringLiteral("-1000"));
    Page(kXolPageM4, 1);
    EXPECT_EQ(Poll(), (std::vector<uint16_t>{0x1302, 0x1303}));
    EXPECT_TRUE(Get<LedIndicator>("ER_B3_B")->IsOn());
    Page(kXolPageM1, kXolM1Feedback);
    const auto feedback = Poll();
    // The feedback sub-page reads twenty registers, starting with 0x2202 and 0x2820 and ending
    // with 0x281E.
    ASSERT_EQ(feedback.size(), 20u);
    EXPECT_EQ(feedback[0], 0x2202);
    EXPECT_EQ(feedback[1], 0x2820);
    EXPECT_EQ(feedback.back(), 0x281E);
    Page(kXolPageM1, kXolM1MotorSensors);
    EXPECT_EQ(Poll(), (std::vector<uint16_t>{0x2203, 0x2000, 0x2002, 0x2004, 0x2006, 0x290A, 0x290D}));
    EXPECT_EQ(Get<QLineEdit>("HALL_SENSORS_SEQ_SET_C")->text(), QStringLiteral("462315H"));
    // On the status page, bits 15 and 2 of the feedback status come up lit and bit 0 stays dark
    // with the board's default values.
    Page(kXolPageM1, kXolM1FeedbackStatus);
    EXPECT_EQ(Poll(), (std::vector<uint16_t>{0x2824, 0x281A, 0x2830, 0x2822}));
    EXPECT_TRUE(Get<LedIndicator>("FDB_STS_B15")->IsOn());
    EXPECT_TRUE(Get<LedIndicator>("FDB_STS_B2")->IsOn());
    EXPECT_FALSE(Get<LedIndicator>("FDB_STS_B0")->IsOn());
    EXPECT_TRUE(Taken(16).empty());
}

TEST_P(XolDirWindow, ListsShowNoSelectionForValuesWithoutItem)
{
    // 16 and 3 have no item in their lists, so after the poll both lists show no selection instead
    // of a wrong item.
    SetBoard(0x1311, 16);
    SetBoard(0x1326, 3);
    Page(kXolPageM4, 0);
    Poll();
    EXPECT_EQ(Get<QComboBox>("OVER_CURR_B")->currentIndex(), -1);
    EXPECT_EQ(Get<QComboBox>("MTSTEPA_B")->currentIndex(), -1);
    Page(kXolPageM1, 0);
    // Keys 0 and 255 give the two texts checked here for MTSTEPA_C, so both ends of its table are
    // exercised.
    for (const auto& [key, text] : {std::pair{0, "1/256"}, std::pair{255, "65535 - 1/65536"}}) {
        SetBoard(0x1426, uint16_t(key));
        Poll();
        EXPECT_EQ(Get<QComboBox>("MTSTEPA_C")->currentText(), QString::fromLatin1(text));
    }
}

TEST_P(XolDirWindow, AFailedPollUnchecksRefreshData)
{
    // Checking ONLINE starts Timer1. Timer1Timer is then called directly, so each poll runs
    // exactly when the test says.
    W().ONLINE->click();
    EXPECT_TRUE(W().Timer1->isActive());
    // 0x1417 is among the registers this poll reads. Refusing it makes the poll fail, which
    // unchecks ONLINE, stops the timer and shows one message.
    RefuseAt(0x1417);
    W().Timer1Timer();
    EXPECT_FALSE(W().ONLINE->isChecked());
    EXPECT_FALSE(W().Timer1->isActive());
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to read data!")});
    // Once the faults are cleared, a new click and tick leave the timer running again.
    m_board.ClearFaults();
    W().ONLINE->click();
    W().Timer1Timer();
    EXPECT_TRUE(W().Timer1->isActive());
}

TEST_P(XolDirWindow, ShowingPlacesTheWindowAtTheRightEdgeAndFollowsTheTerminal)
{
    // With the probe reporting the terminal online, showing the window checks ONLINE and starts
    // polling by itself.
    SetXolTerminalOnlineProbe([] { return true; });
    W().show();
    const QRect screen = W().screen()->geometry();
    // The window's frame is placed so its right edge meets the right edge of its screen.
    EXPECT_EQ(W().frameGeometry().right(), screen.right());
    EXPECT_TRUE(W().ONLINE->isChecked());
    EXPECT_TRUE(W().Timer1->isActive());
    // Closing stops the timer and showing again restarts it. Escape hides the window and stops the
    // timer as closing does.
    W().close();
    EXPECT_FALSE(W().Timer1->isActive());
    W().show();
    EXPECT_TRUE(W().Timer1->isActive());
    PressEscape(W());
    EXPECT_FALSE(W().isVisible());
    EXPECT_FALSE(W().Timer1->isActive());
}

TEST_P(XolDirWindow, BoxesThePollSetsNeverWriteButTheUsersClicksDo)
{
    // Bit 0 of 0x1203 checks MOT_ENABLE_C, and 0x0410 in 0x2202 checks MOT_CCW_C.
    SetBoard(0x1203, 0x0001);
    SetBoard(0x2202, 0x0410);
    Page(kXolPageM1, 0);
    Poll();
    EXPECT_TRUE(Get<QCheckBox>("MOT_ENABLE_C")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>("MOT_CCW_C")->isChecked());
    SetBoard(0x1203, 0x0000);
    Poll();
    EXPECT_FALSE(Get<QCheckBox>("MOT_ENABLE_C")->isChecked());
    EXPECT_TRUE(Taken(16).empty());
    m_board.ClearLog();
    // The click writes 0x2202 alone: 0x0410 loses 0x0400 and keeps 0x0010. Only the box's own bit
    // changes, and the rest of the register stays as the poll read it.
    Get<QCheckBox>("MOT_CCW_C")->click();
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, std::vector<uint16_t>>>{{0x2202, {0x0010}}}));
}

TEST_P(XolDirWindow, FailedReadsOfTheBoxes)
{
    // Every box tells a failed read, the feedback enable and RL detection
    // boxes too: a click that did nothing never passes unnoticed.
    const struct { const char* box; QStringList messages; } cases[] = {
        {"MOT_ENABLE_C", {QStringLiteral("Unable to read data!")}},
        {"MOT_CCW_C", {QStringLiteral("Unable to read data!")}},
        {"FDB_ENABLE", {QStringLiteral("Unable to read data!")}},
        {"MOTOR_RL_DET_C", {QStringLiteral("Unable to read data!")}},
    };
    for (const auto& c : cases) {
        m_ui.shown.clear();
        // RefuseAt(-1) makes the click's access fail. The expected text shows the failure is
        // reported as a read, so each box reads before it writes.
        RefuseAt(-1);
        Get<QCheckBox>(c.box)->click();
        // Faults are cleared after each click so the next box starts against a working board.
        m_board.ClearFaults();
        EXPECT_EQ(m_ui.Messages(), c.messages) << c.box;
    }
    EXPECT_TRUE(Taken(16).empty());
    // A failed write is told by every box.
    struct RefuseWrites : RegisterBehaviour {
        // Returning 4 from BeforeWrite refuses the write, as the write message each click then
        // shows bears out.
        uint8_t BeforeWrite(SimUnit&, uint16_t, uint16_t, const uint16_t*) override { return 4; }
    };
    WithUnit([](SimUnit& u) { u.AddSharedBehaviour(0x2202, 0x2203, std::make_shared<RefuseWrites>()); });
    // MOT_ENABLE_C is not in this list: its state is in 0x1203, outside the 0x2202..0x2203 range
    // that refuses writes.
    for (const char* box : {"MOT_CCW_C", "FDB_ENABLE", "MOTOR_RL_DET_C"}) {
        m_ui.shown.clear();
        Get<QCheckBox>(box)->click();
        EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to write data!")}) << box;
    }
}

TEST_P(XolDirWindow, ListsOpenAreLeftAloneByThePoll)
{
    Page(kXolPageM3, 0);
    QComboBox* overCurrent = Get<QComboBox>("OVER_CURR_A");
    // While a list's popup is open, the poll skips that list's register, so a choice the user is
    // making is not overwritten.
    overCurrent->showPopup();
    auto reads = Poll();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 0x1011), 0);
    overCurrent->hidePopup();
    reads = Poll();
    // Once the popup closes, the next poll reads 0x1011 again, exactly once.
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 0x1011), 1);
    Page(kXolPageM1, kXolM1Feedback);
    // FDB_SET_OPT1 takes its value from 0x2820, so an open popup on it holds back the whole
    // feedback word's read.
    W().FDB_SET_OPT1->showPopup();
    reads = Poll();
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 0x2820), 0);
    W().FDB_SET_OPT1->hidePopup();
}

TEST_P(XolDirWindow, FeedbackWordShownAndWritten)
{
    // 0x1325 in the feedback word sets four lists and the speed box together.
    SetBoard(0x2820, 0x1325);
    Page(kXolPageM1, kXolM1Feedback);
    // The window must be shown for isVisible to report which controls the decoded mode hides.
    W().show();
    Poll();
    EXPECT_EQ(W().FDB_CTRL->currentText(), QStringLiteral("Torque Control"));
    EXPECT_EQ(W().FDBSET_SENS->currentIndex(), 3);
    EXPECT_EQ(W().FDB_SET_OPT1->currentText(), QStringLiteral("Light Calibration"));
    EXPECT_EQ(W().FDB_SET_OPT2->currentText(), QStringLiteral("Calibrate at every Enable"));
    EXPECT_FALSE(W().FDB_SET_ERR->isVisible());
    EXPECT_FALSE(W().FDB_SET_ERR_LABEL->isVisible());
    EXPECT_TRUE(W().FDB_SET_T_SPEED_EN->isVisible());
    EXPECT_FALSE(W().FDB_SET_T_SPEED_EN->isChecked());
    EXPECT_TRUE(Taken(16).empty());

    // The click writes the whole word rebuilt from the controls: 0x1325 becomes 0x3305.
    W().FDB_SET_T_SPEED_EN->click();
    EXPECT_EQ(Board(0x2820), 0x3305);
    // setCurrentIndex and setChecked emit no activated or clicked, so none of these lines writes
    // anything.
    W().FDB_CTRL->setCurrentIndex(0);
    W().FDB_SET_ERR->setCurrentIndex(1);
    W().FDBSET_SENS->setCurrentIndex(2);
    W().FDB_SET_OPT1->setCurrentIndex(0);
    W().FDB_SET_T_SPEED_EN->setChecked(false);
    // One activation then writes a word built from every control, 0x0202, not just the FDB_CTRL
    // part.
    emit W().FDB_CTRL->activated(0);
    EXPECT_EQ(Board(0x2820), 0x0202);
    // After the poll reads back the new word, the error list shows and the speed box hides,
    // matching the control mode now chosen.
    Poll();
    EXPECT_TRUE(W().FDB_SET_ERR->isVisible());
    EXPECT_FALSE(W().FDB_SET_T_SPEED_EN->isVisible());
}

TEST_P(XolDirWindow, ListChoicesWriteTheirValue)
{
    Page(kXolPageM4, 0);
    // Each activation writes its register at once, in the order activated. The value comes from
    // the list's table, not the index: MTSTEPA_B's item 7 writes 128 and MTSTEPA_C's item 9 writes
    // 255.
    emit Get<QComboBox>("OVER_CURR_B")->activated(15);
    emit Get<QComboBox>("MTSTEPA_B")->activated(7);
    emit Get<QComboBox>("MTSTEPA_C")->activated(9);
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, std::vector<uint16_t>>>{
                            {0x1311, {15}}, {0x1326, {128}}, {0x1426, {255}}}));
    RefuseAt(0x1011);
    emit Get<QComboBox>("OVER_CURR_A")->activated(1);
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to write data!")});
}

TEST_P(XolDirWindow, MoveAndStopCheckTheirFieldsBeforeWriting)
{
    struct Case {
        const char* name;
        int type;
        const char* field;
        const char* message;
    };
    const Case cases[] = {
        {"Move_MotA", -1, "10", "Select a movement type first!"},
        {"Move_MotA", 4, "12ab", "Steps/Position must be a whole number!"},
        {"Move_MotA", 4, "", "Steps/Position must be a whole number!"},
        {"Stop_MotC", 3, "0", "Select a stop type first!"},
        {"Stop_MotB", -1, "0", "Select a stop type first!"},
        {"Stop_MotB", 1, "x", "Steps must be a whole number!"},
    };
    // The case name picks the motor by its last letter: A is M3, B is M4, C is M1. The first word
    // picks the move or the stop controls.
    for (const Case& c : cases) {
        m_ui.shown.clear();
        const bool move = QByteArray(c.name).startsWith("Move");
        const int motor = QByteArray(c.name).endsWith('A')   ? kXolPageM3
                          : QByteArray(c.name).endsWith('B') ? kXolPageM4
                                                             : kXolPageM1;
        auto& m = W().Motors[size_t(motor)];
        (move ? m.moveType : m.stopType)->setCurrentIndex(c.type);
        (move ? m.moveSteps : m.stopSteps)->setText(QString::fromLatin1(c.field));
        Get<QPushButton>(c.name)->click();
        EXPECT_EQ(m_ui.Messages(), QStringList{QString::fromLatin1(c.message)}) << c.name << " " << c.field;
        // Each refusal is a warning, and no case writes anything to the board.
        EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Warning);
    }
    EXPECT_TRUE(Taken(16).empty());

    auto& m1 = W().Motors[kXolPageM1];
    m1.moveType->setCurrentIndex(4);
    // Spaces around the number are trimmed before it is parsed.
    m1.moveSteps->setText(QStringLiteral(" 1000 "));
    Get<QPushButton>("Move_MotC")->click();
    m1.stopType->setCurrentIndex(2);
    m1.stopSteps->setText(QStringLiteral("-50"));
    Get<QPushButton>("Stop_MotC")->click();
    // A command writes the type to 0x4101, the count as two words high first to 0x4102, then 1 for
    // move or 0 for stop to 0x4105. For example, -50 as 32 bits is 0xFFFFFFCE, so it goes as
    // 0xFFFF, 0xFFCE.
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, std::vector<uint16_t>>>{
                            {0x4101, {4}}, {0x4102, {0, 1000}}, {0x4105, {1}},
                            {0x4101, {2}}, {0x4102, {0xFFFF, 0xFFCE}}, {0x4105, {0}}}));
    m_ui.shown.clear();
    // Refusing the last register of the sequence is enough for the command to report that it
    // failed.
    RefuseAt(0x4105);
    Get<QPushButton>("Move_MotC")->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable send command!")});
}

TEST_P(XolDirWindow, AlarmReset)
{
    SetBoard(0x1303, 0x0081);
    // Button3 clears 0x1303, and afterwards bit 0x0004 of 0x1304 reads zero.
    Get<QPushButton>("Button3")->click();
    EXPECT_EQ(Board(0x1303), 0);
    EXPECT_EQ(Board(0x1304) & 0x0004, 0);
    // Button1's reset goes through 0x1203, so refusing that register makes it report that alarms
    // could not be reset.
    RefuseAt(0x1203);
    Get<QPushButton>("Button1")->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to reset alarms!")});
}

// LinkName gives each parameter its own test name, so the failures of the two links can be told
// apart.
INSTANTIATE_TEST_SUITE_P(Links, XolDirWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// The functional-test window is shown in SetUp. Its guard keys are removed before and after each
// test, so values one test stores never reach the next.
class XolTestWindow : public XolBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartXol(GetParam());
        ClearGuards();
        FormTestXOL = new TFormTestXOL;
        FormTestXOL->show();
        m_board.ClearLog();
    }
    void TearDown() override
    {
        delete FormTestXOL;
        FormTestXOL = nullptr;
        ClearGuards();
        XolBase::TearDown();
    }
    static void ClearGuards()
    {
        // Opens the settings file directly as INI and removes the whole XOL00 group, both guard
        // keys together.
        QSettings file(ProgramSettings::FilePath(), QSettings::IniFormat);
        file.remove(QStringLiteral("XOL00"));
    }
    static void SetGuards(uint32_t activation, uint32_t defaults)
    {
        // The activation guard is stored as 0x-prefixed hex and the defaults guard as decimal, so
        // both forms are exercised. For example, 0x11111111 is stored as "0x11111111", while
        // 0x22222222 is stored as "572662306".
        ProgramSettings::SetValue(QStringLiteral("XOL00/TestActivationGuard"), QStringLiteral("0x%1").arg(activation, 0, 16));
        ProgramSettings::SetValue(QStringLiteral("XOL00/FactoryDefaultsGuard"), QString::number(defaults));
    }
    TFormTestXOL& W() { return *FormTestXOL; }
    // Gives the texts of the TEST_STS fields in order, one per test.
    QStringList States() const
    {
        QStringList states;
        for (QLineEdit* field : FormTestXOL->TEST_STS)
            states << field->text();
        return states;
    }
    ScriptedUi m_ui;
};

// Without a settings file the guards are the ones the board's test firmware
// is built with: the test activates and the defaults are restored.
TEST_P(XolTestWindow, WithTheBuiltInGuardsTheTestActivatesAndRestoresDefaults)
{
    // Each command goes out as one write of its guard as two words, high word first. 0x3800 takes
    // the activation guard and 0x3804 the defaults guard.
    W().ButtonActivate->click();
    W().ButtonDefaults->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(QLatin1Char('\n')).toStdString();
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], (std::pair<uint16_t, std::vector<uint16_t>>{0x3800, {0x5445, 0x5354}}));
    EXPECT_EQ(writes[1], (std::pair<uint16_t, std::vector<uint16_t>>{0x3804, {0x4445, 0x4641}}));
    With<SimXolFunctionalTest>([](SimXolFunctionalTest& t) {
        EXPECT_TRUE(t.Active());
        EXPECT_EQ(t.DefaultsRestored(), 1);
    });
}

// A board whose firmware wants other guards gets them from the keys.
TEST_P(XolTestWindow, OtherGuardsComeFromTheSettings)
{
    // The simulated board is made to want other guards, and the same values are put in the
    // settings, so both commands still succeed.
    With<SimXolFunctionalTest>([](SimXolFunctionalTest& t) { t.SetGuards(0x11111111, 0x22222222); });
    SetGuards(0x11111111, 0x22222222);
    W().ButtonActivate->click();
    W().ButtonDefaults->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    With<SimXolFunctionalTest>([](SimXolFunctionalTest& t) {
        EXPECT_TRUE(t.Active());
        EXPECT_EQ(t.DefaultsRestored(), 1);
    });
}

TEST_P(XolTestWindow, GuardsInAnotherFormAreToldWithFileKeyAndFormAndNothingIsWritten)
{
    // The activation value needs more than 32 bits and the defaults value is not a number, so both
    // keys are refused.
    ProgramSettings::SetValue(QStringLiteral("XOL00/TestActivationGuard"), QStringLiteral("0x1FFFFFFFF"));
    ProgramSettings::SetValue(QStringLiteral("XOL00/FactoryDefaultsGuard"), QStringLiteral("DEFA"));
    W().ButtonActivate->click();
    W().ButtonDefaults->click();
    // Each message names the settings file, the key with its built-in value, the accepted range
    // and what the file holds. The empty request log shows that nothing went to the board.
    EXPECT_EQ(m_ui.Messages(), (QStringList{XolActivationGuardMissingText(), XolDefaultsGuardMissingText()}));
    const QString activation = m_ui.Messages().value(0);
    EXPECT_TRUE(activation.startsWith(QStringLiteral("The test activation number in the program settings is not valid")));
    EXPECT_TRUE(activation.contains(ProgramSettings::FilePath()));
    EXPECT_TRUE(activation.contains(QStringLiteral("XOL00/TestActivationGuard = 0x54455354")));
    EXPECT_TRUE(activation.contains(QStringLiteral("a number 0..0xFFFFFFFF")));
    EXPECT_TRUE(activation.contains(QStringLiteral("The file holds: 0x1FFFFFFFF")));
    EXPECT_TRUE(m_ui.Messages().value(1).contains(QStringLiteral("XOL00/FactoryDefaultsGuard = 0x44454641")));
    EXPECT_TRUE(m_ui.Messages().value(1).contains(QStringLiteral("The file holds: DEFA")));
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("System Message"));
    EXPECT_TRUE(Requests().empty());
}

TEST_P(XolTestWindow, FromActivationToPassAndFail)
{
    EXPECT_EQ(States(), QStringList(8, QStringLiteral("NOT EXECUTED")));
    EXPECT_FALSE(W().Timer1->isActive());
    // The guards the board wants are stored explicitly here, so the test also runs through the
    // settings keys.
    SetGuards(SimXolFunctionalTest::kActivationGuard, SimXolFunctionalTest::kDefaultsGuard);
    W().ButtonActivate->click();
    W().ONLINE->click();
    EXPECT_TRUE(W().Timer1->isActive());
    // Each Timer1Timer call is one whole update. The first shows test 0 running in green while the
    // others stay white.
    ASSERT_TRUE(W().Timer1Timer());
    EXPECT_EQ(W().TEST_STS[0]->text(), QStringLiteral("RUN"));
    EXPECT_TRUE(W().TEST_STS[0]->styleSheet().contains(QStringLiteral("#00ff00")));
    EXPECT_EQ(W().TEST_STS[1]->text(), QStringLiteral("NOT EXECUTED"));
    EXPECT_TRUE(W().TEST_STS[1]->styleSheet().contains(QStringLiteral("#ffffff")));
    // Sixteen updates in all take the board's test through to its end: seven passes in dark green
    // and a last failure in red.
    for (int tick = 2; tick <= 16; ++tick)
        ASSERT_TRUE(W().Timer1Timer());
    QStringList expected(7, QStringLiteral("PASS"));
    expected << QStringLiteral("FAIL");
    EXPECT_EQ(States(), expected);
    EXPECT_TRUE(W().TEST_STS[6]->styleSheet().contains(QStringLiteral("#008000")));
    EXPECT_TRUE(W().TEST_STS[7]->styleSheet().contains(QStringLiteral("#ff0000")));
    // Bits 0 to 14 of the test word are lit and bit 15 stays dark.
    for (int bit = 0; bit < 15; ++bit)
        EXPECT_TRUE(W().TW_STS[size_t(bit)]->IsOn()) << bit;
    EXPECT_FALSE(W().TW_STS[15]->IsOn());
    EXPECT_EQ(W().TEST_AN_OUT_0->text(), QStringLiteral("750"));
    EXPECT_EQ(W().TEST_AN_IN[0]->text(), QStringLiteral("2304"));
    EXPECT_EQ(W().TEST_AN_IN[2]->text(), QStringLiteral("3744"));

    m_board.ClearLog();
    // Repeat starts the run again: the next update shows test 0 running and sets test 7 back to
    // NOT EXECUTED.
    W().ButtonRepeat->click();
    ASSERT_TRUE(W().Timer1Timer());
    EXPECT_EQ(W().TEST_STS[0]->text(), QStringLiteral("RUN"));
    EXPECT_EQ(W().TEST_STS[7]->text(), QStringLiteral("NOT EXECUTED"));
    // The order of one update: result word, the eight tests, the inputs, the output.
    std::vector<uint16_t> expectedReads{0x3802};
    // The eight test registers lie two apart: 0x381A, 0x381C, and so on up to 0x3828.
    for (int k = 0; k < 8; ++k)
        expectedReads.push_back(uint16_t(0x381A + 2 * k));
    expectedReads.insert(expectedReads.end(), {0x3832, 0x3834, 0x3836, 0x3830});
    EXPECT_EQ(ReadFirsts(), expectedReads);
    W().ButtonDefaults->click();
    With<SimXolFunctionalTest>([](SimXolFunctionalTest& t) { EXPECT_EQ(t.DefaultsRestored(), 1); });
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

TEST_P(XolTestWindow, AFailedReadEndsTheUpdates)
{
    W().ONLINE->click();
    // 0x381C is the second test's register. Refusing it makes the update return false, stop the
    // timer and uncheck ONLINE, with a System Error caption.
    RefuseAt(0x381C);
    EXPECT_FALSE(W().Timer1Timer());
    EXPECT_FALSE(W().Timer1->isActive());
    EXPECT_FALSE(W().ONLINE->isChecked());
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Error! Unable to read data!")});
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("System Error"));
    m_ui.shown.clear();
    // The first click checks ONLINE and the second unchecks it, so the timer ends stopped and no
    // new message appears.
    W().ONLINE->click();
    W().ONLINE->click();
    EXPECT_FALSE(W().Timer1->isActive());
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

TEST_P(XolTestWindow, FailedCommandsSayWhich)
{
    // Each button's failure is reported with its own message naming the command, under the System
    // Message caption.
    SetGuards(0x11111111, 0x22222222); // not what this board wants
    W().ButtonActivate->click();
    W().ButtonRepeat->click();
    W().ButtonDefaults->click();
    EXPECT_EQ(m_ui.Messages(), (QStringList{QStringLiteral("Unable to Activate Test"), QStringLiteral("Unable to Start Test"),
                                            QStringLiteral("Unable to Restore Default Values")}));
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("System Message"));
    // ButtonClose hides the window.
    W().ButtonClose->click();
    EXPECT_FALSE(W().isVisible());
}

TEST_P(XolTestWindow, EscapeClosesAndStopsTheUpdates)
{
    // Escape hides the window and stops the update timer that ONLINE started.
    W().ONLINE->click();
    EXPECT_TRUE(W().Timer1->isActive());
    PressEscape(W());
    EXPECT_FALSE(W().isVisible());
    EXPECT_FALSE(W().Timer1->isActive());
}

INSTANTIATE_TEST_SUITE_P(Links, XolTestWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
