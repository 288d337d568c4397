// The NVRAM utility as a user drives it against the simulated QMZ board:
// its four commands, their questions, dialogs and boxes, the busy flag, and a
// board that stops answering half-way.
#include "terminal/nvram/Nvramutility1.h"

#include "link/BoardRegisters.h"
#include "platform/FileReplace.h"
#include "platform/TextFile.h"
#include "tests/link/SilentBoard.h"
#include "tests/terminal/nvram/NvramFixture.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {

class NvramWindow : public NvramBase {
protected:
    void SetUp() override
    {
        NvramBase::SetUp();
        // The window is shown so that the close and visibility checks in the tests act on a
        // visible window.
        NVRAMUtility = new TNVRAMUtility;
        NVRAMUtility->show();
    }
    void TearDown() override
    {
        // The window is deleted before the base teardown resets the image and stops the services.
        delete NVRAMUtility;
        NVRAMUtility = nullptr;
        NvramBase::TearDown();
    }
    TNVRAMUtility& W() { return *NVRAMUtility; }
    QStringList Messages() const { return m_ui.Messages(); }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Dialogs are answered from the queued fileAnswers and messageAnswers in order, and each one
    // shown is recorded in shown.
    ScriptedUi m_ui;
    QTemporaryDir m_dir;
};

TEST_P(NvramWindow, ControlsAndTheirTexts)
{
    EXPECT_EQ(W().windowTitle(), QStringLiteral("NVRAM Utility"));
    EXPECT_TRUE(W().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(W().GroupBox1->title(), QStringLiteral("Store Operations"));
    EXPECT_EQ(W().GroupBox2->title(), QStringLiteral("Restore Operations"));
    EXPECT_EQ(W().Button1->text(), QStringLiteral("Store NVRAM content to disk"));
    EXPECT_EQ(W().Button2->text(), QStringLiteral("Store NVRAM content to Internal Flash"));
    EXPECT_EQ(W().Button3->text(), QStringLiteral("Restore NVRAM content from Internal Flash"));
    EXPECT_EQ(W().Button4->text(), QStringLiteral("Restore NVRAM content from disk"));
    // One step per word: 8176 / 4 = 2044.
    EXPECT_EQ(W().ProgressBar1->maximum(), 2044);
    EXPECT_EQ(W().Label1->text(), QString());
    // The controls must keep these object names, because they are looked up by name.
    for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Label1", "ProgressBar1", "BitBtn1"})
        EXPECT_NE(W().findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_P(NvramWindow, StoreToDiskThenRestoreFromDisk)
{
    const std::vector<uint8_t> content = Pattern(2);
    SetBoardNvram(content);
    const QString path = Path("board.nvram");
    // This path is the answer to the save dialog that Button1 opens; Button1 asks no question
    // first.
    m_ui.fileAnswers << path;
    W().Button1->click();
    ASSERT_EQ(Messages(), QStringList{QStringLiteral("NVRAM Content saved to disk")});
    EXPECT_EQ(m_ui.shown[0].file.title, QStringLiteral("Save NVRAM Content to disk"));
    EXPECT_EQ(m_ui.shown[0].file.filter, QStringLiteral("NVRAM Content Files|*.nvram"));
    EXPECT_TRUE(m_ui.shown[0].file.confirmOverwrite);
    // After the save the bar stays at its maximum and the label is cleared.
    EXPECT_EQ(W().ProgressBar1->value(), 2044);
    EXPECT_EQ(W().Label1->text(), QString());
    QByteArray file;
    ASSERT_TRUE(ReadFileBytes(path, file));
    ASSERT_EQ(file.size(), 8176);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), reinterpret_cast<const uint8_t*>(file.constData())));
    // The link opened by the fixture stays open after the command.
    EXPECT_EQ(LinkOpen.load(), 1);

    SetBoardNvram(std::vector<uint8_t>(kNvramBytes, 0));
    // With the link closed, the restore has to open its own link; it closes it again, so the
    // counter reads 0 below.
    CloseComm();
    m_ui.shown.clear();
    m_ui.messageAnswers << MsgResult::Yes;
    m_ui.fileAnswers << path;
    W().Button4->click();
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Are you sure to Restore board NVRAM Content from disk? "
                                                      "(operation cannot be undone)"),
                                       QStringLiteral("NVRAM Content restored succesfully")}));
    // shown[1] is the file dialog, because shown[0] is the confirmation question that comes before
    // it.
    EXPECT_EQ(m_ui.shown[1].file.title, QStringLiteral("Restore NVRAM Content from disk"));
    EXPECT_EQ(BoardNvram(), content);
    EXPECT_EQ(W().ProgressBar1->value(), 2044);
    EXPECT_EQ(LinkOpen.load(), 0);
}

