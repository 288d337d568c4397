/*
 * Drives the program's main editor window as a user would. Each test prepares settings in a
 * temporary working folder, saves them, and builds the window through Start. A ScriptedUi answers
 * dialogs from queued answers and records each message and chooser shown. The tests cover opening
 * and saving with backups and autosave, how switching documents ends the terminal session,
 * bookmarks across both views, which key chords type or act, the completion list at Enter,
 * printing read back as PDF text, splitting the views, board-dependent menus, the status bar,
 * find, and help.
 */
#include "app/Forms.h"
#include "platform/settings/LoadSettings.h"
#include "platform/settings/ProgramSettings.h"
#include "platform/settings/Settings.h"
#include "app/Setup1.h"
#include "ide/IdeGlobals.h"
#include "ide/main/Main.h"
#include "platform/MemoFindDialog.h"
#include "platform/MemoPrinter.h"
#include "platform/MemoSource.h"
#include "platform/MemoView.h"
#include "platform/PanelStatusBar.h"
#include "platform/TextFile.h"
#include "terminal/TerminalState.h"
#include "tests/support/MenuWindows.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/ScriptedUi.h"
#include "tests/terminal/loop/RecordingView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The question each command that would drop unsaved text asks before it proceeds.
const QString kSaveQuestion = QStringLiteral("Save the current document?");

// Returns the file's raw bytes, so tests compare line endings and encodings exactly.
QByteArray FileBytes(const QString& path)
{
    QByteArray bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// A main window built as at start-up, from a settings file the test prepares.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Editor and terminal globals are reset and default settings loaded, so no test inherits
        // state from an earlier one.
        ResetIdeGlobals();
        ResetTerminalState();
        DefaultSettings();
        SetPathField(Settings.WorkingFolder, dir.path());
        InstallSettingsLoadedHook();
    }
    void TearDown() override
    {
        delete Form1;
        Form1 = nullptr;
        // Some tests move the current directory into the temporary folder; resetting it means the
        // next test does not start inside a folder about to be removed.
        QDir::setCurrent(QDir::homePath());
    }
    // Saves the prepared settings, then builds and shows the window.
    TForm1* Start(const QStringList& arguments = {})
    {
        // Settings are written before the window is built because the window reads them at
        // start-up; arguments stand in for the command line.
        EXPECT_TRUE(SaveSettings());
        Form1 = new TForm1(arguments);
        Form1->show();
        return Form1;
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = Path(name);
        EXPECT_TRUE(WriteFileAtomically(path, bytes));
        return path;
    }
    // Starts the window active, the keyboard's: its upper editor, for keys.
    MemoView* StartActive()
    {
        // Waits up to 20 s for the window to become the active one, as the keyboard tests need,
        // then returns the upper editor.
        Start();
        Form1->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }, 20000));
        return Form1->Editor1;
    }
    static bool CompletionListOpen(MemoView* view)
    {
        // SCI_AUTOCACTIVE is nonzero while the editor's autocompletion list is showing.
        return view->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
    }
    // Types text at the start of the first line.
    void Type(MemoView* view, const QString& text)
    {
        view->setFocus();
        // SetCursor takes the column first, then the line, both counted from 0.
        view->SetCursor(0, 0);
        view->InsertText(text);
    }
    // Opens a file through File > Open.
    void Open(const QString& path)
    {
        // The path is queued before Open2Click because its chooser takes the answer from this
        // queue.
        ui.fileAnswers.enqueue(path);
        Form1->Open2Click();
    }
    QStringList BookmarkPage() const
    {
        QStringList lines;
        // The bookmarks page, one entry per row, as text.
        for (int i = 0; i < Form1->ListBook->count(); ++i)
            lines << Form1->ListBook->item(i)->text();
        return lines;
    }

    QTemporaryDir dir;
    ScriptedUi ui;
};

TEST_F(MainWindow, ReadOnlyCommandLineFileIsRefusedButNamedInTheCaption)
{
    const QString path = Write("locked.mrv", "VAR\r\nEND_VAR\r\n");
    // The file is left readable only by its owner. The window refuses it, yet names the path in
    // the caption while the document stays untitled and empty.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    Start({path});
    ASSERT_EQ(ui.Messages(), QStringList{"Unable to open file"});
    EXPECT_EQ(ui.Last()->caption, kCaptionError);
    EXPECT_EQ(ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("MO.R.V.A.N. for KXR/ZDT - ") + path);
    EXPECT_EQ(CurrentFileName, kNoNameFile);
    EXPECT_EQ(Untitled, 1);
    EXPECT_EQ(Form1->Source1->LineCount(), 0);
}

TEST_F(MainWindow, CommandLineFileIsLoadedAtFirstShowing)
{
    const QString path = Write("prog.mrv", "VAR\r\nEND_VAR\r\n");
    Start({path});
    EXPECT_TRUE(ui.Messages().isEmpty());
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_EQ(Untitled, 0);
    EXPECT_EQ(FileOpened, 1);
    EXPECT_EQ(OpenFromCommandLine, 0);
    EXPECT_EQ(Loading, 0);
    // Loading from the command line makes the file's folder the current directory and clears the
    // loading flags.
    EXPECT_EQ(QDir::currentPath(), dir.path());
    EXPECT_EQ(Form1->Source1->Lines(), (QStringList{"VAR", "END_VAR"}));
    EXPECT_FALSE(Form1->Source1->Modified());
    EXPECT_TRUE(Form1->Timer1->isActive());
}

