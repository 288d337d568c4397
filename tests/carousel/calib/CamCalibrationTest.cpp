// The carousel window's calibrations as a user runs them, offscreen, against
// the simulated carousel board on both links; the state watch is ticked by hand.
#include "sim/calib/CarouselCalibration.h"
#include "tests/carousel/CamWindowFixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Register numbers of board unit 1 that the tests set, read or expect written. Writes() reports
// writes by these numbers.
constexpr uint16_t kCommandWord = 0x6000;
constexpr uint16_t kMachineStatus = 0x6040;
constexpr uint16_t kInhibitBus = 0x60D8;
constexpr uint16_t kZeroCommand = 0x60DD;
constexpr uint16_t kZeroState = 0x60DE;
constexpr uint16_t kPosition = 0x6051;
// This message comes with each refused page change or close while a calibration runs.
const QString kInProgress = QStringLiteral("Calibration in progress!! Complete or abort the procedure!");

// Each test runs once per link, TCP and RTU, through the instantiation at the end of the file.
class CalibrationOnSim : public CamWindowBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        // The window opens without a prebuilt password prompt and goes to its calibration page.
        OpenWindow(GetParam());
        W().PageControl1->setCurrentIndex(TCAM_Editor::PageCalibration);
        // The board's log is cleared so Writes() sees only requests made by the test itself.
        m_board.ClearLog();
    }
    QPushButton* Button(const char* name) { return W().Find<QPushButton>(name); }
    // A name may belong to a label or a line edit, so the label is tried first.
    QString Text(const char* name)
    {
        if (auto* label = W().Find<QLabel>(name))
            return label->text();
        return W().Find<QLineEdit>(name)->text();
    }
    // A calibration's group box is shown only while that calibration runs.
    bool Running(QGroupBox* box) { return !box->isHidden(); }
    void Calibration(const std::function<void(SimCarouselCalibration&)>& f) { With<SimCarouselCalibration>(f); }
    // The register writes the board took, as (register, first value).
    std::vector<std::pair<uint16_t, uint16_t>> Writes() const
    {
        // Function 16 is Modbus's write of multiple registers. Only replied writes count, so a
        // refused write is not listed.
        std::vector<std::pair<uint16_t, uint16_t>> writes;
        for (const SimRequest& r : m_board.Log())
            if (r.function == 16 && r.outcome == SimOutcome::Replied)
                writes.emplace_back(r.first, r.values.at(0));
        return writes;
    }
    // Queues a Yes for the next question box, which is the start confirmation.
    void Confirm() { m_ui.messageAnswers.enqueue(MsgResult::Yes); }
    void StartZero()
    {
        Confirm();
        Button("ButtonZeroCalib")->click();
        // On failure, the messages shown are printed, as they tell why the start stopped.
        ASSERT_TRUE(Running(W().GroupBoxMZC)) << m_ui.Messages().join(" | ").toStdString();
    }
    // Ticks the state watch until the board asks for the store.
    void TickUntilStoreAsked()
    {
        // Ticks at most 10 times and stops as soon as the store button is enabled.
        for (int i = 0; i < 10 && !Button("ButtonZCalib")->isEnabled(); ++i)
            W().TimerCalibTimer();
        ASSERT_TRUE(Button("ButtonZCalib")->isEnabled());
    }
    // Checks that a calibration has fully ended: both boxes hidden, the watch stopped and both
    // start buttons usable again.
    void ExpectEnded()
    {
        EXPECT_FALSE(Running(W().GroupBoxMZC));
        EXPECT_FALSE(Running(W().GroupBoxAEC));
        EXPECT_FALSE(W().TimerCalib->isActive());
        EXPECT_TRUE(Button("ButtonZeroCalib")->isEnabled());
        EXPECT_TRUE(Button("ButtonAbsEncCalib")->isEnabled());
    }
};

