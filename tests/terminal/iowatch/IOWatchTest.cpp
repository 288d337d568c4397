// The I/O watch against the simulated board: the fourteen reads in their
// order, a failed read, the column writes, the simulation switch and the
// point names; and the window's boxes.
#include "tests/link/ServicesFixture.h"

#include "compiler/BoardTables.h"
#include "compiler/SymbolTables.h"
#include "sim/DigitalIO.h"
#include "terminal/iowatch/IOWatch.h"
#include "terminal/iowatch/Iowatch1.h"
#include "terminal/TerminalState.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

#include <QShowEvent>

#include <map>

// The event class that Qt lets mark an event as the window system's own (as QtTest does).
class QSpontaneKeyEvent {
public:
    // Used by ARestoreFromAMinimiseKeepsTheCaption so that a QShowEvent reaches the window as a
    // restore from the window system would, rather than as the event a call to show() produces.
    static void MarkSpontaneous(QEvent& event) { event.setSpontaneous(); }
};

namespace {

// What a refresh showed.
class RecordingIOView : public IOWatchView {
public:
    // Installs itself as the view that RefreshIOWatch reports to, so each IOWatchOnSim test
    // records into m_view; the destructor uninstalls it so no later test reports into a destroyed
    // object.
    RecordingIOView() { SetIOWatchView(this); }
    ~RecordingIOView() override { SetIOWatchView(nullptr); }
    void ShowIOWatchOnline() override { online = true; }
    // Keyed by column, so a column a refresh never reached stays absent; the failure test relies
    // on count() for this.
    void ShowIOColumn(IOColumn column, uint16_t bits) override { columns[column] = bits; }
    void ShowIOSimulation(int bank, bool on) override { simulation[bank] = on; }