TEST_F(MainWindow, SaveOnUntitledAsksForANameThenBacksUpThePreviousText)
{
    Start();
    Type(Form1->Editor1, QStringLiteral("first"));
    const QString path = Path("new.mrv");
    ui.fileAnswers.enqueue(path);
    // The untitled document brings up a save dialog that proposes the untitled name and asks
    // before overwriting.
    Form1->ToolButton2Click();
    ASSERT_EQ(ui.Last()->kind, QStringLiteral("save"));
    EXPECT_EQ(ui.Last()->file.filter, QStringLiteral("MORVAN Source Files|*.mrv"));
    EXPECT_EQ(ui.Last()->file.fileName, kNoNameFile);
    EXPECT_TRUE(ui.Last()->file.confirmOverwrite);
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_EQ(Untitled, 0);
    EXPECT_FALSE(Form1->Source1->Modified());
    EXPECT_EQ(FileBytes(path), QByteArray("first\r\n"));
    // The first save makes no backup, because no earlier file existed.
    EXPECT_FALSE(QFile::exists(Path("Backup_of_new.mrv")));
    EXPECT_EQ(PathFieldText(Settings.LastFile1), path);

    // Type inserts at the line's start, so the text grows to "second first" and then "third second
    // first". Each save after the first backs up the file as it was just before that save.
    Type(Form1->Editor1, QStringLiteral("second "));
    Form1->ToolButton2Click();
    Type(Form1->Editor1, QStringLiteral("third "));
    Form1->ToolButton2Click();
    // Only the first save showed a dialog; once the document is named, saves go straight to the
    // file.
    EXPECT_EQ(ui.shown.size(), 1); // no dialog after the first
    EXPECT_EQ(FileBytes(path), QByteArray("third second first\r\n"));
    EXPECT_EQ(FileBytes(Path("Backup_of_new.mrv")), QByteArray("second first\r\n"));
    // Exactly the file and one backup exist, so backups do not pile up.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.mrv"}, QDir::Files), (QStringList{"Backup_of_new.mrv", "new.mrv"}));
}

TEST_F(MainWindow, AFailedSaveSaysSoAndKeepsTheTextModified)
{
    const QString path = Write("prog.mrv", "old\r\n");
    Start();
    Open(path);
    // U+4E2D is typed so the save fails and the message names that character. The file keeps its
    // old bytes, no backup is made, and the text stays modified.
    Type(Form1->Editor1, QStringLiteral("(* \u4E2D *)"));
    Form1->ToolButton2Click();
    ASSERT_FALSE(ui.Messages().isEmpty());
    EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("Unable to save the file"))) << ui.Messages().last().toStdString();
    EXPECT_TRUE(ui.Messages().last().contains(QStringLiteral("U+4E2D")));
    EXPECT_TRUE(Form1->Source1->Modified());
    EXPECT_EQ(FileBytes(path), QByteArray("old\r\n"));
    EXPECT_FALSE(QFile::exists(Path("Backup_of_prog.mrv")));

    // Save As into a folder that does not exist: the name stays the old one.
    Form1->Source1->Load({QStringLiteral("text")});
    Type(Form1->Editor1, QStringLiteral("more "));
    // The Save As target lies in a missing folder, so the save fails and the document keeps its
    // old name.
    ui.fileAnswers.enqueue(Path("no/such/folder/x.mrv"));
    Form1->SaveAs1Click();
    EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("Unable to save the file")));
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_TRUE(Form1->Source1->Modified());
}

TEST_F(MainWindow, OpenAndSaveKeepEveryByteAndWriteCrLf)
{
    QByteArray line;
    // Every byte value from 1 to 255 except CR and LF goes on one line, and all must survive an
    // open and a save unchanged.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            line.append(char(b));
    const QString path = Write("bytes.mrv", line + "\r\nLF only\nlast\r\n");
    Start();
    Open(path);
    EXPECT_EQ(Form1->Source1->LineCount(), 3);
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("MO.R.V.A.N. for KXR/ZDT - ") + path);
    Form1->ToolButton2Click();
    // The line that ended in LF alone comes back with CR LF; that is the only change.
    EXPECT_EQ(FileBytes(path), line + "\r\nLF only\r\nlast\r\n");
}

TEST_F(MainWindow, NewAfterAnOpenedFileRemembersThatFile)
{
    const QString path = Write("plant.mrv", "VAR\r\nEND_VAR\r\n");
    Start();
    // Last1 stays hidden until a file has been remembered.
    EXPECT_FALSE(Form1->Last1->isVisible());
    Open(path);
    // New stores the open file as the last file and offers it in the menu, then leaves an empty
    // untitled document.
    Form1->New1Click();
    EXPECT_EQ(PathFieldText(Settings.LastFile1), path);
    EXPECT_EQ(Form1->Last1->text(), QStringLiteral("plant.mrv"));
    EXPECT_TRUE(Form1->Last1->isVisible());
    EXPECT_EQ(CurrentFileName, kNoNameFile);
    EXPECT_EQ(Untitled, 1);
    EXPECT_EQ(FileOpened, 0);
    EXPECT_EQ(Form1->Source1->LineCount(), 0);
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("MO.R.V.A.N. for KXR/ZDT - NoName00.MRV"));

    Form1->Last1Click();
    EXPECT_EQ(CurrentFileName, path);
    EXPECT_EQ(Form1->Source1->Lines(), (QStringList{"VAR", "END_VAR"}));
    // Once the remembered file is deleted, the Last item reports it cannot be opened.
    QFile::remove(path);
    Form1->Last1Click();
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("Unable to open file?"));
}

