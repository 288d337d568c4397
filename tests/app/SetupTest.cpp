/*
 * Tests the setup dialog through the global ::Setup and the global Settings record. Each test
 * starts from DefaultSettings() and a new dialog, sets Settings fields, and only then calls
 * Open(), since showing the dialog is what fills it from Settings. It then drives widgets found by
 * object name, presses OK (BitBtn1Click or the BitBtn1 button), and checks what Settings now holds
 * and which boxes the scripted UI recorded. The port-list form is made against the same dialog, so
 * its double click can be checked against the dialog's SerialPortList.
 */
#include "app/Formenumeratecomport1.h"
#include "platform/settings/LoadSettings.h"
#include "platform/settings/Settings.h"
#include "app/Setup1.h"
#include "platform/UpDown.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The box text the restart test expects after the board or the highlighting changes; font size
// changes show no box.
const QString kRestart = QStringLiteral("MORVAN I.D.E. should be restarted in order to make all changes operational.");

class SetupDialog : public ::testing::Test {
protected:
    // Settings is reset before the dialog is built, so no value left by an earlier test reaches
    // the dialog when it first shows.
    void SetUp() override
    {
        DefaultSettings();
        ::Setup = new TSetup;
        FormEnumerateComPort = new TFormEnumerateComPort(::Setup);
    }
    // Only the dialog is deleted here; both globals are nulled so no test sees a pointer left from
    // the one before.
    void TearDown() override
    {
        delete ::Setup;
        ::Setup = nullptr;
        FormEnumerateComPort = nullptr;
    }
    template <typename W>
    W* Find(const char* name)
    {
        // A missing widget adds a non-fatal failure that names it and returns null; the test goes
        // on.
        W* w = ::Setup->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Shows the dialog as the main window does (showing fills it from Settings).
    void Open()
    {
        ::Setup->hide();
        ::Setup->show();
    }
    // isHidden reports the widget's own hidden flag, regardless of its ancestors, so widgets on a
    // tab page that is not current still read as shown.
    bool Shown(const char* name) { return !Find<QWidget>(name)->isHidden(); }
    // The button's click() emits its signals as a user's click would, so whatever the dialog
    // connected to them runs.
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }

    // Records every box the dialog shows; tests read it through Messages() and Last(), and clear
    // ui.shown when only the next box counts.
    ScriptedUi ui;
};

// The list holds COM1 to COM256, and COM<n> sits at index n-1. So 300 falls outside and COM1 is
// selected, no selection (index -1) stores 1, and 17 selects COM17.
TEST_F(SetupDialog, PortOutsideTheListSelectsCom1AndNoSelectionStores1)
{
    Settings.ComPort = 300;
    Open();
    EXPECT_EQ(::Setup->SerialPortList->count(), 256);
    EXPECT_EQ(::Setup->SerialPortList->currentText(), QStringLiteral("COM1"));
    ::Setup->SerialPortList->setCurrentIndex(-1);
    ::Setup->BitBtn1Click();
    EXPECT_EQ(Settings.ComPort, 1u);

    Settings.ComPort = 17;
    Open();
    EXPECT_EQ(::Setup->SerialPortList->currentText(), QStringLiteral("COM17"));
}

// The half-duplex box is checked first, so the stored 0 shows that choosing the service interface
// clears it.
TEST_F(SetupDialog, ServiceInterfaceHidesSerialDetailsAndClearsTheEcho)
{
    Open();
    EXPECT_TRUE(Shown("ComboBox2"));
    Find<QCheckBox>("RS422HD")->setChecked(true);
    Click("ServiceSerial");
    for (const char* name : {"LabelBaud", "ComboBox2", "RS422HD", "LabelNode", "Edit1", "UpDown1"})
        EXPECT_FALSE(Shown(name)) << name;
    EXPECT_TRUE(Shown("SerialPortList"));
    ::Setup->BitBtn1Click();
    EXPECT_EQ(Settings.ServiceInterface, 1u);
    EXPECT_EQ(Settings.Rs422HalfDuplex, 0u);
}

