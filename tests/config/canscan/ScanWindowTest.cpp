/*
 * Drives the CANopen network scan window (TCANScan1) and its config dialog (TCANScanCfg1) against
 * simulated boards on a TCP link. The ScanWindow fixture uses ScanBase to start a simulated board
 * and then closes the link. It then builds the window, points the globals CANScan1 and CANScanCfg1
 * at the new objects and shows the window. TearDown clears those globals before it destroys the
 * window and only then runs the base teardown. The tests check which channel choices and baud
 * controls each board type shows, and that a scan fills the list and refuses to close while it
 * runs. They also check that the vendor-id message fits the status line and that the dialog shows
 * out-of-range values without reporting them as changes.
 */
#include "config/canscan/CANScan1.h"
#include "config/canscan/CANScanCfg1.h"
#include "platform/PanelStatusBar.h"
#include "platform/UpDown.h"
#include "tests/config/canscan/ScanFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class ScanWindow : public ScanBase {
protected:
    // The board is started first and the window built afterwards, because the tests read the
    // window's channel and baud controls right after show, with no scan run.
    void Open(const std::string& board)
    {
        StartScan(Link::Tcp, board);
        CloseComm(); // the window opens the link for each command itself
        m_window = std::make_unique<TCANScan1>();
        CANScan1 = m_window.get();
        CANScanCfg1 = new TCANScanCfg1(m_window.get());
        m_window->show();
    }
    // The globals are cleared first so they never point at a destroyed window, and ScanBase tears
    // down only after the window is gone.
    void TearDown() override
    {
        CANScanCfg1 = nullptr;
        CANScan1 = nullptr;
        m_window.reset();
        ScanBase::TearDown();
    }
    // Stays empty in tests that build their own window on the stack, so reset() in TearDown then
    // does nothing.
    std::unique_ptr<TCANScan1> m_window;
};

TEST_F(ScanWindow, KxrShowsBothChannelsAndTheBoardsBaud)
{
    Open("kxr");
    TCANScan1& w = *m_window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("CANopen Network Scan"));
    EXPECT_TRUE(w.CN2CN3->isVisibleTo(&w));
    EXPECT_EQ(w.CN2Only->text(), QStringLiteral("CAN 1 Only"));
    EXPECT_TRUE(w.CN2Only->isChecked());
    EXPECT_TRUE(w.CANBR->isVisibleTo(&w));
    EXPECT_EQ(w.CANBR->currentText(), QStringLiteral("500K"));
    // Building and showing the window leaves no link open.
    EXPECT_EQ(LinkOpen.load(), 0);

    // The CAN settings are set before the scan; the vendor-id test below sets none and gets only
    // the status-line message.
    SetCanSettings("0x29A", nullptr, nullptr);
    // Picks CN2CN3 instead of the default CN2Only before the scan starts.
    w.CN2CN3->setChecked(true);
    bool refusedClose = false;
    int pumps = 0;
    // The hook runs on every message pump inside the scan. On the 40th pump it tries to close the
    // window mid-scan and records whether the window stayed visible.
    SetProcessMessagesHook([&] {
        if (++pumps == 40) {
            w.close();
            refusedClose = w.isVisible();
        }
    });
    // The click returns only when the scan is over, because the hook pumps run inside it, so the
    // checks below see the finished list.
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_TRUE(refusedClose);
    // ASSERT ends the test here if fewer than 64 lines came, so item(33) is never read out of
    // range.
    ASSERT_EQ(w.ListBox1->count(), 64);
    EXPECT_EQ(w.ListBox1->item(33)->text(), QStringLiteral("Id 034: Device Type: 402 (ZUNA Motion Module)"));
    // Once the scan is over the start button is enabled again and the link is closed.
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_EQ(LinkOpen.load(), 0);
}

// One row per one-channel board: the gtest name, the board passed to Open, and the caption CN2Only
// must show.
struct BoardCase {
    const char* name;
    std::string board;
    const char* caption;
};

class ScanWindowBoards : public ScanWindow, public ::testing::WithParamInterface<BoardCase> {};

// On these boards CN2CN3 is hidden and CN2Only, already checked, carries the board's own caption.
TEST_P(ScanWindowBoards, OneChannelBoards)
{
    Open(GetParam().board);
    EXPECT_FALSE(m_window->CN2CN3->isVisibleTo(m_window.get()));
    EXPECT_EQ(m_window->CN2Only->text(), QString::fromLatin1(GetParam().caption));
    EXPECT_TRUE(m_window->CN2Only->isChecked());
}