TEST_F(MainWindow, SwitchingTheDocumentEndsTheTerminalSessionAndEmptiesTheWatchList)
{
    const QString path = Write("a.mrv", "x\r\n");
    Start();
    RecordingView terminal; // the terminal's view, as the window list installs it
    InstallTerminalView(&terminal);
    // Both commands that replace the document run in turn through member pointers, each starting
    // with an open session and three watches.
    for (auto command : {&TForm1::New1Click, &TForm1::Last1Click}) {
        TerminalClosed = 0;
        WatchCount = 3;
        if (command == &TForm1::Last1Click)
            SetPathField(Settings.LastFile1, path);
        (Form1->*command)();
        EXPECT_EQ(TerminalClosed, 1);
        EXPECT_EQ(WatchCount, 0);
    }
    // Each switch cleared the view's watch list once, two in all.
    EXPECT_EQ(terminal.watchListsCleared, 2);
    RemoveTerminalView(&terminal);
}

TEST_F(MainWindow, AutosaveLeavesTheDocumentAsItWas)
{
    const QString path = Write("prog.mrv", "old\r\n");
    Start();
    Open(path);
    Type(Form1->Editor1, QStringLiteral("new "));
    const QString caption = Form1->windowTitle();
    // Autosave writes the text to a file named AutoSave_of_ plus the file name, beside it. The
    // file itself, the modified flag, the caption and the untitled state all stay as they were.
    Form1->AutoSaveTimer();
    EXPECT_EQ(FileBytes(Path("AutoSave_of_prog.mrv")), QByteArray("new old\r\n"));
    EXPECT_EQ(FileBytes(path), QByteArray("old\r\n"));
    EXPECT_TRUE(Form1->Source1->Modified());
    EXPECT_EQ(Form1->windowTitle(), caption);
    EXPECT_EQ(Untitled, 0);

    Form1->New1Click(); // No at the question
    Type(Form1->Editor1, QStringLiteral("untitled"));
    Form1->AutoSaveTimer();
    // An untitled document is autosaved into the current directory under its untitled name.
    EXPECT_EQ(FileBytes(QDir::current().filePath(QStringLiteral("AutoSave_of_NoName00.MRV"))), QByteArray("untitled\r\n"));
    EXPECT_TRUE(Form1->Source1->Modified());

    // A failed autosave shows in the status bar only.
    const int boxes = int(ui.shown.size());
    // A name in a missing folder makes the autosave fail; the failure shows in status panel 6 and
    // opens no message box.
    CurrentFileName = Path("no/such/folder/p.mrv");
    Form1->AutoSaveTimer();
    EXPECT_EQ(ui.shown.size(), boxes);
    EXPECT_TRUE(Form1->StatusBar1->PanelText(6).startsWith(QStringLiteral("AutoSave failed")));
}

TEST_F(MainWindow, AutosaveTimerFollowsTheSettings)
{
    Settings.AutoSaveOn = 1;
    Settings.AutoSaveMinutes = 15;
    Start();
    EXPECT_TRUE(Form1->AutoSave->isActive());
    // 15 minutes run as 15 * 60000 = 900000 ms.
    EXPECT_EQ(Form1->AutoSave->interval(), 15 * 60000);
    ui.fileAnswers.enqueue(QString()); // the open dialog cancelled
    // A cancelled open leaves the autosave timer running.
    Form1->Open2Click();
    EXPECT_TRUE(Form1->AutoSave->isActive());
}

TEST_F(MainWindow, AnAutosavePeriodOutsideTheSetupsRangeRunsAtTheDefault)
{
    // 4 and 31 fall outside the accepted range, as do 0 and the largest value, so each gives the
    // 10-minute default. 35792 minutes would be 2147520000 ms, past the largest int, and it falls
    // back too.
    for (const uint32_t minutes : {35792u, 0xFFFFFFFFu, 0u, 4u, 31u})
        EXPECT_EQ(AutoSaveIntervalMs(minutes), 10 * 60000) << minutes;
    // 30 lies inside the range and is kept.
    EXPECT_EQ(AutoSaveIntervalMs(30), 30 * 60000);
    Settings.AutoSaveOn = 1;
    Settings.AutoSaveMinutes = 0xFFFFFFFFu;
    Start();
    EXPECT_TRUE(Form1->AutoSave->isActive());
    EXPECT_EQ(Form1->AutoSave->interval(), 10 * 60000);
    // The out-of-range value affects only the timer; the settings record still holds what the file
    // stored.
    EXPECT_EQ(Settings.AutoSaveMinutes, 0xFFFFFFFFu) << "the record keeps what the file holds";
}

