/*
 * Drives the gateway window TCANGateway through its actions against the simulated TCP link, with
 * ScriptedUi answering file pickers, text prompts and message boxes in queue order. The fixture
 * installs the window and its two dialogs into the globals CANGateway, CANGWObj and CANObjZuna,
 * through which the code under test reaches them, and it clears these and calls
 * ResetGatewayObjects between tests. Refresh is mostly advanced by calling Timer1Timer directly,
 * so values and writes can be checked after a known number of ticks; one test lets the real timer
 * run instead. Placement on screen, the progress range, starting and stopping, value writes and
 * their failures, list loading and saving, and defining an object through the dialogs are all
 * exercised.
 */
#include "config/gateway/CANGWObj.h"
#include "config/gateway/CANGateway.h"
#include "config/gateway/CANObjZuna.h"
#include "link/LinkForCommand.h"
#include "platform/PanelStatusBar.h"
#include "platform/ScreenCentre.h"
#include "platform/TextFile.h"
#include "platform/UpDown.h"
#include "tests/config/sdo/SdoFixture.h"
#include "tests/support/ScriptedUi.h"

#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"

#include <QAction>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Three objects on node 3. The third, index 1000, is the one the tests write to and expect the
// simulator to refuse.
const QByteArray kDriveList = QByteArray("CGO_FILE_V1_DOLV52\r\n"
                                         "003 6063 00 4 4\r\nPosition_Actual_Value\r\n"
                                         "003 2009 00 2 3\r\nDrive_Voltage_Actual_Value\r\n"
                                         "003 1000 00 4 4\r\nDevice_Type\r\n");

class GatewayWindow : public SdoBase {
protected:
    void SetUp() override
    {
        StartSdo(Link::Tcp);
        // Called before the window is built, so the window starts from an empty object table
        // whatever an earlier test left.
        ResetGatewayObjects();
        m_window = std::make_unique<TCANGateway>();
        CANGateway = m_window.get();
        CANGWObj = new TCANGWObj(m_window.get());
        CANObjZuna = new TCANObjZuna(CANGWObj);
        m_window->show();
    }
    void TearDown() override
    {
        // The window is released first; then the globals that point at it and its dialogs are
        // nulled, so nothing later reaches freed objects through them.
        m_window.reset();
        CANGateway = nullptr;
        CANGWObj = nullptr;
        CANObjZuna = nullptr;
        ResetGatewayObjects();
        SdoBase::TearDown();
    }
    TCANGateway& W() { return *m_window; }
    QString Status() { return W().StatusBar1->PanelText(0); }
    void LoadDriveList()
    {
        // The file is written first and its path is queued, so the file dialog opened by the
        // action returns that path without user input.
        const QString path = QDir::home().filePath(QStringLiteral("drive.cgo"));
        ASSERT_TRUE(WriteFileAtomically(path, kDriveList));
        m_ui.fileAnswers.enqueue(path);
        W().LoadObjectList1->trigger();
        ASSERT_EQ(W().ListBox1->count(), 3);
    }
    void Tick(int n)
    {
        // Stops early once refresh is no longer running, so no ticks run after a failure.
        for (int i = 0; i < n && W().Running(); ++i)
            W().Timer1Timer();
    }
    void StartRefresh()
    {
        // Clicking the check box starts or stops the refresh, as a user would.
        W().CheckCANObj->click();
    }

    ScriptedUi m_ui;
    std::unique_ptr<TCANGateway> m_window;
};

TEST_F(GatewayWindow, ShowsStoppedAtTheBottomLeft)
{
    EXPECT_EQ(W().windowTitle(), QStringLiteral("CANopen Gateway"));
    EXPECT_FALSE(W().CheckCANObj->isChecked());
    EXPECT_EQ(Status(), QStringLiteral("Data Refresh Stopped"));
    EXPECT_FALSE(W().ChangeObjectValue1->isEnabled());
    EXPECT_TRUE(W().AddObject1->isEnabled());
    // Opens with its outer frame against the bottom-left corner of the screen's available area.
    const QRect area = W().screen()->availableGeometry();
    EXPECT_EQ(W().frameGeometry().left(), area.left());
    EXPECT_EQ(W().frameGeometry().bottom(), area.bottom());
}