TEST_P(NvramWindow, AFileTheDiskCannotTakeIsToldAndTheOlderFileStays)
{
    SetBoardNvram(Pattern(3));
    const QString path = Path("board.nvram");
    const QByteArray older(kNvramBytes, 'o');
    ASSERT_TRUE(WriteFileAtomically(path, older));
    // The hook fails only the flush step, with ENOSPC, and returns 0 for every other step.
    SetFileStepFault([](FileStep step, const std::string&) { return step == FileStep::Flush ? ENOSPC : 0; });
    m_ui.fileAnswers << path;
    W().Button1->click();
    // The hook is removed right after the click, so that ReadFileBytes below is not affected.
    SetFileStepFault(nullptr);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Unable to save NVRAM Content to disk!")});
    QByteArray file;
    ASSERT_TRUE(ReadFileBytes(path, file));
    EXPECT_EQ(file, older);
}

// Through a link to a file not made yet the store makes the file the link
// names and the link stays; a link into a folder that does not exist is told
// as a failed store. A folder that cannot be synced leaves the file stored.
TEST_P(NvramWindow, AStoreThroughALinkWritesTheFileItNamesAndAFolderNotSyncedIsNoFailure)
{
    SetBoardNvram(Pattern(4));
    const QString link = Path("link.nvram");
    // The link points to a relative made.nvram that does not exist yet; the store creates that
    // file beside the link and keeps the link as a link.
    ASSERT_TRUE(QFile::link(QStringLiteral("made.nvram"), link));
    m_ui.fileAnswers << link;
    W().Button1->click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("NVRAM Content saved to disk")});
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(Path("made.nvram")).size(), 8176);

    const QString lost = Path("lost.nvram");
    // This link points into a missing folder: the store fails, and the folder is not created.
    ASSERT_TRUE(QFile::link(Path("gone/board.nvram"), lost));
    m_ui.shown.clear();
    m_ui.fileAnswers << lost;
    W().Button1->click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Unable to save NVRAM Content to disk!")});
    EXPECT_TRUE(QFileInfo(lost).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(Path("gone")));

    const QString path = Path("board.nvram");
    // A folder that cannot be synced is first reported with the error's text, and then the store
    // is still reported as saved.
    SetFileStepFault([](FileStep step, const std::string&) { return step == FileStep::FolderSync ? EIO : 0; });
    m_ui.shown.clear();
    m_ui.fileAnswers << path;
    W().Button1->click();
    SetFileStepFault(nullptr);
    EXPECT_EQ(Messages(), (QStringList{FolderNotSyncedText(path, QStringLiteral("Input/output error")),
                                       QStringLiteral("NVRAM Content saved to disk")}));
    EXPECT_EQ(QFileInfo(path).size(), 8176);
}