TEST_F(MainWindow, CancelAtTheSaveQuestionKeepsTheProgramAndItsText)
{
    Start();
    Type(Form1->Editor1, QStringLiteral("precious"));
    // Three Cancel answers, one for the save question that each of close, New and Open asks.
    ui.messageAnswers << MsgResult::Cancel << MsgResult::Cancel << MsgResult::Cancel;
    QCloseEvent close;
    QApplication::sendEvent(Form1, &close);
    // An ignored close event keeps the window open with its text.
    EXPECT_FALSE(close.isAccepted());
    Form1->New1Click();
    ui.fileAnswers.enqueue(Write("other.mrv", "other\r\n"));
    Form1->Open2Click();
    EXPECT_EQ(ui.Messages(), (QStringList{kSaveQuestion, kSaveQuestion, kSaveQuestion}));
    EXPECT_EQ(ui.Last()->caption, kCaptionRequest);
    EXPECT_EQ(ui.Last()->buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(Form1->Source1->Lines(), QStringList{"precious"});
    EXPECT_TRUE(Form1->isVisible());

    // Yes runs Save As; cancelling it stops the command too.
    ui.fileAnswers.clear();
    // Yes starts Save As. With no file answer queued the dialog is cancelled, and New then leaves
    // the text as it was.
    ui.messageAnswers << MsgResult::Yes;
    Form1->New1Click();
    EXPECT_EQ(ui.Last()->kind, QStringLiteral("save"));
    EXPECT_EQ(Form1->Source1->Lines(), QStringList{"precious"});
}

TEST_F(MainWindow, ExitStoresTheLastFileAndTheWorkingFolder)
{
    const QString path = Write("prog.mrv", "x\r\n");
    Start();
    Open(path);
    QDir::setCurrent(dir.path());
    TerminalClosed = 0;
    // Fine runs the exit steps: it ends the terminal session and stores the last file and the
    // working folder, which are read back here from the settings file.
    EXPECT_TRUE(Form1->Fine());
    EXPECT_EQ(TerminalClosed, 1);
    DefaultSettings();
    ReadSettingsFile();
    EXPECT_EQ(PathFieldText(Settings.LastFile1), path);
    EXPECT_EQ(PathFieldText(Settings.WorkingFolder), dir.path());

    // A folder longer than the record holds is not stored cut short.
    QString deep = dir.path();
    // Five folders of 110 characters each add 555 characters to the path, more than the record
    // holds. The stored working folder therefore stays the earlier one.
    for (int i = 0; i < 5; ++i)
        deep += QLatin1Char('/') + QString(110, QLatin1Char('a' + i));
    ASSERT_TRUE(QDir().mkpath(deep));
    QDir::setCurrent(deep);
    EXPECT_TRUE(Form1->Fine());
    EXPECT_EQ(PathFieldText(Settings.WorkingFolder), dir.path());
}

TEST_F(MainWindow, BookmarkSetInEditor2IsSeenInEditor1AndOnTheBookmarksPage)
{
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QStringLiteral("line %1").arg(i);
    Start();
    Form1->Source1->Load(lines);
    Form1->SplitHorizClick();
    Form1->Editor2->SetCursor(0, 11);
    QTest::keyClick(Form1->Editor2, Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(Form1->ListBook->item(4)->text(), QStringLiteral("5: Line 12"));
    EXPECT_EQ(Form1->ListBook->item(0)->text(), QStringLiteral("1: Unassigned"));
    EXPECT_EQ(Form1->Source1->BookmarkLine(4), 11);
    // Both views share Source1, so marker bit 4 appears in the upper view too.
    EXPECT_EQ(Form1->Editor1->markersAtLine(11) & (1 << 4), 1 << 4);
    EXPECT_EQ(Form1->Source1->Lines(), lines); // the key typed nothing

    ActiveEditor = Form1->Editor1;
    Form1->Editor1->SetCursor(0, 0);
    // Row 0 holds an unset bookmark, so double-clicking it leaves the cursor where it was.
    Form1->ListBook->setCurrentRow(0); // unset: nothing happens
    Form1->ListBookDblClick();
    EXPECT_EQ(Form1->Editor1->CurY(), 0);
    Form1->ListBook->setCurrentRow(4);
    Form1->ListBookDblClick();
    EXPECT_EQ(Form1->Editor1->CurY(), 11);

    // Alt+J in Editor1 goes to a bookmark; an unset one does nothing.
    Form1->Editor1->SetCursor(0, 0);
    ui.textAnswers << QStringLiteral("5") << QStringLiteral("2") << QStringLiteral("x");
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(Form1->Editor1, Qt::Key_J, Qt::AltModifier);
        EXPECT_EQ(Form1->Editor1->CurY(), 11) << i;
    }
    EXPECT_EQ(ui.Last()->caption, QStringLiteral("Go to Bookmark"));
    EXPECT_EQ(ui.Last()->text, QStringLiteral("Insert the bookmark number to go"));

    // A gutter double-click asks for the number; Cancel and numbers outside 1..9 do nothing.
    ui.textAnswers << QStringLiteral("9") << QString() << QStringLiteral("10");
    for (int i = 0; i < 3; ++i)
        Form1->EditorGutterDblClick(Form1->Editor1, 2 + i);
    EXPECT_EQ(ui.Last()->caption, QStringLiteral("Select Bookmark"));
    EXPECT_EQ(BookmarkPage().last(), QStringLiteral("9: Line 3"));
}

// Alt chords that neither the editor nor a menu takes type nothing, in
// either view; the menus keep their access keys while a view has the keyboard.
TEST_F(MainWindow, AltChordsTypeNothingAndMenusKeepTheirAccessKeys)
{
    const QStringList lines{QStringLiteral("START:"), QStringLiteral("END")};
    Start();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }, 20000));
    Form1->Source1->Load(lines);
    Form1->SplitHorizClick();
    // None of these chords may change the text in either view.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } chords[] = {
        {Qt::Key_Q, Qt::AltModifier}, {Qt::Key_K, Qt::AltModifier}, {Qt::Key_D, Qt::AltModifier},
        {Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier}, {Qt::Key_Period, Qt::AltModifier},
        {Qt::Key_Space, Qt::AltModifier},
    };
    for (MemoView* view : {Form1->Editor1, Form1->Editor2}) {
        view->setFocus();
        view->SetCursor(0, 0);
        for (const auto& chord : chords) {
            QTest::keyClick(view, chord.key, chord.mods);
            EXPECT_EQ(Form1->Source1->Lines(), lines) << QKeySequence(chord.key | chord.mods).toString().toStdString();
        }
        // A plain D still types at the start of the line; Backspace then removes it so the next
        // checks see the original lines.
        QTest::keyClick(view, Qt::Key_D); // a plain key still types
        EXPECT_EQ(Form1->Source1->Lines().first(), QStringLiteral("dSTART:"));
        QTest::keyClick(view, Qt::Key_Backspace);

        auto* file = Form1->findChild<QMenu*>(QStringLiteral("File1"));
        ASSERT_NE(file, nullptr);
        // Alt+F must open the File menu even while a view has focus. The menu is closed, and the
        // test waits for it to hide, before the next view.
        QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }, 20000)) << "Alt+F opens the File menu";
        file->close();
        QTest::qWaitFor([file] { return !file->isVisible(); }, 20000);
        EXPECT_EQ(Form1->Source1->Lines(), lines);
    }
}