// The service box is checked before switching to Ethernet. It is then hidden, yet OK still stores
// ServiceInterface 1.
TEST_F(SetupDialog, EthernetLayoutHidesServiceBoxButStoresIt)
{
    Open();
    Find<QCheckBox>("ServiceSerial")->setChecked(true);
    Click("RadioButtonEth");
    EXPECT_FALSE(Shown("ServiceSerial"));
    EXPECT_FALSE(Shown("SerialPortList"));
    for (const char* name : {"IPAddress", "LabelIp", "LabelTcpPort", "TCPPORT", "Image2"})
        EXPECT_TRUE(Shown(name)) << name;
    ::Setup->BitBtn1Click();
    EXPECT_EQ(Settings.LinkIsEthernet, 1);
    EXPECT_EQ(Settings.ServiceInterface, 1u);

    Settings.LinkIsEthernet = 1;
    Open();
    EXPECT_TRUE(Find<QRadioButton>("RadioButtonEth")->isChecked());
    EXPECT_TRUE(Shown("IPAddress"));
}

// An empty field is not refused: the 64739 set just before OK is kept, not replaced by 502.
TEST_F(SetupDialog, TcpPortZeroShows502AndStoresIt)
{
    Settings.TcpPort = 0;
    Open();
    EXPECT_EQ(Find<QLineEdit>("TCPPORT")->text(), QStringLiteral("502"));
    ::Setup->BitBtn1Click();
    EXPECT_EQ(Settings.TcpPort, 502u);

    Find<QLineEdit>("TCPPORT")->clear(); // no number: the port stays
    Settings.TcpPort = 64739;
    ::Setup->BitBtn1Click();
    EXPECT_EQ(Settings.TcpPort, 64739u);
}

// A port no board can listen on is refused at OK with the field's message,
// and nothing is stored, the other fields neither; the dialog stays open.
TEST_F(SetupDialog, TcpPortOutsideSixteenBitsIsRefusedAndNothingStored)
{
    // Each case gives the typed text, whether OK refuses it, and the TcpPort expected afterwards.
    // 0, 65536 and 99999 are refused; an empty field keeps 64739.
    const struct {
        const char* typed;
        bool refused;
        uint32_t stored;
    } cases[] = {
        {"99999", true, 64739}, {"65536", true, 64739}, {"0", true, 64739},
        {"65535", false, 65535}, {"1", false, 1},        {"", false, 64739},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // FontSize is reset each round, and StepUp on UpDown4 takes it from 10 to 11. A stored 11
        // then shows that the whole record was written, and 10 shows that nothing was.
        Settings.TcpPort = 64739;
        Settings.FontSize = 10;
        Open();
        Click("RadioButtonEth");
        Find<UpDown>("UpDown4")->StepUp();
        QLineEdit* port = Find<QLineEdit>("TCPPORT");
        // Selecting all, pressing Delete and then typing puts exactly the typed text in the field
        // through key events, as a user's typing would.
        port->setFocus();
        port->selectAll();
        QTest::keyClick(port, Qt::Key_Delete);
        QTest::keyClicks(port, QString::fromLatin1(c.typed));
        ui.shown.clear();
        Click("BitBtn1");
        if (c.refused) {
            ASSERT_EQ(ui.Messages(), QStringList{QStringLiteral("Port #: enter a number from 1 to 65535.")});
            EXPECT_EQ(ui.Last()->caption, kCaptionError);
            EXPECT_TRUE(::Setup->isVisible()) << "the dialog stays for the port to be mended";
            EXPECT_EQ(Settings.FontSize, 10u) << "nothing is stored";
            EXPECT_EQ(Settings.LinkIsEthernet, 0);
        } else {
            EXPECT_TRUE(ui.Messages().isEmpty());
            EXPECT_FALSE(::Setup->isVisible());
            EXPECT_EQ(Settings.FontSize, 11u);
            EXPECT_EQ(Settings.LinkIsEthernet, 1);
        }
        EXPECT_EQ(Settings.TcpPort, c.stored);
        // A stored case leaves LinkIsEthernet at 1, but the next refused case expects it still 0.
        Settings.LinkIsEthernet = 0;
    }
}