TEST_P(NvramWindow, AFileOfTheWrongSizeIsRefusedBeforeAnyBoardAccess)
{
    const QString path = Path("short.nvram");
    // One byte short of 8176.
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray(8175, 'x')));
    m_ui.messageAnswers << MsgResult::Yes;
    m_ui.fileAnswers << path;
    W().Button4->click();
    EXPECT_EQ(Messages().last(), QStringLiteral("Not a valid NVRAM Content file. Restore operation aborted!"));
    // The wrong-size refusal is shown with the error icon.
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);

    m_ui.messageAnswers << MsgResult::Yes;
    m_ui.fileAnswers << Path("missing.nvram");
    W().Button4->click();
    EXPECT_EQ(Messages().last(), QStringLiteral("Unable to load NVRAM Content from disk! Restore operation aborted!"));
    // Neither the wrong-size file nor the missing one caused any request to the board.
    EXPECT_TRUE(Requests().empty());
}

TEST_P(NvramWindow, NoAndCancelLeaveTheLinkUntouched)
{
    CloseComm();
    // The three No answers decline the confirmation questions of Button2, Button3 and Button4; the
    // empty file answer below cancels Button1's save dialog.
    m_ui.messageAnswers << MsgResult::No << MsgResult::No << MsgResult::No;
    W().Button2->click();
    W().Button3->click();
    W().Button4->click();
    m_ui.fileAnswers << QString();
    W().Button1->click(); // the save dialog cancelled
    // Only the three questions were shown, and no result box followed any of them.
    EXPECT_EQ(Messages().size(), 3);
    EXPECT_TRUE(m_board.Log().empty());
    EXPECT_EQ(LinkOpen.load(), 0);
}

TEST_P(NvramWindow, FlashCommands)
{
    SetBoardNvram(Pattern(2));
    m_ui.messageAnswers << MsgResult::Yes;
    W().Button2->click();
    EXPECT_EQ(m_ui.shown[0].text, QStringLiteral("Are you sure to Store board NVRAM Content to internal FLASH memory? "
                                                 "(operation cannot be undone)"));
    // The question uses kCaptionRequest as its caption.
    EXPECT_EQ(m_ui.shown[0].caption, kCaptionRequest);
    EXPECT_EQ(Messages().last(), QStringLiteral("NVRAM Content stored to internal FLASH memory"));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Information);

    SetBoardNvram(std::vector<uint8_t>(kNvramBytes, 1));
    m_ui.messageAnswers << MsgResult::Yes;
    W().Button3->click();
    // shown[2] is this question, because shown[0] and shown[1] were the first command's question
    // and its result box.
    EXPECT_EQ(m_ui.shown[2].text, QStringLiteral("Are you sure to Restore board NVRAM Content from internal FLASH "
                                                 "memory? (operation cannot be undone)"));
    EXPECT_EQ(Messages().last(), QStringLiteral("NVRAM Content restored from internal FLASH memory"));
    EXPECT_EQ(BoardNvram(), Pattern(2));

    // Both flash registers are refused, so both commands below end in their failure boxes.
    RefuseAt(0x2300);
    RefuseAt(0x2302);
    m_ui.messageAnswers << MsgResult::Yes;
    W().Button2->click();
    EXPECT_EQ(Messages().last(), QStringLiteral("Unable to store NVRAM Content to internal FLASH memory!"));
    m_ui.messageAnswers << MsgResult::Yes;
    W().Button3->click();
    EXPECT_EQ(Messages().last(), QStringLiteral("Unable to restore NVRAM Content from internal FLASH memory!"));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
}