// A whole word typed and Enter give a new line even where the completion list
// opened on it; the list's entry replaces the word when the user picked it or
// where the word typed is no whole word.
TEST_F(MainWindow, EnterAfterAWholeWordStartsANewLineAndAPickedEntryCompletes)
{
    MemoView* view = StartActive();
    const auto listOpen = [view] { return CompletionListOpen(view); };
    // In each case a word is typed into an empty text; the case gives whether the list opens, the
    // keys pressed next, and the lines expected. Enter after a whole word such as VAR adds a line,
    // Down then Return or Tab takes an entry, a partial word such as Variables_Prio is completed,
    // and VARI then Backspace leaves the whole word VAR.
    const struct {
        const char* typed;
        QList<int> keys; // pressed after the word
        bool listOpens;
        QStringList lines;
    } cases[] = {
        {"VAR", {Qt::Key_Return}, true, {"VAR", ""}},
        {"var", {Qt::Key_Return}, true, {"var", ""}},
        {"END_VAR", {Qt::Key_Return}, false, {"END_VAR", ""}},
        {"IF", {Qt::Key_Return}, false, {"IF", ""}},
        {"JMP", {Qt::Key_Return}, true, {"JMP", ""}},
        {"JMP", {Qt::Key_Enter}, true, {"JMP", ""}},
        {"Variables_P", {Qt::Key_Down, Qt::Key_Return}, true, {"Variables_Priority"}},
        {"Variables_P", {Qt::Key_Tab}, true, {"Variables_Priority"}},
        {"VAR", {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, true, {"Variables_Priority"}},
        {"Variables_Prio", {Qt::Key_Return}, true, {"Variables_Priority"}},
        {"Variables_Priority", {Qt::Key_Return}, true, {"Variables_Priority", ""}},
        {"VARI", {Qt::Key_Backspace, Qt::Key_Return}, true, {"VAR", ""}},
    };
    for (const auto& c : cases) {
        const QString label = QString::fromLatin1(c.typed) + QStringLiteral(" then %1 keys").arg(c.keys.size());
        Form1->Source1->Load({});
        view->setFocus();
        QTest::keyClicks(view, QString::fromLatin1(c.typed));
        EXPECT_EQ(listOpen(), c.listOpens) << label.toStdString();
        for (int key : c.keys)
            QTest::keyClick(view, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_FALSE(listOpen()) << label.toStdString();
        EXPECT_EQ(Form1->Source1->Lines().join(u'|').toStdString(), c.lines.join(u'|').toStdString()) << label.toStdString();
    }

    // A click on the entry the list opened with chooses it as well.
    Form1->Source1->Load({});
    QTest::keyClicks(view, QStringLiteral("VAR"));
    // The visible list widget under the view is the completion list. Clicking its first entry
    // picks it, and Return then completes the word.
    QListWidget* list = nullptr;
    for (QListWidget* candidate : view->findChildren<QListWidget*>())
        if (candidate->isVisible())
            list = candidate;
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(Form1->Source1->Lines(), QStringList{"Variables_Priority"});
}

// A name the program declares is a whole word at Enter as soon as it is
// typed, before any save or compile has put it into the lists; one the
// program does not declare is still completed.
TEST_F(MainWindow, EnterAfterANameTheNewProgramDeclaresStartsANewLine)
{
    MemoView* view = StartActive();
    const auto listOpen = [view] { return CompletionListOpen(view); };
    // Each declaration either makes COUNT a name of the program or does not: INT, REAL and a label
    // all declare it, while COUNTER and a declaration inside a comment do not.
    const struct {
        const char* declaration; // typed on the line after VAR, or alone for a label
        bool inVar;
        bool declared;
    } cases[] = {
        {"COUNT : INT := 5;", true, true},
        {"count: INT;", true, true},
        {"COUNT : REAL;", true, true},
        {"COUNT:", false, true},
        {"  COUNT :", false, true},
        {"COUNTER : INT;", true, false},
        {"(* COUNT : INT *)", false, false},
    };
    for (const auto& c : cases) {
        const std::string label = c.declaration;
        // Marking the text unmodified lets New proceed without the save question.
        Form1->Source1->SetUnmodified(); // no question before the next new program
        Form1->New1Click();
        view->setFocus();
        QStringList lines;
        const auto type = [&](const QString& text) {
            QTest::keyClicks(view, text);
            if (listOpen())
                QTest::keyClick(view, Qt::Key_Escape); // a list opened on the declaration's own words
            QTest::keyClick(view, Qt::Key_Return);
            lines << text;
        };
        if (c.inVar)
            type(QStringLiteral("VAR"));
        type(QString::fromLatin1(c.declaration));
        if (c.inVar)
            type(QStringLiteral("END_VAR"));
        // COUNT is then typed on a new line, where the list offers Counter_Config.
        QTest::keyClicks(view, QStringLiteral("COUNT"));
        ASSERT_TRUE(listOpen()) << label << ": the list offers Counter_Config";
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_FALSE(listOpen()) << label;
        // A declared COUNT is a whole word, so Enter starts a new line; otherwise Enter takes the
        // list's entry.
        if (c.declared)
            lines << QStringLiteral("COUNT") << QString();
        else
            lines << QStringLiteral("Counter_Config");
        EXPECT_EQ(Form1->Source1->Lines().join(u'|').toStdString(), lines.join(u'|').toStdString()) << label;
        // Untitled stays 1, showing no save happened between cases.
        EXPECT_EQ(Untitled, 1) << label;
    }
    EXPECT_TRUE(ui.Messages().isEmpty());
    Form1->Source1->SetUnmodified();
}

// No Ctrl chord types its character; the editor's and the menus' Ctrl
// commands still act, and a character typed with AltGr, reported as Ctrl+Alt
// on some systems, still types.
TEST_F(MainWindow, CtrlChordsTypeNothingAndCtrlCommandsStillAct)
{
    const QStringList lines{QStringLiteral("Speed := 1;"), QString()};
    Start();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }, 20000));
    Form1->Source1->Load(lines);
    Form1->SplitHorizClick();
    // The chords include keypad and Alt-combined Ctrl chords, and none may type its character in
    // either view.
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    } chords[] = {
        {Qt::Key_1, ctrl}, {Qt::Key_9, ctrl}, {Qt::Key_0, ctrl}, {Qt::Key_Exclam, ctrlShift},
        {Qt::Key_ParenLeft, ctrlShift}, {Qt::Key_Semicolon, ctrl}, {Qt::Key_Period, ctrl},
        {Qt::Key_Asterisk, ctrlShift}, {Qt::Key_Percent, ctrlShift}, {Qt::Key_NumberSign, ctrlShift},
        {Qt::Key_5, ctrl | Qt::KeypadModifier}, {Qt::Key_1, ctrl | Qt::AltModifier},
        {Qt::Key_Exclam, ctrlShift | Qt::AltModifier}, {Qt::Key_Semicolon, ctrl | Qt::AltModifier},
    };
    for (MemoView* view : {Form1->Editor1, Form1->Editor2}) {
        view->setFocus();
        view->SetCursor(0, 1);
        for (const auto& chord : chords) {
            QTest::keyClick(view, chord.key, chord.mods);
            EXPECT_EQ(Form1->Source1->Lines(), lines) << QKeySequence(chord.key | chord.mods).toString().toStdString();
        }
        // Ctrl+Alt chords as X11 reports them: the key's own symbol and character.
        const struct {
            Qt::Key key;
            quint32 keysym;
            Qt::KeyboardModifiers mods;
            const char* text;
        } native[] = {
            {Qt::Key_1, 0x31, Qt::ControlModifier | Qt::AltModifier, "1"},
            {Qt::Key_Semicolon, 0x3B, Qt::ControlModifier | Qt::AltModifier, ";"},
            {Qt::Key_Exclam, 0x21, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, "!"},
        };
        for (const auto& k : native) {
            // Each event is sent straight to the view carrying the key's own text, yet the view
            // must still type nothing.
            QKeyEvent chord(QEvent::KeyPress, k.key, k.mods, 10, k.keysym, 0, QString::fromLatin1(k.text));
            QApplication::sendEvent(view, &chord);
            EXPECT_EQ(Form1->Source1->Lines(), lines) << k.text;
        }
    }

    // AltGr characters: Windows reports AltGr+Q as Ctrl+Alt with the key Q and the
    // text "@"; X11 reports AltGr+8 of a German keyboard without Ctrl or Alt.
    MemoView* view = Form1->Editor1;
    view->setFocus();
    view->SetCursor(0, 1);
    const struct {
        Qt::Key key;
        quint32 symbol;
        Qt::KeyboardModifiers mods;
        const char16_t* text;
    } altGr[] = {
        {Qt::Key_At, 'Q', Qt::ControlModifier | Qt::AltModifier, u"@"},
        {Qt::Key_BracketLeft, '8', Qt::ControlModifier | Qt::AltModifier, u"["},
        {Qt::Key_BraceRight, '0', Qt::ControlModifier | Qt::AltModifier, u"}"},
        {Qt::Key_BracketLeft, 0x5B, Qt::NoModifier, u"["},
        {Qt::Key_unknown, 'E', Qt::ControlModifier | Qt::AltModifier, u"\u20AC"},
    };
    for (const auto& k : altGr) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.mods, 0, k.symbol, 0, QString::fromUtf16(k.text));
        QApplication::sendEvent(view, &press);
    }
    EXPECT_EQ(Form1->Source1->Lines().at(1).toStdString(), QStringLiteral("@[}[\u20AC").toStdString());
    // The lines are restored before the Ctrl command checks.
    Form1->Source1->Load(lines);

    // Ctrl+C, Ctrl+V and Ctrl+Z still act; Ctrl+F, bound to nothing, types nothing.
    view->setFocus();
    view->SetCursor(0, 0);
    // Five Shift+Right presses select "Speed", the first five characters.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Speed"));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Form1->Source1->Lines(), (QStringList{"Speed := 1;", "Speed"}));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form1->Source1->Lines(), lines);
    // Ctrl+F must leave both the text and the selection as they were.
    view->setSelection(0, 0, 0, 5);
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Form1->Source1->Lines(), lines);
    EXPECT_EQ(view->selectedText(), QStringLiteral("Speed"));
}

