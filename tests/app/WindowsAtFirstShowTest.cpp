// The windows as the program makes them at start-up, where the big ones build
// their pages only when they are first shown: each exists from the start under
// its name, holds none of its pages until it is shown, and is whole when it is
// shown, on every board type.
#include "app/Setup1.h"
#include "config/boardcfg/Conf_KXR1.h"
#include "config/boardcfg/KXR_CobIds_Conf1.h"
#include "config/canscan/CANScan1.h"
#include "config/canscan/CANScanCfg1.h"
#include "config/gateway/CANGWObj.h"
#include "config/gateway/CANGateway.h"
#include "config/gateway/CANObjZuna.h"
#include "ide/about/About.h"
#include "ide/array/Cam_handle1.h"
#include "ide/wizard/Form_Wizard1.h"
#include "ide/pickers/Obj_Idx.h"
#include "panels/scope/FormMotorFdbStd1.h"
#include "panels/scope/Graph_Options1.h"
#include "panels/winding/TwCommands.h"
#include "panels/winding/TwStatusWindows.h"
#include "panels/xol/FormTestXOL1.h"
#include "platform/LedIndicator.h"
#include "platform/MemoSource.h"
#include "platform/NamedWindows.h"
#include "platform/FirstPaint.h"
#include "platform/PanelStatusBar.h"
#include "platform/Pump.h"
#include "terminal/msgtable/Editmsg1.h"
#include "terminal/iowatch/Iowatch1.h"
#include "terminal/msgtable/MsgGrid.h"
#include "terminal/msgtable/MsgTable.h"
#include "terminal/tasks/Task_mon1.h"
#include "terminal/window/Term.h"
#include "terminal/listing/Unit2.h"
#include "terminal/watch/WatchList.h"
#include "tests/app/BoardWindowsFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <tuple>

namespace {

// The windows whose contents wait, each with a control of its own (a direct
// child) that is made with them.
struct LateWindow {
    const char* name;
    const char* contents;
};
constexpr LateWindow kLateWindows[] = {
    {"Form_Wizard", "PageControl1"},
    {"FormQPTX", "PageControl1"},
    {"VCustomTarvo", "PageControl1"},
    {"FormXOLDirCMD", "PageControl1"},
    {"CAM_Editor", "PageControl1"},
    {"IOWatch", "PageControl1"},
    {"Terminal", "Splitter1"},
    {"FormMotorFdbStd", "ChartView"},
    {"Graph_Options", "GroupBox1"},
    {"Form2", "LstFile"},
    {"MsgEdit", "Panel1"},
    {"CAM_Handle", "StringGrid1"},
    {"Task_Mon", "StringGrid1"},
    {"Obj_Sel", "PageControl1"},
    {"Setup", "PageControl1"},
    {"FormTWStatus", "PageControl1"},
    {"DrvStatus", "GroupBox1"},
    {"Debug_LoadCell", "ButtonLoadCell"},
    {"FormTestXOL", "GroupTests"},
    {"Conf_KXR", "CommandPanel"},
    {"CANObjZuna", "ListBox1"},
    {"CANGWObj", "DevObjIdx"},
    {"CANGateway", "ListBox1"},
    {"KXR_PDO_Conf", "GroupBox1"},
    {"KXR_CobIds_Conf", "PDO_Cob"},
    {"Conf_COP", "GroupSync"},
    {"Conf_QMZCAN", "GroupCanopen"},
    {"Conf_XOL00CT", "GroupCanopen"},
    {"CANScan1", "ListBox1"},
    {"CANScanCfg1", "GroupBox1"},
    {"CAM_Handle", "StringGrid1"},
    {"Task_Mon", "StringGrid1"},
    {"Obj_Sel", "PageControl1"},
};

// The window's own control of that name (windows of its own that it owns
// have theirs).
QWidget* Contents(const QWidget* window, const LateWindow& late)
{
    return window->findChild<QWidget*>(QLatin1String(late.contents), Qt::FindDirectChildrenOnly);
}

QWidget* TopLevelNamed(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name))
            return window;
    return nullptr;
}

class WindowsAtFirstShow : public BoardWindows {
protected:
    void SetUp() override { OpenWindows(true); }
};

