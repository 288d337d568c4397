// The main window's build commands: Compile, Listing, Download and Terminal,
// their reports, and the commands they keep disabled while they run.
#include "ide/main/Main.h"

#include "platform/settings/Settings.h"
#include "compiler/CompileProgram.h"
#include "compiler/CompilerErrors.h"
#include "ide/build/BuildReports.h"
#include "ide/download/Download.h"
#include "ide/IdeGlobals.h"
#include "ide/pickers/ResourcePicks.h"
#include "platform/MemoSource.h"
#include "platform/MemoView.h"
#include "platform/NamedWindows.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"
#include "terminal/TerminalState.h"
#include "terminal/listing/Unit2.h"
#include "terminal/window/TerminalSession.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The items that would start another compile or download, or change the
// program, its file or the board tables.
const char* const kBlockedWhileBuilding[] = {
    "New1", "Open2", "Save1", "SaveAs1", "Last1", "Exit1",
    "Undo1", "Redo1", "Cut1", "Paste1", "Replace2", "Configuration1",
    "Compile1", "Download1", "DownloadByFile1", "ShowLSTFile1", "TerminalWindow1", "UpdateKXRFirmware1",
    "HowtoUseHelp1", "ObjectList1",
    "ToolButton1", "ToolButton3", "ToolButton2", "ToolButton5", "ToolButton6", "ToolButton7",
    "ToolButton11", "ToolButton13", "ToolButton10", "ToolButton9", "ToolButton15", "ToolButton16",
    "ToolButton21", "ToolButton14", "ToolButton18", "ToolButton22",
    "Cut2", "Paste2", "Resources1",
};

} // namespace

// Marks a compile or download as running for as long as it lives.
class TForm1::BuildJob {
public:
    explicit BuildJob(TForm1* form) : m_form(form)
    {
        m_form->m_jobRunning = true;
        m_form->SetBuildCommandsEnabled(false);
    }
    ~BuildJob()
    {
        m_form->SetBuildCommandsEnabled(true);
        m_form->m_jobRunning = false;
    }
    BuildJob(const BuildJob&) = delete;
    BuildJob& operator=(const BuildJob&) = delete;

private:
    TForm1* m_form;
};

void TForm1::SetBuildCommandsEnabled(bool enabled)
{
    // Only what this disabled is enabled again: items the board family leaves
    // disabled stay so.
    if (!enabled) {
        m_jobDisabled.clear();
        QList<QAction*> actions;
        for (const char* name : kBlockedWhileBuilding)
            actions << findChildren<QAction*>(QString::fromLatin1(name));
        if (QMenu* insert = findChild<QMenu*>(QStringLiteral("Insert1")))
            actions << insert->menuAction();
        for (QAction* action : actions) {
            if (action->isEnabled()) {
                action->setEnabled(false);
                m_jobDisabled << action;
            }
        }
    } else {
        for (const QPointer<QAction>& action : m_jobDisabled)
            if (action)
                action->setEnabled(true);
        m_jobDisabled.clear();
    }
    for (QWidget* widget : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                            static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4),
                            static_cast<QWidget*>(Inc_System_Defs)})
        widget->setEnabled(enabled);
    Editor1->setReadOnly(!enabled);
    Editor2->setReadOnly(!enabled);
}

// Before the compile of Compile and Download: no autosave or status refresh
// meanwhile, and the resource picker will reload its lists.
void TForm1::PauseForBuild()
{
    AutoSave->stop();
    Timer1->stop();
    ResourcesChanged = 1;
}

// After it: the timers run again and, on request, the lists show what it left.
void TForm1::ResumeAfterBuild(bool refreshLists)
{
    RearmAutoSave();
    Timer1->start();
    if (refreshLists) {
        RefreshStylerLists();
        FillResourceLists();
    }
}

// A full compile (listing and image) with the progress window shown.
ProgramCompile TForm1::CompileWithProgress()
{
    QWidget* progress = FindWindowNamed(NamedWindow::Compiler);
    if (progress)
        progress->show();
    ProgramCompile compile = CompileProgram(false, false);
    if (progress)
        progress->hide();
    return compile;
}

void TForm1::MoveLineToTop(MemoView* view, int line)
{
    // Past the line by a window's height first, so that coming back scrolls it to the top.
    view->SetCursor(0, view->LinesInWindow() + line);
    view->SetCursor(0, line);
}