// Print Selection prints the lines the selection holds, in either view.
TEST_F(MainWindow, PrintSelectionPrintsTheSelectedLines)
{
    // The printed PDF is read back as text with pdftotext, which must be found on the path.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) reads the printed text back";
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("Line_%1 := %2;").arg(i).arg(i * 10);
    Start();
    Form1->Source1->Load(lines);
    Form1->SplitHorizClick();
    const struct {
        const char* selection;
        bool lower;
        int line, column; // the column: 0 (Home) or -1 (End)
        QList<QPair<int, Qt::KeyboardModifiers>> keys;
        int first, last; // the printed lines, counted from 1
    } cases[] = {
        {"lines 7-9 by Shift+Down from the start of line 7", false, 6, 0,
         {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}}, 7, 9},
        {"the last 3 characters of line 8", false, 7, -1,
         {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}}, 8, 8},
        {"lines 3-4 of the lower view", true, 2, 0, {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_End, Qt::ShiftModifier}}, 3, 4},
        {"line 12, the last, from its end up", false, 11, -1, {{Qt::Key_Home, Qt::ShiftModifier}}, 12, 12},
        {"line 1 by Shift+Down", true, 0, 0, {{Qt::Key_Down, Qt::ShiftModifier}}, 1, 1},
        {"no selection: the whole text", false, 4, 0, {}, 1, 12},
    };
    for (const auto& c : cases) {
        MemoView* view = c.lower ? Form1->Editor2 : Form1->Editor1;
        // Clicking the view makes it the active editor, which is the view PrintView is given.
        QTest::mouseClick(view->viewport(), Qt::LeftButton);
        ASSERT_EQ(ActiveEditor, view) << c.selection;
        view->SetCursor(0, c.line);
        QTest::keyClick(view, c.column < 0 ? Qt::Key_End : Qt::Key_Home);
        for (const auto& [key, mods] : c.keys)
            QTest::keyClick(view, Qt::Key(key), mods);
        // Each copy is one page: its header, then the selected lines; the last
        // page first ends where the selection does, as the first page first does.
        const struct {
            QPrinter::PageOrder order;
            int copies;
        } runs[] = {{QPrinter::FirstPageFirst, 1}, {QPrinter::LastPageFirst, 1}, {QPrinter::LastPageFirst, 2}};
        for (const auto& run : runs) {
            const std::string what = std::string(c.selection) +
                                     (run.order == QPrinter::LastPageFirst ? ", last page first" : "") + ", " +
                                     std::to_string(run.copies) + " copies";
            const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
            // Removing the earlier PDF ensures the text read back comes from this run.
            QFile::remove(pdf);
            MemoPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageOrder(run.order);
            printer.setCopyCount(run.copies);
            ASSERT_TRUE(printer.PrintView(ActiveEditor, true, QStringLiteral("/plant/prog"), QStringLiteral("prog")))
                << what;
            QProcess reader;
            reader.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            ASSERT_TRUE(reader.waitForFinished(20000)) << what;
            QStringList printed; // each line with its number, as printed
            // Blank lines are dropped and runs of spaces collapsed, so the page layout does not
            // affect the comparison.
            for (const QString& text : QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n')))
                if (!text.trimmed().isEmpty())
                    printed << text.simplified();
            QStringList expected;
            for (int copy = 0; copy < run.copies; ++copy) {
                // Each copy prints one page: the header "prog 1", then each selected line prefixed
                // with its number.
                expected << QStringLiteral("prog 1"); // the page header
                for (int n = c.first; n <= c.last; ++n)
                    expected << QStringLiteral("%1 %2").arg(n).arg(lines[n - 1]);
            }
            EXPECT_EQ(printed.join(u'|').toStdString(), expected.join(u'|').toStdString()) << what;
        }
    }
}