TEST_P(CalibrationOnSim, MachineZeroRunsToTheStoredOffset)
{
    StartZero();
    // The confirmed start writes 1 to the zero command and nothing else.
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, uint16_t>>{{kZeroCommand, 1}}));
    EXPECT_EQ(m_ui.Messages(), QStringList{"Are you sure to start Machine Zero Calibration?"});
    EXPECT_FALSE(Button("ButtonZeroCalib")->isEnabled());
    EXPECT_FALSE(Button("ButtonAbsEncCalib")->isEnabled());
    EXPECT_FALSE(Button("ButtonZCalib")->isEnabled());
    // Before the first tick the state label still reads "----".
    EXPECT_EQ(Text("CAM_LABEL_ZCALIB"), QStringLiteral("----"));
    EXPECT_TRUE(W().TimerCalib->isActive());
    // The watch polls every 500 ms. Ticks are called by hand here instead.
    EXPECT_EQ(W().TimerCalib->interval(), 500);

    W().TimerCalibTimer();
    EXPECT_EQ(Text("CAM_LABEL_ZCALIB"), QStringLiteral("Wait two carousel turns"));
    // The position register counts hundredths of a degree, so 4500 is shown as "45.00".
    EXPECT_EQ(Text("CAM_CALIB_P1_POS"), QStringLiteral("45.00")); // the carousel turns
    EXPECT_FALSE(Button("ButtonZCalib")->isEnabled());
    TickUntilStoreAsked();
    EXPECT_EQ(Text("CAM_LABEL_ZCALIB"), QStringLiteral("Move carousel to zero position"));

    // A later state 1 leaves the store enabled; a state past the table is "Undefined!".
    Calibration([](SimCarouselCalibration& c) { c.SetTurnReads(1000); });
    m_board.SetRegister(1, kZeroState, 1);
    W().TimerCalibTimer();
    EXPECT_EQ(Text("CAM_LABEL_ZCALIB"), QStringLiteral("Wait two carousel turns"));
    EXPECT_TRUE(Button("ButtonZCalib")->isEnabled());
    // State 4 lies past the zero table, and a position of 12345 shows as "123.45".
    m_board.SetRegister(1, kZeroState, 4);
    m_board.SetRegister(1, kPosition, 12345);
    W().TimerCalibTimer();
    EXPECT_EQ(Text("CAM_LABEL_ZCALIB"), QStringLiteral("Undefined!"));
    EXPECT_EQ(Text("CAM_CALIB_P1_POS"), QStringLiteral("123.45"));

    // A position of 36000 is exactly 360.00 degrees, the highest storable value.
    m_board.SetRegister(1, kPosition, 36000);
    m_board.ClearLog();
    // Log and boxes are cleared so the store's effects are seen alone.
    m_ui.shown.clear();
    Button("ButtonZCalib")->click();
    // The store writes 2 to the zero command.
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, uint16_t>>{{kZeroCommand, 2}}));
    // The store's 2000 ms pause runs on the fake clock, so the test does not wait for it.
    EXPECT_EQ(m_clock.SleptMs(), 2000u);
    EXPECT_EQ(m_ui.Messages(), QStringList{"Procedure completed succesfully."});
    EXPECT_EQ(m_ui.Last()->caption, kCaptionInformation);
    ExpectEnded();
    // The simulator took exactly one store, at the position read.
    Calibration([](SimCarouselCalibration& c) {
        EXPECT_EQ(c.ZeroStores(), 1);
        EXPECT_EQ(c.StoredOffset(), 36000);
    });
}

TEST_P(CalibrationOnSim, PositionPastOneTurnEndsWithoutAStore)
{
    StartZero();
    TickUntilStoreAsked();
    // A position of 36001 is one hundredth past 360 degrees. The store is refused without any
    // write, and the procedure ends.
    m_board.SetRegister(1, kPosition, 36001);
    m_board.ClearLog();
    Button("ButtonZCalib")->click();
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Error: Carousel Position out of range (>360\u00B0)!!"));
    ExpectEnded();
}

TEST_P(CalibrationOnSim, AbortOfMachineZero)
{
    StartZero();
    W().TimerCalibTimer();
    m_board.ClearLog();
    Button("ButtonAbortMZC")->click();
    // An abort writes 0xFFFF to the zero command, and the simulator returns the state to 0.
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, uint16_t>>{{kZeroCommand, 0xFFFF}}));
    ExpectEnded();
    EXPECT_EQ(m_board.Register(1, kZeroState), 0);
    // A failed abort is told, and the display ends all the same.
    StartZero();
    // Every request to the zero command fails from here on. The abort's write is refused, yet the
    // display still ends.
    RefuseAt(kZeroCommand);
    Button("ButtonAbortMZC")->click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Unable to write data to KXR"));
    ExpectEnded();
}