TEST_P(WindowsAtFirstShow, EveryBigWindowExistsWithoutItsPagesUntilItIsShown)
{
    for (const LateWindow& late : kLateWindows) {
        SCOPED_TRACE(late.name);
        QWidget* window = TopLevelNamed(late.name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Contents(window, late), nullptr);
    }
}

TEST_P(WindowsAtFirstShow, EveryBigWindowIsWholeWhenShownAndHidesWhenClosed)
{
    for (const LateWindow& late : kLateWindows) {
        SCOPED_TRACE(late.name);
        QWidget* window = TopLevelNamed(late.name);
        ASSERT_NE(window, nullptr);
        window->show();
        EXPECT_TRUE(window->isVisible());
        QWidget* contents = Contents(window, late);
        ASSERT_NE(contents, nullptr);
        EXPECT_TRUE(contents->isVisible());
        window->close();
        // Closing the terminal ends its session, whose loop hides it; none runs here.
        if (window == Terminal)
            window->hide();
        EXPECT_FALSE(window->isVisible());
        window->show();
        EXPECT_EQ(window->findChildren<QWidget*>(QLatin1String(late.contents), Qt::FindDirectChildrenOnly).size(), 1)
            << "built once";
        window->close();
        if (window == Terminal)
            window->hide();
    }
}

TEST_P(WindowsAtFirstShow, TheWizardShowsItsGridsWhenOpened)
{
    ASSERT_NE(Form_Wizard, nullptr);
    EXPECT_EQ(Form_Wizard->StringGrids[0], nullptr);
    QTimer::singleShot(0, Form_Wizard, &QDialog::accept);
    Form_Wizard->exec();
    ASSERT_NE(Form_Wizard->StringGrids[0], nullptr);
    EXPECT_GT(Form_Wizard->StringGrids[0]->rowCount(), 0);
    EXPECT_EQ(Form_Wizard->PageControl1->count(), 2);
}

// What the logic shows in a window that was never opened is built then and
// there, so the window opens with it.
TEST_P(WindowsAtFirstShow, AViewUpdatedBeforeItsWindowIsShownKeepsWhatItWasGiven)
{
    ASSERT_NE(IOWatch, nullptr);
    IOWatchView& view = *IOWatch;
    view.ShowIOColumn(IOColumn::B0Outputs, 0x0005);
    view.ShowIOSimulation(1, true);
    IOWatch->show();
    EXPECT_TRUE(IOWatch->Box(IOColumn::B0Outputs, 0)->isChecked());
    EXPECT_FALSE(IOWatch->Box(IOColumn::B0Outputs, 1)->isChecked());
    EXPECT_TRUE(IOWatch->Box(IOColumn::B0Outputs, 2)->isChecked());
    EXPECT_TRUE(IOWatch->EN_B1_IN_SIM->isChecked());
    EXPECT_FALSE(IOWatch->EN_B0_IN_SIM->isChecked());
    IOWatch->close();
}

TEST_P(WindowsAtFirstShow, ClosingWindowsNeverShownLeavesThemUnbuilt)
{
    for (const NamedWindow name : {NamedWindow::VCustomTarvo, NamedWindow::FormXOLDirCMD, NamedWindow::FormQPTX,
                                   NamedWindow::CAM_Editor, NamedWindow::FormMotorFdbStd, NamedWindow::Form2})
        CloseWindowNamed(name);
    IOWatch->close();
    Graph_Options->close();
    MsgEdit->close();
    for (QWidget* window : std::initializer_list<QWidget*>{::Setup, FormTWStatus, DrvStatus, Debug_LoadCell, FormTestXOL})
        window->close();
    for (const LateWindow& late : kLateWindows) {
        SCOPED_TRACE(late.name);
        EXPECT_EQ(Contents(TopLevelNamed(late.name), late), nullptr);
    }
}

