// The QMZ machine selection offscreen against the simulated QMZ board, on
// both links: the codes Get accepts and refuses with the features shown, the
// firmware check, a board of another family, Set writing the code and then
// the store command, a failed write that sends no store, and the link (left
// open when it was open, closed again when the command opened it); the
// main window's Tools item that shows it modally.
#include "config/qmz/QMZ_Machine1.h"
#include "config/qmz/QmzMachine.h"

#include "platform/settings/LoadSettings.h"
#include "ide/main/Main.h"
#include "link/LinkForCommand.h"
#include "terminal/TerminalState.h"
#include "platform/NamedWindows.h"
#include "sim/qmz/QmzMachineCode.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The model names in list order, and QmzMachineRow mapping a code to its row. Codes 1000 to 1006
// give rows 0 to 6; any other code, including 0 and the largest 32-bit value, gives -1.
TEST(QmzMachineTable, SevenModelsAndTheRowOfACode)
{
    EXPECT_EQ(QmzMachineNames(),
              QStringList({"Merosa 41 LN", "Merosa 41 LN Ceph", "Merosa VR LN", "Merosa VR Mega (Pan Solo)",
                           "Merosa VR LN Ceph", "Merosa VR Mega (Pan Ceph)", "Quilvetra Q7"}));
    // The size of one table entry is pinned at 48 bytes, so any change to its fields fails here.
    EXPECT_EQ(sizeof(QmzMachineDef), 48u);
    const struct {
        uint32_t code;
        int row;
    } codes[] = {{1000, 0}, {1006, 6}, {999, -1}, {1007, -1}, {0, -1}, {0xFFFFFFFF, -1}};
    for (const auto& c : codes)
        EXPECT_EQ(QmzMachineRow(c.code, 7), c.row) << c.code;
}

// Runs once per link, TCP and RTU. SetUp starts the simulated board named by Start, then creates
// and shows the dialog; TearDown deletes the dialog before the services stop.
class QmzMachineOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { Start("qmz"); }
    void Start(const std::string& board)
    {
        StartServices(GetParam(), board);
        QMZ_Machine = new TQMZ_Machine;
        QMZ_Machine->show();
    }
    void TearDown() override
    {
        delete QMZ_Machine;
        QMZ_Machine = nullptr;
        ServicesBase::TearDown();
    }
    // Replaces only the firmware ident in the board's default identity.
    void Firmware(const char* ident)
    {
        SimIdentity id = DefaultIdentity("qmz");
        id.firmwareIdent = ident;
        WithUnit([&](SimUnit& u) { ApplyIdentity(u, id); });
    }
    // Sets the machine code the simulated board holds, the value Get reads.
    void BoardCode(uint32_t code)
    {
        With<SimQmzMachineCode>([&](SimQmzMachineCode& m) { m.SetCode(code); });
    }
    // Returns a copy taken under With, so checks read the board's state at that moment.
    SimQmzMachineCode Machine()
    {
        SimQmzMachineCode copy;
        With<SimQmzMachineCode>([&](SimQmzMachineCode& m) { copy = m; });
        return copy;
    }
    void Select(int row)
    {
        QMZ_Machine->Machine_Name->setCurrentIndex(row);
        QMZ_Machine->Machine_NameChange();
    }
    QString Shown(QComboBox* list) const { return list->currentText(); }

    ScriptedUi m_ui;
};

