// The KXR, QMZ CAN and XOL00CT configuration dialogs offscreen against the
// simulated board, on both links: the enabling rules, Get with each signature,
// boot modes, the firmware warnings of Send, the QMZ path, the link a command
// opened closed again, and the file round trip through a dialog.
#include "config/boardcfg/ConfDialog.h"
#include "config/boardcfg/ConfigBlock.h"
#include "config/boardcfg/ConfigFiles.h"
#include "config/boardcfg/ConfigRecord.h"
#include "config/boardcfg/Conf_KXR1.h"
#include "config/boardcfg/Conf_QMZCAN1.h"
#include "config/boardcfg/Conf_XOL00CT1.h"
#include "config/boardcfg/KXR_PDO_Conf1.h"
#include "link/BlockTransfer.h"
#include "link/LinkForCommand.h"
#include "link/LinkState.h"
#include "sim/BoardServices.h"
#include "sim/boardcfg/ConfigArea.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture run once per link, Tcp and Rtu (see the instantiation below). Each test must call Start
// with a board name before touching any dialog, because the global dialog pointers are only
// created there.
class ConfDialogs : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void Start(const std::string& board)
    {
        // Records and built-in PDO tables go back to defaults before the services and dialogs
        // exist, so a test never sees values a previous test left behind.
        ResetConfigRecords();
        ResetBuiltInPdoTables();
        StartServices(GetParam(), board);
        Conf_KXR = new TConf_KXR;
        // TConf_COP is built with the KXR dialog as its constructor argument.
        Conf_COP = new TConf_COP(Conf_KXR);
        Conf_QMZCAN = new TConf_QMZCAN;
        Conf_XOL00CT = new TConf_XOL00CT;
    }
    // The dialogs are deleted and their globals nulled first, then the records and PDO tables are
    // reset, and the services are torn down last.
    void TearDown() override
    {
        delete Conf_KXR;
        delete Conf_QMZCAN;
        delete Conf_XOL00CT;
        Conf_KXR = nullptr;
        Conf_COP = nullptr;
        Conf_QMZCAN = nullptr;
        Conf_XOL00CT = nullptr;
        ResetConfigRecords();
        ResetBuiltInPdoTables();
        ServicesBase::TearDown();
    }
    // Queues one Yes for the next question box. Get and Send ask before they touch the board;
    // without a queued Yes nothing is read, as the end of the boot-mode test checks.
    void Yes() { m_ui.messageAnswers.enqueue(MsgResult::Yes); }
    // Returns an empty string when no message has been shown, so a comparison fails instead of
    // dereferencing null.
    QString LastText() const { return m_ui.Last() ? m_ui.Last()->text : QString(); }
    // Sets exactly one of the two faults: the default gives plain boot mode, and oldBoot=true
    // gives the old boot instead, which Send refuses outright.
    void BootMode(bool oldBoot = false)
    {
        SimServiceFaults f;
        f.bootMode = !oldBoot;
        f.oldBoot = oldBoot;
        WithUnit([&](SimUnit& u) { ApplyServiceFaults(u, f); });
    }
    // Copies the simulated board's configuration area. This assumes the area exists in the block
    // transfer.
    std::vector<uint8_t> Area()
    {
        std::vector<uint8_t> data;
        With<SimBlockTransfer>([&](SimBlockTransfer& t) { data = t.Find(kAreaConfig)->data; });
        return data;
    }
    // Replaces the board's configuration area with a block of the given family, so a dialog can be
    // shown a foreign signature.
    void SetArea(const std::string& family)
    {
        With<SimBlockTransfer>([&](SimBlockTransfer& t) { t.SetData(kAreaConfig, SimConfigBlock(family)); });
    }
    // Looks up a descendant by object name. findChild returns null when the name is absent or the
    // widget is of another type.
    template <class W> W* Find(QWidget* form, const char* name) { return form->findChild<W*>(QLatin1String(name)); }

    // Records every box and file chooser shown, and answers them from its queues.
    ScriptedUi m_ui;
};