// Where a panel it keeps clear of lies under its corner, it opens just above
// the highest such panel; its size is kept, and where there is no room for it
// it stays in the corner.
TEST_F(GatewayWindow, OpensClearOfThePanelsItKeepsClearOfWhereTheScreenHasRoom)
{
    const QRect area = W().screen()->availableGeometry();
    const QRect corner = W().frameGeometry();
    const int left = area.left();
    const int width = corner.width();
    // A moved window is measured by FrameGeometry, the rectangle it covers on screen, so its
    // height is taken the same way to predict its top.
    const int height = FrameGeometry(&W()).height();
    const QSize size = W().size();
    // Moved, it is placed by the rectangle it covers on the screen.
    const struct {
        const char* what;
        std::vector<QRect> panels;
        bool moved;
        int top;
    } kCases[] = {
        {"no panel", {}, false, corner.top()},
        {"a panel right of it", {{left + width + 10, area.bottom() - 50, 100, 40}}, false, corner.top()},
        {"panels under its corner", {{left, area.bottom() - 90, 300, 40}, {left + 20, area.bottom() - 30, 300, 20}},
         true, area.bottom() - 90 - height},
        {"no room", {{left, area.top() + 10, 300, area.height() - 20}}, false, corner.top()},
    };
    // Each case installs its panels, then hides and shows the window so that placement runs again.
    // A panel to the right is not under the corner. Panels with tops at bottom - 90 and bottom -
    // 30 put the window just above the higher one, at bottom - 90 - height. A panel covering all
    // but 20 pixels of the height leaves no room.
    for (const auto& c : kCases) {
        SetGatewayKeepClear([&] { return c.panels; });
        W().hide();
        W().show();
        const QRect at = c.moved ? FrameGeometry(&W()) : W().frameGeometry();
        EXPECT_EQ(at.top(), c.top) << c.what;
        EXPECT_EQ(at.left(), c.moved ? left : corner.left()) << c.what;
        EXPECT_EQ(W().size(), size) << c.what;
    }
    // Clears the keep-clear source, so later tests open in the corner again.
    SetGatewayKeepClear({});
}

// The bar's maximum is the object count; with no objects it stays an empty
// bar, never Qt's busy animation.
TEST_F(GatewayWindow, ProgressMaximumFollowsTheCount)
{
    // A bar whose minimum equals its maximum is Qt's busy indicator.
    const auto busy = [this] { return W().ProgressBar1->maximum() == W().ProgressBar1->minimum(); };
    EXPECT_FALSE(busy());
    LoadDriveList();
    EXPECT_EQ(W().ProgressBar1->maximum(), 3);
    W().ListBox1->item(1)->setSelected(true);
    W().DeleteObject1->trigger();
    // Deleting one selected row lowers the maximum from 3 to 2.
    EXPECT_EQ(W().ProgressBar1->maximum(), 2);
    W().DeleteAllObjects1->trigger();
    EXPECT_FALSE(busy());
    EXPECT_EQ(W().ProgressBar1->value(), 0);
}

TEST_F(GatewayWindow, NothingToRefreshIsTold)
{
    StartRefresh();
    // An empty table does not start: exactly one message is shown and the box stays unchecked.
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("No Objects to Refresh")});
    EXPECT_FALSE(W().CheckCANObj->isChecked());
    EXPECT_FALSE(W().Running());
}

TEST_F(GatewayWindow, RefreshShowsValuesAndWritesAValue)
{
    LoadDriveList();
    StartRefresh();
    EXPECT_TRUE(W().Running());
    EXPECT_EQ(Status(), QStringLiteral("Data Refresh Running"));
    EXPECT_TRUE(W().ChangeObjectValue1->isEnabled());
    EXPECT_FALSE(W().AddObject1->isEnabled());
    // Twenty ticks are enough to read all three objects at least once.
    Tick(20);
    EXPECT_TRUE(W().ListBox1->item(1)->text().endsWith(QStringLiteral("= 240 (00F0H)")));
    // Device_Type is a Dint, so this positive value shows eight hex digits.
    EXPECT_TRUE(W().ListBox1->item(2)->text().endsWith(QStringLiteral("= 131474 (00020192H)")));

    W().ListBox1->item(0)->setSelected(true);
    // Text that does not parse gives a message and leaves no write pending.
    m_ui.textAnswers.enqueue(QStringLiteral("abc"));
    W().ChangeObjectValue1->trigger();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Not Valid Value!"));
    EXPECT_FALSE(W().Refresh().WritePending());

    // -2 parses and is queued. A second change while it waits is refused with a message instead of
    // replacing it.
    m_ui.textAnswers.enqueue(QStringLiteral("-2"));
    W().ChangeObjectValue1->trigger();
    EXPECT_TRUE(W().Refresh().WritePending());
    m_ui.textAnswers.enqueue(QStringLiteral("5"));
    W().ChangeObjectValue1->trigger();
    EXPECT_EQ(m_ui.Messages().last(),
              QStringLiteral("An Object write request is still under processing. Please retry in few seconds!"));
    // Within eight ticks the write is done, and row 0 shows -2 in Dint form.
    Tick(8);
    EXPECT_FALSE(W().Refresh().WritePending());
    EXPECT_TRUE(W().ListBox1->item(0)->text().contains(QStringLiteral("= -2 (FFFFFFFEH)")));

    W().CheckCANObj->click();
    EXPECT_FALSE(W().Running());
    EXPECT_EQ(Status(), QStringLiteral("Data Refresh Stopped"));
    // Stopped: a double click changes nothing.
    const int asked = int(m_ui.shown.size());
    W().ChangeObjectValue1Click();
    EXPECT_EQ(int(m_ui.shown.size()), asked);
}

