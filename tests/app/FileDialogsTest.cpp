// Every open and save dialog of the program, run from its command: each asks
// with its kind of file's default extension, the one its filter names, so a
// name typed without one is the file with it. (The scope's "Save Data to File"
// asks at the start of a run on a board: tests/panels/scope/ScopeSessionTest.cpp.)
#include "app/Forms.h"
#include "platform/settings/ProgramSettings.h"
#include "platform/settings/Settings.h"
#include "carousel/editor/CAM_Editor1.h"
#include "compiler/CompileContext.h"
#include "compiler/SymbolTables.h"
#include "config/boardcfg/Conf_KXR1.h"
#include "config/boardcfg/Conf_QMZCAN1.h"
#include "config/boardcfg/Conf_XOL00CT1.h"
#include "config/firmware/Download1.h"
#include "config/gateway/CANGateway.h"
#include "config/gateway/GatewayObjects.h"
#include "ide/array/Cam_handle1.h"
#include "ide/about/CheckUpd.h"
#include "ide/main/Main.h"
#include "ide/download/UnitDownloadFile.h"
#include "link/Serial.h"
#include "panels/labelling/FormQPTX1.h"
#include "panels/scope/FormMotorFdbStd1.h"
#include "panels/winding/VCustomTarvo1.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "terminal/msgtable/Editmsg1.h"
#include "terminal/nvram/Nvramutility1.h"
#include "terminal/tasks/Task_mon1.h"
#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"
#include "tests/app/OfflineWindowsFixture.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <functional>
#include <memory>

