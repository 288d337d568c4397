// The labelling-machine panel offscreen against the simulated labelling board:
// the Debug page's start and poll, boxes set by the poll, and the settings
// page bound to the record.
#include "panels/labelling/FormQPTX1.h"
#include "link/BoardNames.h"
#include "link/BoardState.h"
#include "panels/labelling/QptxDebug.h"
#include "panels/labelling/QptxSettings.h"
#include "sim/labelling/LabellingMachine.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QShowEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

// The event class that Qt lets mark an event as the window system's own (as QtTest does).
class QSpontaneKeyEvent {
public:
    // Sets the event's spontaneous flag, so a QShowEvent built here looks to the form like one the
    // window system sent (a restore after a minimise) rather than one caused by a show() call.
    static void MarkSpontaneous(QEvent& event) { event.setSpontaneous(); }
};

namespace {

// Each test runs once per Link value given in the instantiation, against a simulated labelling
// board that the base class starts.
class QptxWindow : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        // The shared settings and debug state are reset and the fake clock installed before the
        // form exists, so the form is built from a clean record and its waits go to the fake
        // clock.
        StartServices(GetParam(), "labelling");
        ResetQptxSettings();
        ResetQptxDebug();
        SetClock(&m_clock);
        m_form = std::make_unique<TFormQPTX>();
        m_form->show();
        // The log is cleared after show(), so every test sees only the requests its own steps
        // cause, not those from building and showing the form.
        m_board.ClearLog();
    }
    void TearDown() override
    {
        // The form goes first, so it is gone before the state it reads is reset and the services
        // it talks to are stopped.
        m_form.reset();
        ResetQptxSettings();
        ResetQptxDebug();
        ServicesBase::TearDown();
    }
    // Looks up a child of the form by object name; a missing name records a non-fatal failure
    // naming it, and the null pointer is still returned.
    template <typename W> W* Find(const char* name)
    {
        W* w = m_form->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Installed by SetClock in SetUp; it counts sleeps rather than waiting.
    FakeClock m_clock;
    // Collects the messages the panel shows; Messages() returns their texts and shown.clear()
    // empties them.
    ScriptedUi m_ui;
    std::unique_ptr<TFormQPTX> m_form;
};

TEST_P(QptxWindow, TheDebugPageStartsDebugModeBeforeItsFirstPoll)
{
    EXPECT_FALSE(m_form->Timer1->isActive()) << "page 0 does not poll";
    m_form->PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(m_form->Timer1->isActive());
    // Calls the tick handler directly rather than waiting for the timer to fire.
    m_form->Timer1Timer();
    const auto log = Requests();
    ASSERT_GE(log.size(), 2u);
    // Function 16 is the Modbus write of several registers and 3 the read of holding registers, so
    // the start-debug write to 0x6128 goes out before the first read.
    EXPECT_EQ(log[0].function, 16);
    EXPECT_EQ(log[0].first, 0x6128);
    EXPECT_EQ(log[1].function, 3);
    EXPECT_EQ(Find<QLabel>("QX_MACHINE_STATUS")->text(), "RUN");
    EXPECT_EQ(Find<QListWidget>("QX_MACHINE_ALARM")->count(), 2);
    // The label shows the 32-bit version in hex: the board's registers 0x1234 then 0x5678 become
    // 0x56781234, the second word being the high half.
    EXPECT_EQ(Find<QLabel>("QX_H1_APP_VER")->text(), "56781234");

    m_form->PageControl1->setCurrentIndex(0);
    EXPECT_FALSE(m_form->Timer1->isActive());
    // Cleared so that the next check sees only the requests sent by returning to the page.
    m_board.ClearLog();
    m_form->PageControl1->setCurrentIndex(1);
    ASSERT_FALSE(Requests().empty());
    EXPECT_EQ(Requests()[0].first, 0x6128) << "written again on every return to the page";
    // Closing has to stop the poll as well as leaving the page does.
    m_form->close();
    EXPECT_FALSE(m_form->Timer1->isActive());
}

TEST_P(QptxWindow, EscStopsTheDebugPagesPollAsTheCloseBoxDoes)
{
    m_form->PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(m_form->Timer1->isActive());
    // reject() is the slot a dialog's Esc key calls; it hides the window, and the poll has to stop
    // with it.
    m_form->reject();
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_FALSE(m_form->Timer1->isActive()) << "no poll of a window off the screen";
}

TEST_P(QptxWindow, AManualBoxSetByThePollWritesNothing)
{
    // Bit 0 of 0x6168 set on the board before the first poll, so the poll finds the three-roll
    // unit in manual mode.
    WithUnit([](SimUnit& u) { u.Set(0x6168, 0x0001); });
    m_form->PageControl1->setCurrentIndex(1);
    m_form->PageControl3->setCurrentIndex(kQptxThreeRoll);
    m_board.ClearLog();
    m_form->Timer1Timer();
    EXPECT_TRUE(Find<QCheckBox>("QX_3R_MAN_AUTO")->isChecked());
    EXPECT_FALSE(Find<QGroupBox>("QX_3R_CMDS")->isHidden());
    // The poll ticks the box itself, and that must not echo back to the board as a write.
    EXPECT_TRUE(Writes().empty());

    // The user's click writes the whole register.
    Find<QCheckBox>("QX_3R_MAN_AUTO")->click();
    // The click sends exactly one write covering the whole register.
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0].first, 0x6168);
    // The poll read 0x0001, and clearing bit 0 leaves 0.
    EXPECT_EQ(Writes()[0].values, std::vector<uint16_t>{0});
    EXPECT_TRUE(Find<QGroupBox>("QX_3R_CMDS")->isHidden());
}