// Whatever other parts reach the terminal through before it was ever shown
// builds its contents first, or leaves them unbuilt where there is nothing to
// show yet.
TEST_P(WindowsAtFirstShow, TheTerminalIsBuiltByWhatReachesItsControlsBeforeItIsShown)
{
    struct Case {
        const char* what;
        std::function<void()> call;
        bool builds;
    };
    const Case cases[] = {
        {"its board types' menus", [] { Terminal->Mostra(); }, true},
        {"a session whose link cannot be opened", [] { RunTerminalSession(false); }, true},
        {"a printed line", [] { PrintTerminalLine(TerminalPrinter(), QStringLiteral("line"), TermColour::Blue); }, true},
        {"the board status line", [] { static_cast<TerminalLoopView*>(Terminal)->ShowBoardStatusText(QStringLiteral("PRG: 1 EXE: 0")); }, true},
        {"the command line read", [] { (void)CommandLineText(); }, true},
        {"the command line written", [] { AppendToCommandLine(QStringLiteral("X")); }, true},
        {"the watch list read", [] { (void)static_cast<TerminalLoopView*>(Terminal)->WatchLineCount(); }, true},
        {"the watch list cleared by its menu", [] { Terminal->ClearAll1Click(); }, true},
        {"the message lines read", [] { (void)Terminal->MessageLines(); }, true},
        {"the Clear button", [] { Terminal->ToolButton6Click(); }, true},
        {"the CAN interface's state", [] { (void)Terminal->CanInterfaceStopped(); }, true},
        {"the I/O watch button",
         [] {
             Terminal->ToolButton17Click();
             IOWatch->close();
         },
         true},
        {"the session's names", [] { static_cast<TerminalLoopView*>(Terminal)->ShowBoardNames(BoardNames{}); }, true},
        {"a document switched", [] { EmptyWatchList(); }, false},
        {"the I/O watch window closed", [] { IOWatch->close(); }, false},
        {"the window closed", [] { Terminal->close(); }, false},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            TearDown();
            OpenWindows(true);
        }
        first = false;
        ASSERT_NE(Terminal, nullptr);
        ASSERT_EQ(Terminal->findChild<QWidget*>(QStringLiteral("Splitter1")), nullptr);
        c.call();
        EXPECT_EQ(Terminal->findChild<QWidget*>(QStringLiteral("Splitter1")) != nullptr, c.builds);
        Terminal->show();
        EXPECT_EQ(Terminal->findChildren<QWidget*>(QStringLiteral("Splitter1")).size(), 1);
        EXPECT_NE(Terminal->StatusBar1, nullptr);
        Terminal->hide();
    }
}

TEST_P(WindowsAtFirstShow, TheTerminalKeepsWhatItWasGivenBeforeItIsShown)
{
    ASSERT_NE(Terminal, nullptr);
    SetCommandLineText(QStringLiteral("PRINT "));
    AppendToCommandLine(QStringLiteral("COUNTER"));
    ResetTerminalLineCounter();
    PrintTerminalLine(TerminalPrinter(), QStringLiteral("System Connected"), TermColour::Green);
    static_cast<TerminalLoopView*>(Terminal)->ShowBoardStatusText(QStringLiteral("PRG: 1 EXE: 0"));
    BoardNames names;
    names.board = QStringLiteral("KXR00");
    static_cast<TerminalLoopView*>(Terminal)->ShowBoardNames(names);
    Terminal->show();
    EXPECT_EQ(Terminal->Edit1->text(), QStringLiteral("PRINT COUNTER"));
    EXPECT_EQ(CommandLineText(), QStringLiteral("PRINT COUNTER"));
    EXPECT_EQ(Terminal->MessageLines(), QStringList({QStringLiteral("0000 : System Connected")}));
    EXPECT_EQ(Terminal->StatusBar1->PanelText(2), QStringLiteral("PRG: 1 EXE: 0"));
    EXPECT_EQ(Terminal->BRDNAME->text(), QStringLiteral("KXR00"));
    // Shown by board type, as when built at once.
    EXPECT_EQ(Terminal->PanelDisplay->isVisible(), GetParam() == 1);
    EXPECT_EQ(Terminal->ButtonQPTX->isVisible(), GetParam() == 0);
    EXPECT_EQ(Terminal->size(), QSize(818, 631));
    Terminal->hide();
}

