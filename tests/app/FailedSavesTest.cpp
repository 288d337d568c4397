// Every window that saves a file, with the file's write, flush or rename
// failing, and the main kinds of file on a real full file system (a small
// tmpfs filled up): the window tells it in its own box, says nothing is done,
// the work stays where it was and the older file stays byte for byte.
#include "app/Forms.h"
#include "platform/settings/ProgramSettings.h"
#include "platform/settings/Settings.h"
#include "carousel/editor/CAM_Editor1.h"
#include "compiler/SymbolTables.h"
#include "config/boardcfg/Conf_KXR1.h"
#include "config/boardcfg/Conf_QMZCAN1.h"
#include "config/boardcfg/Conf_XOL00CT1.h"
#include "config/gateway/CANGateway.h"
#include "config/gateway/GatewayObjects.h"
#include "ide/IdeGlobals.h"
#include "ide/array/Cam_handle1.h"
#include "ide/main/Main.h"
#include "ide/main/SourceFiles.h"
#include "link/Serial.h"
#include "panels/labelling/FormQPTX1.h"
#include "panels/scope/FormMotorFdbStd1.h"
#include "panels/winding/VCustomTarvo1.h"
#include "platform/Clock.h"
#include "platform/FileReplace.h"
#include "platform/MemoSource.h"
#include "platform/MemoView.h"
#include "platform/PanelStatusBar.h"
#include "platform/TextFile.h"
#include "terminal/msgtable/Editmsg1.h"
#include "terminal/tasks/Task_mon1.h"
#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"
#include "tests/app/OfflineWindowsFixture.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <Qsci/qsciscintilla.h>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// One window's save under test: the name queued as the save dialog's answer, the text the last box
// must start with when the save fails, and the command that runs the save. The same list of these
// drives the fault, link and folder-sync tests, so one new entry covers all three.
struct SaveCase {
    const char* file;    // the name the save dialog is answered with
    const char* message; // the window's box for a failed save
    std::function<void()> command;
};

// Which file step to fail and the errno the fault hook hands back for it. FailFor turns one of
// these into a hook that returns 0 for every other step and every other file.
struct Failure {
    FileStep step;
    int error;
};

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Every window's save, with the file name the dialog is answered with.
std::vector<SaveCase> EveryWindowsSave()
{
    // Seventeen saves, one per window command. The dialog answer is the only name each command
    // gets, so the file lands in the fixture's temporary folder.
    return {
        {"prog.mrv", "Unable to save the file",
         [] {
             // The editor is given a line of text first, so Save As has something to write and
             // reaches the file steps.
             Form1->Source1->Load({QStringLiteral("text")});
             Form1->SaveAs1Click();
         }},
        {"data.kxrdat", "Error saving data file!", [] { CAM_Handle->Save_DataClick(); }},
        {"list.wtc", "Error Saving File!", [] { Terminal->WatchSaveClick(); }},
        {"terminal.txt", "Error Saving File!", [] { Terminal->SaveToTextFile1Click(); }},
        {"tasks.txt", "Unable to Save Data!", [] { Task_Mon->BitBtn3Click(); }},
        {"texts.msg", "Unable to save messages file.", [] { MsgEdit->BitBtn4Click(); }},
        {"objects.cgo", "Error Saving File!", [] { CANGateway->SaveObjectList1Click(); }},
        {"board.kxrcfg", "Error saving configuration file!", [] { Conf_KXR->BitBtn2Click(); }},
        {"board.qmzcfg", "Error saving configuration file!", [] { Conf_QMZCAN->BitBtn2Click(); }},
        {"board.xolcfg", "Error saving configuration file!", [] { Conf_XOL00CT->BitBtn2Click(); }},
        {"slave.gsd", "Error creating GSD file!", [] { Conf_KXR->PROFI_CREATE_GSDClick(); }},
        {"slave.eds", "Error creating EDS file!", [] { Conf_KXR->DNET_CREATE_EDSClick(); }},
        {"carousel.ccfg", "Unable to open file", [] { CAM_Editor->ButtonSaveClick(); }},
        {"labels.llcfg", "Unable to open file", [] { FormQPTX->ButtonSaveClick(); }},
        {"chart.fdbcfg", "Error! Unable to open config file!", [] { FormMotorFdbStd->SaveChartConfig1Click(); }},
        {"winding.twcfg", "Unable to open file", [] { VCustomTarvo->ButtonSaveClick(); }},
        {"tapering.txt", "Unable to save text file!", [] { VCustomTarvo->SaveTextFile1Click(); }},
    };
}