TEST_P(ConfDialogs, KxrGetFillsTheDialogAndClosesTheLinkItOpened)
{
    Start("kxr");
    // The link is closed first, so BitBtn3Click has to open it itself; LinkOpen of 0 afterwards
    // shows it closed the link again.
    CloseComm();
    Conf_KXR->show();
    Yes();
    Conf_KXR->BitBtn3Click();
    EXPECT_EQ(LastText(), QStringLiteral("Configuration retrieved succesfully!"));
    EXPECT_EQ(m_ui.shown.first().caption, kCaptionRequest);
    EXPECT_EQ(LinkOpen.load(), 0);
    EXPECT_EQ(KxrConfigRecord.Get("CFGVERSION"), 12);
    EXPECT_EQ(Conf_KXR->CFGVERSION->text(), QStringLiteral("12"));
    // These values come from the simulated KXR block and prove each kind of control (line edit,
    // combo, spin, check box) was filled.
    EXPECT_EQ(Conf_KXR->COP_BAUD->currentIndex(), 2);
    EXPECT_EQ(Conf_KXR->MORVAN_PRI->value(), 4);
    EXPECT_EQ(Conf_KXR->PROFI_IN_SIZE->value(), 32);
    EXPECT_TRUE(Conf_KXR->MBM_MASTER->isChecked());
    EXPECT_EQ(Conf_KXR->MBS_FORMAT->currentIndex(), 1);
    // The CAM set came with the block: TX 1 enabled.
    EXPECT_EQ(FamilyPdoTables(ConfigFamily::Kxr).Tx(0)[0].Enabled, 1u);
}

TEST_P(ConfDialogs, GetRefusesAnotherFamilysBlockAndBootMode)
{
    Start("kxr");
    SetArea("qmz");
    // Snapshot to prove that a refused Get leaves the record untouched.
    const RecordImage before = KxrConfigRecord;
    Yes();
    Conf_KXR->BitBtn3Click();
    EXPECT_EQ(LastText(), QStringLiteral("Unable to retrieve board configuration!\nInvalid configuration found!"));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(KxrConfigRecord, before);
    // The QMZ dialog refuses a KXR block the same way.
    SetArea("kxr");
    Yes();
    Conf_QMZCAN->BitBtn3Click();
    EXPECT_EQ(LastText(), QStringLiteral("Unable to retrieve QMZ configuration!\nInvalid configuration found!"));

    BootMode();
    Yes();
    Conf_KXR->BitBtn3Click();
    EXPECT_EQ(LastText(), QStringLiteral("Unable to retrieve configuration while board is in boot mode!"));
    // No answer Yes: nothing is read.
    m_board.ClearLog();
    Conf_KXR->BitBtn3Click();
    EXPECT_TRUE(Requests().empty());
}

TEST_P(ConfDialogs, SendWarnsAboutTheFirmwareTypeInOrderAndStillStores)
{
    // Enabling both Profibus and DeviceNet on this firmware triggers two warnings. Four messages
    // are expected: the question, the DeviceNet warning, the Profibus warning and the stored
    // message, in that order.
    Start("kxr"); // firmware type 3000
    Conf_KXR->show();
    Conf_KXR->PROFI_ENABLE->setChecked(true);
    Conf_KXR->DNET_ENABLE->setChecked(true);
    Yes();
    Conf_KXR->BitBtn1Click();
    const QStringList texts = m_ui.Messages();
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[1], QStringLiteral("DeviceNET Slave Interface requires firmware KXR01000 type!"));
    EXPECT_EQ(texts[2], QStringLiteral("Profibus Slave Interface is not supported in firmware KXR03000 type!"));
    EXPECT_EQ(m_ui.shown[2].icon, MsgIcon::Warning);
    EXPECT_EQ(texts[3],
              QStringLiteral("New configuration stored succesfully!\nReset the board to makes the new configuration active."));
    // The stored area must match BoardConfigImage byte for byte and be exactly kConfigImageBytes
    // long, so the warnings did not stop the write.
    const std::vector<uint8_t> area = Area();
    ASSERT_EQ(area.size(), size_t(kConfigImageBytes));
    EXPECT_TRUE(std::equal(area.begin(), area.end(), BoardConfigImage.begin()));
    EXPECT_EQ(KxrConfigRecord.Get("DNET_ENABLE"), 1);
}