TEST_P(CalibrationOnSim, AbsoluteEncoderRunsUntilEndedByTheUser)
{
    // The start reads this command word. The value it writes back is 0x010C, which is 0x0108 with
    // 0x0004 also set.
    m_board.SetRegister(1, kCommandWord, 0x0108);
    Confirm();
    Button("ButtonAbsEncCalib")->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Are you sure to start Absolute Encoder Calibration?"});
    // The bus inhibit is written before the command word.
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, uint16_t>>{{kInhibitBus, 1}, {kCommandWord, 0x010C}}));
    ASSERT_TRUE(Running(W().GroupBoxAEC));
    EXPECT_FALSE(Running(W().GroupBoxMZC));
    EXPECT_FALSE(Button("ButtonZeroCalib")->isEnabled());
    EXPECT_FALSE(Button("ButtonAbsEncCalib")->isEnabled());
    EXPECT_TRUE(W().TimerCalib->isActive());

    QStringList states;
    // Each of the nine ticks reads one state. The last two are equal because the board waits for
    // the command to end.
    for (int tick = 0; tick < 9; ++tick) {
        W().TimerCalibTimer();
        states << Text("CAM_LABEL_AECALIB");
    }
    EXPECT_EQ(states, (QStringList{"Waiting carousel at standstill", "Waiting carousel running",
                                   "Waiting first Encoder Zero signal", "Waiting second Encoder Zero signal",
                                   "Waiting carousel at standstill", "Encoder programming in progress",
                                   "Calibration completed succesfully!",
                                   "Calibration completed succesfully. Waiting calibration command end",
                                   "Calibration completed succesfully. Waiting calibration command end"}));
    // The value shown is read from register 0x6199. It must be non-zero, so the equality checks
    // are not met by an empty reading.
    EXPECT_EQ(Text("CAM_ABS_ENC_CALIB_ENC_ACTUAL"), QString::number(m_board.Register(1, 0x6199)));
    EXPECT_EQ(Text("CAM_ABS_ENC_CALIB_ABS_ACTUAL"), Text("CAM_ABS_ENC_CALIB_ENC_ACTUAL"));
    EXPECT_NE(Text("CAM_ABS_ENC_CALIB_ENC_ACTUAL"), QStringLiteral("0"));
    // Completion does not end the procedure. Only the user's abort does.
    EXPECT_TRUE(Running(W().GroupBoxAEC));

    m_board.ClearLog();
    Button("ButtonAbortAEC")->click();
    // The abort writes back 0x0108, the command word without the bit the start set.
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, uint16_t>>{{kCommandWord, 0x0108}}));
    EXPECT_EQ(m_board.Register(1, kInhibitBus), 1); // the user clears the inhibit himself
    ExpectEnded();
    Calibration([](SimCarouselCalibration& c) { EXPECT_EQ(c.AbsCompleted(), 1); });
}

TEST_P(CalibrationOnSim, StartsRefusedOnlineOrNotConfirmed)
{
    // A machine status of 1 refuses both starts with the online message, before any question is
    // asked.
    m_board.SetRegister(1, kMachineStatus, 1);
    Button("ButtonZeroCalib")->click();
    Button("ButtonAbsEncCalib")->click();
    EXPECT_EQ(m_ui.Messages(),
              (QStringList{"Cannot Calibrate Machine Zero while in Online Mode. Switch KXR to Offline!",
                           "Cannot Calibrate Absolute Encoder while in Online Mode. Switch KXR to Offline!"}));
    m_board.SetRegister(1, kMachineStatus, 0);
    m_ui.shown.clear();
    // With the board offline, each start asks its question. A No stops it before any write.
    m_ui.messageAnswers.enqueue(MsgResult::No);
    m_ui.messageAnswers.enqueue(MsgResult::No);
    Button("ButtonZeroCalib")->click();
    Button("ButtonAbsEncCalib")->click();
    EXPECT_EQ(m_ui.Messages().size(), 2);
    EXPECT_TRUE(Writes().empty());
    ExpectEnded();
}