// Adds to the offline windows a temporary folder that every test saves into, and helpers that arm
// the file-step fault hook for one file name.
class FailedSaves : public OfflineWindows {
protected:
    void TearDown() override
    {
        // The hook is cleared here as well as in the tests. An ASSERT that fails between FailFor
        // and the test's own SetFileStepFault(nullptr) returns from the test body and would
        // otherwise leave the fault armed for the base teardown.
        SetFileStepFault(nullptr);
        OfflineWindows::TearDown();
    }
    // The windows' fields hold their values, the terminal a line and the
    // thread-winding panel a grid for its text.
    static void ShowTheSavingWindows()
    {
        // Paired with TakeBackWhatTheFileCommandsNeeded at the end of each test that calls this.
        GiveTheFileCommandsWhatTheyNeed();
        CAM_Editor->show();
        FormQPTX->show();
        // The configuration dialogs' version fields show their records'.
        Conf_KXR->show();
        Conf_QMZCAN->show();
        Conf_XOL00CT->show();
        // The tapering grid is made the target, so SaveTextFile1Click has a grid whose text it
        // writes.
        VCustomTarvo->SetTargetGrid(VCustomTarvo->StringTapering);
        // Called before TermMsg is used, so the appended line is there for the terminal's
        // text-file save.
        Terminal->EnsureContents();
        Terminal->TermMsg->appendPlainText(QStringLiteral("a line of the terminal"));
    }
    // Opens a small source file and changes its text.
    void OpenAndChange(const QString& path)
    {
        ASSERT_TRUE(WriteFileAtomically(path, "VAR\r\nEND_VAR\r\n"));
        m_ui.fileAnswers.enqueue(path);
        Form1->Open2Click();
        // An ASSERT in this void helper only returns from the helper. Callers wrap it in
        // ASSERT_NO_FATAL_FAILURE so the test stops as well.
        ASSERT_EQ(CurrentFileName, path);
        Form1->Source1->Host()->insertAt(QStringLiteral("X"), 0, 0);
    }
    // Runs the window's save, answered with a link made at path to target.
    void SaveThroughALink(const SaveCase& c, const QString& path, const QString& target)
    {
        // QFile::link makes path a symbolic link whose content is target. A relative target such
        // as "real/prog.mrv" is resolved from the link's own folder, not from the working
        // directory.
        ASSERT_TRUE(QFile::link(target, path));
        // Old boxes and unused answers are dropped, so Messages() holds only this save's boxes and
        // the dialog gets this link as its answer.
        m_ui.shown.clear();
        m_ui.fileAnswers.clear();
        m_ui.fileAnswers.enqueue(path);
        c.command();
    }
    // Makes the step fail for the file of that name only.
    static void FailFor(const QString& name, Failure failure)
    {
        // The leading slash makes the match cover the whole last path component. For example,
        // "/prog.mrv" is a suffix of ".../prog.mrv" but not of ".../AutoSave_of_prog.mrv", whose
        // end is "_of_prog.mrv". That lets the source and its copies be failed one at a time.
        const std::string tail = "/" + name.toStdString();
        // The hook captures tail and failure by value, so it stays valid after FailFor returns.
        SetFileStepFault([tail, failure](FileStep step, const std::string& target) {
            // The length test comes first because std::string::compare throws out_of_range when
            // the start position is past the end, as it would be for a target shorter than the
            // tail.
            const bool ours = target.size() >= tail.size() && target.compare(target.size() - tail.size(), tail.size(), tail) == 0;
            return ours && step == failure.step ? failure.error : 0;
        });
    }
    // The names in the folder that are none of the files put there.
    QStringList Strays(const QString& folder, const QStringList& expected) const
    {
        // Hidden files are listed too, so a leftover temporary file whose name starts with a dot
        // is reported as well.
        QStringList strays;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (!expected.contains(name))
                strays << name;
        return strays;
    }

    // A fresh folder for each test, removed with the fixture.
    QTemporaryDir m_dir;
};

// Each save is tried three times: the write and the flush with no space left, and the rename on a
// read-only file system.
const Failure kFailures[] = {{FileStep::Write, ENOSPC}, {FileStep::Flush, ENOSPC}, {FileStep::Rename, EROFS}};