TEST_F(MainWindow, SplitVerticallyAfterSplitHorizontally)
{
    Start();
    EXPECT_FALSE(Form1->Editor2->isVisible());
    Form1->SplitHorizClick();
    QApplication::processEvents();
    EXPECT_TRUE(Form1->Editor2->isVisible());
    EXPECT_EQ(Form1->Splitter1->orientation(), Qt::Vertical);
    // After the horizontal split, the upper view takes half of the window height less 100.
    EXPECT_EQ(Form1->Editor1->height(), (Form1->height() - 100) / 2);
    EXPECT_LT(Form1->Editor1->geometry().bottom(), Form1->Editor2->geometry().top());

    ActiveEditor = Form1->Editor2;
    Form1->SplitVertClick();
    QApplication::processEvents();
    // Splitting vertically makes the upper view active again, although the lower one was active.
    EXPECT_EQ(ActiveEditor, Form1->Editor1);
    EXPECT_EQ(Form1->Splitter1->orientation(), Qt::Horizontal);
    const QRect left = Form1->Editor1->geometry();
    const QRect right = Form1->Editor2->geometry();
    const QRect bar = Form1->Splitter1->handle(1)->geometry();
    // The left view takes half of the width left beside PageControl1, and the 3-pixel bar sits
    // between the views with no gap.
    EXPECT_EQ(left.width(), (Form1->width() - Form1->PageControl1->width()) / 2);
    EXPECT_EQ(left.top(), right.top());
    EXPECT_EQ(bar.left(), left.right() + 1);
    EXPECT_EQ(bar.width(), 3);
    EXPECT_EQ(right.left(), bar.right() + 1);

    Form1->Splitter1->setSizes({40, 600}); // dragged too far: back to 100
    // Splitter1Moved restores the first view's 100-pixel minimum after a drag below it.
    Form1->Splitter1Moved();
    EXPECT_EQ(Form1->Splitter1->sizes().first(), 100);

    Form1->SingleWinClick();
    EXPECT_FALSE(Form1->Editor2->isVisible());
}

