// The main window's source-file commands: new, open, save, save as, the last
// file, the autosave copy, and the question before a document is left.
#include "ide/main/Main.h"

#include "platform/settings/LoadSettings.h"
#include "platform/settings/Settings.h"
#include "ide/IdeGlobals.h"
#include "ide/main/SourceFiles.h"
#include "platform/MemoSource.h"
#include "platform/MemoView.h"
#include "platform/BoxOwner.h"
#include "platform/NamedWindows.h"
#include "platform/PanelStatusBar.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"
#include "terminal/loop/TerminalLoop.h"
#include "terminal/TerminalState.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QTimer>

namespace {

FileDialogRequest SourceDialog(const QString& title, const QString& initialDir)
{
    FileDialogRequest request;
    request.title = title;
    request.filter = kSourceFilter;
    request.defaultExt = kSourceExtension;
    request.initialDir = initialDir;
    return request;
}

} // namespace

// True means the caller may leave the document. Yes always goes through Save As, even for a named
// file, so a cancelled dialog or a failed save returns false, as does Cancel.
bool TForm1::AskToSave()
{
    if (!Source1->Modified())
        return true;
    switch (Ui().Message(QStringLiteral("Save the current document?"), kCaptionRequest, MsgIcon::Warning,
                         MsgButtons::YesNoCancel)) {
    case MsgResult::Yes: return SaveAsDocument();
    case MsgResult::No: return true;
    default: return false;
    }
}

void TForm1::CursorsHome()
{
    Editor1->SetCursor(0, 0);
    Editor2->SetCursor(0, 0);
}

void TForm1::LoadDocument(const QStringList& lines)
{
    Source1->Load(lines);
    CursorsHome();
}

// start() also restarts a running timer from zero. The file commands stop the timer before their
// dialogs and call this afterwards, so no autosave copy is written while a dialog is open.
void TForm1::RearmAutoSave()
{
    if (Settings.AutoSaveOn == 1)
        AutoSave->start();
    else
        AutoSave->stop();
}

void TForm1::SwitchDocument(bool activeLineOff)
{
    // Every document change goes through here: the watch list is emptied, then the symbol pages,
    // the styler's word lists and the bookmark list are rebuilt for the new text.
    EmptyWatchList();
    TerminalClosed = 1;
    RefreshSymbols();
    RefreshStylerLists();
    RefreshBookmarkList();
    if (activeLineOff) {
        Editor1->SetActiveLineVisible(false);
        Editor2->SetActiveLineVisible(false);
    }
    RepaintViews();
}

void TForm1::RememberLastFile()
{
    // A path that the record cannot hold whole is not stored cut short.
    if (CurrentFileName.size() >= int(Settings.LastFile1.size()))
        return;
    SetPathField(Settings.LastFile1, CurrentFileName);
    // A literal ampersand is doubled so the file name is not turned into a menu accelerator.
    Last1->setText(PathFileName(CurrentFileName).replace(QLatin1Char('&'), QStringLiteral("&&")));
    Last1->setVisible(true);
}

bool TForm1::SaveSourceFile(const QString& path, QString& error, const QString& backupPath, QString* notSynced)
{
    QByteArray bytes;
    // The text is encoded before anything else is done. If it cannot be stored, neither the backup
    // nor the target file is touched.
    if (!SourceBytesFromLines(Source1->Lines(), bytes, error))
        return false;
    QString backupError;
    QString backupNotSynced;
    // A failed backup is only reported in panel 6, and the save itself goes ahead.
    if (!backupPath.isEmpty() && !BackUpFile(path, backupPath, &backupError, &backupNotSynced)) // the save goes on
        SetStatusMessage(QStringLiteral("Backup failed: %1: %2").arg(PathFileName(backupPath), backupError));
    else if (!backupNotSynced.isEmpty())
        SetStatusMessage(NotSyncedStatusText(backupPath, backupNotSynced));
    return WriteFileAtomically(path, bytes, &error, notSynced);
}

void TForm1::ReportSaveFailure(const QString& path, const QString& error)
{
    ShowMessage(FileNotSavedText(path, error) + QStringLiteral("\r\n\r\nThe text is still in the editor and not saved."),
                kCaptionMessage, MsgIcon::Error);
}

void TForm1::New1Click()
{
    if (!AskToSave())
        return;
    CursorsHome();
    Source1->Clear();
    RefreshBookmarkList();
    // The previous file is remembered only if one was opened. This runs while CurrentFileName
    // still holds that file's name, before it becomes kNoNameFile.
    if (FileOpened)
        RememberLastFile();
    CurrentFileName = kNoNameFile;
    Untitled = 1;
    FileOpened = 0;
    Source1->SetUnmodified();
    SetMainCaption(CurrentFileName);
    SwitchDocument(false);
}