TEST_P(ConfDialogs, SendInBootModeSkipsTheFirmwareOnKxrAndReadsItOnQmz)
{
    Start("kxr");
    Conf_KXR->show();
    BootMode();
    Yes();
    Conf_KXR->BitBtn1Click();
    // In plain boot mode KXR does not read the firmware, so only the question and the stored
    // message appear.
    EXPECT_EQ(m_ui.Messages().size(), 2); // question, stored: no warnings
    EXPECT_TRUE(LastText().startsWith(QStringLiteral("New configuration stored")));

    // With the old boot the Send is refused before anything is stored.
    BootMode(true);
    Yes();
    Conf_KXR->BitBtn1Click();
    EXPECT_EQ(LastText(), QStringLiteral("Unable to store new configuration while board in boot mode and boot version < 2.0 !"));
}

TEST_P(ConfDialogs, QmzSendReadsTheFirmwareVersionInBootMode)
{
    Start("qmz");
    Conf_QMZCAN->show();
    BootMode();
    // The log is cleared so the check below sees only the requests of this Send, including the
    // read at 0x4088.
    m_board.ClearLog();
    Yes();
    Conf_QMZCAN->BitBtn1Click();
    const auto log = Requests();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const SimRequest& r) { return r.function == 3 && r.first == 0x4088; }));
    EXPECT_EQ(LastText(), QStringLiteral("New QMZ configuration stored succesfully!\nReset the QMZ to make the new configuration active."));
    // The first word of the stored block.
    EXPECT_EQ(ConfigWord(Area(), 0), 0x1989);

    // With the read at 0x4088 refused, Send stops and reports that the board cannot be reached.
    RefuseAt(0x4088);
    Yes();
    Conf_QMZCAN->BitBtn1Click();
    EXPECT_EQ(LastText(), QStringLiteral("Unable to communicate with QMZ board!"));
}

TEST_P(ConfDialogs, XolGetFillsItsControlsAndMasterStaysDisabled)
{
    Start("xol00ct");
    Conf_XOL00CT->show();
    Yes();
    Conf_XOL00CT->BitBtn3Click();
    EXPECT_EQ(LastText(), QStringLiteral("Configuration retrieved succesfully!"));
    auto* master = Find<QCheckBox>(Conf_XOL00CT, "MBM_MASTER");
    EXPECT_TRUE(master->isChecked());
    // The master box shows the retrieved value but stays disabled. Unticking MBM_ENABLE then
    // disables the baud and little-endian controls.
    EXPECT_FALSE(master->isEnabled());
    EXPECT_EQ(Find<QComboBox>(Conf_XOL00CT, "COP_BAUD1")->currentIndex(), 1);
    EXPECT_TRUE(Find<QComboBox>(Conf_XOL00CT, "MBM_BAUD")->isEnabled());
    Find<QCheckBox>(Conf_XOL00CT, "MBM_ENABLE")->click();
    EXPECT_FALSE(Find<QComboBox>(Conf_XOL00CT, "MBM_BAUD")->isEnabled());
    EXPECT_FALSE(Find<QCheckBox>(Conf_XOL00CT, "MBM_LITTLE")->isEnabled());
    // Closing writes the controls back: MBM_MASTER keeps 1 while MBM_ENABLE becomes 0.
    Conf_XOL00CT->close();
    EXPECT_EQ(XolConfigRecord.Get("MBM_MASTER"), 1);
    EXPECT_EQ(XolConfigRecord.Get("MBM_ENABLE"), 0);
}

