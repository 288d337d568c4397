// The main window's commands that hand over to the build steps and to other
// windows: the compiler, the listing, the download, the terminal, the board
// configuration windows, the code wizard, the pickers and the Help windows.
// A command whose window does not exist says so in a box.
#include "ide/main/Main.h"

#include "platform/settings/Settings.h"
#include "ide/about/About.h"
#include "ide/array/Cam_handle1.h"
#include "ide/about/CheckUpd.h"
#include "ide/download/Download.h"
#include "ide/download/UnitDownloadFile.h"
#include "ide/pickers/FLabel.h"
#include "ide/wizard/Form_Wizard1.h"
#include "ide/IdeGlobals.h"
#include "ide/InsertCode.h"
#include "ide/pickers/Obj_Idx.h"
#include "ide/about/RemoteSupport.h"
#include "ide/wizard/WizardTables.h"
#include "terminal/msgtable/Editmsg1.h"
#include "platform/BoxOwner.h"
#include "platform/NamedWindows.h"
#include "terminal/TerminalState.h"
#include "platform/ScreenCentre.h"

#include <QDialog>

namespace {

// Shows a configuration window by its name, centred when it opens.
void ShowConfigWindow(NamedWindow name)
{
    QWidget* window = FindWindowNamed(name);
    if (window && !window->isVisible()) {
        window->adjustSize();
        CentreOnScreen(window);
    }
    ShowWindowNamed(name);
}

void InsertSkeleton(Skeleton skeleton)
{
    CodeToInsert = SkeletonInsertText(skeleton);
    InsertCodeText();
}

} // namespace

// Build commands: ide/build/MainBuild.cpp.
void TForm1::DownloadByFile1Click()
{
    if (m_jobRunning || DownloadRunning() || !FormDownloadFile)
        return;
    ExecWindowAbove(FormDownloadFile);
}

// Board windows.
void TForm1::ConfigureKXR1Click()
{
    ShowConfigWindow(Settings.TargetBoard == 2 ? NamedWindow::Conf_XOL00CT : NamedWindow::Conf_KXR);
}
void TForm1::QMZCANBoardConfig1Click() { ShowConfigWindow(NamedWindow::Conf_QMZCAN); }
void TForm1::QMZMachineSelection1Click() { ShowWindowNamedModal(NamedWindow::QMZ_Machine); }
void TForm1::ImportCAM1Click() { ShowArrayHandling(); }
void TForm1::BoardNVRAMUtility1Click()
{
    if (auto* utility = qobject_cast<QDialog*>(FindWindowNamed(NamedWindow::NVRAMUtility)))
        ExecWindowAbove(utility);
}
void TForm1::BoardMessageTable1Click() { ShowMessageTable(); }
void TForm1::UpdateKXRFirmware1Click()
{
    if (m_jobRunning)
        return;
    TerminalClosed = 1;
    ShowWindowNamed(NamedWindow::DOWNLOAD);
}

// Editor helpers.
void TForm1::GoToFunction1Click() { ShowWindow(FormLabel); }
void TForm1::IFTHENELSE1Click() { InsertSkeleton(Skeleton::IfThenElse); }
void TForm1::IFBITSETTHENELSE1Click() { InsertSkeleton(Skeleton::IfBitsetThenElse); }
void TForm1::IfBitresetThenElse1Click() { InsertSkeleton(Skeleton::IfBitresetThenElse); }
void TForm1::WhileDoEndWhile1Click() { InsertSkeleton(Skeleton::WhileDo); }
void TForm1::WhileBitsetDoEndWhile1Click() { InsertSkeleton(Skeleton::WhileBitsetDo); }
void TForm1::WhileBitresetDoEndWhile1Click() { InsertSkeleton(Skeleton::WhileBitresetDo); }
void TForm1::ForToByEndFor1Click() { InsertSkeleton(Skeleton::ForToBy); }

// Help windows.
void TForm1::RemoteSupport1Click()
{
    if (FormRemoteSupport)
        ExecWindowAbove(FormRemoteSupport);
}
void TForm1::HowtoUseHelp1Click() { ToolButton18Click(); }
void TForm1::ToolButton18Click() { ShowWindow(Form_Wizard); }
void TForm1::ObjectList1Click() { ToolButton22Click(); }
void TForm1::ToolButton22Click() { ShowWindow(Obj_Sel); }
void TForm1::Resources1Click() { ToolButton22Click(); }
void TForm1::CheckUpdates1Click()
{
    if (FormCheckUpd)
        ExecWindowAbove(FormCheckUpd);
}

void TForm1::About1Click()
{
    if (AboutBox)
        ExecWindowAbove(AboutBox);
}

void TForm1::CheckUpdatesAtStartup() { RunStartupUpdateCheck(); }