TEST_F(GatewayWindow, RefusedWriteEndsTheRefreshVisibly)
{
    LoadDriveList();
    StartRefresh();
    // Row 2 is Device_Type, which the simulator refuses to write.
    W().ListBox1->item(2)->setSelected(true);
    m_ui.textAnswers.enqueue(QStringLiteral("7"));
    W().ChangeObjectValue1->trigger();
    Tick(20);
    // The refusal is told as information and ends the refresh, with the box unchecked and the
    // status back to stopped.
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Error changing object value!"));
    EXPECT_EQ(m_ui.shown.last().caption, kCaptionInformation);
    EXPECT_FALSE(W().Running());
    EXPECT_FALSE(W().CheckCANObj->isChecked());
    EXPECT_EQ(Status(), QStringLiteral("Data Refresh Stopped"));
    EXPECT_FALSE(W().Refresh().WritePending());
    // The refused object shows Error!!!, and AddObject1 is enabled again because refresh has
    // stopped.
    EXPECT_TRUE(W().ListBox1->item(2)->text().endsWith(QStringLiteral("Error!!!")));
    EXPECT_TRUE(W().AddObject1->isEnabled());
}

TEST_F(GatewayWindow, LinkFailureStopsTheRefresh)
{
    LoadDriveList();
    StartRefresh();
    // With a fault at 0x205 reads fail, and within three ticks the refresh aborts with a message.
    RefuseAt(0x205);
    Tick(3);
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Unable to read data! Objects Refresh Aborted!"));
    EXPECT_FALSE(W().CheckCANObj->isChecked());
    EXPECT_FALSE(W().Running());
}

TEST_F(GatewayWindow, BadListIsRefusedAndTheListStays)
{
    LoadDriveList();
    const QString path = QDir::home().filePath(QStringLiteral("bad.cgo"));
    // Length 3 makes the file unrecognized, as in the parser tests.
    ASSERT_TRUE(WriteFileAtomically(path, "CGO_FILE_V1_DOLV52\r\n003 6063 00 3 4\r\nx\r\n"));
    m_ui.fileAnswers.enqueue(path);
    W().LoadObjectList1->trigger();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Not recognized CANopen Objects List File!"));
    EXPECT_EQ(W().ListBox1->count(), 3);
    // Both the list box and the GatewayObjects table keep the three earlier objects.
    EXPECT_EQ(GatewayObjects.count, 3);

    // A path to a file that does not exist gives an open error instead.
    m_ui.fileAnswers.enqueue(QDir::home().filePath(QStringLiteral("missing.cgo")));
    W().LoadObjectList1->trigger();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Error Opening File!"));

    const QString saved = QDir::home().filePath(QStringLiteral("saved.cgo"));
    m_ui.fileAnswers.enqueue(saved);
    // Saving the unchanged list writes exactly the bytes that were loaded.
    W().SaveObjectList1->trigger();
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(saved, bytes));
    EXPECT_EQ(bytes, kDriveList);
}

