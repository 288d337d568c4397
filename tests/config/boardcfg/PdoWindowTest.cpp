// The PDO window and its edit dialog offscreen: the lists, the built-in set
// radios, Enable, Disable and Change with their refusals, the free COB-ID list,
// and the conflict check that keeps the window open.
#include "config/boardcfg/ConfigRecord.h"
#include "config/boardcfg/KXR_CobIds_Conf1.h"
#include "config/boardcfg/KXR_PDO_Conf1.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedUi.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class PdoWindow : public ::testing::Test {
protected:
    // Records and built-in tables are reset before the dialogs are created, so each test starts
    // from the same tables; both dialogs are new for each test, held in the globals the window
    // code uses.
    void SetUp() override
    {
        ResetConfigRecords();
        ResetBuiltInPdoTables();
        KXR_CobIds_Conf = new TKXR_CobIds_Conf;
        KXR_PDO_Conf = new TKXR_PDO_Conf;
    }
    void TearDown() override
    {
        // Deletes the window before its edit dialog and clears both globals, then resets the
        // records again so a set stored by one test's close does not reach the next test.
        delete KXR_PDO_Conf;
        delete KXR_CobIds_Conf;
        KXR_PDO_Conf = nullptr;
        KXR_CobIds_Conf = nullptr;
        ResetConfigRecords();
        ResetBuiltInPdoTables();
    }
    TKXR_PDO_Conf& W() { return *KXR_PDO_Conf; }
    // PdoFamily and PdoChannel are set before show(), so the lists shown are those of this family
    // and channel; tests close the window before reopening it with another.
    void Open(ConfigFamily family, int channel)
    {
        PdoFamily = family;
        PdoChannel = channel;
        W().show();
    }
    // Rows are 1-based like the lists' 001 numbering: Tx(1) is index 0. The reference points into
    // the live table, so a test can edit an entry before opening Change or check what a button did
    // to it.
    static PdoEntry& Tx(int row) { return FamilyPdoTables(PdoFamily).Tx(PdoChannel)[row - 1]; }
    static PdoEntry& Rx(int row) { return FamilyPdoTables(PdoFamily).Rx(PdoChannel)[row - 1]; }
    // Sets the current row that the buttons act on, again 1-based: row 11 is list index 10.
    void SelectTx(int row) { W().TPDO_List->setCurrentRow(row - 1); }
    void SelectRx(int row) { W().RPDO_List->setCurrentRow(row - 1); }
    // Runs the edit dialog's part while Change shows it modally.
    void WhileEditing(std::function<void(TKXR_CobIds_Conf&)> edit)
    {
        // Change shows the edit dialog modally and does not return until it closes, so the edit is
        // queued before the click; the zero-delay timer fires inside that modal loop. With the
        // dialog as context object the call is dropped if the dialog no longer exists.
        QTimer::singleShot(0, KXR_CobIds_Conf, [edit] { edit(*KXR_CobIds_Conf); });
    }
    // Selects the single exact match of line in the free COB-ID list, then clicks BitBtn4, which
    // ends the edit keeping its values. The ASSERT returns only from this helper, so a missing or
    // doubled entry fails the test without closing the dialog.
    static void Pick(TKXR_CobIds_Conf& d, const QString& line)
    {
        const auto items = d.PDO_Cob->findItems(line, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << line.toStdString();
        d.PDO_Cob->setCurrentItem(items.first());
        d.BitBtn4->click();
    }

    // Records the message boxes the window shows, read back through Messages() and Last().
    ScriptedUi m_ui;
};