// Runs every window's save against every failure in turn: 17 saves times 3 failures, each starting
// from the same older file.
TEST_F(FailedSaves, EveryWindowTellsItsFailedSaveAndKeepsTheOlderFile)
{
    ShowTheSavingWindows();
    const QByteArray older = "the older file\r\n";
    for (const SaveCase& c : EveryWindowsSave()) {
        const QString name = QString::fromLatin1(c.file);
        const QString path = m_dir.filePath(name);
        for (const Failure& failure : kFailures) {
            // Three traces, so any failure names the file, the errno's text and the step's number.
            SCOPED_TRACE(c.file);
            SCOPED_TRACE(std::strerror(failure.error));
            SCOPED_TRACE(int(failure.step));
            // The older file is written again before every try, so each failure starts from known
            // bytes whatever the previous try left.
            ASSERT_TRUE(WriteFileAtomically(path, older));
            m_ui.shown.clear();
            m_ui.fileAnswers.clear();
            m_ui.fileAnswers.enqueue(path);
            // The fault is armed only around the command and cleared right after. The checks and
            // the next try's WriteFileAtomically then run without it.
            FailFor(name, failure);
            c.command();
            SetFileStepFault(nullptr);
            const QStringList messages = m_ui.Messages();
            ASSERT_FALSE(messages.isEmpty()) << "no box";
            // Only the last box is held to the window's message; boxes shown before it are not
            // checked against it.
            EXPECT_TRUE(messages.last().startsWith(QString::fromLatin1(c.message))) << messages.last().toStdString();
            EXPECT_FALSE(messages.join(u'|').contains(QStringLiteral("succesfully"))) << messages.join(u'|').toStdString();
            EXPECT_EQ(Bytes(path), older);
            // The pattern is the name followed by a dot and anything, such as "prog.mrv.x". The
            // saved file itself does not match it, so any match is a leftover beside it.
            EXPECT_EQ(QDir(m_dir.path()).entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList{})
                << "no temporary file stays";
        }
    }
    // Every Save As of the source above failed, so the document must still carry the no-name file
    // name.
    EXPECT_EQ(CurrentFileName, kNoNameFile) << "a failed Save As keeps the document's name";

    TakeBackWhatTheFileCommandsNeeded();
}