// ui.shown is not cleared between the three OKs, so the highlighting change brings the count to 2.
// Choosing RadioButton5 stores TargetBoard 1 and shows the restart box as a warning.
TEST_F(SetupDialog, RestartNoticeOnlyForBoardOrHighlighting)
{
    QSignalSpy fontSize(::Setup, &TSetup::FontSizeStored);
    Open();
    Find<UpDown>("UpDown4")->StepUp();
    ::Setup->BitBtn1Click();
    EXPECT_TRUE(ui.Messages().isEmpty());
    EXPECT_EQ(Settings.FontSize, 11u);
    ASSERT_EQ(fontSize.count(), 1);
    EXPECT_EQ(fontSize.at(0).at(0).toInt(), 11);

    Open();
    Click("RadioButton5");
    ::Setup->BitBtn1Click();
    ASSERT_EQ(ui.Messages(), QStringList{kRestart});
    EXPECT_EQ(ui.Last()->caption, QStringLiteral("System Information"));
    EXPECT_EQ(ui.Last()->icon, MsgIcon::Warning);
    EXPECT_EQ(Settings.TargetBoard, 1u);

    Open();
    Find<QCheckBox>("CheckBox1")->setChecked(false);
    ::Setup->BitBtn1Click();
    EXPECT_EQ(ui.Messages().size(), 2);
    EXPECT_EQ(Settings.SyntaxHighlight, 0);
}

// 30 is the top of the autosave range, so StepUp leaves 30. StepDown moves by 5, to 25. FontSize 6
// is the bottom, so StepDown leaves 6.
TEST_F(SetupDialog, EditorControlsKeepTheirRanges)
{
    Settings.AutoSaveMinutes = 30;
    Settings.FontSize = 6;
    Open();
    auto* autoSave = Find<UpDown>("UpDown3");
    autoSave->StepUp();
    EXPECT_EQ(Find<QLineEdit>("ASAVE_INT")->text(), QStringLiteral("30"));
    autoSave->StepDown();
    EXPECT_EQ(Find<QLineEdit>("ASAVE_INT")->text(), QStringLiteral("25"));
    Find<UpDown>("UpDown4")->StepDown();
    EXPECT_EQ(Find<QLineEdit>("FSIZE")->text(), QStringLiteral("6"));
    Find<QCheckBox>("CheckBox2")->setChecked(true);
    ::Setup->BitBtn1Click();
    EXPECT_EQ(Settings.AutoSaveMinutes, 25u);
    EXPECT_EQ(Settings.AutoSaveOn, 1);
}

// A period the AutoSave timer cannot use runs at the default 10 minutes, and
// the dialog shows that period rather than a clamped one; the record keeps
// what the file held until the user sets another period.
TEST_F(SetupDialog, AnAutosavePeriodOutsideTheRangeShowsTheDefault)
{
    // Each period shows as 10 in the edit. After OK, AutoSaveIntervalMs of whatever was stored
    // gives 10 * 60000 ms.
    for (const uint32_t minutes : {0u, 4u, 31u, 35792u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(minutes);
        Settings.AutoSaveMinutes = minutes;
        Open();
        EXPECT_EQ(Find<QLineEdit>("ASAVE_INT")->text(), QStringLiteral("10"));
        ::Setup->BitBtn1Click();
        EXPECT_EQ(AutoSaveIntervalMs(Settings.AutoSaveMinutes), 10 * 60000);
    }
}

// The identifier edit never stores a unit id outside 1..127, and shows the
// number it stores: one typed above the range shows as 127 at once.
struct NodeCase {
    // The name only labels the test instance; the instantiation turns it into the test's name.
    const char* name;
    const char* typed;
    // The edit's text right after the keys are typed, before OK. "128" already reads "127", and a
    // letter is not taken at all.
    const char* shownWhileTyping;
    // The id expected in Settings after OK; the edit must show the same number.
    uint32_t stored;
};

class NodeIdentifier : public SetupDialog, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(NodeIdentifier, OnlyValidIdsAreStoredAndTheEditShowsThem)
{
    // Starting at 9 lets the empty and letter cases show that the last id is kept.
    Settings.BoardNodeId = 9;
    Open();
    auto* edit = Find<QLineEdit>("Edit1");
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(GetParam().typed));
    EXPECT_EQ(edit->text(), QString::fromLatin1(GetParam().shownWhileTyping));
    ::Setup->BitBtn1Click();
    EXPECT_EQ(Settings.BoardNodeId, GetParam().stored);
    EXPECT_EQ(edit->text(), QString::number(GetParam().stored));
}