TEST_F(GatewayWindow, DefinitionFromTheDriveObjectsAndTheLinkReopened)
{
    // The link is opened first, so the test can see whether the dialog closes it.
    ASSERT_EQ(OpenComm(), 0);
    CANGWObj->DevId->SetPosition(5);
    bool linkClosedMeanwhile = false;
    // The object dialog runs inside AddObject1's trigger, so its checks are queued with singleShot
    // and run within the dialog's event loop. The picker opened by BitBtn3Click is handled the
    // same way, one level deeper.
    QTimer::singleShot(0, CANGWObj, [&] {
        linkClosedMeanwhile = LinkOpen == 0;
        QTimer::singleShot(0, CANObjZuna, [&] {
            const auto rows = CANObjZuna->ListBox1->findItems(QStringLiteral("Position_Actual_Value"), Qt::MatchExactly);
            ASSERT_EQ(rows.size(), 1);
            CANObjZuna->ListBox1->setCurrentItem(rows[0]);
            CANObjZuna->accept();
        });
        // Picking Position_Actual_Value fills index, subindex, length, type and description from
        // the drive object definitions.
        CANGWObj->BitBtn3Click();
        EXPECT_EQ(CANGWObj->DevObjIdx->text(), QStringLiteral("6063"));
        EXPECT_EQ(CANGWObj->DevObjSub->text(), QStringLiteral("00"));
        EXPECT_EQ(CANGWObj->DevObjLen->currentText(), QStringLiteral("4"));
        EXPECT_EQ(CANGWObj->DevObjDType->currentText(), QStringLiteral("Dint"));
        EXPECT_EQ(CANGWObj->DevObjDesc->text(), QStringLiteral("Position_Actual_Value"));
        QTimer::singleShot(0, CANGWObj, [&] { CANGWObj->reject(); });
        CANGWObj->accept();
    });
    W().AddObject1->trigger();
    // The link was closed while the dialog was open and is open again afterwards.
    EXPECT_TRUE(linkClosedMeanwhile);
    EXPECT_EQ(LinkOpen.load(), 1);
    ASSERT_EQ(GatewayObjects.count, 1);
    EXPECT_EQ(GatewayObjects.objects[0].node, 5u);
    EXPECT_EQ(GatewayObjects.objects[0].index, 0x6063u);
    EXPECT_EQ(W().ListBox1->item(0)->text(), QStringLiteral("005:6063.00:4:Position_Actual_Value     = ????"));

    // A link that cannot be opened again after the dialog is told.
    W().ListBox1->item(0)->setSelected(true);
    QTimer::singleShot(0, CANGWObj, [&] {
        // With TcpPort set to 1, reopening the link after the cancelled dialog fails; the failure
        // text is shown and the link stays closed.
        Settings.TcpPort = 1;
        CANGWObj->reject();
    });
    W().ChangeObjectDef1->trigger();
    EXPECT_EQ(m_ui.Messages().last(), LinkOpenFailureText());
    EXPECT_EQ(LinkOpen.load(), 0);
}

} // namespace

namespace {

// The terminal's "CANopen Gateway" item shows the window without blocking; the
// refresh then runs on its timer.
TEST_F(GatewayWindow, TerminalItemShowsItAndTheTimerRefreshes)
{
    // The fixture's window is hidden first, so only the terminal item can make it visible again.
    m_window->hide();
    TTerminal terminal;
    terminal.show();
    terminal.CANopenGateway1->trigger();
    ASSERT_TRUE(W().isVisible());
    EXPECT_FALSE(W().isModal());
    const QString path = QDir::home().filePath(QStringLiteral("drive.cgo"));
    QByteArray list = "CGO_FILE_V1_DOLV52\r\n";
    // Eleven objects. Row 10 is on node 9, which does not answer, and row 4 is a Real expected to
    // read 1.5.
    for (const char* line : {"003 6063 00 4 4\r\nPosition_Actual_Value", "003 606C 00 4 4\r\nVelocity_Actual_Value",
                             "003 2009 00 2 3\r\nDrive_Voltage_Actual_Value", "003 200A 00 2 3\r\nDrive_Temperature",
                             "003 2021 01 4 5\r\nMotor_Gear_Ratio", "003 6404 01 2 2\r\nAnalog_In[0]",
                             "003 6000 01 1 1\r\nB0_Digital_Inputs", "003 4001 01 1 0\r\nDirect_Command_CMD",
                             "003 4000 07 2 3\r\nNodeId", "034 4000 08 2 3\r\nBaudRate", "009 1000 00 4 4\r\nAbsent_Node"})
        list += QByteArray(line) + "\r\n";
    ASSERT_TRUE(WriteFileAtomically(path, list));
    m_ui.fileAnswers.enqueue(path);
    W().LoadObjectList1->trigger();
    W().CheckCANObj->click();
    ASSERT_TRUE(W().Running());
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 20000 && W().ListBox1->item(10)->text().endsWith(QStringLiteral("????")))
        QTest::qWait(20);
    EXPECT_TRUE(W().ListBox1->item(10)->text().endsWith(QStringLiteral("Error!!!")));
    EXPECT_TRUE(W().ListBox1->item(4)->text().endsWith(QStringLiteral("= 1.5")));
    // Closing the window stops the refresh.
    W().close();
    EXPECT_FALSE(W().Running());
}

} // namespace