// Fails the editor's own save three ways, then its autosave, then its backup, checking that the
// editor text, the file and the copies each keep what they held.
TEST_F(FailedSaves, TheSourceKeepsItsTextModifiedAndTheBoxNamesFileAndCause)
{
    const QString path = m_dir.filePath(QStringLiteral("prog.mrv"));
    ASSERT_NO_FATAL_FAILURE(OpenAndChange(path));
    ASSERT_TRUE(Form1->Source1->Modified());
    for (const Failure& failure : kFailures) {
        SCOPED_TRACE(int(failure.step));
        m_ui.shown.clear();
        FailFor(QStringLiteral("prog.mrv"), failure);
        // Each failed save leaves the text modified, so the next press of the same button saves
        // again and meets the next failure.
        Form1->ToolButton2Click();
        SetFileStepFault(nullptr);
        ASSERT_NE(m_ui.Last(), nullptr);
        EXPECT_EQ(m_ui.Last()->caption, kCaptionMessage);
        // The box is the common not-saved text with the path and strerror's cause, followed by a
        // line that the text is still in the editor.
        EXPECT_EQ(m_ui.Last()->text,
                  FileNotSavedText(path, QString::fromLatin1(std::strerror(failure.error))) +
                      QStringLiteral("\r\n\r\nThe text is still in the editor and not saved."));
        EXPECT_TRUE(Form1->Source1->Modified());
        EXPECT_EQ(Bytes(path), QByteArray("VAR\r\nEND_VAR\r\n"));
        // The backup beside the source holds the file's content from before the edit, even though
        // the save itself failed.
        EXPECT_EQ(Bytes(m_dir.filePath(QStringLiteral("Backup_of_prog.mrv"))), QByteArray("VAR\r\nEND_VAR\r\n"));
    }

    // A failed autosave keeps the older copy whole and says so in the status bar.
    Form1->AutoSaveTimer();
    // The first autosave runs without a fault and must hold the edited text, "XVAR…". That copy is
    // what every failed autosave below must leave untouched.
    const QString autoSave = m_dir.filePath(QStringLiteral("AutoSave_of_prog.mrv"));
    const QByteArray copy = Bytes(autoSave);
    ASSERT_TRUE(copy.startsWith("XVAR"));
    // New editor text, so any autosave that did replace the copy would show up as changed bytes.
    Form1->Source1->Load({QStringLiteral("short")});
    for (const Failure& failure : kFailures) {
        FailFor(QStringLiteral("AutoSave_of_prog.mrv"), failure);
        Form1->AutoSaveTimer();
        SetFileStepFault(nullptr);
        EXPECT_EQ(Bytes(autoSave), copy);
        // Status bar panel 6 carries the cause of the failed autosave, with no box.
        EXPECT_TRUE(Form1->StatusBar1->PanelText(6).contains(QString::fromLatin1(std::strerror(failure.error))));
    }

    // A backup that cannot be written leaves the older backup whole; the save goes on.
    const QString backup = m_dir.filePath(QStringLiteral("Backup_of_prog.mrv"));
    // The older backup is longer than "newer\r\n", so a backup cut short or partly overwritten
    // would not match it.
    ASSERT_TRUE(WriteFileAtomically(backup, "a longer older backup\r\n"));
    Form1->Source1->Load({QStringLiteral("newer")});
    // Only the backup's write fails; the source file itself is not faulted, so the save must still
    // finish.
    FailFor(QStringLiteral("Backup_of_prog.mrv"), {FileStep::Write, ENOSPC});
    Form1->ToolButton2Click();
    SetFileStepFault(nullptr);
    EXPECT_EQ(Bytes(backup), QByteArray("a longer older backup\r\n"));
    EXPECT_TRUE(Form1->StatusBar1->PanelText(6).startsWith(QStringLiteral("Backup failed")));
    // The one-line text "newer" is saved with its CRLF line end.
    EXPECT_EQ(Bytes(path), QByteArray("newer\r\n"));
    // The save itself succeeded, so the editor is no longer modified despite the failed backup.
    EXPECT_FALSE(Form1->Source1->Modified());
}

// A save through a link to a file not made yet makes the file the link names
// (relative to the link's folder) and leaves the link a link; a link into a
// folder that does not exist is the window's failed save.
TEST_F(FailedSaves, EveryWindowSavesThroughALinkToAFileNotMadeYet)
{
    // For each save, a link to a file not made yet must save through, and a link into a missing
    // folder must fail with the window's own box.
    ShowTheSavingWindows();
    // The "real" folder is made once; every save's first link points into it by a relative target.
    ASSERT_TRUE(QDir().mkdir(m_dir.filePath(QStringLiteral("real"))));
    for (const SaveCase& c : EveryWindowsSave()) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.file);
        const QString link = m_dir.filePath(name);
        const QString named = m_dir.filePath(QStringLiteral("real/") + name);
        ASSERT_NO_FATAL_FAILURE(SaveThroughALink(c, link, QStringLiteral("real/") + name));
        const QString told = m_ui.Messages().join(u'|');
        EXPECT_FALSE(told.contains(QString::fromLatin1(c.message))) << told.toStdString();
        // The link is still a link after the save, and the file it names now exists and is not
        // empty.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(named).isFile() && QFileInfo(named).size() > 0);

        // The second link points into "gone", which is never made, so the save cannot create the
        // named file.
        const QString lost = m_dir.filePath(QStringLiteral("lost_") + name);
        ASSERT_NO_FATAL_FAILURE(SaveThroughALink(c, lost, QStringLiteral("gone/") + name));
        const QStringList messages = m_ui.Messages();
        ASSERT_FALSE(messages.isEmpty()) << "no box";
        EXPECT_TRUE(messages.last().startsWith(QString::fromLatin1(c.message))) << messages.last().toStdString();
        EXPECT_TRUE(QFileInfo(lost).isSymLink());
        // The failed save did not create the missing folder.
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("gone"))));
    }
    TakeBackWhatTheFileCommandsNeeded();
}