TEST_P(QmzMachineOnSim, GetShowsTheModelOfTheBoardsCode)
{
    TQMZ_Machine& w = *QMZ_Machine;
    EXPECT_EQ(w.objectName(), "QMZ_Machine");
    EXPECT_EQ(w.windowTitle(), "QMZ Machine Selection");
    EXPECT_EQ(FindWindowNamed(NamedWindow::QMZ_Machine), QMZ_Machine) << "the Tools menu opens it by this name";
    EXPECT_EQ(w.Machine_Name->count(), 7);
    EXPECT_EQ(w.SelectedRow(), 0);
    EXPECT_FALSE(w.GroupBox1->isEnabled()) << "the features are for display only";

    // 1006 is the last row; BitBtn4 is Get, and a valid code shows no message.
    BoardCode(1006);
    w.BitBtn4->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(" | ").toStdString();
    EXPECT_EQ(w.SelectedRow(), 6);
    EXPECT_EQ(Shown(w.Machine_Name), "Quilvetra Q7");
    EXPECT_TRUE(w.GroupBox1->isVisible());
    EXPECT_EQ(Shown(w.Mach_Type), "Digital");
    EXPECT_EQ(Shown(w.Exam_Type), "Pan Only");
    EXPECT_EQ(Shown(w.Digital_Type), "Type A");
    EXPECT_EQ(Shown(w.Panel_Type), "Reduced");
    EXPECT_TRUE(w.Digital_Type->isVisible());
    EXPECT_TRUE(w.Label3->isVisible());

    // Code 1000, row 0, is analog: the digital format list and its label are hidden.
    BoardCode(1000);
    w.BitBtn4->click();
    EXPECT_EQ(Shown(w.Machine_Name), "Merosa 41 LN");
    EXPECT_EQ(Shown(w.Mach_Type), "Analog");
    EXPECT_EQ(Shown(w.Panel_Type), "Standard");
    EXPECT_FALSE(w.Digital_Type->isVisible()) << "an analog machine has no digital format";
    EXPECT_FALSE(w.Label3->isVisible());

    // Reading the code is all Get does on the board.
    for (const SimRequest& r : Requests())
        EXPECT_EQ(r.function, 3) << DescribeRequest(r);
}

TEST_P(QmzMachineOnSim, GetRefusesACodeOutsideTheTable)
{
    TQMZ_Machine& w = *QMZ_Machine;
    for (uint32_t code : {999u, 1007u}) {
        // A different row is selected first, so the check shows that the refusal clears the
        // selection to -1 rather than leaving the previous row.
        Select(3);
        BoardCode(code);
        m_ui.shown.clear();
        w.BitBtn4->click();
        EXPECT_EQ(m_ui.Messages(), QStringList{"Machine Name not valid. Possible reasons:\n\r1) Morvan IDE not "
                                               "updated\r\n2) QMZ not configured"})
            << code;
        EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
        EXPECT_EQ(m_ui.Last()->caption, "System Message");
        EXPECT_EQ(w.SelectedRow(), -1);
        EXPECT_EQ(w.Machine_Name->currentIndex(), -1);
        EXPECT_FALSE(w.GroupBox1->isVisible()) << "an empty feature group";
    }
    // With no model selected Set asks for one and touches nothing.
    m_board.ClearLog();
    m_ui.shown.clear();
    w.BitBtn5->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Select a Machine Name!"});
    EXPECT_TRUE(m_board.Log().empty());
}

TEST_P(QmzMachineOnSim, SetWritesTheCodeThenTheStore)
{
    TQMZ_Machine& w = *QMZ_Machine;
    // Row 5 stands for code 1005.
    Select(5);
    w.BitBtn5->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"QMZ configured succesfully"});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Information);
    const std::vector<SimRequest> writes = Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].first, 80);
    // The code goes to address 80 as two 16-bit values, 0 then 1005; only after that comes the
    // store command at 0x2300, with 0 and 1.
    EXPECT_EQ(writes[0].values, (std::vector<uint16_t>{0, 1005}));
    EXPECT_EQ(writes[1].first, 0x2300);
    EXPECT_EQ(writes[1].values, (std::vector<uint16_t>{0, 1}));
    // The board's live code, its stored code and a single store must all agree.
    EXPECT_EQ(Machine().Code(), 1005u);
    EXPECT_EQ(Machine().StoredCode(), 1005u);
    EXPECT_EQ(Machine().Stores(), 1);

    // Get reads back what Set wrote.
    Select(0);
    w.BitBtn4->click();
    EXPECT_EQ(Shown(w.Machine_Name), "Merosa VR Mega (Pan Ceph)");
    EXPECT_EQ(Shown(w.Digital_Type), "Type B");
    EXPECT_EQ(Shown(w.Exam_Type), "Pan & Ceph");
}