// The scope's session tells its window about a run, its gains and its time
// whether the window was shown or not: the window is built then and holds it.
TEST_P(WindowsAtFirstShow, TheScopeToldOfItsRunBeforeItIsShownHoldsWhatItWasTold)
{
    ASSERT_NE(FormMotorFdbStd, nullptr);
    ScopeSessionView& view = *FormMotorFdbStd;
    FdbGainTexts gains;
    for (size_t i = 0; i < gains.size(); ++i)
        gains[i] = QString::number(i + 1);
    view.ShowGains(gains);
    ASSERT_NE(FormMotorFdbStd->ChartView, nullptr);
    for (size_t i = 0; i < gains.size(); ++i)
        EXPECT_EQ(FormMotorFdbStd->GainFields[i]->text(), gains[i]);
    view.ShowRunTime(12345);
    EXPECT_EQ(FormMotorFdbStd->End_Time->text(), QStringLiteral("12"));
    view.ShowRunStarting();
    EXPECT_FALSE(FormMotorFdbStd->BitBtnStart->isEnabled());
    view.ShowRunEnded();
    EXPECT_TRUE(FormMotorFdbStd->BitBtnStart->isEnabled());
    EXPECT_FALSE(FormMotorFdbStd->BitBtnStop->isEnabled());
}

// The main window's Listing command loads the listing into a window that may
// never have been opened: it opens with the lines it was given.
TEST_P(WindowsAtFirstShow, TheListingOpensWithItsLinesTheFirstTime)
{
    ASSERT_NE(Form2, nullptr);
    const QStringList lines{QStringLiteral("0000 LD 1"), QStringLiteral("0001 END")};
    ShowListingWindow(lines);
    EXPECT_TRUE(Form2->isVisible());
    ASSERT_NE(Form2->LstSource, nullptr);
    EXPECT_EQ(Form2->LstSource->Lines(), lines);
    Form2->close();
}

// What other code asks of a window never shown loses nothing and builds
// nothing: the messages table outlives its editor's closing, the options
// dialog finds the scope without series.
TEST_P(WindowsAtFirstShow, WindowsNeverShownKeepWhatTheyHoldWithoutBeingBuilt)
{
    ClearMsgText();
    SetMsgText(0, 0, "Hello", 5);
    MsgEdit->close();
    EXPECT_STREQ(MsgText[0][0], "Hello");
    EXPECT_EQ(MsgEdit->Grid, nullptr);
    MsgEdit->show();
    ASSERT_NE(MsgEdit->Grid, nullptr);
    EXPECT_EQ(MsgEdit->Grid->data(MsgEdit->Grid->index(0, MsgGridModel::kFirstTextColumn), Qt::DisplayRole).toString(),
              QStringLiteral("Hello"));
    MsgEdit->close();
    ClearMsgText();

    const FdbSeriesConfig none;
    const FdbSeriesConfig options = FormMotorFdbStd->SeriesOptions(0);
    EXPECT_EQ(options.active, none.active);
    EXPECT_EQ(options.maximum, none.maximum);
    FormMotorFdbStd->ApplySeriesOptions(0, options);
    EXPECT_EQ(FormMotorFdbStd->SeriesTitle(0), QStringLiteral("RefSpeed"));
    EXPECT_EQ(FormMotorFdbStd->ChartView, nullptr);
}

// Closing a window never shown, by its own close, leaves it unbuilt: what it
// does when closed needs none of its controls then.
TEST_P(WindowsAtFirstShow, AWindowNeverShownClosesWithoutBuilding)
{
    for (QWidget* window : std::initializer_list<QWidget*>{CAM_Handle, Task_Mon, Obj_Sel})
        window->close();
    for (const LateWindow& late : kLateWindows) {
        SCOPED_TRACE(late.name);
        EXPECT_EQ(Contents(TopLevelNamed(late.name), late), nullptr);
    }
}

// The watch list's add command puts the resources list into its choosing
// state before the list was ever opened; it opens so, and comes back whole.
TEST_P(WindowsAtFirstShow, TheWatchPickerChoosesFromAResourcesListNeverShown)
{
    const WatchPicker& picker = TheWatchPicker();
    picker.begin();
    ASSERT_NE(Obj_Sel->Panel2, nullptr);
    bool panelShown = true;
    bool constDefsShown = true;
    QTimer::singleShot(0, Obj_Sel, [&] {
        panelShown = Obj_Sel->Panel2->isVisible();
        constDefsShown = Obj_Sel->PageControl1->isTabVisible(Obj_Sel->PageControl1->indexOf(Obj_Sel->ConstDefs));
        Obj_Sel->reject();
    });
    QString name;
    EXPECT_FALSE(picker.choose(name));
    EXPECT_FALSE(panelShown);
    EXPECT_FALSE(constDefsShown);
    picker.end();
    EXPECT_FALSE(Obj_Sel->Panel2->isHidden());
    EXPECT_TRUE(Obj_Sel->PageControl1->isTabVisible(Obj_Sel->PageControl1->indexOf(Obj_Sel->ConstDefs)));
}