// Each instance is named by its name field, e.g.
// Typed/NodeIdentifier.OnlyValidIdsAreStoredAndTheEditShowsThem/ZeroBecomesTheMin.
INSTANTIATE_TEST_SUITE_P(Typed, NodeIdentifier,
                         ::testing::Values(NodeCase{"Five", "5", "5", 5}, NodeCase{"Max", "127", "127", 127},
                                           NodeCase{"OverMaxShowsTheMax", "128", "127", 127},
                                           NodeCase{"FarOverMax", "500", "127", 127},
                                           NodeCase{"ZeroBecomesTheMin", "0", "0", 1},
                                           NodeCase{"EmptyKeepsTheLast", "", "", 9},
                                           NodeCase{"Letter", "x", "", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// The up-downs step from the keyboard as their arrows do, and Tab goes from
// edit to edit past the arrows.
TEST_F(SetupDialog, UpDownsStepWithTheArrowKeysAndTabPassesTheArrows)
{
    Settings.AutoSaveMinutes = 10;
    Settings.FontSize = 10;
    // 126 sits one below the top, so three Ups show that 127 caps the id.
    Settings.BoardNodeId = 126;
    Open();
    ::Setup->activateWindow();
    // The key clicks below need the dialog to be the active window; the wait allows up to 20
    // seconds for that.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == ::Setup; }, 20000));
    // The cases run in order on the same edits, each from where the last left off. ASAVE_INT goes
    // 10, 15, 30 (capped), then down to 5. FSIZE goes 10, 9, then up 20 and stops at 24. Edit1
    // goes 126, 127, 126.
    const struct {
        const char* edit;
        Qt::Key key;
        int presses;
        const char* shown;
    } cases[] = {
        {"ASAVE_INT", Qt::Key_Up, 1, "15"}, {"ASAVE_INT", Qt::Key_Up, 5, "30"}, {"ASAVE_INT", Qt::Key_Down, 6, "5"},
        {"FSIZE", Qt::Key_Down, 1, "9"},    {"FSIZE", Qt::Key_Up, 20, "24"},    {"Edit1", Qt::Key_Up, 3, "127"},
        {"Edit1", Qt::Key_Down, 1, "126"},
    };
    auto* pages = ::Setup->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    for (const auto& c : cases) {
        auto* edit = Find<QLineEdit>(c.edit);
        // The edit can only take focus once its tab page is the current one.
        pages->setCurrentWidget(edit->parentWidget());
        edit->setFocus();
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(edit, c.key);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.edit;
    }
    auto* autoSave = Find<QLineEdit>("ASAVE_INT");
    pages->setCurrentWidget(autoSave->parentWidget());
    autoSave->setFocus();
    // Tab leaves ASAVE_INT for FSIZE without stopping on the autosave up-down's arrows.
    QTest::keyClick(autoSave, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QLineEdit>("FSIZE")) << "Tab does not stop on the arrows";
    Find<QCheckBox>("CheckBox2")->setChecked(true);
    ::Setup->BitBtn1Click();
    EXPECT_EQ(Settings.AutoSaveMinutes, 5u);
    EXPECT_EQ(Settings.FontSize, 24u);
    EXPECT_EQ(Settings.BoardNodeId, 126u);
}

// Image2 is one of the widgets shown on the Ethernet layout; clicking it shows the suggested ports
// as an information box.
TEST_F(SetupDialog, SuggestedPortsMessage)
{
    Open();
    Click("RadioButtonEth");
    Click("Image2");
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(ui.Messages()[0], QStringLiteral("Suggested TCP Ports:\n502     : MODBUS TCP Standard\n"
                                               "64738 : ZUNA TCP Port #2\n64739 : ZUNA TCP Port #3"));
    EXPECT_EQ(ui.Last()->caption, QStringLiteral("System Message"));
    EXPECT_EQ(ui.Last()->icon, MsgIcon::Information);
}

// Index 4 of ComboBox2 is stored as BaudIndex 4. Index 4 of the port list is COM5, stored as
// ComPort 5. The field lengths are checked as well.
TEST_F(SetupDialog, LinkFieldsAreStored)
{
    Open();
    Find<QComboBox>("ComboBox2")->setCurrentIndex(4);
    Find<QLineEdit>("IPAddress")->setText(QStringLiteral("10.0.0.7"));
    Find<QLineEdit>("TCPPORT")->setText(QStringLiteral("64738"));
    ::Setup->SerialPortList->setCurrentIndex(4);
    ::Setup->BitBtn1Click();
    EXPECT_EQ(Settings.BaudIndex, 4u);
    EXPECT_EQ(Settings.ComPort, 5u);
    EXPECT_EQ(IpAddressText(Settings), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(Settings.TcpPort, 64738u);
    EXPECT_EQ(Settings.UseCanInterface, 0u);
    EXPECT_EQ(Find<QLineEdit>("IPAddress")->maxLength(), 16);
    EXPECT_EQ(Find<QLineEdit>("TCPPORT")->maxLength(), 5);
}

// With the list empty and nothing selected, the double click leaves the dialog's port at index 0.
// With the "COM12  : In Use" row selected, the double click selects COM12.
TEST_F(SetupDialog, PortListDoubleClickSelectsThePort)
{
    Open();
    FormEnumerateComPort->FormShow();
    EXPECT_EQ(FormEnumerateComPort->windowTitle(), QStringLiteral("System COM Ports (COM1 \u00F7 COM256)"));
    FormEnumerateComPort->ListBox1->clear();
    FormEnumerateComPort->ListBox1DblClick(); // nothing selected: nothing happens
    EXPECT_EQ(::Setup->SerialPortList->currentIndex(), 0);
    FormEnumerateComPort->ListBox1->addItem(QStringLiteral("COM12  : In Use"));
    FormEnumerateComPort->ListBox1->setCurrentRow(0);
    FormEnumerateComPort->ListBox1DblClick();
    EXPECT_EQ(::Setup->SerialPortList->currentText(), QStringLiteral("COM12"));
}

} // namespace

namespace {

// One size is taken from the serial layout and kept through the switch to Ethernet, an opening on
// Ethernet, and an opening on the service interface.
TEST_F(SetupDialog, KeepsOneSizeBetweenOpenings)
{
    Settings.LinkIsEthernet = 0;
    Open();
    const QSize size = ::Setup->size();
    Click("RadioButtonEth");
    EXPECT_EQ(::Setup->size(), size) << "switching to Ethernet";
    Settings.LinkIsEthernet = 1;
    Open();
    EXPECT_EQ(::Setup->size(), size) << "opened on Ethernet";
    Settings.LinkIsEthernet = 0;
    Settings.ServiceInterface = 1;
    Open();
    EXPECT_EQ(::Setup->size(), size) << "opened on the service interface";
}

} // namespace
