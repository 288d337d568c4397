/*
 * Builds the program's windows once at start-up, wires them to shared services through hooks and
 * signal connections, then runs the splash and the event loop. CreateForms must run first: the
 * main window is made before the rest, most of which take it as parent, and several windows are
 * parented to the window they open from. The hooks are lambdas that read the global window
 * pointers when they are called, and each one that names a window is installed after that window
 * exists. RunProgram then shows the splash and the main window and enters the loop.
 */
#include "app/Forms.h"

#include "app/Formenumeratecomport1.h"
#include "app/Setup1.h"
#include "platform/settings/LoadSettings.h"
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamAngleUnit.h"
#include "carousel/params/CamMotorTable.h"
#include "carousel/password/FormPWD1.h"
#include "carousel/status/CamStatusPage.h"
#include "compiler/Comp.h"
#include "config/boardcfg/ConfDialog.h"
#include "config/boardcfg/Conf_KXR1.h"
#include "config/boardcfg/Conf_QMZCAN1.h"
#include "config/boardcfg/Conf_XOL00CT1.h"
#include "config/boardcfg/KXR_CobIds_Conf1.h"
#include "config/boardcfg/KXR_PDO_Conf1.h"
#include "config/boardcfg/PdoTables.h"
#include "config/canscan/CANScan1.h"
#include "config/canscan/CANScanCfg1.h"
#include "config/gateway/CANGWObj.h"
#include "config/gateway/CANGateway.h"
#include "config/gateway/CANObjZuna.h"
#include "config/firmware/Download1.h"
#include "config/qmz/QMZ_Machine1.h"
#include "ide/about/About.h"
#include "ide/array/Cam_handle1.h"
#include "ide/about/CheckUpd.h"
#include "ide/download/Download.h"
#include "ide/pickers/FLabel.h"
#include "ide/IdeGlobals.h"
#include "ide/wizard/Form_Wizard1.h"
#include "ide/main/Main.h"
#include "ide/pickers/Obj_Idx.h"
#include "ide/about/RemoteSupport.h"
#include "panels/labelling/FormQPTX1.h"
#include "terminal/msgtable/Editmsg1.h"
#include "terminal/iowatch/IOWatch.h"
#include "terminal/iowatch/Iowatch1.h"
#include "terminal/nvram/Nvramutility1.h"
#include "terminal/history/Brdeventhistory1.h"
#include "terminal/history/Lista1.h"
#include "terminal/clock/Rtc.h"
#include "terminal/tasks/Task_mon1.h"
#include "terminal/window/Term.h"
#include "terminal/listing/Unit2.h"
#include "terminal/TerminalState.h"
#include "terminal/window/WaitPlsForm1.h"
#include "terminal/watch/WatchList.h"
#include "ide/download/Trasm1.h"
#include "ide/download/UnitDownloadFile.h"
#include "panels/winding/TwStatusWindows.h"
#include "panels/winding/VCustomTarvo1.h"
#include "panels/scope/FormMotorFdbStd1.h"
#include "panels/scope/Graph_Options1.h"
#include "panels/xol/FormTestXOL1.h"
#include "panels/xol/FormXOLDirCMD1.h"
#include "panels/xol/XolDirCommands.h"
#include "platform/BoxOwner.h"
#include "platform/FirstPaint.h"
#include "platform/PanelStatusBar.h"

#include <QApplication>

namespace {
// How long the start waits for the splash to reach the screen before it goes
// on making the windows all the same.
constexpr uint32_t kSplashPaintWaitMs = 1000;
}

void InstallSettingsLoadedHook()
{
    // Runs each time the main window has loaded the settings, so the board tables follow the board
    // chosen there.
    SetSettingsLoadedHook([] { LoadBoardTables(Settings.TargetBoard); });
}