TEST_F(PdoWindow, ShowsTheChannelTablesWithCaptionAndSetFromTheRecord)
{
    KxrConfigRecord.Set("PDO_SET_CH1", kRecordSetCam);
    Open(ConfigFamily::Kxr, 1);
    EXPECT_EQ(W().windowTitle(), QStringLiteral("PDOs Configuration CAN Channel 1"));
    EXPECT_TRUE(W().GroupBox3->isVisible());
    EXPECT_TRUE(W().EN_CAM_PDO->isChecked());
    ASSERT_EQ(W().TPDO_List->count(), 64);
    ASSERT_EQ(W().RPDO_List->count(), 64);
    // A row reads number : COB-ID : length : description padded to 32 characters : status; row 1
    // of the CAM set is not enabled yet.
    EXPECT_EQ(W().TPDO_List->item(0)->text(),
              QStringLiteral("001 : 309h : 8 : ") + QStringLiteral("CAM PDO Drives 33-36").leftJustified(32) +
                  QStringLiteral(" : Disabled"));
    EXPECT_EQ(W().TPDO_List->currentRow(), 0);
    EXPECT_EQ(W().RPDO_List->currentRow(), 0);
    // Showing the window changed no table.
    EXPECT_EQ(Tx(1).Enabled, 0u);
    // close() returns true when the window accepts closing, and the set stored on close is the one
    // it read.
    EXPECT_TRUE(W().close());
    EXPECT_EQ(KxrConfigRecord.Get("PDO_SET_CH1"), kRecordSetCam);
}

TEST_F(PdoWindow, BothListsHaveTheirColumnLabels)
{
    Open(ConfigFamily::Kxr, 0);
    const QStringList columns = {"Nr.", "Cob-Id", "Len", "Description", "Status"};
    // Each group's label texts, in the order findChildren returns them, must equal the five column
    // captions.
    for (QGroupBox* group : {W().GroupBox1, W().GroupBox2}) {
        QStringList captions;
        for (const QLabel* label : group->findChildren<QLabel*>())
            captions << label->text();
        EXPECT_EQ(captions, columns) << group->title().toStdString();
    }
}

TEST_F(PdoWindow, CaptionsAndCountsOfTheOtherFamilies)
{
    Open(ConfigFamily::Qmz, 0);
    EXPECT_EQ(W().windowTitle(), QStringLiteral("QMZCAN PDOs Configuration"));
    // The QMZ window hides the built-in set group, and its first row is already enabled.
    EXPECT_FALSE(W().GroupBox3->isVisible());
    EXPECT_TRUE(W().TPDO_List->item(0)->text().endsWith(QStringLiteral(": Enabled")));
    W().close();
    Open(ConfigFamily::Xol, 0);
    EXPECT_EQ(W().windowTitle(), QStringLiteral("PDOs Configuration CAN Channel 2"));
    EXPECT_EQ(W().TPDO_List->count(), 32);
    W().close();
    Open(ConfigFamily::Xol, 1);
    EXPECT_EQ(W().windowTitle(), QStringLiteral("PDOs Configuration CAN Channel 1"));
    EXPECT_EQ(W().TPDO_List->count(), 4);
    EXPECT_EQ(W().RPDO_List->count(), 4);
    W().close();
    // The other families never store a set into the KXR record.
    EXPECT_EQ(KxrConfigRecord.Get("PDO_SET_CH1"), 0);
}

TEST_F(PdoWindow, CamSetThenAHandEnabledDirectCommandRowBlocksTheClose)
{
    Open(ConfigFamily::Kxr, 0);
    // Choosing the CAM set enables its built-in rows 1 to 9, while row 11 stays disabled.
    W().EN_CAM_PDO->click();
    for (int row = 1; row <= 9; ++row)
        EXPECT_TRUE(W().TPDO_List->item(row - 1)->text().endsWith(QStringLiteral("Enabled"))) << row;
    EXPECT_TRUE(W().TPDO_List->item(10)->text().endsWith(QStringLiteral("Disabled")));
    // Built-in rows cannot be changed while a set is chosen.
    SelectTx(1);
    W().BitBtn3Click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Built-in PDOs cannot be changed (only enabled or disabled)!"));

    SelectTx(11);
    // Row 11 enabled by hand has the same COB-ID as row 9, so Close (BitBtn2) shows an error
    // naming both rows, keeps the window open and stores no set, leaving 0.
    W().BitBtn1Click();
    EXPECT_EQ(Tx(11).Enabled, 1u);
    W().BitBtn2->click();
    EXPECT_TRUE(W().isVisible());
    ASSERT_NE(m_ui.Last(), nullptr);
    EXPECT_EQ(m_ui.Last()->text, QStringLiteral("Detected Cob-Id conflict between TX PDO #11 and TX PDO #9 !"));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(KxrConfigRecord.Get("PDO_SET_CH0"), 0);

    W().BitBtn5Click(); // disable row 11 again
    // Row 11 is still selected, so it is disabled again; now the check passes, the window closes
    // and the CAM set is stored for channel 0.
    W().BitBtn2->click();
    EXPECT_FALSE(W().isVisible());
    EXPECT_EQ(KxrConfigRecord.Get("PDO_SET_CH0"), kRecordSetCam);
}