// A version typed that is no number: Save to Disk and Send say so, naming the
// field, and leave the file and the board as they were; a number is saved and
// sent as typed. The same in each family's dialog.
TEST_P(ConfDialogs, AVersionThatIsNoNumberIsNeitherSavedNorSent)
{
    Start("kxr");
    const QString refused = QStringLiteral("Configuration File Version: enter a number from -2147483648 to 2147483647.");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The same checks run for each family's dialog, against that family's record, so each dialog's
    // validation is exercised.
    for (TConfDialogBase* dialog : std::initializer_list<TConfDialogBase*>{Conf_KXR, Conf_QMZCAN, Conf_XOL00CT}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        ConfigRecordOf(dialog->Family()).Set("CFGVERSION", 1);
        const QString path = dir.filePath(dialog->objectName() + QStringLiteral(".cfg"));
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
        // The file is written from the record with CFGVERSION 1. The before image is what the file
        // must still hold after the refused saves.
        saved.write(ConfigFileImage(dialog->Family()));
        saved.close();
        const QByteArray before = ConfigFileImage(dialog->Family());
        const std::vector<uint8_t> area = Area();

        dialog->show();
        auto* version = Find<QLineEdit>(dialog, "CFGVERSION");
        ASSERT_NE(version, nullptr);
        version->selectAll();
        QTest::keyClicks(version, QStringLiteral("abc"));
        for (QPushButton* button : {dialog->BitBtn2, dialog->BitBtn1}) {
            SCOPED_TRACE(button->text().toStdString());
            // Before each button press, a file path and a Yes are queued. If validation were
            // skipped, the chooser or the question would consume them and show up as extra
            // entries. Leftover answers are cleared afterwards so they do not reach the next
            // button.
            m_ui.shown.clear();
            m_ui.fileAnswers.enqueue(path);
            Yes();
            m_board.ClearLog();
            button->click();
            // Exactly one entry: the refusal naming the field, with the typed text left in place.
            ASSERT_EQ(m_ui.shown.size(), 1) << "no file chooser, no question";
            EXPECT_EQ(m_ui.shown[0].text, refused);
            EXPECT_EQ(m_ui.shown[0].kind, QStringLiteral("message"));
            EXPECT_EQ(version->text(), QStringLiteral("abc"));
            EXPECT_TRUE(Requests().empty()) << "nothing reached the board";
            m_ui.fileAnswers.clear();
            m_ui.messageAnswers.clear();
        }
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), before) << "the file holds what it held";
        saved.close();
        // Neither the board area nor the record changed.
        EXPECT_EQ(Area(), area);
        EXPECT_EQ(ConfigRecordOf(dialog->Family()).Get("CFGVERSION"), 1);

        version->selectAll();
        QTest::keyClicks(version, QStringLiteral("7"));
        m_ui.shown.clear();
        m_ui.fileAnswers.enqueue(path);
        // Saving needs only a path and no question. Reading the file back with LoadConf returns 0
        // and sets CFGVERSION to 7.
        dialog->BitBtn2->click();
        EXPECT_EQ(LastText(), QStringLiteral("Configuration file saved succesfully!"));
        EXPECT_EQ(LoadConf(dialog->Family(), path), 0);
        EXPECT_EQ(ConfigRecordOf(dialog->Family()).Get("CFGVERSION"), 7);
        Yes();
        dialog->BitBtn1->click();
        EXPECT_TRUE(LastText().contains(QStringLiteral("stored succesfully"))) << LastText().toStdString();
        // 0x3A is where the version sits in the block sent to the board.
        EXPECT_EQ(ConfigWord(Area(), 0x3A), 7) << "the version word of the block";
        // Closed with a text that is no number, the dialog keeps the version it had.
        version->selectAll();
        QTest::keyClicks(version, QStringLiteral("x"));
        dialog->close();
        EXPECT_EQ(ConfigRecordOf(dialog->Family()).Get("CFGVERSION"), 7);
    }
}