    bool online = false;
    std::map<IOColumn, uint16_t> columns;
    std::map<int, bool> simulation;
};

// Each test runs against the simulated board over TCP and calls Preset itself before refreshing.
class IOWatchOnSim : public ServicesBase {
protected:
    void SetUp() override { StartServices(Link::Tcp); }
    void Preset()
    {
        WithUnit([](SimUnit& u) {
            // Each register from 0x1101 to 0x110D except 0x1102 gets 0x0100 plus its offset from
            // 0x1100, e.g. 0x110A holds 0x010A. A column's value therefore shows which register it
            // was read from.
            for (uint16_t reg = 0x1101; reg <= 0x110D; ++reg)
                if (reg != 0x1102)
                    u.Set(reg, uint16_t(0x0100 + reg - 0x1100));
            // Bank 0 is given 0 and bank 1 is given 5, so the test shows that any non-zero value
            // reads as simulation on, not only 1.
            u.Set(kRegSimEnableB0, 0);
            u.Set(kRegSimEnableB1, 5);
            // Bank 0 does not simulate, so its status column shows these physical inputs, 0x00A5,
            // unchanged.
            u.FindBehaviour<SimDigitalIO>()->SetPhysicalInputs(u, 0, 0x00A5);
            u.FindBehaviour<SimDigitalIO>()->SetPhysicalInputs(u, 1, 0x0000);
            u.Set(kRegRisingB0, 0x0104);
            u.Set(kRegRisingB1, 0x0105);
            u.Set(kRegFallingB0, 0x0106);
            u.Set(kRegFallingB1, 0x0107);
        });
        // Clears the log so that Requests() afterwards holds only what the refresh sent.
        m_board.ClearLog();
    }
    RecordingIOView m_view;
};

TEST_F(IOWatchOnSim, FourteenReadsInTheirOrder)
{
    Preset();
    // A return of 0 means every read succeeded.
    ASSERT_EQ(RefreshIOWatch(), 0);
    const std::vector<SimRequest> requests = Requests();
    ASSERT_EQ(requests.size(), size_t(kIOReadCount));
    // Bank 0's group of four registers comes first (0x1104, 0x1106, 0x110A, 0x110C), then bank 1's
    // odd neighbours, then 0x1100 to 0x1103 with the middle pair swapped, and last 0x1108 and
    // 0x1109.
    const uint16_t order[] = {0x1104, 0x1106, 0x110A, 0x110C, 0x1105, 0x1107, 0x110B,
                              0x110D, 0x1100, 0x1102, 0x1101, 0x1103, 0x1108, 0x1109};
    for (size_t i = 0; i < requests.size(); ++i) {
        // Every read is a function 3 read of a single register.
        EXPECT_EQ(requests[i].function, 3);
        EXPECT_EQ(requests[i].first, order[i]) << i;
        EXPECT_EQ(requests[i].count, 1);
    }
    EXPECT_TRUE(m_view.online);
    EXPECT_EQ(m_view.columns[IOColumn::B0Status], 0x00A5);
    EXPECT_EQ(m_view.columns[IOColumn::B0Outputs], 0x0101);
    EXPECT_EQ(m_view.columns[IOColumn::B1Outputs], 0x0103);
    EXPECT_EQ(m_view.columns[IOColumn::B0REdge], 0x0104);
    EXPECT_EQ(m_view.columns[IOColumn::B1FEdge], 0x0107);
    EXPECT_EQ(m_view.columns[IOColumn::B0Simulated], 0x010A);
    EXPECT_EQ(m_view.columns[IOColumn::B1SimStatus], 0x010D);
    // Every column is shown exactly once: the map holds kIOColumnCount keys.
    EXPECT_EQ(m_view.columns.size(), size_t(kIOColumnCount));
    EXPECT_FALSE(m_view.simulation[0]);
    EXPECT_TRUE(m_view.simulation[1]) << "5 counts as simulation on";
    // Bank 1 simulates its inputs from the mask 0x010B and the states 0x010D.
    EXPECT_EQ(m_view.columns[IOColumn::B1Status], 0x010D & 0x010B);
}

TEST_F(IOWatchOnSim, AFailureAtTheOutputsLeavesTheRestAsItWas)
{
    Preset();
    // The board refuses the read of the B0 outputs register, so RefreshIOWatch returns 1.
    RefuseAt(kRegOutputsB0);
    EXPECT_EQ(RefreshIOWatch(), 1);
    EXPECT_EQ(Requests().back().first, kRegOutputsB0) << "nothing is read after the failure";
    EXPECT_EQ(m_view.columns.count(IOColumn::B0Outputs), 0u);
    // The B1 outputs are read after the B0 outputs in the order, so they are absent as well.
    EXPECT_EQ(m_view.columns.count(IOColumn::B1Outputs), 0u);
    // The failure comes before the simulation switches are reported, so no bank reported its
    // switch.
    EXPECT_TRUE(m_view.simulation.empty());
    // B1Status is derived from 0x110B and 0x110D. Both are read among the first eight registers,
    // so it was shown before the refused read.
    EXPECT_EQ(m_view.columns.count(IOColumn::B1Status), 1u) << "what was read before is shown";
}

TEST_F(IOWatchOnSim, AClickWritesThePackedColumn)
{
    bool states[kIOPoints] = {};
    states[0] = states[15] = states[3] = true;
    // Point n sets bit n: points 0, 3 and 15 give 0x0001 + 0x0008 + 0x8000 = 0x8009.
    EXPECT_EQ(PackIOBits(states), 0x8009);
    struct Case {
        IOColumn column;
        uint16_t reg;
    };
    // These are the ten columns that can be written, each with the register its write goes to.
    const Case cases[] = {
        {IOColumn::B0Outputs, 0x1101}, {IOColumn::B1Outputs, 0x1103},   {IOColumn::B0REdge, 0x1104},
        {IOColumn::B1REdge, 0x1105},   {IOColumn::B0FEdge, 0x1106},     {IOColumn::B1FEdge, 0x1107},
        {IOColumn::B0Simulated, 0x110A}, {IOColumn::B1Simulated, 0x110B}, {IOColumn::B0SimStatus, 0x110C},
        {IOColumn::B1SimStatus, 0x110D},
    };
    for (const Case& c : cases) {
        m_board.ClearLog();
        // Each write is a single function 16 request that carries the packed value to that
        // column's register.
        EXPECT_EQ(WriteIOColumn(c.column, 0x8009), 0);
        ASSERT_EQ(Requests().size(), 1u);
        EXPECT_EQ(Requests()[0].function, 16);
        EXPECT_EQ(Requests()[0].first, c.reg);
        EXPECT_EQ(Requests()[0].values, std::vector<uint16_t>{0x8009});
    }
    m_board.ClearLog();
    // A status column returns 1 and sends no request at all.
    EXPECT_EQ(WriteIOColumn(IOColumn::B0Status, 1), 1) << "the input states are not written";
    EXPECT_TRUE(Requests().empty());

    EXPECT_EQ(WriteIOSimulation(1, true), 0);
    // Register(1, reg) reads unit 1's register. Switching simulation on or off stores 1 or 0
    // there.
    EXPECT_EQ(m_board.Register(1, kRegSimEnableB1), 1);
    EXPECT_EQ(WriteIOSimulation(1, false), 0);
    EXPECT_EQ(m_board.Register(1, kRegSimEnableB1), 0);
}

// Has no fixture: it sets the global Settings, board tables and symbol tables itself.
TEST(IOPoints, NamesFromStringConstants)
{
    Settings.TargetBoard = kBoardKxr;
    LoadBoardTables(Settings.TargetBoard);
    ResetSymbolTables();
    const auto declare = [](const char* name, const char* text) {
        // Adds each definition under its upper-case key with 9 as the third argument, then sets
        // its text. Both steps must succeed before the lookups below.
        const StoreResult def = AddDef(QByteArray(name).toUpper().constData(), name, 9);
        ASSERT_TRUE(def.Ok());
        ASSERT_EQ(SetDefText(def.Index, text), StoreError::None);
    };
    declare("Lamp", "B1_Digital_Out[15]");
    // Shares Lamp's text, so the lookup for that point must pick one of the two names.
    declare("SecondLamp", "B1_Digital_Out[15]");
    declare("StartKey", "B0_Digital_In[0]");
    // COUNT is added with 2 and no text, so it cannot match any point.
    ASSERT_TRUE(AddDef("COUNT", "Count", 2).Ok());
    // Builds the text from bank, output flag and index: bank 1, output, 15 gives
    // "B1_Digital_Out[15]".
    EXPECT_EQ(IOPointText(1, true, 15), QStringLiteral("B1_Digital_Out[15]"));
    EXPECT_EQ(IOPointText(0, false, 3), QStringLiteral("B0_Digital_In[3]"));
    EXPECT_EQ(IOPointName(1, true, 15), QStringLiteral("Lamp")) << "the first such constant";
    EXPECT_EQ(IOPointName(0, false, 0), QStringLiteral("StartKey"));
    // A point with no constant of its text gets an empty QString.
    EXPECT_EQ(IOPointName(0, true, 15), QString());
    EXPECT_EQ(IOPointName(1, false, 0), QString());
    // The names disappear once the tables are reset, so IOPointName reads the symbol tables on
    // each call.
    ResetSymbolTables();
    EXPECT_EQ(IOPointName(1, true, 15), QString()) << "gone after the next compile";
}

// The window on the board.
class IOWatchWindow : public ServicesBase {
protected:
    void SetUp() override
    {
        StartServices(Link::Tcp);
        ResetTerminalState();
        Settings.TargetBoard = kBoardKxr;
        LoadBoardTables(Settings.TargetBoard);
        ResetSymbolTables();
        // Created after the board and symbol tables are reset, so its labels start from clean
        // tables.
        m_window = std::make_unique<TIOWatch>();
        SetIOWatchView(m_window.get()); // as the program installs it
    }
    void TearDown() override
    {
        // Destroys the window before the shared state is reset beneath it.
        m_window.reset();
        ResetTerminalState();
        ResetSymbolTables();
        ServicesBase::TearDown();
    }
    std::unique_ptr<TIOWatch> m_window;
};

TEST_F(IOWatchWindow, RefreshSetsTheBoxesAndWritesNothing)
{
    // Defined before show(), which fills the name labels from the symbol tables.
    const StoreResult def = AddDef("LAMP", "Lamp", 9);
    ASSERT_EQ(SetDefText(def.Index, "B1_Digital_Out[15]"), StoreError::None);
    WithUnit([](SimUnit& u) {
        // 0x8001 sets points 0 and 15. Bank 0 simulates (enable 5), and its mask 0x0003 sets
        // points 0 and 1.
        u.Set(kRegOutputsB1, 0x8001);
        u.Set(kRegSimEnableB0, 5);
        u.Set(kRegSimMaskB0, 0x0003);
    });
    m_window->show();
    // The caption stays OFFLINE until a refresh succeeds.
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("I/O Watch Window (OFFLINE)"));
    EXPECT_TRUE(m_window->Timer1->isActive());
    EXPECT_EQ(m_window->NameLabel(1, true, 15)->text(), QStringLiteral("Lamp"));
    EXPECT_EQ(m_window->NameLabel(1, true, 14)->text(), QString());
    m_window->Timer1Timer();
    EXPECT_EQ(IOWatchRefreshDue, 1) << "the timer only raises the flag";