TEST_P(QptxWindow, AFailedPollStopsAndSaysSo)
{
    m_form->PageControl1->setCurrentIndex(1);
    // Register 8 is in the set every poll reads, whatever the sub-page.
    RefuseAt(8);
    m_form->Timer1Timer();
    EXPECT_FALSE(m_form->Timer1->isActive());
    // A failed tick stops the timer and shows one message.
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to read data from KXR"});
}

// Each case refuses the register its command touches first and expects the message that command
// shows.
TEST_P(QptxWindow, AFailedCommandSaysSo)
{
    // The manual-bit case reads the register before writing it, so its refusal fails the read and
    // shows the read message.
    const struct {
        int reg;
        std::function<void(TFormQPTX&)> click;
        QStringList messages;
    } cases[] = {
        {0x3730, [](TFormQPTX& f) { f.Button1Click(); }, {"Unable to write data to KXR"}},
        {0x373A, [](TFormQPTX& f) { f.EjectLabelClick(3); }, {"Unable to write data to KXR"}},
        {0x6168, [](TFormQPTX& f) { f.ManualBitClick(kQptx3RollManualRegister, 0x0004, true); },
         {"Unable to read data to KXR"}},
    };
    for (const auto& c : cases) {
        // The previous case's refusal and messages are dropped before this case's own are set up.
        m_board.ClearFaults();
        m_ui.shown.clear();
        RefuseAt(c.reg);
        m_board.ClearLog();
        c.click(*m_form);
        ASSERT_FALSE(Requests().empty()) << c.reg;
        // The command's first request goes to the refused register, so the failure comes from that
        // step.
        EXPECT_EQ(Requests()[0].first, c.reg);
        EXPECT_EQ(m_ui.Messages(), c.messages) << c.reg;
    }
}

TEST_P(QptxWindow, ShowingAgainAfterAMinimiseDoesNotRestartDebugMode)
{
    m_form->PageControl1->setCurrentIndex(1);
    m_board.ClearLog();
    QShowEvent restored;
    QSpontaneKeyEvent::MarkSpontaneous(restored);
    // QWidget::event is protected but QObject::event is public, so the call goes through QObject
    // to reach the form's override, as the window system's delivery does.
    static_cast<QObject*>(m_form.get())->event(&restored); // as the window system delivers it
    // A spontaneous show, such as a restore after a minimise, must not restart debug mode.
    EXPECT_TRUE(Writes().empty());
    m_form->hide();
    // A show() after hide() counts as a fresh show, so debug mode is written again while the Debug
    // page is current.
    m_form->show();
    ASSERT_FALSE(Writes().empty());
    EXPECT_EQ(Writes()[0].first, 0x6128);
}

TEST_P(QptxWindow, ShowsTheBoardNamesTheTerminalIdentified)
{
    // Before any board has been identified, the label shows kUnknownName.
    EXPECT_EQ(Find<QLabel>("KXR_FW")->text(), kUnknownName) << "nothing identified yet";
    m_form->hide();
    // The names are set while the form is hidden, so the next show has to pick them up; the third
    // name is shown as the firmware and the fourth as the project.
    SetIdentifiedBoardNames({"KXR board", "Boot 1.0", "KXR03000 V1.02.03 0BEE", "LABELLER"});
    m_form->show();
    EXPECT_EQ(Find<QLabel>("KXR_FW")->text(), "KXR03000 V1.02.03 0BEE");
    EXPECT_EQ(Find<QLabel>("KXR_PROJ")->text(), "LABELLER");
    // The identified names are shared state that the fixture's TearDown does not reset.
    ResetBoardState();
}

TEST_P(QptxWindow, SettingsReadShownAndWrittenThroughTheBinding)
{
    // Reads the whole settings block from the simulated board into the record and then into the
    // controls, with no message on success.
    m_form->ButtonReadClick();
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_EQ(Find<QLineEdit>("QX_H2_ROLL_DIAM")->text(), "750");
    EXPECT_TRUE(Find<QCheckBox>("QX_3R_PRESENT")->isChecked());
    EXPECT_EQ(Find<QComboBox>("QX_3R_ENABLE")->currentIndex(), 1);

    // A three-roll mode with no item keeps its value; an edit is read as a C scan does.
    QptxSettingsRecord().Set("HeadMode", 3, kQptxThreeRoll);
    // The HeadMode combo has no item for 3, so it shows no selection (index -1).
    m_form->ShowQptxSettings();
    EXPECT_EQ(Find<QComboBox>("QX_3R_ENABLE")->currentIndex(), -1);
    Find<QLineEdit>("QX_H1_SPEED")->setText("12abc");
    // Gathering keeps the stored 3 rather than storing the combo's -1, and reads "12abc" as 12,
    // stopping at the first character that is not a digit.
    ASSERT_TRUE(m_form->GatherQptxSettings());
    EXPECT_EQ(QptxSettingsRecord().Get("HeadMode", kQptxThreeRoll), 3) << "never -1";
    EXPECT_EQ(QptxSettingsRecord().Get("Speed", 0), 12);

    // With no leading digits the edit cannot be read, so gathering fails.
    Find<QLineEdit>("QX_H1_SPEED")->setText("fast");
    m_board.ClearLog();
    m_form->ButtonWriteClick();
    EXPECT_TRUE(Writes().empty()) << "nothing written";
    // The message names the head, the caption and the full int range.
    EXPECT_EQ(m_ui.Messages().value(0), "Head #1 Speed: enter a number from -2147483648 to 2147483647.");
}

// Each test runs over TCP and over RTU; LinkName gives each instance its name.
INSTANTIATE_TEST_SUITE_P(Links, QptxWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