TEST_F(PdoWindow, SelectionAndCobIdRefusals)
{
    Open(ConfigFamily::Kxr, 0);
    // Clearing the selection and setting row -1 leaves the list with no current row, which Enable
    // refuses with a message.
    W().TPDO_List->clearSelection();
    W().TPDO_List->setCurrentRow(-1);
    W().BitBtn1Click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Select a TX PDO first!"));
    W().RPDO_List->setCurrentRow(-1);
    W().BitBtn4Click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Select a RX PDO first!"));

    // Row 50 has COB-ID 0, which Enable refuses until Change gives it another.
    SelectTx(50);
    W().BitBtn1Click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Cannot enable a PDO with Cob Id equal to 0.Change the PDO first!"));
    EXPECT_EQ(Tx(50).Enabled, 0u);

    // Change picks 181h (free: the drive-info rows are disabled); then Enable works.
    WhileEditing([](TKXR_CobIds_Conf& d) {
        EXPECT_EQ(d.PDO_Cob->currentRow(), -1); // COB-ID 0 is not in the list
        EXPECT_EQ(d.PDO_Cob->item(0)->text(), QStringLiteral("180h"));
        EXPECT_TRUE(d.PDO_ETimer->isEnabled());
        d.PDO_Desc->setText(QStringLiteral("Conveyor speed"));
        d.PDO_Len->setValue(4);
        d.PDO_ETimer->setValue(25);
        Pick(d, QStringLiteral("181h"));
    });
    // Change writes the description, length, timer and picked COB-ID into row 50 but leaves it
    // disabled.
    W().BitBtn3Click();
    EXPECT_EQ(Tx(50).CobId, 0x181u);
    EXPECT_EQ(Tx(50).Length, 4u);
    EXPECT_EQ(Tx(50).EventTimer, 25);
    EXPECT_EQ(PdoDescription(Tx(50)), "Conveyor speed");
    EXPECT_EQ(Tx(50).Enabled, 0u);
    W().BitBtn1Click();
    EXPECT_EQ(Tx(50).Enabled, 1u);
    // Row 50 is list index 49 and shows the new COB-ID, length and description.
    EXPECT_TRUE(W().TPDO_List->item(49)->text().startsWith(QStringLiteral("050 : 181h : 4 : Conveyor speed")));
}

TEST_F(PdoWindow, ChangeOfAnRxEntryZeroesItsTimerAndTheListOmitsUsedIds)
{
    Open(ConfigFamily::Kxr, 0);
    // An enabled TX entry's COB-ID, 2A0h, must be left out of the free list, while RX 40's own
    // 333h must stay in it.
    Tx(43).CobId = 0x2A0;
    Tx(43).Enabled = 1;
    Rx(40).CobId = 0x333;
    Rx(40).EventTimer = 99;
    SelectRx(40);
    WhileEditing([](TKXR_CobIds_Conf& d) {
        EXPECT_FALSE(d.PDO_ETimer->isEnabled());
        EXPECT_EQ(d.PDO_ETimer->value(), 0);
        EXPECT_TRUE(d.PDO_Cob->findItems(QStringLiteral("2A0h"), Qt::MatchExactly).isEmpty());
        ASSERT_GE(d.PDO_Cob->currentRow(), 0);
        EXPECT_EQ(d.PDO_Cob->currentItem()->text(), QStringLiteral("333h")); // its own, selected
        d.BitBtn4->click();
    });
    // BitBtn6 is the RX Change; an RX entry's timer is disabled in the dialog and stored as 0,
    // whatever it held before (99 here).
    W().BitBtn6Click();
    EXPECT_EQ(Rx(40).CobId, 0x333u);
    EXPECT_EQ(Rx(40).EventTimer, 0);
    // A cancelled edit changes nothing.
    Rx(40).EventTimer = 7;
    // reject() closes the dialog without keeping its values, so the timer keeps 7.
    WhileEditing([](TKXR_CobIds_Conf& d) { d.reject(); });
    W().BitBtn6Click();
    EXPECT_EQ(Rx(40).EventTimer, 7);
}

} // namespace