// The name field becomes the instance's suffix, so each must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Boards, ScanWindowBoards,
                         ::testing::Values(BoardCase{"Qmz", "qmz", "CAN (XC26)"},
                                           BoardCase{"Xol00ct", "xol00ct", "CAN 2 (J5)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the maker's vendor id the status line says what to set, and shows
// all of it at the window's width: the key, the form of its value, the file.
TEST_F(ScanWindow, TheVendorIdNeededShowsWholeInTheStatusLine)
{
    Open("xol00ct");
    TCANScan1& w = *m_window;
    // Lets the window settle its size before width and height are taken as the baseline.
    QApplication::processEvents();
    const int width = w.width();
    const int height = w.height();
    // The scan starts without any CAN settings set, so it ends with the vendor-id text in panel 0.
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    // A few pumps give the panel time to relayout and the window time to grow after the text
    // arrives.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_EQ(w.StatusBar1->PanelText(0), VendorIdNotConfiguredText());
    // Looks up the first panel's label inside PanelStatusBar by its object name.
    auto* panel = w.StatusBar1->findChild<QLabel*>(QStringLiteral("Panel0"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), VendorIdNotConfiguredText());
    EXPECT_TRUE(panel->toolTip().isEmpty()) << "nothing is left for the tip";
    const QRect room = panel->contentsRect();
    // The word-wrapped bounding box at the label's own width is the room the text needs, and it
    // must fit inside contentsRect both ways.
    const QRect needed = panel->fontMetrics().boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft, panel->text());
    EXPECT_LE(needed.width(), room.width());
    EXPECT_LE(needed.height(), room.height()) << "needs " << needed.height() << " px, has " << room.height();
    // Requiring more than two font lines of height makes the fit checks above cover wrapped text.
    EXPECT_GT(needed.height(), 2 * panel->fontMetrics().height()) << "the text takes more than one line";
    // Maps the panel's origin into window coordinates so the whole panel rectangle can be tested
    // against the window's rect.
    const QRect inWindow(panel->mapTo(&w, QPoint(0, 0)), panel->size());
    EXPECT_TRUE(w.rect().contains(inWindow)) << "the whole panel is in the window";
    EXPECT_EQ(w.width(), width) << "the window keeps its width";
    EXPECT_GT(w.height(), height) << "it grows to take the lines";
    // The growth goes to the status line without pushing the list below its minimum height.
    EXPECT_GE(w.ListBox1->height(), w.ListBox1->minimumHeight());
}

TEST_F(ScanWindow, BoardWithoutTheBaudRegisterHidesTheChoice)
{
    // Builds its own window instead of calling Open, because the fault must be put on the unit
    // after the board starts and before any window reads it.
    StartScan(Link::Tcp);
    SimSdoFaults f;
    f.noBaudRegister = true;
    // Network hands over the unit and the network; the fault makes the unit answer without the
    // baud register.
    Network([&](SimUnit& u, SimCanNetwork& n) { n.SetFaults(u, f); });
    CloseComm();
    // A stack window rather than m_window, so it is destroyed at the end of the test body.
    TCANScan1 w;
    w.show();
    // When the register cannot be read, both the baud choice and Label1 are hidden.
    EXPECT_FALSE(w.CANBR->isVisibleTo(&w));
    EXPECT_FALSE(w.Label1->isVisibleTo(&w));
}

// A value the controls cannot hold is shown as it is and is not a change.
TEST(ScanConfigDialog, OutOfRangeValuesAreShownAndNeverWrittenBack)
{
    // No board or fixture: the dialog is tested on its own.
    TCANScanCfg1 dialog;
    // Neither value fits the controls: Edit1 shows 100 as text, and the combo selects nothing and
    // shows 5 as its placeholder.
    dialog.SetValues(100, 5);
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog.DevBaudRate->currentIndex(), -1);
    EXPECT_EQ(dialog.DevBaudRate->placeholderText(), QStringLiteral("5"));
    // Values that were only shown count as no change, so both Changed calls return 0.
    EXPECT_FALSE(dialog.ChangedNodeId());
    EXPECT_FALSE(dialog.ChangedBaud());

    // Node id 12 and baud index 1 (500K) are both in range.
    dialog.SetValues(12, 1);
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog.DevBaudRate->currentText(), QStringLiteral("500K"));
    EXPECT_FALSE(dialog.ChangedNodeId());
    // Up one step gives 13, which is reported; StepDown returns to 12, the value that was set, so
    // no change is reported.
    dialog.DevNodeId->StepUp();
    EXPECT_EQ(dialog.ChangedNodeId(), 13);
    dialog.DevNodeId->StepDown();
    EXPECT_FALSE(dialog.ChangedNodeId()); // back where it was
    // setCurrentIndex alone does not emit activated, so the test emits it the way a user pick
    // would, and the dialog then reports index 3.
    dialog.DevBaudRate->setCurrentIndex(3);
    emit dialog.DevBaudRate->activated(3);
    EXPECT_EQ(dialog.ChangedBaud(), 3);
}

} // namespace