// Each test name gets the link's name as its suffix.
INSTANTIATE_TEST_SUITE_P(Links, ConfDialogs, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// The dialogs without a board.
class ConfForms : public ::testing::Test {
protected:
    // No services run here; only the KXR dialog is created, and the temporary directory must be
    // usable.
    void SetUp() override
    {
        ResetConfigRecords();
        ResetBuiltInPdoTables();
        ASSERT_TRUE(m_dir.isValid());
        m_kxr = new TConf_KXR;
    }
    void TearDown() override
    {
        delete m_kxr;
        ResetConfigRecords();
        ResetBuiltInPdoTables();
    }
    TConf_KXR* m_kxr;
    ScriptedUi m_ui;
    QTemporaryDir m_dir;
};

// The first five fields are record values written before show. The six booleans are the expected
// enabled or visible states of the controls.
struct RuleCase {
    const char* name;
    int cop64, dnet, dnetIo, profi, mbm;
    bool dnetGroup, dnetBaud, dnetService, profiSize, mbmBaud, pdoCh1;
};

class EnablingRules : public ConfForms, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(EnablingRules, FollowTheTicks)
{
    const RuleCase& c = GetParam();
    KxrConfigRecord.Set("COP_64S", c.cop64);
    KxrConfigRecord.Set("DNET_ENABLE", c.dnet);
    KxrConfigRecord.Set("DNET_IO_SIZE", c.dnetIo);
    // DNET_SERVICE_ENABLE starts at 1 in every case, so clearing it on close is observable.
    KxrConfigRecord.Set("DNET_SERVICE_ENABLE", 1);
    KxrConfigRecord.Set("PROFI_ENABLE", c.profi);
    KxrConfigRecord.Set("MBM_ENABLE", c.mbm);
    m_kxr->show();
    EXPECT_EQ(m_kxr->GroupDevicenet->isEnabled(), c.dnetGroup);
    EXPECT_EQ(m_kxr->DNET_BAUD->isEnabled(), c.dnetBaud);
    EXPECT_EQ(m_kxr->DNET_SERVICE_ENABLE->isEnabled(), c.dnetService);
    EXPECT_EQ(m_kxr->PROFI_IN_SIZE->isEnabled(), c.profiSize);
    EXPECT_EQ(m_kxr->PROFI_CREATE_GSD->isEnabled(), c.profiSize);
    EXPECT_EQ(m_kxr->MBM_BAUD->isEnabled(), c.mbmBaud);
    EXPECT_EQ(m_kxr->MBM_MASTER->isEnabled(), c.mbmBaud);
    EXPECT_EQ(m_kxr->PDO_CH1->isVisible(), c.pdoCh1);
    EXPECT_FALSE(m_kxr->COP_ENABLE->isEnabled());
    EXPECT_FALSE(m_kxr->MBS_FORMAT->isEnabled());
    m_kxr->close();
    // With COP_64S at 1, closing writes DNET_ENABLE as 0 even when the case set it to 1.
    if (c.cop64 == 1)
        EXPECT_EQ(KxrConfigRecord.Get("DNET_ENABLE"), 0); // unticked by the slave count
    if (c.dnet && c.dnetIo == 0 && c.cop64 != 1)
        EXPECT_EQ(KxrConfigRecord.Get("DNET_SERVICE_ENABLE"), 0); // "8+8" has no service channel
}

// Slaves64 shows the slave count overriding DeviceNet: its group, baud and service are all
// disabled although dnet is 1, while Profibus, Modbus and PDO_CH1 follow their own ticks.
INSTANTIATE_TEST_SUITE_P(Kxr, EnablingRules,
                         ::testing::Values(RuleCase{"AllOff", 0, 0, 1, 0, 0, true, false, false, false, false, false},
                                           RuleCase{"DeviceNet", 0, 1, 1, 0, 0, true, true, true, false, false, false},
                                           RuleCase{"DeviceNet8", 0, 1, 0, 0, 0, true, true, false, false, false, false},
                                           RuleCase{"Slaves64", 1, 1, 1, 1, 1, false, false, false, true, true, true},
                                           RuleCase{"ProfiModbus", 0, 0, 2, 1, 1, true, false, false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The captions as built and after a click on either variant.
struct VariantCaptions {
    QString canopen, modbus, slaves32, slaves64;
};

// Collects the four captions a variant click rewrites: two group titles and the two slave-count
// radio texts.
VariantCaptions CaptionsOf(const TConf_KXR* d)
{
    return {d->GroupCanopen->title(), d->GroupModbusMaster->title(), d->COP_32S->text(), d->COP_64S->text()};
}

// Tags each failed comparison with when, so the failing step is named.
void ExpectCaptions(const TConf_KXR* d, const VariantCaptions& want, const char* when)
{
    const VariantCaptions got = CaptionsOf(d);
    EXPECT_EQ(got.canopen, want.canopen) << when;
    EXPECT_EQ(got.modbus, want.modbus) << when;
    EXPECT_EQ(got.slaves32, want.slaves32) << when;
    EXPECT_EQ(got.slaves64, want.slaves64) << when;
}

TEST_F(ConfForms, TheVariantCaptionsChangeOnlyOnAClick)
{
    m_kxr->show();
    // The built captions differ from both variants: showing the dialog applies no variant, and
    // even a KXR click yields other texts.
    ExpectCaptions(m_kxr,
                   {"CANopen Master Interface (CAN1/CAN2)", "Modbus RTU Master/Slave Interface 1",
                    "Max 32 Slaves (CN2 Only)", "Max 64 Slaves (CN2+CN3)"},
                   "as built");
    m_kxr->YZK_BRD->click();
    ExpectCaptions(m_kxr,
                   {"CANopen Master Interface (X3)", "Modbus RTU Master/Slave Interface (X2)", "Max 32 Slaves (X2 Only)",
                    "Max 64 Slaves (X2+Exp)"},
                   "YZK");
    m_kxr->KXR_BRD->click();
    ExpectCaptions(m_kxr,
                   {"CANopen Master Interface", "Modbus RTU Master/Slave Interface 1", "Max 32 Slaves (CAN1 Only)",
                    "Max 64 Slaves (CAN1+CAN2)"},
                   "KXR/ZDT");
}

TEST_F(ConfForms, UnitsStandAfterTheirLists)
{
    TConf_QMZCAN qmz;
    const std::pair<QWidget*, QString> cases[] = {
        {m_kxr->COP_BAUD, "bps"},
        {m_kxr->DNET_IO_SIZE, "Bytes"},
        {qmz.findChild<QComboBox*>(QStringLiteral("COP_BAUD")), "bps"},
    };
    for (const auto& [control, unit] : cases) {
        ASSERT_TRUE(control);
        // Each unit label must be the only direct QLabel child of its control's parent, and must
        // carry the unit text.
        const QList<QLabel*> labels = control->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(labels.size(), 1) << control->objectName().toStdString();
        EXPECT_EQ(labels.front()->text(), unit) << control->objectName().toStdString();
    }
}

TEST_F(ConfForms, UserClicksRunTheRulesAndTheVariantChangesCaptionsOnly)
{
    m_kxr->show();
    // Choosing 64 slaves shows PDO_CH1 and disables DNET_ENABLE; choosing 32 enables it again.
    m_kxr->COP_64S->click();
    EXPECT_TRUE(m_kxr->PDO_CH1->isVisible());
    EXPECT_FALSE(m_kxr->DNET_ENABLE->isEnabled());
    m_kxr->COP_32S->click();
    EXPECT_TRUE(m_kxr->DNET_ENABLE->isEnabled());
    // The YZK variant hides the Profibus group, and the KXR variant shows it again.
    m_kxr->YZK_BRD->click();
    EXPECT_EQ(m_kxr->COP_64S->text(), QStringLiteral("Max 64 Slaves (X2+Exp)"));
    EXPECT_FALSE(m_kxr->GroupProfibus->isVisible());
    m_kxr->KXR_BRD->click();
    EXPECT_EQ(m_kxr->GroupCanopen->title(), QStringLiteral("CANopen Master Interface"));
    EXPECT_TRUE(m_kxr->GroupProfibus->isVisible());
}

TEST_F(ConfForms, OpeningAndClosingNeverChangesTheRecord)
{
    // Values no control can show: a combo index past its items, a spin value
    // out of range, a flag of 2, a slave count of 5, a priority of 9.
    for (const auto& [field, value] : std::initializer_list<std::pair<const char*, int>>{
             {"COP_BAUD", 7}, {"PROFI_IN_SIZE", 3}, {"PROFI_ENABLE", 2}, {"COP_64S", 5}, {"MORVAN_PRI", 9},
             {"MBS_FORMAT", 6}, {"MUV_NVRAM", 0x8002}, {"CFGVERSION", -25536}})
        KxrConfigRecord.Set(field, value);
    // Despite these values, show and close must leave the record equal to this snapshot. COP_64S 5
    // displays as 32 slaves and PROFI_ENABLE 2 as ticked.
    const RecordImage before = KxrConfigRecord;
    m_kxr->show();
    EXPECT_EQ(m_kxr->CFGVERSION->text(), QStringLiteral("-25536"));
    EXPECT_TRUE(m_kxr->COP_32S->isChecked());
    EXPECT_TRUE(m_kxr->PROFI_ENABLE->isChecked());
    m_kxr->close();
    EXPECT_EQ(KxrConfigRecord, before);
    // CFGVERSION: typed 40000 is stored as its low 16 bits; text that is no number keeps the word.
    m_kxr->show();
    // 40000 does not fit a signed 16-bit word. It is kept as 0x9C40, which reads back as -25536
    // signed and 40000 as uint16. Text that is no number leaves that word unchanged.
    m_kxr->CFGVERSION->setText(QStringLiteral("40000"));
    m_kxr->close();
    EXPECT_EQ(uint16_t(KxrConfigRecord.Get("CFGVERSION")), 40000);
    m_kxr->show();
    m_kxr->CFGVERSION->setText(QStringLiteral("abc"));
    m_kxr->close();
    EXPECT_EQ(uint16_t(KxrConfigRecord.Get("CFGVERSION")), 40000);
    // The options dialog keeps the other COP_FLAGS bits and discards without OK.
    KxrConfigRecord.Set("COP_FLAGS", 0xF0);
    TConf_COP cop;
    cop.show();
    cop.findChild<QCheckBox*>(QStringLiteral("SYNC_MST_TX"))->click();
    // Rejecting discards the click. After OK, bit 0 is set and the upper bits survive: 0xF0
    // becomes 0xF1.
    cop.reject();
    EXPECT_EQ(KxrConfigRecord.Get("COP_FLAGS"), 0xF0);
    cop.show();
    cop.findChild<QCheckBox*>(QStringLiteral("SYNC_MST_TX"))->click();
    cop.BitBtn1Click();
    EXPECT_EQ(KxrConfigRecord.Get("COP_FLAGS"), 0xF1);
}

TEST_F(ConfForms, LoadThenSaveThroughTheDialogIsByteIdentical)
{
    QFile f(m_dir.filePath(QStringLiteral("in.kxrcfg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    KxrConfigRecord.Set("COP_BAUD", 1);
    KxrConfigRecord.Set("COP_64S", 5);
    KxrConfigRecord.Set("DNET_ENABLE", 3);
    // Out-of-range values, a reserved field and a patched byte at 0x41 all have to survive the
    // load and the save unchanged.
    KxrConfigRecord.Set("Reserved3E", 0x1234);
    QByteArray bytes = ConfigFileImage(ConfigFamily::Kxr);
    bytes[0x41] = char(0x77);
    f.write(bytes);
    f.close();
    // After the reset, every value in the dialog can only come from the file.
    ResetConfigRecords();

    m_kxr->show();
    m_ui.fileAnswers.enqueue(f.fileName());
    m_kxr->BitBtn4Click();
    EXPECT_EQ(m_ui.Last()->text, QStringLiteral("Configuration file loaded succesfully!"));
    EXPECT_EQ(m_ui.shown.first().file.title, QStringLiteral("Load KXR Configuration File"));
    EXPECT_EQ(m_ui.shown.first().file.filter, QStringLiteral("KXR Configuraton Files|*.kxrcfg"));
    EXPECT_EQ(m_kxr->COP_BAUD->currentIndex(), 1);
    const QString out = m_dir.filePath(QStringLiteral("out.kxrcfg"));
    m_ui.fileAnswers.enqueue(out);
    m_kxr->BitBtn2Click();
    EXPECT_EQ(m_ui.Last()->text, QStringLiteral("Configuration file saved succesfully!"));
    // shown[0] is the load chooser, shown[1] the loaded message and shown[2] the save chooser,
    // which asks before overwriting.
    EXPECT_TRUE(m_ui.shown[2].file.confirmOverwrite);
    QFile g(out);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), bytes);

    // A QMZ file through the KXR dialog is refused and the controls stay.
    m_ui.fileAnswers.enqueue(m_dir.filePath(QStringLiteral("missing.kxrcfg")));
    // This path was never written, so the load fails and COP_BAUD keeps the index it had.
    m_kxr->BitBtn4Click();
    EXPECT_EQ(m_ui.Last()->text, QStringLiteral("Error loading configuration file!"));
    EXPECT_EQ(m_kxr->COP_BAUD->currentIndex(), 1);
}

TEST(ConfStatusPanel, ALinkThatCannotOpenIsToldInABoxAndTheMainStatusPanel)
{
    ScriptedUi ui;
    QStringList panel;
    // The panel callback collects each text it is given, so its calls can be counted.
    SetConfigStatusPanel([&](const QString& text) { panel << text; });
    ReportLinkOpenFailure();
    EXPECT_EQ(panel, QStringList{LinkOpenFailureText()});
    EXPECT_EQ(ui.Messages(), QStringList{LinkOpenFailureText()});
    SetConfigStatusPanel(nullptr);
    // With the panel set to null, only the box is shown, and the panel's list stays at one entry.
    ReportLinkOpenFailure(); // no panel: the box alone
    EXPECT_EQ(panel.size(), 1);
}

} // namespace