void CreateForms(SplashTime splash)
{
    // The main window loads the settings and with them the board tables, which
    // select the PDO tables too.
    SetPdoTableSelector(SelectDefaultPdoTables);
    InstallSettingsLoadedHook();
    Form1 = new TForm1;
    AboutBox = new TAboutBox(Form1);
    if (splash == SplashTime::First)
        ShowUntilPainted(AboutBox, kSplashPaintWaitMs);
    // The main window's controls are built only now, after the splash has had its chance to paint.
    Form1->EnsureContents();
    Setup = new TSetup(Form1);
    // Parented to Setup, which must already exist: a double-click in the list calls
    // Setup->SelectSerialPort.
    FormEnumerateComPort = new TFormEnumerateComPort(Setup);
    // A font size stored by Setup's OK reaches the editor through this connection.
    QObject::connect(Setup, &TSetup::FontSizeStored, Form1, &TForm1::SetEditorFontSize);
    FormCheckUpd = new TFormCheckUpd(Form1);
    FormUpd = new TFormUpd(Form1);
    FormRemoteSupport = new TFormRemoteSupport(Form1);
    Compiler = new TCompiler(Form1);
    SetCompileProgressView(Compiler);
    CAM_Handle = new TCAM_Handle(Form1);
    QObject::connect(CAM_Handle, &TCAM_Handle::StatusMessage, Form1, &TForm1::SetStatusMessage);
    Form_Wizard = new TForm_Wizard(Form1);
    Obj_Sel = new TObj_Sel(Form1);
    FormLabel = new TFormLabel(Form1);
    Terminal = new TTerminal(Form1);
    InstallTerminalView(Terminal);
    Form2 = new TForm2(Form1);
    WaitPlsForm = new TWaitPlsForm(Form1);
    // One status sink shared by the main-window hooks, the download panel and the configuration
    // panel; each call looks up Form1 anew.
    const auto mainStatus = [](const QString& text) { Form1->SetStatusMessage(text); };
    // The three hooks show the listing file, set the status text and return the main status bar.
    SetMainWindowHooks({[] { Form1->ShowLSTFile1Click(); }, mainStatus, [] { return Form1->StatusBar1; }});
    Trasm = new TTrasm(Form1);
    SetTransmitView(Trasm);
    SetDownloadStatusPanel(mainStatus);
    FormDownloadFile = new TFormDownloadFile(Form1);
    MsgEdit = new TMsgEdit(Form1);
    NVRAMUtility = new TNVRAMUtility(Form1);
    Task_Mon = new TTask_Mon(Form1);
    RTC_Form = new TRTC_Form(Form1);
    Lista_Errori = new TLista_Errori(Form1);
    BrdEventHistory = new TBrdEventHistory(Form1);
    IOWatch = new TIOWatch(Form1);
    SetIOWatchView(IOWatch);
    KXR_PDO_Conf = new TKXR_PDO_Conf(Form1);
    // A window opened from another window is parented to it, as here and for the scan
    // configuration, gateway object and winding-panel windows below.
    KXR_CobIds_Conf = new TKXR_CobIds_Conf(KXR_PDO_Conf);
    FormQPTX = new TFormQPTX(Form1);
    VCustomTarvo = new TVCustomTarvo(Form1);
    CANScan1 = new TCANScan1(Form1);
    CANScanCfg1 = new TCANScanCfg1(CANScan1);
    CANGateway = new TCANGateway(Form1);
    // The gateway's keep-clear query returns whatever Terminal->PanelsOnScreen() reports at the
    // moment it asks.
    SetGatewayKeepClear([] { return Terminal->PanelsOnScreen(); });
    CANGWObj = new TCANGWObj(CANGateway);
    CANObjZuna = new TCANObjZuna(CANGWObj);
    FormTWStatus = new TFormTWStatus(VCustomTarvo);
    DrvStatus = new TDrvStatus(VCustomTarvo);
    Debug_LoadCell = new TDebug_LoadCell(VCustomTarvo);
    SetConfigStatusPanel(mainStatus);
    Conf_KXR = new TConf_KXR(Form1);
    Conf_COP = new TConf_COP(Conf_KXR);
    Conf_QMZCAN = new TConf_QMZCAN(Form1);
    Conf_XOL00CT = new TConf_XOL00CT(Form1);
    // Read before CreateCarouselWindows, so the carousel windows are made with the table already
    // loaded.
    LoadCamMotorTable(CamMotorTablePath());
    CreateCarouselWindows(Form1);
    SetAngleUnitHook(TCAM_Editor::ShowAngleUnit);
    FormPWD = new TFormPWD(Form1);
    DOWNLOAD = new TDOWNLOAD(Form1);
    SetEndTerminalSession([] { TerminalClosed = 1; });
    QMZ_Machine = new TQMZ_Machine(Form1);
    // Adding a watch takes three steps. Obj_Sel enters watch-add mode. The picker then runs
    // modally above the other windows; on OK it puts CodeToInsert into name, while Cancel returns
    // false and leaves name alone. Finally Obj_Sel leaves the mode.
    SetWatchPicker({[] { Obj_Sel->BeginWatchAdd(); },
                    [](QString& name) {
                        if (ExecWindowAbove(Obj_Sel) != QDialog::Accepted)
                            return false;
                        name = CodeToInsert;
                        return true;
                    },
                    [] { Obj_Sel->EndWatchAdd(); }});
    FormMotorFdbStd = new TFormMotorFdbStd(Form1);
    Graph_Options = new TGraph_Options(FormMotorFdbStd);
    // The XOL windows ask this probe whether the terminal is online; only the value 1 counts.
    SetXolTerminalOnlineProbe([] { return TerminalOnline == 1; });
    FormXOLDirCMD = new TFormXOLDirCMD(Form1);
    FormTestXOL = new TFormTestXOL(VCustomTarvo);
}

int RunProgram()
{
    // HasExited is checked after the splash and again after show, because the main window's first
    // show can end the program; in that case exec is skipped and 0 returned.
    ShowSplash();
    if (!Form1->HasExited())
        Form1->show();
    return Form1->HasExited() ? 0 : QApplication::exec();
}

void ShowSplash()
{
    // A splash shown while the windows were made has closed itself already
    // where making them took longer than its 3 s: it is not shown again.
    if (!AboutBox->isVisible() && AboutBox->result() == QDialog::Accepted)
        return;
    // Blocks until the about box closes; its result is not used here.
    AboutBox->exec();
}