TEST_F(MainWindow, MenusFollowTheBoard)
{
    struct Case {
        uint32_t board;
        QString caption;
        QString title;
    };
    const Case cases[] = {
        {0, "MO.R.V.A.N. for KXR/ZDT - ", "Morvan for KXR/ZDT"},
        {1, "MO.R.V.A.N. for QMZ - ", "Morvan for QMZ"},
        {2, "MO.R.V.A.N. for XOL00CT - ", "Morvan for XOL00CT"},
    };
    for (const Case& c : cases) {
        // Form1 is rebuilt for each board from fresh default settings. On the first pass it is
        // still null, and deleting null does nothing.
        delete Form1;
        DefaultSettings();
        Settings.TargetBoard = c.board;
        Start();
        SCOPED_TRACE(c.board);
        EXPECT_EQ(Form1->windowTitle(), c.caption + kNoNameFile);
        EXPECT_EQ(ApplicationTitle(), c.title);
        // Which items the board type offers: the rows of the menus' table.
        EXPECT_EQ(ItemsNotAsTheirRowsSay(Form1, {&kMainWindowItems}, c.board), QStringList());
        EXPECT_TRUE(Form1->findChild<QAction*>(QStringLiteral("ToolButton18"))->isEnabled());
    }
}

TEST_F(MainWindow, StatusBarShowsTheActiveViewAndTheModifiedFlag)
{
    Start();
    Form1->Source1->Load({QStringLiteral("abc"), QStringLiteral("defgh")});
    Form1->Editor1->SetCursor(4, 1);
    Form1->Agg_Data();
    EXPECT_EQ(Form1->StatusBar1->PanelCount(), 7);
    EXPECT_EQ(Form1->StatusBar1->PanelText(0), QStringLiteral("5"));
    EXPECT_EQ(Form1->StatusBar1->PanelText(1), QStringLiteral("2"));
    EXPECT_EQ(Form1->StatusBar1->PanelText(2), QStringLiteral("Insert"));
    EXPECT_EQ(Form1->StatusBar1->PanelText(3), QString());
    // In overwrite mode the panel says so, and typing sets the modified flag shown in panel 3.
    Form1->Editor1->setOverwriteMode(true);
    Type(Form1->Editor1, QStringLiteral("x"));
    Form1->Agg_Data();
    EXPECT_EQ(Form1->StatusBar1->PanelText(2), QStringLiteral("Overwrite"));
    EXPECT_EQ(Form1->StatusBar1->PanelText(3), QStringLiteral("Modified"));
    EXPECT_FALSE(Form1->StatusBar1->PanelText(4).isEmpty());
}

TEST_F(MainWindow, GoToLineAndFindInTheActiveView)
{
    Start();
    Form1->Source1->Load({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Speed := 1;")});
    ui.textAnswers << QStringLiteral("3");
    // The answer 3 moves the cursor to line index 2, column 0.
    Form1->GoTo1Click();
    EXPECT_EQ(ui.Last()->caption, QStringLiteral("Go to line"));
    EXPECT_EQ(Form1->Editor1->CurY(), 2);
    EXPECT_EQ(Form1->Editor1->CurX(), 0);

    Form1->Editor1->setSelection(2, 0, 2, 5);
    // Find takes the selected word as its text and works on the active view. No further "Speed"
    // follows the selection, so FindNext fails and says so.
    Form1->Find2Click();
    EXPECT_EQ(Form1->Find1->Memo(), Form1->Editor1);
    EXPECT_EQ(Form1->Find1->FindText(), QStringLiteral("Speed"));
    EXPECT_FALSE(Form1->Find1->FindNext());
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("Finished searching the document. The search item was not found."));
    Form1->Find1->hide();
}

TEST_F(MainWindow, FontSizeFromSettingsAndSetupGoesToBothViews)
{
    Settings.FontSize = 14;
    Start();
    EXPECT_EQ(Form1->Editor1->FontSize(), 14);
    EXPECT_EQ(Form1->Editor2->FontSize(), 14);
    // A size set from setup goes to both views at once.
    Form1->SetEditorFontSize(8);
    EXPECT_EQ(Form1->Editor1->FontSize(), 8);
    EXPECT_EQ(Form1->Editor2->FontSize(), 8);
}

TEST_F(MainWindow, HelpOpensTheManualAndTheHomePageOrSaysWhyNot)
{
    // RecordingShell records each URL handed to the desktop instead of opening it.
    RecordingShell shell;
    Start();
    Form1->UserManual1Click(); // no manual beside the test program
    EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("Unable to open the user manual")));
    EXPECT_TRUE(shell.opened.isEmpty());
    // Board 5 has no manual, and the window says so without trying to open anything.
    Settings.TargetBoard = 5;
    Form1->UserManual1Click();
    EXPECT_EQ(ui.Messages().last(), QStringLiteral("Manual not available"));
    EXPECT_EQ(ui.Last()->caption, kCaptionMessage);

    Form1->ZUNAHomePage1Click();
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened.first(), QUrl(ProgramSettings::HomePage()));
    // With no shell installed the home page cannot be opened, and the error message says why.
    SetShell(nullptr); // a desktop that cannot open it
    Form1->ZUNAHomePage1Click();
    EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("Unable to open the home page"))) << ui.Messages().last().toStdString();
}

} // namespace