// What other windows and the panels' polls call in a window that was never
// opened builds its contents and leaves it hidden.
TEST_P(WindowsAtFirstShow, ACallFromOutsideBeforeTheFirstShowBuildsTheWindowHidden)
{
    const struct {
        LateWindow late;
        std::function<void()> call;
    } kCases[] = {
        {{"Setup", "PageControl1"}, [] { ::Setup->SelectSerialPort(4); }},
        {{"FormTWStatus", "PageControl1"}, [] { FormTWStatus->Timer1Timer(); }},
        {{"DrvStatus", "GroupBox1"}, [] { DrvStatus->Timer1Timer(); }},
        {{"FormTestXOL", "GroupTests"}, [] { FormTestXOL->ONLINEClick(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.late.name);
        QWidget* window = TopLevelNamed(c.late.name);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(Contents(window, c.late), nullptr);
        c.call();
        EXPECT_NE(Contents(window, c.late), nullptr);
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_FALSE(FormTestXOL->Timer1->isActive());
}

// A redraw or a poll before the first show is what the window opens with.
TEST_P(WindowsAtFirstShow, AWindowRedrawnBeforeItsFirstShowOpensWithWhatItWasShown)
{
    TwHeadStatus = 1u << 15;
    TwHeadAlarms = (1u << 16) | 1u;
    FormTWStatus->Timer1Timer();
    DrvStatus->Tag = 2;
    DrvDriveRegister[2] = 1u << 12;
    DrvErrorRegister[2] = 1u << 15;
    DrvStatus->Timer1Timer();
    // No board answers here: the failed read unticks On-Line.
    ASSERT_EQ(FormTestXOL->ONLINE, nullptr);
    EXPECT_FALSE(FormTestXOL->Timer1Timer());

    FormTWStatus->show();
    EXPECT_TRUE(FormTWStatus->HEAD_STATUS[15]->IsOn());
    EXPECT_FALSE(FormTWStatus->HEAD_STATUS[0]->IsOn());
    EXPECT_TRUE(FormTWStatus->HEAD_ALARM[0]->IsOn());
    EXPECT_TRUE(FormTWStatus->HEAD_ALARM[16]->IsOn());
    DrvStatus->show();
    EXPECT_TRUE(DrvStatus->windowTitle().endsWith(QStringLiteral("Drive 7")));
    EXPECT_TRUE(DrvStatus->DR[12]->IsOn());
    EXPECT_TRUE(DrvStatus->ER[15]->IsOn());
    EXPECT_FALSE(DrvStatus->DR[0]->IsOn());
    ASSERT_NE(FormTestXOL->ONLINE, nullptr);
    EXPECT_FALSE(FormTestXOL->ONLINE->isChecked());
    ASSERT_NE(m_ui.Last(), nullptr);
    EXPECT_EQ(m_ui.Last()->text, QStringLiteral("Error! Unable to read data!"));
    FormTestXOL->show();
    EXPECT_FALSE(FormTestXOL->Timer1->isActive());
    for (QWidget* window : std::initializer_list<QWidget*>{FormTWStatus, DrvStatus, FormTestXOL})
        window->close();
}

// The system's port list picks a port while the setup dialog is open; the
// dialog opens with the stored port whatever was picked before.
TEST_P(WindowsAtFirstShow, TheSetupOpensWithTheStoredPort)
{
    ::Setup->SelectSerialPort(4);
    ::Setup->show();
    EXPECT_EQ(::Setup->SerialPortList->count(), 256);
    EXPECT_EQ(::Setup->SerialPortList->currentText(), QStringLiteral("COM256"));
    ::Setup->SelectSerialPort(4);
    EXPECT_EQ(::Setup->SerialPortList->currentText(), QStringLiteral("COM5"));
    ::Setup->close();
}

// What one configuration window hands another before that one was ever
// shown builds it, and the window shows it when it opens: each window on its
// own, so that one that fails hides no other.
struct FilledCase {
    const char* name;
    std::function<void()> fillShowAndCheck;
};

void PrintTo(const FilledCase& c, std::ostream* os) { *os << c.name; }

const FilledCase kFilledCases[] = {
    {"GatewayObjectDefinition",
     [] {
         ASSERT_NE(CANGWObj, nullptr);
         GatewayObject object = MakeGatewayObject(5, 0x6041, 0x02, 2, 3, QStringLiteral("Status word"));
         CANGWObj->SetDefinition(object);
         const GatewayObject back = CANGWObj->Definition();
         EXPECT_EQ(back.node, 5u);
         EXPECT_EQ(back.index, 0x6041u);
         EXPECT_EQ(back.subindex, 0x02u);
         EXPECT_EQ(back.length, 2u);
         EXPECT_EQ(back.type, 3u);
         EXPECT_EQ(back.Description(), QStringLiteral("Status word"));
         CANGWObj->show();
         EXPECT_EQ(CANGWObj->DevObjIdx->text(), QStringLiteral("6041"));
         EXPECT_EQ(CANGWObj->DevObjDesc->text(), QStringLiteral("Status word"));
         CANGWObj->close();
     }},
    {"ScanNodeSettings",
     [] {
         ASSERT_NE(CANScanCfg1, nullptr);
         CANScanCfg1->SetValues(9, 2);
         EXPECT_FALSE(CANScanCfg1->ChangedNodeId());
         EXPECT_FALSE(CANScanCfg1->ChangedBaud());
         CANScanCfg1->show();
         EXPECT_EQ(CANScanCfg1->Edit1->text(), QStringLiteral("9"));
         EXPECT_EQ(CANScanCfg1->DevBaudRate->currentIndex(), 2);
         CANScanCfg1->close();
     }},
    {"PdoDescriptionAndLength",
     [] {
         ASSERT_NE(KXR_CobIds_Conf, nullptr);
         KXR_CobIds_Conf->EnsureContents();
         ASSERT_NE(KXR_CobIds_Conf->PDO_Desc, nullptr);
         KXR_CobIds_Conf->PDO_Desc->setText(QStringLiteral("Drive 3"));
         KXR_CobIds_Conf->PDO_Len->setValue(6);
         KXR_CobIds_Conf->show();
         EXPECT_EQ(KXR_CobIds_Conf->PDO_Desc->text(), QStringLiteral("Drive 3"));
         EXPECT_EQ(KXR_CobIds_Conf->PDO_Len->value(), 6);
         KXR_CobIds_Conf->close();
     }},
    {"KxrBoardVariant",
     [] {
         ASSERT_NE(Conf_KXR, nullptr);
         Conf_KXR->SetKxrBoardVariant(1);
         Conf_KXR->show();
         EXPECT_EQ(Conf_KXR->GroupCanopen->title(), QStringLiteral("CANopen Master Interface (X3)"));
         EXPECT_TRUE(Conf_KXR->GroupProfibus->isHidden());
         Conf_KXR->close();
     }},
};

class ConfigurationWindowFilledBeforeItsFirstShow : public BoardWindowsOf<std::tuple<uint32_t, FilledCase>> {
protected:
    void SetUp() override { OpenWindows(true); }
};

TEST_P(ConfigurationWindowFilledBeforeItsFirstShow, KeepsWhatItWasGiven)
{
    std::get<1>(GetParam()).fillShowAndCheck();
}

INSTANTIATE_TEST_SUITE_P(Boards, ConfigurationWindowFilledBeforeItsFirstShow,
                         ::testing::Combine(::testing::Values(0u, 1u, 2u), ::testing::ValuesIn(kFilledCases)),
                         [](const ::testing::TestParamInfo<std::tuple<uint32_t, FilledCase>>& info) {
                             const uint32_t board = std::get<0>(info.param);
                             return BoardName({board, info.index}) + "_" + std::get<1>(info.param).name;
                         });

// The drive objects' list, never shown, chooses its first object until
// another is chosen, and placed beside the object window it takes that
// window's height.
TEST_P(WindowsAtFirstShow, TheDriveObjectListChoosesItsFirstObjectAndTakesTheHeightOfTheWindowItIsPlacedBeside)
{
    ASSERT_NE(CANObjZuna, nullptr);
    EXPECT_EQ(CANObjZuna->SelectedRow(), 0) << "the first object is chosen until another is";
    ASSERT_NE(CANObjZuna->ListBox1, nullptr);
    ASSERT_NE(CANGWObj, nullptr);
    CANGWObj->resize(CANGWObj->width(), 333);
    CANObjZuna->PlaceBeside(CANGWObj);
    EXPECT_EQ(CANObjZuna->height(), 333);
}

// The network scan run before its window was ever shown builds the list it fills.
TEST_P(WindowsAtFirstShow, TheNetworkScanRunBeforeItsFirstShowBuildsTheListItFills)
{
    ASSERT_NE(CANScan1, nullptr);
    CANScan1->Scanner();
    EXPECT_NE(CANScan1->ListBox1, nullptr);
}

// Asking whether the gateway refreshes, and closing the configuration windows
// the menus reach, builds none of them.
TEST_P(WindowsAtFirstShow, TheConfigurationWindowsNeverShownStayUnbuiltWhenAskedOrClosed)
{
    ASSERT_NE(CANGateway, nullptr);
    EXPECT_FALSE(CANGateway->Running());
    for (const NamedWindow name : {NamedWindow::CANGateway, NamedWindow::CANScan1, NamedWindow::Conf_KXR,
                                   NamedWindow::Conf_QMZCAN, NamedWindow::Conf_XOL00CT})
        CloseWindowNamed(name);
    for (const char* name : {"CANGateway", "CANScan1", "Conf_KXR", "Conf_QMZCAN", "Conf_XOL00CT", "Conf_COP",
                             "KXR_PDO_Conf", "KXR_CobIds_Conf", "CANGWObj", "CANObjZuna", "CANScanCfg1"}) {
        SCOPED_TRACE(name);
        const auto late = std::find_if(std::begin(kLateWindows), std::end(kLateWindows),
                                       [name](const LateWindow& w) { return qstrcmp(w.name, name) == 0; });
        ASSERT_NE(late, std::end(kLateWindows));
        EXPECT_EQ(Contents(TopLevelNamed(name), *late), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, WindowsAtFirstShow, ::testing::Values(0u, 1u, 2u), BoardName);

// The start as the program makes it: the splash is on the screen before the
// main window builds its controls and before the other windows are made.
class SplashFirst : public BoardWindows {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        SetProcessMessagesHook(nullptr);
        BoardWindows::TearDown();
    }
};

TEST_P(SplashFirst, TheSplashIsPaintedBeforeTheRestIsMadeAndStaysUntilItClosesItself)
{
    bool sawSplash = false;
    bool mainWindowBuilt = true;
    bool setupMade = true;
    PaintCounter splash;
    // The start's wait for the splash lets the message loop run through here.
    SetProcessMessagesHook([&] {
        if (!sawSplash && AboutBox && AboutBox->isVisible()) {
            sawSplash = true;
            mainWindowBuilt = Form1->Editor1 != nullptr;
            setupMade = TopLevelNamed("Setup") != nullptr;
            AboutBox->installEventFilter(&splash);
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    OpenWindows(true, SplashTime::First);
    SetProcessMessagesHook(nullptr);

    ASSERT_TRUE(sawSplash);
    EXPECT_FALSE(mainWindowBuilt);
    EXPECT_FALSE(setupMade);
    EXPECT_GE(splash.paints, 1);
    AboutBox->removeEventFilter(&splash);
    // Then everything is made and whole, the splash still up with its 3 s running.
    EXPECT_NE(Form1->Editor1, nullptr);
    EXPECT_NE(Form1->StatusBar1, nullptr);
    EXPECT_NE(TopLevelNamed("Setup"), nullptr);
    for (const LateWindow& late : kLateWindows)
        EXPECT_NE(TopLevelNamed(late.name), nullptr) << late.name;
    EXPECT_TRUE(AboutBox->isVisible());
    EXPECT_TRUE(AboutBox->Timer1->isActive());
    AboutBox->Timeout();
    EXPECT_FALSE(AboutBox->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    // A splash that closed itself before the windows were all made is not shown again.
    bool shownAgain = false;
    QTimer::singleShot(0, AboutBox, [&] {
        shownAgain = AboutBox->isVisible();
        if (shownAgain)
            AboutBox->Timeout();
    });
    ShowSplash();
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownAgain);
}

INSTANTIATE_TEST_SUITE_P(Boards, SplashFirst, ::testing::Values(0u, 1u, 2u), BoardName);

} // namespace