TEST_P(NvramWindow, FailedWordsAndAClosedHostAreTold)
{
    // The first word read fails, so no file is created and the label is left empty.
    RefuseAt(0x3096);
    m_ui.fileAnswers << Path("never.nvram");
    W().Button1->click();
    EXPECT_EQ(Messages().last(), QStringLiteral("Unable to read NVRAM Content!"));
    EXPECT_FALSE(QFile::exists(Path("never.nvram")));
    EXPECT_EQ(W().Label1->text(), QString());

    const QString path = Path("ok.nvram");
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray(8176, 'x')));
    // The file has the right size and loads, so the failure comes from the board write at 0x3093.
    RefuseAt(0x3093);
    m_ui.messageAnswers << MsgResult::Yes;
    m_ui.fileAnswers << path;
    W().Button4->click();
    EXPECT_EQ(Messages().last(), QStringLiteral("Unable to write NVRAM Content!"));

    CloseComm();
    Settings.LinkIsEthernet = 1;
    Settings.TcpPort = 1; // nobody listens there
    m_ui.messageAnswers << MsgResult::Yes;
    W().Button2->click();
    // A link that cannot be opened is reported as an unreachable host.
    EXPECT_EQ(Messages().last(), QStringLiteral("Unable to contact Host!"));
}

TEST_P(NvramWindow, WhileWordsAreTransferredTheWindowRefusesToClose)
{
    int pumps = 0;
    // The hook runs on every event pump during the word loop; on the third pump the window must be
    // busy, refuse to close, and stay visible after reject().
    SetProcessMessagesHook([&] {
        if (pumps++ != 2)
            return;
        EXPECT_TRUE(W().Busy());
        EXPECT_FALSE(W().Button4->isEnabled());
        EXPECT_FALSE(W().close());
        W().reject();
        EXPECT_TRUE(W().isVisible());
        EXPECT_EQ(W().Label1->text(), QStringLiteral("Wait Please.."));
    });
    m_ui.fileAnswers << Path("b.nvram");
    W().Button1->click();
    // More than two pumps show that the check above really ran.
    EXPECT_GT(pumps, 2);
    EXPECT_FALSE(W().Busy());
    // Once the loop has ended, BitBtn1 closes the window.
    W().BitBtn1->click();
    EXPECT_FALSE(W().isVisible());
}

// The window tests run on TCP only.
INSTANTIATE_TEST_SUITE_P(Links, NvramWindow, ::testing::Values(Link::Tcp), LinkName);

// A board that stops answering in the middle of the words, on both links: the
// failure is told once the link has given up and nothing more is sent, the
// link is closed, the file on disk and the image stay as they were, and a
// second command against the board that answers again moves every word.
class NvramSilent : public NvramWindow {
protected:
    void SetUp() override
    {
        NvramWindow::SetUp();
        // Starting with the link closed, each command opens its own link and closes it again.
        CloseComm();
    }
    // Copies the host's NvramImage so it can be compared with a pattern.
    static std::vector<uint8_t> Image() { return std::vector<uint8_t>(NvramImage, NvramImage + kNvramBytes); }
    static void SetImage(const std::vector<uint8_t>& bytes) { std::memcpy(NvramImage, bytes.data(), kNvramBytes); }
    static QByteArray Bytes(const std::vector<uint8_t>& v)
    {
        return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
    }
    // The request of the 1000th word's address.
    static size_t MidWord(const std::vector<SimRequest>& log) { return NthRequest(log, kRegMemWidth, 999, 16); }
    void ExpectSilentEnd(size_t silentAt, std::chrono::milliseconds took)
    {
        // To the checks made by ExpectGaveUp this adds the window's own end state: an error box,
        // an empty label and a window no longer busy.
        ExpectGaveUp(m_board, GetParam(), silentAt, took);
        EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
        EXPECT_EQ(W().Label1->text(), QString());
        EXPECT_FALSE(W().Busy());
    }
};