// A folder that cannot be synced once the new file is in place: the save has
// succeeded, and a box says that the folder was not synced, never "not saved".
TEST_F(FailedSaves, EveryWindowTellsAFolderThatCannotBeSyncedAsASavedFile)
{
    // Fails only the folder sync that follows the new file being in place, using EIO, for every
    // window's save.
    ShowTheSavingWindows();
    const QByteArray older = "the older file\r\n";
    for (const SaveCase& c : EveryWindowsSave()) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.file);
        const QString path = m_dir.filePath(name);
        ASSERT_TRUE(WriteFileAtomically(path, older));
        m_ui.shown.clear();
        m_ui.fileAnswers.clear();
        m_ui.fileAnswers.enqueue(path);
        FailFor(name, {FileStep::FolderSync, EIO});
        c.command();
        SetFileStepFault(nullptr);
        const QStringList messages = m_ui.Messages();
        const QString told = messages.join(u'|');
        // "Input/output error" is strerror's text for EIO. The box must name the path and that
        // cause.
        EXPECT_TRUE(messages.contains(FolderNotSyncedText(path, QStringLiteral("Input/output error")))) << told.toStdString();
        EXPECT_FALSE(told.contains(QString::fromLatin1(c.message))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("not saved"))) << told.toStdString();
        // The file's bytes changed, showing that the new content was written before the sync
        // failed.
        EXPECT_NE(Bytes(path), older);
    }
    TakeBackWhatTheFileCommandsNeeded();
}

// The same folder-sync failure for the editor's save, then for its autosave copy and its backup.
TEST_F(FailedSaves, TheSourceIsSavedWhenOnlyItsFolderCannotBeSynced)
{
    const QString path = m_dir.filePath(QStringLiteral("prog.mrv"));
    ASSERT_NO_FATAL_FAILURE(OpenAndChange(path));
    m_ui.shown.clear();
    FailFor(QStringLiteral("prog.mrv"), {FileStep::FolderSync, EIO});
    Form1->ToolButton2Click();
    SetFileStepFault(nullptr);
    // Exactly one box, the not-synced warning, and no not-saved box.
    EXPECT_EQ(m_ui.Messages(), QStringList{FolderNotSyncedText(path, QStringLiteral("Input/output error"))});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Warning);
    EXPECT_FALSE(Form1->Source1->Modified()) << "the text is saved";
    // The saved file holds the edited text.
    EXPECT_EQ(Bytes(path), QByteArray("XVAR\r\nEND_VAR\r\n"));

    // The copies beside it say so in the status bar, without a box.
    struct Copy {
        // The name of the copy beside the source that the sync fails for.
        const char* name;
        const char* starts; // what the copy holds
    };
    // Traced: the source file now holds "XVAR…". The autosave after inserting "Y" copies the
    // editor text, "YXVAR…". The save after a second "Y" backs up the file as it was, "XVAR…".
    for (const Copy& copy : {Copy{"AutoSave_of_prog.mrv", "YXVAR"}, Copy{"Backup_of_prog.mrv", "XVAR"}}) {
        SCOPED_TRACE(copy.name);
        const QString copyPath = m_dir.filePath(QString::fromLatin1(copy.name));
        m_ui.shown.clear();
        Form1->Source1->Host()->insertAt(QStringLiteral("Y"), 0, 0);
        FailFor(QString::fromLatin1(copy.name), {FileStep::FolderSync, EIO});
        // The name's prefix chooses what writes the copy: the autosave timer for the autosave
        // copy, the save button for the backup.
        if (QByteArray(copy.name).startsWith("AutoSave"))
            Form1->AutoSaveTimer();
        else
            Form1->ToolButton2Click();
        SetFileStepFault(nullptr);
        EXPECT_EQ(m_ui.Messages(), QStringList{});
        // The status bar's panel 6 must equal the not-synced text for the copy's path, exactly.
        EXPECT_EQ(Form1->StatusBar1->PanelText(6), NotSyncedStatusText(copyPath, QStringLiteral("Input/output error")));
        EXPECT_TRUE(Bytes(copyPath).startsWith(copy.starts));
    }
}