void TForm1::Open2Click()
{
    AutoSave->stop();
    if (AskToSave()) {
        QString path;
        if (AskOpenFile(SourceDialog(QStringLiteral("Open"), m_dialogDir), path))
            OpenChosenFile(path);
    }
    RearmAutoSave();
}

void TForm1::OpenChosenFile(const QString& path)
{
    QStringList lines;
    QString error;
    // If the read fails, the current document and its name stay unchanged.
    if (!ReadSourceFile(path, lines, error)) {
        ShowMessage(QStringLiteral("Unable to open file\r\n%1\r\n\r\n%2").arg(QDir::toNativeSeparators(path), error),
                    kCaptionError, MsgIcon::Error);
        return;
    }
    // This must run before CurrentFileName is replaced, so that the file being left, not the one
    // being opened, becomes the last file.
    if (FileOpened)
        RememberLastFile();
    CurrentFileName = path;
    Untitled = 0;
    LoadDocument(lines);
    SetMainCaption(path);
    FileOpened = 1;
    // Opening a file hides the active-line highlight in both views. New passes false and keeps it.
    SwitchDocument(true);
}

void TForm1::ToolButton2Click() { SaveDocument(); }

bool TForm1::SaveDocument()
{
    // A document that was never named has no path to write to, so it is sent to Save As.
    if (Untitled)
        return SaveAsDocument();
    AutoSave->stop();
    QString error;
    const bool saved = SaveSourceFile(CurrentFileName, error, BackupPathFor(CurrentFileName));
    if (saved) {
        // On success the symbols are refreshed from the saved text and the modified flag is
        // cleared. On failure the text stays modified in the editor.
        RefreshSymbols();
        Source1->SetUnmodified();
    } else {
        ReportSaveFailure(CurrentFileName, error);
    }
    RearmAutoSave();
    if (saved)
        RememberLastFile();
    return saved;
}

void TForm1::SaveAs1Click() { SaveAsDocument(); }

bool TForm1::SaveAsDocument()
{
    AutoSave->stop();
    FileDialogRequest request = SourceDialog(QStringLiteral("Save As"), m_dialogDir);
    request.fileName = CurrentFileName;
    QString path;
    bool saved = false;
    if (AskSaveFile(request, path)) {
        // ScratchPath is set to the new backup path before the save is tried, so it changes even
        // when the save then fails.
        ScratchPath = BackupPathFor(path);
        QString error;
        if (!SaveSourceFile(path, error, ScratchPath)) {
            ReportSaveFailure(path, error);
        } else {
            CurrentFileName = path;
            Source1->SetUnmodified();
            // A successful Save As also makes the saved file's folder the process's working
            // folder.
            QDir::setCurrent(FolderPart(path));
            SetMainCaption(CurrentFileName);
            RememberLastFile();
            RefreshSymbols();
            Untitled = 0;
            saved = true;
        }
    }
    RearmAutoSave();
    return saved;
}

void TForm1::Last1Click()
{
    if (!AskToSave())
        return;
    // The path comes from the stored settings. It must be a writable source file and readable
    // before the current document is replaced; either failure gives the same box.
    const QString path = PathFieldText(Settings.LastFile1);
    QStringList lines;
    QString error;
    if (!IsWritableSourceFile(path) || !ReadSourceFile(path, lines, error)) {
        ShowMessage(QStringLiteral("Unable to open file?"), kCaptionError, MsgIcon::Error);
        return;
    }
    QDir::setCurrent(FolderPart(path));
    CurrentFileName = path;
    Untitled = 0;
    LoadDocument(lines);
    FileOpened = 1;
    SetMainCaption(CurrentFileName);
    // Unlike Open, this points the next file dialog at the last file's folder and does not store
    // the file being left.
    m_dialogDir = FolderPart(path);
    SwitchDocument(true);
}

void TForm1::AutoSaveTimer()
{
    // The copy goes to a separate autosave path with no backup and no change to the modified flag.
    // Errors and unsynced folders go to panel 6 instead of a box, so a timer tick never interrupts
    // the user.
    const QString path = AutoSavePathFor(CurrentFileName);
    QString error;
    QString notSynced;
    if (!SaveSourceFile(path, error, QString(), &notSynced))
        SetStatusMessage(QStringLiteral("AutoSave failed: %1: %2").arg(PathFileName(path), error));
    else if (!notSynced.isEmpty())
        SetStatusMessage(NotSyncedStatusText(path, notSynced));
}

void TForm1::RunSetup()
{
    auto* setup = qobject_cast<QDialog*>(FindWindowNamed(NamedWindow::Setup));
    if (!setup)
        return;
    // The settings are saved and the autosave timer reapplied only when the setup dialog is
    // accepted.
    if (ExecWindowAbove(setup) == QDialog::Accepted) {
        SaveSettingsOrTell();
        ApplyAutoSaveTimer();
    }
}

void TForm1::Configuration1Click() { RunSetup(); }

void TForm1::ToolButton10Click() { RunSetup(); }