    m_board.ClearLog();
    // The refresh is the step that reads the board and sets the boxes.
    ASSERT_EQ(RefreshIOWatch(), 0);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("I/O Watch Window (ONLINE)"));
    EXPECT_TRUE(m_window->Box(IOColumn::B1Outputs, 0)->isChecked());
    EXPECT_TRUE(m_window->Box(IOColumn::B1Outputs, 15)->isChecked());
    EXPECT_FALSE(m_window->Box(IOColumn::B1Outputs, 1)->isChecked());
    EXPECT_TRUE(m_window->Box(IOColumn::B0Simulated, 1)->isChecked());
    EXPECT_TRUE(m_window->EN_B0_IN_SIM->isChecked());
    // Bank 0's simulated boxes can be used because its switch is on. Bank 1's switch is off, so
    // its boxes are disabled.
    EXPECT_TRUE(m_window->Box(IOColumn::B0Simulated, 0)->isEnabled());
    EXPECT_FALSE(m_window->EN_B1_IN_SIM->isChecked());
    EXPECT_FALSE(m_window->Box(IOColumn::B1SimStatus, 0)->isEnabled());
    EXPECT_FALSE(m_window->Box(IOColumn::B0Status, 0)->isEnabled()) << "the input states are shown only";
    // Setting the boxes from a refresh must not trigger their click writes, so every logged
    // request is a read.
    for (const SimRequest& r : Requests())
        EXPECT_EQ(r.function, 3) << "a box changed by the refresh writes nothing back";

    // The user's click writes the whole column.
    m_board.ClearLog();
    m_window->PageControl1->setCurrentWidget(m_window->TabSheet2);
    QCheckBox* box = m_window->Box(IOColumn::B1Outputs, 3);
    // Point 3 joins points 0 and 15, and the whole column is written: 0x8001 | 0x0008 = 0x8009.
    box->click();
    EXPECT_EQ(m_board.Register(1, kRegOutputsB1), 0x8009);
    m_board.ClearLog();
    // The B1 switch was unchecked, so this click turns it on and stores 1.
    m_window->EN_B1_IN_SIM->click();
    EXPECT_EQ(m_board.Register(1, kRegSimEnableB1), 1);

    m_window->close();
    // Closing the window stops the timer.
    EXPECT_FALSE(m_window->Timer1->isActive());
}