// Fails the settings file's write, flush and rename while the program closes, then lets it save.
TEST_F(FailedSaves, TheSettingsThatCannotBeSavedAtExitAreToldAndTheOlderFileStays)
{
    // The settings file already exists at its fixed size. Its bytes are what every failed exit
    // must leave unchanged.
    const QByteArray older = Bytes(SettingsFilePath());
    ASSERT_EQ(older.size(), kSettingsFileSize);
    // A changed setting, so the file written at the last, unfaulted exit differs from the older
    // bytes, as the final check requires.
    Settings.TargetBoard = Settings.TargetBoard + 1;
    for (const Failure& failure : kFailures) {
        SCOPED_TRACE(int(failure.step));
        m_ui.shown.clear();
        FailFor(QStringLiteral("MORVAN_KXR.CFG"), failure);
        // Fine returns true even when the settings cannot be written.
        EXPECT_TRUE(Form1->Fine()); // the program ends all the same
        SetFileStepFault(nullptr);
        // Each failed exit shows exactly one box, with the message caption.
        ASSERT_EQ(m_ui.shown.size(), 1);
        EXPECT_EQ(m_ui.Last()->caption, kCaptionMessage);
        EXPECT_EQ(m_ui.Last()->text, FileNotSavedText(SettingsFilePath(), QString::fromLatin1(std::strerror(failure.error))));
        EXPECT_EQ(Bytes(SettingsFilePath()), older);
    }
    m_ui.shown.clear();
    // The same exit without a fault shows no box and writes the new settings.
    EXPECT_TRUE(Form1->Fine());
    EXPECT_TRUE(m_ui.shown.isEmpty());
    EXPECT_NE(Bytes(SettingsFilePath()), older);
}