namespace {

// One file command and the dialog it is expected to ask with: its title, whether it opens or
// saves, and its default extension.
struct FileDialogCase {
    const char* title;
    const char* kind; // "open" or "save"
    const char* defaultExt;
    std::function<void()> command;
};

// Runs a command with the scripted interface and picks out the file dialog it asked for.
class FileDialogs : public OfflineWindows {
protected:
    // The first file dialog of one of these kinds that the command asks for;
    // nullptr, with a failure naming what it showed instead, when it asks none.
    const ScriptedUi::Shown* FileDialogOf(const std::function<void()>& command, std::initializer_list<const char*> kinds)
    {
        // Boxes and queued answers from earlier cases are dropped, so only this command's dialogs
        // are searched and no leftover answer reaches it.
        m_ui.shown.clear();
        m_ui.messageAnswers.clear();
        command();
        // The first dialog in the order shown whose kind is any of those given. The pointer points
        // into m_ui.shown and is only valid until that list is next cleared.
        for (const ScriptedUi::Shown& s : m_ui.shown)
            for (const char* kind : kinds)
                if (s.kind == QLatin1String(kind))
                    return &s;
        // ADD_FAILURE is not fatal, so the caller can skip to the next case.
        ADD_FAILURE() << "no file dialog; shown: " << m_ui.Messages().join(u'|').toStdString();
        return nullptr;
    }
};

// Every file command's dialog must carry its default extension, and that extension must be one the
// filter offers.
TEST_F(FileDialogs, EveryDialogAsksWithItsDefaultExtension)
{
    GiveTheFileCommandsWhatTheyNeed();
    // The NVRAM restore asks for a Yes before its dialog. FileDialogOf clears the queued answers
    // before running the command, so the Yes is queued inside the command.
    const auto yes = [this] { m_ui.messageAnswers.enqueue(MsgResult::Yes); };

    const FileDialogCase cases[] = {
        {"Open", "open", "MRV", [] { Form1->Open2Click(); }},
        {"Save As", "save", "MRV", [] { Form1->SaveAs1Click(); }},
        {"Save Setup File", "save", "exe", [] { DownloadAndRunUpdate(); }},
        {"Open MORVAN Application Object", "open", "bobj", [] { FormDownloadFile->BitBtn3Click(); }},
        {"Save data to disk", "save", "kxrdat", [] { CAM_Handle->Save_DataClick(); }},
        {"Load data from disk", "open", "kxrdat", [] { CAM_Handle->Load_DataClick(); }},
        {"Import PELDO-4 format file", "open", "asc", [] { CAM_Handle->ImportCAMClick(); }},
        {"Open Watch List", "open", "wtc", [] { Terminal->WatchOpenClick(); }},
        {"Save Watch List", "save", "wtc", [] { Terminal->WatchSaveClick(); }},
        {"Save to Text File", "save", "txt", [] { Terminal->SaveToTextFile1Click(); }},
        {"Save Tasks Performance Data", "save", "txt", [] { Task_Mon->BitBtn3Click(); }},
        {"Save Messages File", "save", "msg", [] { MsgEdit->BitBtn4Click(); }},
        {"Open Messages File", "open", "msg", [] { MsgEdit->BitBtn2Click(); }},
        {"Save NVRAM Content to disk", "save", "nvram", [] { NVRAMUtility->Button1Click(); }},
        {"Restore NVRAM Content from disk", "open", "nvram", [&] { yes(); NVRAMUtility->Button4Click(); }},
        {"Save Current CANopen Objects List", "save", "cgo", [] { CANGateway->SaveObjectList1Click(); }},
        {"Load CANopen Objects List", "open", "cgo", [] { CANGateway->LoadObjectList1Click(); }},
        {"Save KXR Configuration File", "save", "kxrcfg",
         [] {
             // Shown first so the version field is filled before the save.
             Conf_KXR->show(); // its version field shows the record's
             Conf_KXR->BitBtn2Click();
         }},
        {"Load KXR Configuration File", "open", "kxrcfg", [] { Conf_KXR->BitBtn4Click(); }},
        {"Save QMZ Configuration File", "save", "qmzcfg",
         [] {
             Conf_QMZCAN->show(); // its version field shows the record's
             Conf_QMZCAN->BitBtn2Click();
         }},
        {"Load QMZ Configuration File", "open", "qmzcfg", [] { Conf_QMZCAN->BitBtn4Click(); }},
        {"Save XOL Configuration File", "save", "xolcfg",
         [] {
             Conf_XOL00CT->show(); // its version field shows the record's
             Conf_XOL00CT->BitBtn2Click();
         }},
        {"Load XOL Configuration File", "open", "xolcfg", [] { Conf_XOL00CT->BitBtn4Click(); }},
        {"Create GSD File", "save", "gsd", [] { Conf_KXR->PROFI_CREATE_GSDClick(); }},
        {"Create EDS File", "save", "eds", [] { Conf_KXR->DNET_CREATE_EDSClick(); }},
        {"Open Firmware File", "open", "ebi", [] { DOWNLOAD->BitBtn1Click(); }},
        {"Load Carousel Application Configuration File", "open", "ccfg", [] { CAM_Editor->ButtonOpenClick(); }},
        {"Save Carousel Application Configuration File", "save", "ccfg",
         [] {
             CAM_Editor->show(); // its fields show the parameters
             CAM_Editor->ButtonSaveClick();
         }},
        {"Open QPTX Labelling Machine Configuration", "open", "llcfg", [] { FormQPTX->ButtonOpenClick(); }},
        {"Save QPTX Labelling Machine Configuration", "save", "llcfg",
         [] {
             FormQPTX->show();
             FormQPTX->ButtonSaveClick();
         }},
        {"Open Data File", "open", "fdbsm", [] { FormMotorFdbStd->BitBtnLoadClick(); }},
        {"Save Chart Config", "save", "fdbcfg", [] { FormMotorFdbStd->SaveChartConfig1Click(); }},
        {"Open Chart Config", "open", "fdbcfg", [] { FormMotorFdbStd->LoadChartConfig1Click(); }},
        {"Load TW Application File", "open", "twcfg", [] { VCustomTarvo->ButtonOpenClick(); }},
        {"Save TW Application File", "save", "twcfg", [] { VCustomTarvo->ButtonSaveClick(); }},
        {"Load Text File", "open", "txt",
         [] {
             // The tapering grid is made the target so the text load has a grid to fill.
             VCustomTarvo->SetTargetGrid(VCustomTarvo->StringTapering);
             VCustomTarvo->LoadTextFile1Click();
         }},
        {"Save Text File", "save", "txt",
         [] {
             VCustomTarvo->SetTargetGrid(VCustomTarvo->StringTapering);
             VCustomTarvo->SaveTextFile1Click();
         }},
    };
    for (const FileDialogCase& c : cases) {
        SCOPED_TRACE(c.title);
        const ScriptedUi::Shown* dialog = FileDialogOf(c.command, {"open", "save"});
        // A command with no dialog is already reported by FileDialogOf.
        if (!dialog)
            continue;
        EXPECT_EQ(dialog->file.title, QString::fromLatin1(c.title));
        EXPECT_EQ(dialog->kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(dialog->file.defaultExt, QString::fromLatin1(c.defaultExt));
        // The filter must contain "|*." and the extension, in any case. For example, "MRV" matches
        // "MORVAN Source Files|*.mrv".
        EXPECT_TRUE(dialog->file.filter.contains(QStringLiteral("|*.") + QString::fromLatin1(c.defaultExt),
                                                 Qt::CaseInsensitive))
            << dialog->file.filter.toStdString();
    }
    // Restores what GiveTheFileCommandsWhatTheyNeed changed, after all the cases.
    TakeBackWhatTheFileCommandsNeeded();
}

// A save request as its window asks it: title, filter, default extension,
// folder and proposed name, and whether replacing a file is confirmed.
struct SaveRequestCase {
    // The request's title, expected exactly.
    const char* title;
    const char* filter;
    const char* defaultExt;
    // Called only after the command has run, so the folder is read as it stands when the dialog
    // was asked for.
    std::function<QString()> initialDir;
    // Also called after the command, so the Save As case compares with CurrentFileName as the
    // command left it.
    std::function<QString()> fileName;
    // Whether the request asks before replacing an existing file.
    bool confirmOverwrite;
    std::function<void()> command;
};

// Used for the requests that propose no folder and no file name, which must come out empty.
QString None() { return {}; }

// Each save request must keep its exact title, filter, default extension, folder, proposed name
// and confirm setting, and none may require the file to exist.
TEST_F(FileDialogs, EverySaveRequestKeepsItsTitleFilterExtensionAndFolder)
{
    GiveTheFileCommandsWhatTheyNeed();
    // Makes the tapering grid the target before the text-file save.
    const auto grid = [] { VCustomTarvo->SetTargetGrid(VCustomTarvo->StringTapering); };
    const SaveRequestCase cases[] = {
        {"Save As", "MORVAN Source Files|*.mrv", "MRV", [] { return PathFieldText(Settings.WorkingFolder); },
         [] { return CurrentFileName; }, true,
         [] { Form1->SaveAs1Click(); }},
        {"Save Setup File", "Setup Files|*.exe", "exe", [] { return DocumentsDir(); },
         [] { return QStringLiteral("MORVAN_KXR_Setup.exe"); }, true, [] { DownloadAndRunUpdate(); }},
        {"Save data to disk", "KXR Data Files|*.kxrdat", "kxrdat", None, None, true,
         [] { CAM_Handle->Save_DataClick(); }},
        {"Save Watch List", "Watch List Files|*.wtc", "wtc", None, None, true, [] { Terminal->WatchSaveClick(); }},
        {"Save to Text File", "Text Files|*.txt", "txt", None, None, true, [] { Terminal->SaveToTextFile1Click(); }},
        // The task monitor replaces a report without asking, as it always did.
        {"Save Tasks Performance Data", "Text Files|*.txt", "txt", None, None, false,
         [] { Task_Mon->BitBtn3Click(); }},
        {"Save Messages File", "Messages Files|*.msg", "msg", None, None, true, [] { MsgEdit->BitBtn4Click(); }},
        {"Save NVRAM Content to disk", "NVRAM Content Files|*.nvram", "nvram", None, None, true,
         [] { NVRAMUtility->Button1Click(); }},
        {"Save Current CANopen Objects List", "CANopen Gateway Objects List Files|*.cgo", "cgo", None, None, true,
         [] { CANGateway->SaveObjectList1Click(); }},
        {"Save KXR Configuration File", "KXR Configuration Files|*.kxrcfg", "kxrcfg", None, None, true,
         [] {
             Conf_KXR->show();
             Conf_KXR->BitBtn2Click();
         }},
        {"Save QMZ Configuration File", "QMZ Configuration Files|*.qmzcfg", "qmzcfg", None, None, true,
         [] {
             Conf_QMZCAN->show();
             Conf_QMZCAN->BitBtn2Click();
         }},
        {"Save XOL Configuration File", "XOL Configuration Files|*.xolcfg", "xolcfg", None, None, true,
         [] {
             Conf_XOL00CT->show();
             Conf_XOL00CT->BitBtn2Click();
         }},
        {"Create GSD File", "GSD Files|*.gsd", "gsd", None, None, true, [] { Conf_KXR->PROFI_CREATE_GSDClick(); }},
        {"Create EDS File", "EDS Files|*.eds", "eds", None, None, true, [] { Conf_KXR->DNET_CREATE_EDSClick(); }},
        {"Save Carousel Application Configuration File", "Carousel Application Configuration files|*.ccfg", "ccfg", None, None,
         true,
         [] {
             CAM_Editor->show();
             CAM_Editor->ButtonSaveClick();
         }},
        {"Save QPTX Labelling Machine Configuration", "Labelling Configuration Files (*.llcfg)|*.llcfg", "llcfg", None, None, true,
         [] {
             FormQPTX->show();
             FormQPTX->ButtonSaveClick();
         }},
        {"Save Chart Config", "Feedback Chart Config Files|*.fdbcfg", "fdbcfg", None, None, true,
         [] { FormMotorFdbStd->SaveChartConfig1Click(); }},
        {"Save TW Application File", "TW Application Files|*.twcfg", "twcfg", None, None, true,
         [] { VCustomTarvo->ButtonSaveClick(); }},
        {"Save Text File", "Text Files|*.txt", "txt", None, None, true,
         [&] {
             grid();
             VCustomTarvo->SaveTextFile1Click();
         }},
    };
    // Only save dialogs count here. An open dialog shown first is passed over, and no save dialog
    // at all is reported by FileDialogOf.
    for (const SaveRequestCase& c : cases) {
        SCOPED_TRACE(c.title);
        const ScriptedUi::Shown* dialog = FileDialogOf(c.command, {"save"});
        if (!dialog)
            continue;
        // The fields are compared as std::string so a mismatch prints both texts.
        EXPECT_EQ(dialog->file.title.toStdString(), c.title);
        EXPECT_EQ(dialog->file.filter.toStdString(), c.filter);
        EXPECT_EQ(dialog->file.defaultExt.toStdString(), c.defaultExt);
        EXPECT_EQ(dialog->file.initialDir.toStdString(), c.initialDir().toStdString());
        EXPECT_EQ(dialog->file.fileName.toStdString(), c.fileName().toStdString());
        EXPECT_EQ(dialog->file.confirmOverwrite, c.confirmOverwrite);
        // A save must be able to name a file that does not exist yet.
        EXPECT_FALSE(dialog->file.mustExist);
    }
    // Restores what GiveTheFileCommandsWhatTheyNeed changed, after all the cases.
    TakeBackWhatTheFileCommandsNeeded();
}

} // namespace