TEST_P(CalibrationOnSim, FailuresAsTheyAreTold)
{
    struct Case {
        const char* what;
        int refused;           // register whose requests fail
        const char* start;     // the start button
        const char* then;      // what is pressed or ticked after the start ("" none, "tick")
        const char* message;   // the last message
        bool stillRunning;
    };
    const Case cases[] = {
        {"status read", kMachineStatus, "ButtonZeroCalib", "", "Unable to read data from KXR", false},
        {"zero start write", kZeroCommand, "ButtonZeroCalib", "", "Unable to write data to KXR", false},
        {"inhibit", kInhibitBus, "ButtonAbsEncCalib", "", "Cannot Inhibit PLC Bus Refresh!", false},
        {"command word", kCommandWord, "ButtonAbsEncCalib", "", "Unable to read data from KXR", false},
        {"zero state read", kZeroState, "ButtonZeroCalib", "tick", "Unable to read data from KXR", false},
        {"position read", kPosition, "ButtonZeroCalib", "tick", "Unable to read data from KXR", false},
        {"absolute state read", 0x6197, "ButtonAbsEncCalib", "tick", "Unable to read data from KXR", false},
        {"end read", kCommandWord, "ButtonAbsEncCalib", "ButtonAbortAEC", "Unable to read data to KXR", true},
        {"store write", kZeroCommand, "ButtonZeroCalib", "ButtonZCalib", "Unable to write data to KXR", true},
    };
    // The cases share one window, so each one resets faults, the calibration display and the two
    // state registers first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_board.ClearFaults();
        W().EndCalibrationUi();
        m_board.SetRegister(1, kZeroState, 0);
        m_board.SetRegister(1, kCommandWord, 0);
        // An empty "then" means the failing request is made by the start itself, so the refusal is
        // set before the click.
        const bool later = *c.then != 0;
        if (!later)
            RefuseAt(c.refused);
        Confirm();
        Button(c.start)->click();
        // For "tick" the start succeeds, and only the first watch read fails.
        if (QString::fromLatin1(c.then) == QLatin1String("tick")) {
            RefuseAt(c.refused);
            W().TimerCalibTimer();
        } else if (later) {
            // The store button is enabled by hand instead of ticking. The position, 1.00 degrees,
            // is storable, so only the refused write fails.
            Button("ButtonZCalib")->setEnabled(true);
            m_board.SetRegister(1, kPosition, 100);
            RefuseAt(c.refused);
            Button(c.then)->click();
        }
        ASSERT_FALSE(m_ui.Messages().isEmpty());
        EXPECT_EQ(m_ui.Messages().last(), QString::fromLatin1(c.message));
        // Failures during start or a tick end the procedure. Failures of the store or the end read
        // leave it running.
        EXPECT_EQ(Running(W().GroupBoxMZC) || Running(W().GroupBoxAEC), c.stillRunning);
        EXPECT_EQ(W().TimerCalib->isActive(), c.stillRunning); // the watch goes on after the box
        // Clearing the shown boxes makes the next case's last message its own.
        m_ui.shown.clear();
    }
    m_board.ClearFaults();
}

TEST_P(CalibrationOnSim, PageAndWindowStayDuringACalibration)
{
    StartZero();
    m_ui.shown.clear();
    // The page change is refused, and the index stays on calibration.
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageDebug);
    EXPECT_EQ(W().PageControl1->currentIndex(), TCAM_Editor::PageCalibration);
    // The refusal's box comes later, so the test waits for it up to ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui.shown.size() == 1; }, 10000));
    // A refused close returns false and leaves the window shown.
    EXPECT_FALSE(W().close());
    EXPECT_TRUE(W().isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui.shown.size() == 2; }, 10000));
    EXPECT_EQ(m_ui.Messages(), (QStringList{kInProgress, kInProgress}));
    // Abort ends the zero calibration before the absolute one is tried.
    Button("ButtonAbortMZC")->click();

    Confirm();
    Button("ButtonAbsEncCalib")->click();
    ASSERT_TRUE(Running(W().GroupBoxAEC));
    m_ui.shown.clear();
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageCam);
    EXPECT_EQ(W().PageControl1->currentIndex(), TCAM_Editor::PageCalibration);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui.shown.size() == 1; }, 10000));
    EXPECT_FALSE(W().close());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui.shown.size() == 2; }, 10000));
    EXPECT_EQ(m_ui.Messages(), (QStringList{kInProgress, kInProgress}));
    Button("ButtonAbortAEC")->click();
    // With no calibration running, both the page change and the close are allowed.
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageCam);
    EXPECT_EQ(W().PageControl1->currentIndex(), TCAM_Editor::PageCam);
    EXPECT_TRUE(W().close());
}