TEST_P(QmzMachineOnSim, AFailedCodeWriteSendsNoStore)
{
    // The simulated board refuses requests at address 80, the code's address; reads fail there as
    // well as writes.
    RefuseAt(80);
    Select(2);
    QMZ_Machine->BitBtn5->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to write data to QMZ"});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    // No request of any kind may reach the store address.
    for (const SimRequest& r : m_board.Log())
        EXPECT_NE(r.first, 0x2300) << DescribeRequest(r);
    EXPECT_EQ(Machine().Stores(), 0);

    // The read of the code fails the same way: the selection stays.
    m_ui.shown.clear();
    QMZ_Machine->BitBtn4->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to read data from QMZ"});
    // The failed read leaves the row chosen before.
    EXPECT_EQ(QMZ_Machine->SelectedRow(), 2);
}

TEST_P(QmzMachineOnSim, AFailedStoreIsReported)
{
    // Only the store is refused here; it reports the same text as a refused code write.
    RefuseAt(0x2300);
    QMZ_Machine->BitBtn5->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to write data to QMZ"});
}

struct FirmwareCase {
    const char* name;
    const char* ident;
    bool accepted;
};

TEST_P(QmzMachineOnSim, FirmwareBeforeV106IsRefused)
{
    // 1.05.99 is still refused and 1.06.00 is the first version accepted. On an accepted board,
    // Get moves the row from 1 to 4 for code 1004 and Set writes that code. On a refused board,
    // Get and Set each show their own message, the row stays at 1 and nothing is written.
    const FirmwareCase cases[] = {
        {"V1.05", "QMZ-1000-1.05.00 QMZ FIRMWARE", false},
        {"V1.05.99", "QMZ-1000-1.05.99 QMZ FIRMWARE", false},
        {"V1.06", "QMZ-1000-1.06.00 QMZ FIRMWARE", true},
        {"V2.00", "QMZ-1000-2.00.00 QMZ FIRMWARE", true},
    };
    for (const FirmwareCase& c : cases) {
        Firmware(c.ident);
        BoardCode(1004);
        Select(1);
        // Cleared each round so Writes and the messages hold only this case.
        m_board.ClearLog();
        m_ui.shown.clear();
        QMZ_Machine->BitBtn4->click();
        QMZ_Machine->BitBtn5->click();
        if (c.accepted) {
            EXPECT_EQ(m_ui.Messages(), QStringList{"QMZ configured succesfully"}) << c.name;
            EXPECT_EQ(Machine().Code(), 1004u) << c.name;
        } else {
            EXPECT_EQ(m_ui.Messages(), QStringList({"At least QMZ Firmware V1.06 is required!",
                                                    "At least QMZ Firmware V1.06 is required! Configuration Aborted!"}))
                << c.name;
            EXPECT_EQ(QMZ_Machine->SelectedRow(), 1) << c.name;
            EXPECT_TRUE(Writes().empty()) << c.name;
        }
    }
}

