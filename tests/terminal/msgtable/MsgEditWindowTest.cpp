// The message-table editor as a user drives it: its controls, the popup
// commands on the grid, the files, and Get and Send against the simulated QMZ
// board, with every box it shows.
#include "terminal/msgtable/Editmsg1.h"

#include "platform/TextFile.h"
#include "terminal/msgtable/MsgGrid.h"
#include "link/BlockTransfer.h"
#include "tests/link/SilentBoard.h"
#include "tests/terminal/msgtable/MsgFixture.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <string>

namespace {

// These exact texts match the confirmation boxes that Get and Send show first.
const QString kGetQuestion = QStringLiteral("Replace the current edited messages with those stored in the Board?");
const QString kSendQuestion = QStringLiteral("Replace the current Board messages with new ones?");

// The fixture shows a fresh editor in the global MsgEdit for each test and records every box and
// file dialog through m_ui.
class MsgEditWindow : public MsgBase {
protected:
    void SetUp() override
    {
        MsgBase::SetUp();
        MsgEdit = new TMsgEdit;
        MsgEdit->show();
    }
    void TearDown() override
    {
        delete MsgEdit;
        // The global is reset to null after deletion so nothing later reaches the freed window.
        MsgEdit = nullptr;
        MsgBase::TearDown();
    }
    TMsgEdit& W() { return *MsgEdit; }
    // The user types a text into the cell of language l, message m.
    void Type(int language, int message, const QString& text)
    {
        // Column 0 is not a language column, so language l sits in column l + 1. Row is the
        // message number.
        W().Grid->setData(W().Grid->index(message, language + 1), text, Qt::EditRole);
    }
    // Grid->Cell takes the column first and the row second, the reverse of index().
    QString Cell(int language, int message) const { return MsgEdit->Grid->Cell(language + 1, message); }
    void Select(int language, int message) { W().Griglia->setCurrentIndex(W().Grid->index(message, language + 1)); }
    QStringList Messages() const { return m_ui.Messages(); }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    ScriptedUi m_ui;
    QTemporaryDir m_dir;
};

TEST_P(MsgEditWindow, ControlsAndTheirTexts)
{
    EXPECT_EQ(W().windowTitle(), QStringLiteral("Edit Messages Table"));
    EXPECT_TRUE(W().windowFlags() & Qt::WindowStaysOnTopHint);
    for (const char* name : {"Griglia", "Panel1", "Panel2", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5",
                             "ProgressBar1", "PopupMenu1", "Cut1", "Copy1", "Paste1", "Insert1", "Delete1"})
        EXPECT_NE(W().findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(W().BitBtn1->text(), QStringLiteral("&Close"));
    EXPECT_EQ(W().BitBtn3->toolTip(), QStringLiteral("Get from KXR current configuration"));
    EXPECT_EQ(W().BitBtn5->toolTip(), QStringLiteral("Send & Store into KXR NVRAM the new configuration"));
    EXPECT_EQ(W().Griglia->columnWidth(0), 42);
    EXPECT_EQ(W().Griglia->columnWidth(8), 115);
    EXPECT_EQ(W().Griglia->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Language 0"));
    EXPECT_EQ(W().ProgressBar1->maximum(), 1024);
    QStringList items;
    for (QAction* a : W().PopupMenu1->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Cut", "Copy", "Paste", "-", "Insert", "Delete"}));
}

TEST_P(MsgEditWindow, SendThenGetShowsTheTableReadBack)
{
    Type(0, 0, QStringLiteral("Start"));
    Type(7, 511, QStringLiteral("Fine \u00e8"));
    Type(3, 100, QString(40, QLatin1Char('L')));
    // The queued answer Yes is given to the confirmation box that Send shows.
    m_ui.messageAnswers << MsgResult::Yes;
    W().BitBtn5->click();
    ASSERT_EQ(Messages(), (QStringList{kSendQuestion, QStringLiteral("New Board messages stored succesfully!")}));
    EXPECT_EQ(m_ui.shown[0].caption, kCaptionRequest);
    EXPECT_EQ(m_ui.shown[0].icon, MsgIcon::Warning);
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Information);
    // During Send, the bar's maximum becomes the image size in 64-byte blocks, not the 1024 it
    // starts with.
    EXPECT_EQ(W().ProgressBar1->maximum(), int(MsgImageSize / 64));
    EXPECT_EQ(LinkOpen.load(), 1); // the open link stays open

    Type(0, 0, QStringLiteral("changed"));
    Type(1, 1, QStringLiteral("new"));
    m_ui.messageAnswers << MsgResult::Yes;
    // Closing the link first shows that Get opens it only for the transfer and closes it again
    // after.
    CloseComm();
    W().BitBtn3->click();
    ASSERT_EQ(Messages().last(), QStringLiteral("Messages read succesfully!"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Start"));
    // Get replaces the whole grid, so the "new" typed after Send is gone and the 40 characters
    // come back cut to 32.
    EXPECT_EQ(Cell(1, 1), QString());
    EXPECT_EQ(Cell(7, 511), QStringLiteral("Fine \u00e8"));
    EXPECT_EQ(Cell(3, 100), QString(32, QLatin1Char('L')));
    EXPECT_EQ(W().ProgressBar1->value(), 1024);
    EXPECT_EQ(LinkOpen.load(), 0); // opened for the transfer, closed again
    EXPECT_TRUE(W().Panel1->isEnabled());
    EXPECT_TRUE(W().Panel2->isEnabled());
}

TEST_P(MsgEditWindow, AnsweringNoTouchesNothing)
{
    // Two No answers, one for each button, so neither transfer starts.
    m_ui.messageAnswers << MsgResult::No << MsgResult::No;
    W().BitBtn5->click();
    W().BitBtn3->click();
    EXPECT_EQ(Messages(), (QStringList{kSendQuestion, kGetQuestion}));
    EXPECT_TRUE(Requests().empty());
}

TEST_P(MsgEditWindow, AnErasedBoardIsRefusedAndTheGridKept)
{
    Type(2, 3, QStringLiteral("mine"));
    m_ui.messageAnswers << MsgResult::Yes;
    W().BitBtn3->click();
    // A board with no stored table is refused, and the edited grid is left as it was.
    EXPECT_EQ(Messages().last(),
              QStringLiteral("Messages stored in the board are not compatible with this release of MORVAN IDE!"));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(Cell(2, 3), QStringLiteral("mine"));
}

TEST_P(MsgEditWindow, ATableTooLargeForThePoolIsNotSent)
{
    // 512 messages in 4 languages, 32 characters each, exceed the message pool, so Send aborts
    // before any request.
    for (int m = 0; m < 512; ++m)
        for (int l = 0; l < 4; ++l)
            Type(l, m, QString(32, QLatin1Char('a' + l)));
    m_ui.messageAnswers << MsgResult::Yes;
    W().BitBtn5->click();
    EXPECT_EQ(Messages().last(), QStringLiteral("Maximum Messages Memory exceeded! Download Aborted!"));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_TRUE(Requests().empty());
}

TEST_P(MsgEditWindow, WhileATransferRunsTheWindowStaysAndIsDisabled)
{
    bool checked = false;
    // The hook checks only once, during the first message pumping of the transfer.
    SetProcessMessagesHook([&] {
        if (checked)
            return;
        checked = true;
        EXPECT_TRUE(W().Busy());
        EXPECT_FALSE(W().Panel1->isEnabled());
        EXPECT_FALSE(W().Panel2->isEnabled());
        // While busy, close() is refused and the window stays shown.
        EXPECT_FALSE(W().close());
        EXPECT_TRUE(W().isVisible());
    });
    Type(0, 0, QStringLiteral("x"));
    m_ui.messageAnswers << MsgResult::Yes;
    W().BitBtn5->click();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(W().Busy());
    EXPECT_TRUE(W().close());
    // Once Send is done, the typed text is also in the MsgText store.
    EXPECT_STREQ(MsgText[0][0], "x");
}

TEST_P(MsgEditWindow, ClosingKeepsTheTextsForTheNextShowing)
{
    Type(5, 9, QString(40, QLatin1Char('z')));
    W().BitBtn1->click();
    EXPECT_FALSE(W().isVisible());
    EXPECT_EQ(std::string(MsgText[5][9]), std::string(32, 'z'));
    // The store is written directly while the window is hidden; show() loads the grid from it and
    // resets the progress bar.
    SetMsgText(5, 10, "more", 4);
    W().show();
    EXPECT_EQ(Cell(5, 9), QString(32, QLatin1Char('z')));
    EXPECT_EQ(Cell(5, 10), QStringLiteral("more"));
    EXPECT_EQ(W().ProgressBar1->value(), 0);
}

TEST_P(MsgEditWindow, SaveAndLoadThroughTheDialogs)
{
    Type(0, 0, QStringLiteral("Saved"));
    const QString path = Path("t.msg");
    m_ui.fileAnswers << path;
    W().BitBtn4->click();
    ASSERT_NE(m_ui.Last(), nullptr);
    EXPECT_EQ(m_ui.Last()->kind, QStringLiteral("save"));
    EXPECT_EQ(m_ui.Last()->file.title, QStringLiteral("Save Messages File"));
    EXPECT_EQ(m_ui.Last()->file.filter, QStringLiteral("Messages Files|*.msg"));
    EXPECT_EQ(m_ui.Last()->file.defaultExt, QStringLiteral("msg"));
    EXPECT_TRUE(m_ui.Last()->file.confirmOverwrite);
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    // The file holds one CRLF line per message and language, such as "Msg 0000: L0: Saved".
    EXPECT_TRUE(bytes.startsWith("Msg 0000: L0: Saved\r\nMsg 0000: L1: \r\n"));

    Type(0, 0, QStringLiteral("edited"));
    m_ui.fileAnswers << path;
    W().BitBtn2->click();
    EXPECT_EQ(m_ui.Last()->file.title, QStringLiteral("Open Messages File"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Saved"));
    // A successful load shows no box.
    EXPECT_TRUE(Messages().isEmpty());

    // The first name does not exist and the second has no such folder, so the load and the save
    // both fail and the grid keeps its text.
    m_ui.fileAnswers << Path("missing.msg") << Path("no/folder/x.msg");
    W().BitBtn2->click();
    W().BitBtn4->click();
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Unable to open messages file."),
                                       QStringLiteral("Unable to save messages file.")}));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("Saved"));
}

TEST_P(MsgEditWindow, PopupCommandsWorkOnTheSelectedCell)
{
    Type(1, 4, QStringLiteral("four"));
    Type(1, 5, QStringLiteral("five"));
    Select(1, 4);
    W().Copy1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("four"));
    W().Cut1->trigger();
    EXPECT_EQ(Cell(1, 4), QString());
    // A tab moves to the next language and a newline to the next message, so "a\tb\nc" fills
    // (1,4), (2,4) and (1,5).
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc"));
    W().Paste1->trigger();
    EXPECT_EQ(Cell(1, 4), QStringLiteral("a"));
    EXPECT_EQ(Cell(2, 4), QStringLiteral("b"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("c"));
    // Insert shifts only language 1 down by one from the selected cell; language 2 keeps "b".
    W().Insert1->trigger();
    EXPECT_EQ(Cell(1, 4), QString());
    EXPECT_EQ(Cell(1, 5), QStringLiteral("a"));
    EXPECT_EQ(Cell(2, 4), QStringLiteral("b"));
    // Delete shifts language 1 back up, so "c", pushed to message 6 by Insert, returns to message
    // 5.
    W().Delete1->trigger();
    EXPECT_EQ(Cell(1, 4), QStringLiteral("a"));
    EXPECT_EQ(Cell(1, 5), QStringLiteral("c"));
}

// As the user pastes: a right click on the cell, then "Paste" in the popup.
TEST_P(MsgEditWindow, APasteChangesOnlyTheCellsItFills)
{
    Type(1, 24, QStringLiteral("first"));
    Type(2, 24, QStringLiteral("second"));
    Type(1, 25, QStringLiteral("third"));
    // The tab leaves language 2's cell untouched because no character follows it before the CRLF,
    // and "m" goes to the next message.
    QGuiApplication::clipboard()->setText(QStringLiteral("k\t\r\nm"));
    // Row 24, column 2 is language 1's cell for message 24, the same one Cell(1, 24) reads.
    const QModelIndex cell = W().Grid->index(24, 2);
    W().Griglia->scrollTo(cell);
    QWidget* viewport = W().Griglia->viewport();
    const QPoint at = W().Griglia->visualRect(cell).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    // A real context-menu event on the viewport opens the popup at the cell, as a right click
    // would.
    QApplication::sendEvent(viewport, &rightClick);
    ASSERT_TRUE(W().PopupMenu1->isVisible());
    QTest::mouseClick(W().PopupMenu1, Qt::LeftButton, {}, W().PopupMenu1->actionGeometry(W().Paste1).center());
    EXPECT_FALSE(W().PopupMenu1->isVisible());
    EXPECT_EQ(Cell(1, 24), QStringLiteral("k"));
    EXPECT_EQ(Cell(2, 24), QStringLiteral("second")) << "the Tab's cell got no character";
    EXPECT_EQ(Cell(1, 25), QStringLiteral("m"));
}

INSTANTIATE_TEST_SUITE_P(Links, MsgEditWindow, ::testing::Values(Link::Tcp), LinkName);

// Over the serial link, a QMZ board that stops answering in the middle of the
// table: the Get says so once the one exchange's three reply time-outs (2 s
// each on this board) have passed, within 6.5 s of the board's last answer,
// and sends nothing more.
using MsgEditWindowSilent = MsgEditWindow;

TEST_P(MsgEditWindowSilent, AGetFromABoardThatStopsIsReportedWithinThreeReplyTimeOuts)
{
    CloseComm();
    Type(0, 0, QStringLiteral("kept"));
    SimFaultSpec silence{SimFault::NoReply, SimFaultSpec::kAlways};
    // From the tenth read of the block-transfer window on, the board never answers.
    silence.after = 9; // the tenth block's data and all that follows
    silence.onlyRegister = kRegBtWindow;
    m_board.InjectFault(silence);
    TimedUi ui;
    ui.messageAnswers << MsgResult::Yes;
    W().BitBtn3->click();
    ASSERT_EQ(ui.Messages(), (QStringList{kGetQuestion, QStringLiteral("Unable to read data from the board!")}));
    const auto log = m_board.Log();
    // Exactly the attempts one exchange makes on RTU go unanswered, and the window read is the
    // last request.
    ASSERT_EQ(Unanswered(log), SilentAttempts(Link::Rtu));
    EXPECT_EQ(log.back().first, kRegBtWindow) << "nothing is sent after the failed read";
    const auto toMessage = AnswerToMessage(m_board, ui);
    RecordProperty("answerToMessageMs", int(toMessage.count()));
    // Three time-outs of 2 s give at least 6000 ms; 6500 ms bounds the time left for reporting.
    EXPECT_GE(toMessage, std::chrono::milliseconds(3 * 2000));
    EXPECT_LT(toMessage, std::chrono::milliseconds(6500));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("kept"));
    // The link opened for the Get is closed again even though it failed.
    EXPECT_EQ(LinkOpen.load(), 0);
    EXPECT_TRUE(W().Panel1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Serial, MsgEditWindowSilent, ::testing::Values(Link::Rtu), LinkName);

} // namespace