// A refusal's box is read while the program goes on. The steps of a user whose
// program once vanished: machine zero started and confirmed, the board asking
// for the store, a click on the Debug tab (refused), Close (refused), then
// the store. While each refusal is read, a close comes from the window
// manager and the state watch's timer runs; neither may find the Debug page
// shown, the watch reading the board, or the window let go.
TEST_P(CalibrationOnSim, StoreAfterARefusedPageChangeAndARefusedClose)
{
    StartZero();
    TickUntilStoreAsked();
    struct Seen {
        QString text;
        int page;
        bool watching;
        bool shown;
    };
    std::vector<Seen> seen;
    bool inBox = false;
    m_ui.shown.clear();
    // The hook runs while each box is up. It records what the user would see behind the box, then
    // sends a close as the window manager would.
    m_ui.whileMessageShown = [&](const ScriptedUi::Shown& box) {
        seen.push_back({box.text, W().PageControl1->currentIndex(), W().TimerCalib->isActive(), W().isVisible()});
        // inBox keeps a call entered during the close below from sending another close of its own.
        if (inBox)
            return;
        inBox = true;
        QCloseEvent close; // the title bar's close button, while the box is up
        // sendEvent delivers the close at once, to the native window as the title bar's button
        // would.
        QCoreApplication::sendEvent(W().windowHandle(), &close);
        inBox = false;
    };
    QTabBar* tabs = W().PageControl1->tabBar();
    // A real click on the Debug tab, so the tab bar's own path to a page change is the one
    // refused.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TCAM_Editor::PageDebug).center());
    EXPECT_EQ(W().PageControl1->currentIndex(), TCAM_Editor::PageCalibration);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_ui.shown.isEmpty(); }, 10000));
    QTest::mouseClick(Button("ButtonClose"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_ui.shown.size() >= 2; }, 10000));
    // Runs events still queued, so nothing after this point is owed to the boxes.
    QTest::qWait(0); // nothing more is pending
    // The hook is removed, so the store's box below is not probed.
    m_ui.whileMessageShown = nullptr;

    EXPECT_EQ(m_ui.Messages(), (QStringList{kInProgress, kInProgress}));
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.text.toStdString());
        EXPECT_EQ(s.page, TCAM_Editor::PageCalibration);
        // While a refusal box was up, the watch was stopped and did not read the board.
        EXPECT_FALSE(s.watching);
        EXPECT_TRUE(s.shown);
    }
    ASSERT_TRUE(W().isVisible());
    EXPECT_EQ(W().PageControl1->currentIndex(), TCAM_Editor::PageCalibration);
    // After the boxes, the watch runs again and the zero calibration is still on.
    EXPECT_TRUE(W().TimerCalib->isActive());
    ASSERT_TRUE(Running(W().GroupBoxMZC));

    m_board.ClearLog();
    m_ui.shown.clear();
    // The store then works as in an undisturbed run.
    QTest::mouseClick(Button("ButtonZCalib"), Qt::LeftButton);
    EXPECT_EQ(Writes(), (std::vector<std::pair<uint16_t, uint16_t>>{{kZeroCommand, 2}}));
    EXPECT_EQ(m_ui.Messages(), QStringList{"Procedure completed succesfully."});
    ExpectEnded();
    EXPECT_TRUE(W().isVisible());
    Calibration([](SimCarouselCalibration& c) { EXPECT_EQ(c.ZeroStores(), 1); });
}

// LinkName names each instance after its link.
INSTANTIATE_TEST_SUITE_P(Links, CalibrationOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