void TForm1::SetErrorHighlight(bool on, int line)
{
    for (MemoView* view : {Editor1, Editor2}) {
        if (on)
            view->SetActiveLine(line);
        view->SetActiveLineVisible(on);
    }
}

void TForm1::ShowCompileError(const ProgramCompile& compile, bool toStatusPanel)
{
    const int line = compile.ErrorLine;
    // An output that cannot be written names the file and the cause; no line of the program is at fault.
    const bool fileError = !compile.FailedFile.isEmpty();
    const QString report = fileError ? OutputFileErrorReport(compile.Error, compile.FailedFile, compile.FailureCause)
                                     : CompileErrorReport(compile.Error, line, compile.ImageSize, Settings.TargetBoard);
    ShowMessage(report, kErrorFoundCaption, MsgIcon::Error);
    if (ActiveEditor && !fileError)
        MoveLineToTop(ActiveEditor, line);
    SetErrorHighlight(!fileError, line);
    if (toStatusPanel)
        SetStatusMessage(report);
}

void TForm1::Compile1Click() { ToolButton9Click(); }

void TForm1::ToolButton9Click()
{
    if (m_jobRunning)
        return;
    const BuildJob job(this);
    TerminalClosed = 1;
    PauseForBuild();
    const ProgramCompile compile = CompileWithProgress();
    if (compile.Error != CompileOk) {
        ShowCompileError(compile, true);
    } else {
        const bool hasCode = compile.HasCode;
        ShowMessage(hasCode ? CompileSuccessReport(compile.ImageSize, Settings.TargetBoard) : kNoInstructionText,
                    kCaptionMessage, MsgIcon::Information);
        SetStatusMessage(hasCode ? kCompiledText : kNoInstructionText);
        SetErrorHighlight(false);
    }
    if (WindowNamedVisible(NamedWindow::Form2))
        RunListing();
    ResumeAfterBuild(true);
}

void TForm1::ShowLSTFile1Click() { ToolButton16Click(); }

void TForm1::ToolButton16Click()
{
    if (m_jobRunning)
        return;
    const BuildJob job(this);
    RunListing();
}

void TForm1::RunListing()
{
    const ProgramCompile compile = CompileProgram(false, true);
    if (compile.Error != CompileOk) {
        ShowMessage(kListingErrorsText, kCaptionMessage, MsgIcon::Error);
        return;
    }
    QStringList lines;
    if (!ReadTextLines(compile.ListingPath, lines)) {
        ShowMessage(kNoListingText, kCaptionError, MsgIcon::Error);
        return;
    }
    ShowListingWindow(lines);
}

void TForm1::Download1Click() { ToolButton15Click(); }

void TForm1::ToolButton15Click()
{
    if (m_jobRunning)
        return;
    if (TerminalClosed == 0) {
        // The session ends first; the timer runs the download once its window is gone.
        TimerTerminal->start();
        return;
    }
    const BuildJob job(this);
    RunDownload();
}

void TForm1::TimerTerminalTimer()
{
    TerminalClosed = 1;
    if (m_jobRunning || WindowNamedVisible(NamedWindow::Terminal))
        return;
    TimerTerminal->stop();
    ToolButton15Click();
}

void TForm1::RunDownload()
{
    PauseForBuild();
    const ProgramCompile compile = CompileWithProgress();
    if (compile.Error != CompileOk) {
        ShowCompileError(compile, false);
        ResumeAfterBuild(false);
        return;
    }
    SetErrorHighlight(false);
    if (!compile.HasCode)
        ShowMessage(kNoInstructionDownloadText, kCaptionMessage, MsgIcon::Information);
    else
        TransmitApplication(compile.ImagePath);
    ResumeAfterBuild(true);
}

void TForm1::TerminalWindow1Click() { ToolButton21Click(); }

void TForm1::ToolButton21Click()
{
    if (m_jobRunning)
        return;
    if (TerminalClosed == 0) {
        if (QWidget* terminal = FindWindowNamed(NamedWindow::Terminal)) {
            terminal->raise();
            terminal->activateWindow();
        }
        return;
    }
    Timer1->stop();
    if (QWidget* listing = FindWindowNamed(NamedWindow::Form2))
        listing->close();
    int code = CompileOk;
    if (Source1->Modified()) {
        const BuildJob job(this);
        code = CompileProgram(false, true).Error;
    }
    if (code != CompileOk)
        ShowMessage(kTerminalErrorsText, kCaptionMessage, MsgIcon::Error);
    RunTerminalSession(code == CompileOk);
    Timer1->start();
}