TEST_P(QmzMachineOnSim, AnOpenLinkStaysOpenAndOneOpenedHereIsClosed)
{
    // A link that is open already is used and left open.
    ASSERT_EQ(LinkOpen.load(), 1);
    BoardCode(1001);
    QMZ_Machine->BitBtn4->click();
    EXPECT_EQ(QMZ_Machine->SelectedRow(), 1);
    EXPECT_EQ(LinkOpen.load(), 1);
    Select(4);
    QMZ_Machine->BitBtn5->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"QMZ configured succesfully"});
    EXPECT_EQ(Machine().StoredCode(), 1004u);
    EXPECT_EQ(LinkOpen.load(), 1);

    // With the link closed, each command opens it for itself and closes it again, leaving LinkOpen
    // at 0.
    CloseComm();
    BoardCode(1002);
    QMZ_Machine->BitBtn4->click();
    EXPECT_EQ(QMZ_Machine->SelectedRow(), 2);
    EXPECT_EQ(LinkOpen.load(), 0);

    m_ui.shown.clear();
    QMZ_Machine->BitBtn5->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"QMZ configured succesfully"});
    EXPECT_EQ(Machine().StoredCode(), 1002u);
    EXPECT_EQ(LinkOpen.load(), 0);

    // A board that cannot be reached: the link's own failure text.
    Settings.TcpPort = 1;
    Settings.ComPort = kSimComPort + 1;
    m_ui.shown.clear();
    QMZ_Machine->BitBtn5->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{GetParam() == Link::Tcp ? "Unable to contact Host!"
                                                                   : "Error Opening Serial Port!"});
    // The message must be the link's own failure text, unchanged.
    EXPECT_EQ(LinkOpenFailureText(), m_ui.Messages().value(0));
}

INSTANTIATE_TEST_SUITE_P(Links, QmzMachineOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

class QmzMachineOtherBoard : public QmzMachineOnSim {
protected:
    // The same fixture on a board of the other family.
    void SetUp() override { Start("kxr"); }
};

TEST_P(QmzMachineOtherBoard, IsRefused)
{
    QMZ_Machine->BitBtn4->click();
    QMZ_Machine->BitBtn5->click();
    EXPECT_EQ(m_ui.Messages(), QStringList({"Unable to read Firmware or not a QMZ Board!",
                                            "Unable to read Firmware or not a QMZ Board!"}));
    // Neither refusal changes the initial row 0, and the board receives only reads.
    EXPECT_EQ(QMZ_Machine->SelectedRow(), 0);
    for (const SimRequest& r : m_board.Log())
        EXPECT_EQ(r.function, 3) << DescribeRequest(r);
}

INSTANTIATE_TEST_SUITE_P(Links, QmzMachineOtherBoard, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// The main window's Tools > QMZ Machine Selection, on a QMZ board.
class QmzMachineMenu : public QmzMachineOnSim {
protected:
    // The link is closed after the services start, so the menu path must open it. Target board 1
    // is saved before the main window is built; that is the setting under which the Tools item is
    // expected to be visible.
    void SetUp() override
    {
        StartServices(Link::Tcp, "qmz");
        CloseComm();
        ResetTerminalState();
        Settings.TargetBoard = 1;
        EXPECT_TRUE(SaveSettings());
        Form1 = new TForm1;
        // Created with the main window as argument; TearDown deletes only the main window and then
        // clears this pointer.
        QMZ_Machine = new TQMZ_Machine(Form1);
        Form1->show();
    }
    void TearDown() override
    {
        delete Form1;
        Form1 = nullptr;
        QMZ_Machine = nullptr;
        ServicesBase::TearDown();
    }
};

TEST_F(QmzMachineMenu, ToolsItemShowsTheSelectionModally)
{
    BoardCode(1006);
    auto* item = Form1->findChild<QAction*>(QStringLiteral("QMZMachineSelection1"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible()) << "offered on a QMZ board";
    bool wasModal = false;
    // Fires once an event loop runs. If the item shows the dialog modally, trigger returns only
    // after the dialog closes, so this timer runs inside that modal loop: it records the modality,
    // clicks Get and closes the dialog.
    QTimer::singleShot(0, QMZ_Machine, [&] {
        wasModal = QMZ_Machine->isVisible() && QMZ_Machine->isModal();
        QMZ_Machine->BitBtn4->click();
        QMZ_Machine->close();
    });
    item->trigger();
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(" | ").toStdString();
    EXPECT_EQ(QMZ_Machine->Machine_Name->currentText(), "Quilvetra Q7");
    EXPECT_EQ(LinkOpen.load(), 0) << "the link Get opened is closed again";
}

} // namespace