TEST_P(NvramSilent, StoreToDiskFromABoardSilentMidWayKeepsTheOldFileAndTheImage)
{
    const std::vector<uint8_t> content = Pattern(5);
    SetBoardNvram(content);
    const QString path = Path("board.nvram");
    m_ui.fileAnswers << path;
    W().Button1->click();
    ASSERT_EQ(m_ui.Messages(), QStringList{"NVRAM Content saved to disk"});
    // The silent point comes from a run that succeeded, and the assertion checks that that run
    // reached the 1000th word.
    const size_t silentAt = MidWord(m_board.Log());
    ASSERT_LT(silentAt, m_board.Log().size());

    const QByteArray old = Bytes(Pattern(9));
    ASSERT_TRUE(WriteFileAtomically(path, old));
    // A known image that differs from both the board and the file shows whether the failed read
    // replaced it.
    SetImage(Pattern(11)); // the last content loaded
    SetBoardNvram(Pattern(6));
    m_board.ClearLog();
    m_ui.shown.clear();
    // A snapshot of the settings record, compared after the failure.
    const auto settings = SettingsBytes();
    m_board.FallSilentAfter(int(silentAt));
    m_ui.fileAnswers << path;
    // The time the click takes is checked by ExpectGaveUp.
    const auto took = TimeOf([&] { W().Button1->click(); });
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to read NVRAM Content!"});
    ExpectSilentEnd(silentAt, took);
    QByteArray file;
    ASSERT_TRUE(ReadFileBytes(path, file));
    EXPECT_EQ(file, old) << "the file is left as it was";
    EXPECT_EQ(Image(), Pattern(11)) << "a content read half-way is no content read";
    EXPECT_EQ(SettingsBytes(), settings) << "the settings record is left as it was";

    // The board answers again, and the same command now saves the board's whole Pattern(6)
    // content.
    m_board.AnswerAgain();
    m_ui.shown.clear();
    m_ui.fileAnswers << path;
    W().Button1->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"NVRAM Content saved to disk"});
    ASSERT_TRUE(ReadFileBytes(path, file));
    EXPECT_EQ(file, Bytes(Pattern(6)));
    EXPECT_EQ(W().ProgressBar1->value(), 2044);
    EXPECT_EQ(LinkOpen.load(), 0);
}

TEST_P(NvramSilent, RestoreFromDiskToABoardSilentMidWayFailsAndASecondRestoreWritesAll)
{
    const QString path = Path("restore.nvram");
    const QByteArray file = Bytes(Pattern(3));
    ASSERT_TRUE(WriteFileAtomically(path, file));
    m_ui.messageAnswers << MsgResult::Yes;
    m_ui.fileAnswers << path;
    W().Button4->click();
    ASSERT_EQ(m_ui.Messages().last(), QStringLiteral("NVRAM Content restored succesfully"));
    const size_t silentAt = MidWord(m_board.Log());
    ASSERT_LT(silentAt, m_board.Log().size());

    // The board holds Pattern(8), so a restore that stops half-way leaves it unlike the file.
    SetBoardNvram(Pattern(8));
    m_board.ClearLog();
    m_ui.shown.clear();
    const auto settings = SettingsBytes();
    m_board.FallSilentAfter(int(silentAt));
    m_ui.messageAnswers << MsgResult::Yes;
    m_ui.fileAnswers << path;
    const auto took = TimeOf([&] { W().Button4->click(); });
    // The two messages are the confirmation question and the failure box.
    ASSERT_EQ(m_ui.Messages().size(), 2);
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Unable to write NVRAM Content!"));
    ExpectSilentEnd(silentAt, took);
    QByteArray kept;
    ASSERT_TRUE(ReadFileBytes(path, kept));
    EXPECT_EQ(kept, file);
    EXPECT_EQ(SettingsBytes(), settings) << "the settings record is left as it was";

    m_board.AnswerAgain();
    m_ui.shown.clear();
    m_ui.messageAnswers << MsgResult::Yes;
    m_ui.fileAnswers << path;
    W().Button4->click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("NVRAM Content restored succesfully"));
    // The second restore writes every word of the file.
    EXPECT_EQ(BoardNvram(), Pattern(3));
    EXPECT_EQ(LinkOpen.load(), 0);
}

// The silent-board tests run on both links.
INSTANTIATE_TEST_SUITE_P(Links, NvramSilent, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