// A file system of 64 KB mounted on a folder (root only), filled once the
// older files are on it, unmounted at the end.
class FullDisk : public FailedSaves {
protected:
    // Each mount is detached with MNT_DETACH even if still busy. This happens before the temporary
    // folder is removed, which takes place after this teardown, so the folder is then an empty
    // directory again.
    void TearDown() override
    {
        for (const QString& folder : m_mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        FailedSaves::TearDown();
    }
    // False, with the reason for a skip, when no file system can be mounted here.
    bool Mount(const QString& folder, std::string& reason)
    {
        // mkpath makes any missing parent folders as well.
        if (!QDir().mkpath(folder)) {
            reason = "cannot create " + folder.toStdString();
            return false;
        }
        // A tmpfs of 64 KB is mounted on the folder. Mounting needs privileges, so on failure the
        // errno text goes into the skip reason instead of failing the test.
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0) {
            reason = std::string("mounting a tmpfs is not allowed here (") + std::strerror(errno) +
                     "): the full-disk cases need root";
            return false;
        }
        // Only folders actually mounted are recorded, so TearDown unmounts nothing else.
        m_mounted << folder;
        return true;
    }
    // Takes every free block of the folder's file system, as dd does.
    static void Fill(const QString& folder)
    {
        // The fill file is opened unbuffered, so each write reaches the file system and its
        // failure shows at once.
        QFile fill(QDir(folder).filePath(QStringLiteral("fill")));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Writes of 4096 bytes stop at the first short or failed write. Single bytes then take the
        // space a whole block no longer fits in.
        const QByteArray block(4096, '\0');
        while (fill.write(block) == block.size()) {
        }
        while (fill.write("x", 1) == 1) {
        }
        // A one-byte write to a new file must fail, proving that the disk is full before the test
        // relies on it.
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        ASSERT_TRUE(probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        ASSERT_EQ(probe.write("x", 1), -1) << "the file system is full";
        // The probe is removed, so it is not counted as a stray.
        probe.remove();
    }
    QString Disk() const { return m_dir.filePath(QStringLiteral("disk")); }
    // The last box must start with the text, and no box may contain "succesfully". The ASSERT here
    // only returns from this helper.
    void ExpectOnlyTold(const QString& text)
    {
        ASSERT_FALSE(m_ui.shown.isEmpty()) << "no box";
        EXPECT_TRUE(m_ui.Last()->text.startsWith(text)) << m_ui.Last()->text.toStdString();
        EXPECT_FALSE(m_ui.Messages().join(u'|').contains(QStringLiteral("succesfully")));
    }

    // Saves the file on the empty disk, fills the disk and saves again: the
    // second save is told with failed, the first file stays whole.
    void SaveOnAFullDisk(const QString& name, const std::function<void()>& save, const QString& failed)
    {
        // The first save goes to an empty disk and must give a file that is not empty. Its bytes
        // are the older file the failed save must keep.
        const QString path = QDir(Disk()).filePath(name);
        m_ui.fileAnswers.enqueue(path);
        save();
        const QByteArray older = Bytes(path);
        ASSERT_GT(older.size(), 0) << m_ui.Messages().join(u'|').toStdString();
        // The disk is filled only after the first save, so that file is whole on it.
        Fill(Disk());

        m_ui.shown.clear();
        m_ui.fileAnswers.enqueue(path);
        save();
        ExpectOnlyTold(failed);
        EXPECT_EQ(Bytes(path), older);
        // Only the saved file and the filler remain: no temporary file is left by the failed save.
        EXPECT_EQ(Strays(Disk(), {name, QStringLiteral("fill")}), QStringList{});
    }

    QStringList m_mounted;
};

// Wrapped in do…while (false) so the macro is one statement. GTEST_SKIP returns from the function
// it is in, so the macro must be used in the test body itself for the skip to end the test.
#define MOUNT_OR_SKIP(folder)                                                                                      \
    do {                                                                                                           \
        std::string reason;                                                                                        \
        if (!Mount(folder, reason))                                                                                \
            GTEST_SKIP() << reason;                                                                                \
    } while (false)

// Opens a source file on a tmpfs, fills the tmpfs, then checks that a failed save and a failed
// autosave leave the text in the editor and the file on disk whole.
TEST_F(FullDisk, TheSourceStaysInTheEditorAndTheOlderFileWhole)
{
    MOUNT_OR_SKIP(Disk());
    const QString path = QDir(Disk()).filePath(QStringLiteral("prog.mrv"));
    QByteArray older;
    // Each line is 29 bytes, so the loop stops after 320 lines (9280 bytes). Truncating to 9256
    // and adding CRLF gives exactly 9258 bytes that still end in a line break.
    for (int n = 0; older.size() < 9258; ++n)
        older += "    COUNTER := COUNTER + " + QByteArray::number(n % 10) + ";\r\n";
    older.truncate(9256);
    older += "\r\n";
    // The file is written while the disk is still empty, then opened, and only then is the disk
    // filled.
    ASSERT_TRUE(WriteFileAtomically(path, older));
    m_ui.fileAnswers.enqueue(path);
    Form1->Open2Click();
    ASSERT_EQ(CurrentFileName, path);
    Fill(Disk());

    // The edit makes the text modified, so the save must write it and meet the full disk.
    Form1->Source1->Host()->insertAt(QStringLiteral("X"), 0, 0);
    Form1->ToolButton2Click();
    ExpectOnlyTold(FileNotSavedText(path, QStringLiteral("No space left on device")));
    EXPECT_EQ(m_ui.Last()->caption, kCaptionMessage);
    EXPECT_EQ(Bytes(path), older);
    EXPECT_TRUE(Form1->Source1->Modified());
    // The failed save leaves the edit in the editor and the document's name unchanged.
    EXPECT_TRUE(Form1->Source1->Line(0).startsWith(QStringLiteral("X")));
    EXPECT_EQ(CurrentFileName, path);

    // The autosave copy beside it fails too, and says so; nothing replaces a good copy.
    Form1->AutoSaveTimer();
    // The autosave also meets the full disk and names the cause in panel 6.
    EXPECT_TRUE(Form1->StatusBar1->PanelText(6).contains(QStringLiteral("No space left on device")));
    // Besides the source and the filler nothing is on the disk, so no partial autosave copy was
    // left.
    EXPECT_EQ(Strays(Disk(), {QStringLiteral("prog.mrv"), QStringLiteral("fill")}), QStringList{});
}

// A compile onto a full disk, then onto a file system mounted read-only: the
// box names the output and the system's cause, no line of the program, and
// the outputs of the compile before stay whole.
TEST_F(FullDisk, ACompileNamesTheOutputAndTheCauseAndKeepsTheOlderOutputs)
{
    // A first compile on the empty tmpfs makes the listing and the image beside the source. The
    // compiles after the fill must fail without touching them.
    MOUNT_OR_SKIP(Disk());
    const QDir disk(Disk());
    const QString path = disk.filePath(QStringLiteral("prog.mrv"));
    ASSERT_TRUE(WriteFileAtomically(path, "VAR\r\n    COUNT : INT;\r\nEND_VAR\r\n"));
    m_ui.fileAnswers.enqueue(path);
    Form1->Open2Click();
    ASSERT_EQ(CurrentFileName, path);
    // This button compiles the open source into prog.LST and prog.BOBJ in the source's folder.
    Form1->ToolButton9Click();
    const QString listing = disk.filePath(QStringLiteral("prog.LST"));
    const QString image = disk.filePath(QStringLiteral("prog.BOBJ"));
    const QByteArray olderListing = Bytes(listing);
    const QByteArray olderImage = Bytes(image);
    // The listing holds its own file name. If it does not, the boxes shown go into the failure
    // message.
    ASSERT_TRUE(olderListing.contains("prog.LST")) << m_ui.Messages().join(u'|').toStdString();
    ASSERT_GT(olderImage.size(), 0);
    Fill(Disk());

    struct Refusal {
        const char* cause;
        std::function<void()> make;
    };
    // The full disk needs nothing more. The read-only case remounts the same tmpfs and stays
    // read-only for the rest of the test, so it must come last.
    const Refusal refusals[] = {
        {"No space left on device", [] {}},
        {"Read-only file system",
         [this] {
             // An ASSERT here only leaves the lambda; a failed remount then shows as the second
             // compile not giving the expected cause.
             ASSERT_EQ(::mount(nullptr, QFile::encodeName(Disk()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
         }},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.cause);
        refusal.make();
        m_ui.shown.clear();
        Form1->ToolButton9Click();
        // One box only: the listing's path and the system's cause, with nothing about the
        // program's text.
        EXPECT_EQ(m_ui.Messages(),
                  QStringList{QStringLiteral("Open file error\r\n") + listing + QStringLiteral("\r\n\r\n") +
                              QString::fromLatin1(refusal.cause)});
        EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("Error found"));
        // No line of the program is marked, since the failure is in the output and not in the
        // source.
        EXPECT_FALSE(Form1->Editor1->ActiveLineVisible()) << "no line of the program is marked";
        EXPECT_EQ(Bytes(listing), olderListing);
        EXPECT_EQ(Bytes(image), olderImage);
        // Only the source, the two older outputs and the filler remain on the disk.
        EXPECT_EQ(Strays(Disk(), {QStringLiteral("prog.mrv"), QStringLiteral("prog.LST"), QStringLiteral("prog.BOBJ"),
                                  QStringLiteral("fill")}),
                  QStringList{});
    }
}

// The KXR configuration saved onto the disk, then again once it is full.
TEST_F(FullDisk, AConfigurationStaysInItsDialogAndTheOlderFileWhole)
{
    MOUNT_OR_SKIP(Disk());
    Conf_KXR->show();
    SaveOnAFullDisk(QStringLiteral("board.kxrcfg"), [] { Conf_KXR->BitBtn2Click(); },
                    QStringLiteral("Error saving configuration file!"));
    // After the failed save the dialog is still open, so its values are not lost.
    EXPECT_TRUE(Conf_KXR->isVisible()) << "the configuration stays in its dialog";
}

// The tmpfs is mounted over the settings folder, then filled, and the settings are saved at exit.
TEST_F(FullDisk, TheSettingsAtExitAreToldAndTheOlderFileStays)
{
    // The mount hides whatever the settings folder held before it.
    MOUNT_OR_SKIP(SettingsFolder());
    // Settings are therefore saved once onto the empty tmpfs to give an older file of the usual
    // size.
    ASSERT_TRUE(SaveSettings());
    const QByteArray older = Bytes(SettingsFilePath());
    ASSERT_EQ(older.size(), kSettingsFileSize);
    Fill(SettingsFolder());

    Settings.TargetBoard = Settings.TargetBoard + 1;
    m_ui.shown.clear();
    EXPECT_TRUE(Form1->Fine());
    ExpectOnlyTold(FileNotSavedText(SettingsFilePath(), QStringLiteral("No space left on device")));
    EXPECT_EQ(Bytes(SettingsFilePath()), older);
    // Only the settings file and the filler remain in the settings folder.
    EXPECT_EQ(Strays(SettingsFolder(), {QStringLiteral("MORVAN_KXR.CFG"), QStringLiteral("fill")}), QStringList{});
}

// The thread-winding panel's small application file, saved onto the disk and again once it is
// full.
TEST_F(FullDisk, ASmallPanelFileIsToldAndTheOlderFileStays)
{
    MOUNT_OR_SKIP(Disk());
    VCustomTarvo->show();
    SaveOnAFullDisk(QStringLiteral("winding.twcfg"), [] { VCustomTarvo->ButtonSaveClick(); },
                    QStringLiteral("Unable to open file"));
}

} // namespace