TEST_F(IOWatchWindow, ARestoreFromAMinimiseKeepsTheCaption)
{
    m_window->show();
    ASSERT_EQ(RefreshIOWatch(), 0);
    ASSERT_EQ(m_window->windowTitle(), QStringLiteral("I/O Watch Window (ONLINE)"));
    QShowEvent restored;
    // A spontaneous show event is handled as a restore, which keeps the ONLINE caption. A plain
    // hide and show resets it.
    QSpontaneKeyEvent::MarkSpontaneous(restored);
    static_cast<QObject*>(m_window.get())->event(&restored); // as the window system delivers it
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("I/O Watch Window (ONLINE)"));
    m_window->hide();
    m_window->show();
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("I/O Watch Window (OFFLINE)")) << "showing it again";
}

TEST_F(IOWatchWindow, OneBankOnTheXol00ct)
{
    // Target 2 is set before show(), which hides the bank 1 tab and group box for that board.
    Settings.TargetBoard = 2;
    m_window->show();
    EXPECT_FALSE(m_window->PageControl1->isTabVisible(m_window->PageControl1->indexOf(m_window->TabSheet3)));
    EXPECT_TRUE(m_window->GroupBox4->isHidden());
    m_board.ClearLog();
    ASSERT_EQ(RefreshIOWatch(), 0);
    // The reads do not depend on the board: all kIOReadCount registers are still requested.
    EXPECT_EQ(Requests().size(), size_t(kIOReadCount)) << "all fourteen are still read";
    m_window->close();
    Settings.TargetBoard = kBoardKxr;
    // Showing the window again re-checks the target, so bank 1's tab and group box come back.
    m_window->show();
    EXPECT_TRUE(m_window->PageControl1->isTabVisible(m_window->PageControl1->indexOf(m_window->TabSheet3)));
    EXPECT_FALSE(m_window->GroupBox4->isHidden());
}

} // namespace
