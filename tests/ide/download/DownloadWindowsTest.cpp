// The download windows as a user sees them: the progress window during a
// download, and the download-by-file window with its chooser, Start and
// Abort, against the simulated board on both links.
#include "tests/ide/download/DownloadFixture.h"

#include "platform/settings/Settings.h"
#include "ide/download/Trasm1.h"
#include "ide/download/UnitDownloadFile.h"
#include "link/BlockTransfer.h"
#include "link/Exchange.h"
#include "tests/link/SilentBoard.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Fixture for the progress window. SetUp starts the download on the link the parameter names, then
// creates a TTrasm and registers it as the transmit view. TearDown undoes this in reverse order:
// it unregisters the view, deletes the window, and only then runs the base teardown.
class ProgressWindow : public DownloadBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartDownload(GetParam());
        Trasm = new TTrasm;
        SetTransmitView(Trasm);
    }
    void TearDown() override
    {
        SetTransmitView(nullptr);
        delete Trasm;
        Trasm = nullptr;
        DownloadBase::TearDown();
    }
};

TEST_P(ProgressWindow, ShowsFileLinkNodeAndMovesBlockByBlock)
{
    Settings.BoardNodeId = 1;
    // 64 * 6 - 10 is 374 bytes, which the test expects to go as six blocks: five full 64-byte
    // blocks and a sixth of 54 bytes. That is why the bar's maximum must come out as 6.
    WriteImage(TestImage(64 * 6 - 10));
    struct Seen {
        bool visible;
        bool modal;
        QString file, link, baud, node, state;
        int value, maximum;
    };
    std::vector<Seen> seen;
    // The hook runs each time the download pumps events. Each snapshot therefore records the
    // window as it was in the middle of TransmitApplication, not only its final state.
    m_onPump = [&] {
        seen.push_back({Trasm->isVisible(), Trasm->windowModality() == Qt::ApplicationModal, Trasm->Label5->text(),
                        Trasm->Label6->text(), Trasm->Label7->text(), Trasm->Label9->text(), Trasm->STATUS->text(),
                        Trasm->ProgressBar1->value(), Trasm->ProgressBar1->maximum()});
    };
    TransmitApplication(ImagePath());

    // At least three snapshots are required so that the per-snapshot checks below test more than
    // one or two moments of the download.
    ASSERT_GE(seen.size(), 3u);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.visible);
        EXPECT_TRUE(s.modal) << "no other window takes input meanwhile";
        EXPECT_EQ(s.file, QStringLiteral("prog.BOBJ"));
        EXPECT_EQ(s.link, GetParam() == Link::Tcp ? QStringLiteral("Ethernet") : QStringLiteral("COM 7"));
        EXPECT_EQ(s.baud, GetParam() == Link::Tcp ? QStringLiteral("----") : QStringLiteral("115200"));
        EXPECT_EQ(s.node, QStringLiteral("1"));
    }
    // Only snapshots in the "Programming FLASH" state with a value above zero count as block
    // progress. Requiring exactly 1 to 6 means each block was seen once, in order, with none
    // skipped or repeated.
    std::vector<int> blocks;
    for (const Seen& s : seen)
        if (s.state == QStringLiteral("Programming FLASH") && s.value > 0)
            blocks.push_back(s.value);
    EXPECT_EQ(blocks, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(seen.back().maximum, 6);
    // The first snapshot comes before any block is sent, while the link is still being made.
    EXPECT_EQ(seen.front().state, QStringLiteral("Connecting..."));
    // The window is hidden once the download ends but is only deleted in TearDown, so its title
    // can still be read here.
    EXPECT_FALSE(Trasm->isVisible());
    EXPECT_EQ(Trasm->windowTitle(), QStringLiteral("Application Download"));
    // The success message is compared as exact text, and it must be the only message shown.
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("File downloaded succesfully")});
}

TEST_P(ProgressWindow, CannotBeClosedWhileTheDownloadRuns)
{
    WriteImage(TestImage(200));
    bool stayed = true;
    m_onPump = [&] {
        // close() is tried at every pump; stayed remains true only if the window was still visible
        // after every attempt.
        Trasm->close();
        stayed = stayed && Trasm->isVisible();
    };
    TransmitApplication(ImagePath());
    EXPECT_TRUE(stayed);
    // One end of the area shows the refused closes did not cut the download short.
    EXPECT_EQ(Area().ends, 1);
}

// Each test of the fixture runs once over TCP and once over the serial link, with LinkName naming
// each instance.
INSTANTIATE_TEST_SUITE_P(Links, ProgressWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// Over the serial link, a board that stops answering in the middle of the
// image: the window closes and "ERROR: System not ready!" comes once the one
// exchange's three reply time-outs have passed, within 5 s of the board's last
// answer.
using ProgressWindowSilent = ProgressWindow;

TEST_P(ProgressWindowSilent, ABoardThatStopsIsReportedWithinThreeReplyTimeOuts)
{
    // A first, normal run with a 64 * 40 = 2560-byte image fills the board's request log, from
    // which the point of later silence is taken.
    WriteImage(TestImage(64 * 40));
    TransmitApplication(ImagePath());
    ASSERT_EQ(m_ui.Messages(), QStringList{QStringLiteral("File downloaded succesfully")});
    // NthRequest picks one request out of that log; its arguments are used as they stand.
    const size_t silentAt = NthRequest(m_board.Log(), kRegBtWindow, 19, 16);
    // An index at or past the log's end names no request, so the test stops rather than silencing
    // the board at a point it never reaches.
    ASSERT_LT(silentAt, m_board.Log().size());

    // Clearing the log makes the second run's requests count from zero again, as the first run's
    // did when silentAt was found.
    m_board.ClearLog();
    m_board.FallSilentAfter(int(silentAt));
    // This run's messages go to ui, which also times them; AnswerToMessage later measures from the
    // board's last answer to the message.
    TimedUi ui;
    bool shown = false;
    // shown records that the window did appear at some pump before the failure closed it.
    m_onPump = [&] { shown = shown || Trasm->isVisible(); };
    const auto took = TimeOf([this] { TransmitApplication(ImagePath()); });
    ASSERT_EQ(ui.Messages().size(), 1);
    // Only the first line of the message is compared, so further lines of detail do not affect the
    // check.
    EXPECT_EQ(ui.Last()->text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("ERROR: System not ready!"));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Trasm->isVisible());
    ExpectGaveUp(m_board, GetParam(), silentAt, took);
    const auto toMessage = AnswerToMessage(m_board, ui);
    // The measured delay is stored in the test report so it can be inspected across runs.
    RecordProperty("answerToMessageMs", int(toMessage.count()));
    // Three reply time-outs of 1500 ms each give the lower bound of 4500 ms. The upper bound of
    // 5000 ms is the 5 s the comment above the test allows.
    EXPECT_GE(toMessage, std::chrono::milliseconds(3 * 1500));
    EXPECT_LT(toMessage, std::chrono::milliseconds(5000));
}

INSTANTIATE_TEST_SUITE_P(Serial, ProgressWindowSilent, ::testing::Values(Link::Rtu), LinkName);

// Thousands of blocks: the bar is handed a block only when its percent or its
// filled pixels change, and always the first and the last.
TEST(ProgressBar, MovesWhenWhatItShowsChanges)
{
    TTrasm window;
    // A fixed 400-pixel width makes the bar's filled pixels exactly v * 400 / blocks, the formula
    // the check below uses.
    window.ProgressBar1->setFixedWidth(400);
    // Two block counts are tried: six, where every block changes the percent, and 4096, where most
    // blocks change neither percent nor pixel.
    for (const int blocks : {6, 4096}) {
        window.SetProgressMaximum(blocks);
        window.SetProgress(0);
        std::vector<int> handed;
        // valueChanged fires only when the bar's value actually changes, so the list holds what
        // reached the bar, not every SetProgress call.
        const QMetaObject::Connection c =
            QObject::connect(window.ProgressBar1, &QProgressBar::valueChanged, [&](int v) { handed.push_back(v); });
        for (int block = 1; block <= blocks; ++block)
            window.SetProgress(block);
        QObject::disconnect(c);
        ASSERT_FALSE(handed.empty());
        EXPECT_EQ(handed.back(), blocks);
        EXPECT_EQ(window.ProgressBar1->value(), blocks);
        // Consecutive handed values must differ in percent or in pixels. With 4096 blocks, blocks
        // 1 to 10 all show (0, 0), since 10 * 400 / 4096 is 0; nothing after block 1 is handed
        // until block 11 shows (0, 1).
        for (size_t i = 1; i < handed.size(); ++i) {
            const auto shown = [&](int v) { return std::pair{v * 100 / blocks, v * 400 / blocks}; };
            EXPECT_NE(shown(handed[i]), shown(handed[i - 1])) << handed[i];
        }
        // With six blocks every step changes the percent (16, 33, 50, 66, 83, 100), so all six
        // values must be handed.
        if (blocks == 6)
            EXPECT_EQ(handed, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        else
            EXPECT_LE(handed.size(), 401u) << "at most one per pixel";
        // A return to 0 after the last block must reach the bar; values are skipped only when the
        // display would stay the same.
        window.SetProgress(0);
        EXPECT_EQ(window.ProgressBar1->value(), 0) << "a step back is shown";
    }
}

// Fixture for the by-file window. SetUp starts the download fixture on the parameter's link, then
// creates and shows the window through the FormDownloadFile global. TearDown deletes it and clears
// the global before the base teardown.
class ByFileWindow : public DownloadBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartDownload(GetParam());
        FormDownloadFile = new TFormDownloadFile;
        W().show();
    }
    void TearDown() override
    {
        delete FormDownloadFile;
        FormDownloadFile = nullptr;
        DownloadBase::TearDown();
    }
    // Valid only between SetUp and TearDown, while the global holds the window.
    TFormDownloadFile& W() { return *FormDownloadFile; }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // The user opens a file through the chooser.
    void Open(const QString& path)
    {
        // The path is queued before the click because the scripted chooser that BitBtn3 opens
        // takes its answer from this queue.
        m_ui.fileAnswers.enqueue(path);
        W().BitBtn3->click();
    }
};

TEST_P(ByFileWindow, ShowsTheLinkAndStartsEmpty)
{
    EXPECT_EQ(W().windowTitle(), QStringLiteral("Download Morvan Application By File"));
    EXPECT_EQ(W().MORVAN_APP->text(), QStringLiteral("<< File not Loaded >>"));
    EXPECT_EQ(W().PROG_SIZE->text(), QStringLiteral("0 bytes "));
    EXPECT_EQ(W().STATUS->text(), QStringLiteral("Idle"));
    EXPECT_EQ(W().COMM_INT->text(), GetParam() == Link::Tcp ? QStringLiteral("Ethernet") : QStringLiteral("COM 7"));
    EXPECT_EQ(W().SPEED->text(), GetParam() == Link::Tcp ? QStringLiteral("----") : QStringLiteral("115200"));
    EXPECT_EQ(W().DRV_ID->text(), QStringLiteral("1"));
    EXPECT_FALSE(W().BitBtnAbort->isEnabled());
    // Controls are found by object name, so a renamed object fails here even if its label text is
    // still right.
    for (const char* name : {"MORVAN_APP", "PROG_SIZE", "DRV_ID", "COMM_INT", "SPEED", "STATUS", "ProgressBar1",
                             "BitBtn2", "BitBtn3", "BitBtnAbort"})
        EXPECT_NE(W().findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_P(ByFileWindow, StartWithoutAFileAsksForOne)
{
    W().BitBtn2->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Select the MORVAN application file to download!")});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    // Without a file, Start must not reach the board at all, so nothing is traced.
    EXPECT_TRUE(Trace().empty());
}

TEST_P(ByFileWindow, ChooserOffersBothCasesAndLoadsTheFile)
{
    const std::vector<uint8_t> image = TestImage(100);
    WriteFile(Path("UPPER.BOBJ"), image);
    Open(Path("UPPER.BOBJ"));
    const ScriptedUi::Shown* chooser = m_ui.Last();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->kind, QStringLiteral("open"));
    EXPECT_EQ(chooser->file.title, QStringLiteral("Open MORVAN Application Object"));
    // The filter names both cases of the extension, while the default extension is lower case. The
    // loaded name keeps the case the file has on disk.
    EXPECT_TRUE(chooser->file.filter.startsWith(QStringLiteral("MORVAN Application Object Files|")));
    EXPECT_TRUE(chooser->file.filter.contains(QStringLiteral("*.bobj")));
    EXPECT_TRUE(chooser->file.filter.contains(QStringLiteral("*.BOBJ")));
    EXPECT_EQ(chooser->file.defaultExt, QStringLiteral("bobj"));
    EXPECT_EQ(W().MORVAN_APP->text(), QStringLiteral("UPPER.BOBJ"));
    EXPECT_EQ(W().PROG_SIZE->text(), QStringLiteral("100 bytes"));
    EXPECT_TRUE(W().FileLoaded());

    m_ui.fileAnswers.enqueue(QString()); // cancelled: no file any more
    W().BitBtn3->click();
    EXPECT_FALSE(W().FileLoaded());
    EXPECT_EQ(W().MORVAN_APP->text(), QStringLiteral("<< File not Loaded >>"));
}

TEST_P(ByFileWindow, StartSendsTheFileAndClosesTheLink)
{
    const std::vector<uint8_t> image = TestImage(100);
    WriteFile(Path("app.bobj"), image);
    Open(Path("app.bobj"));
    FlashAbort = 1; // left by an aborted firmware update
    bool disabledMeanwhile = true;
    // The hook checks at every pump that Start and the chooser stay disabled and Abort stays
    // enabled for the whole download.
    m_onPump = [&] {
        disabledMeanwhile = disabledMeanwhile && !W().BitBtn2->isEnabled() && !W().BitBtn3->isEnabled()
                            && W().BitBtnAbort->isEnabled();
    };
    W().BitBtn2->click();

    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Morvan applicaton downloaded successfully!"));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Information);
    EXPECT_EQ(W().STATUS->text(), QStringLiteral("Download completed"));
    EXPECT_EQ(W().ProgressBar1->value(), 100);
    // The 100-byte image fills two 64-byte blocks, so the board's area holds 128 bytes: the image
    // followed by zero padding.
    std::vector<uint8_t> stored = image;
    stored.resize(128, 0);
    EXPECT_EQ(Area().data, stored);
    EXPECT_EQ(Area().ends, 1);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(W().BitBtn2->isEnabled());
    EXPECT_FALSE(W().BitBtnAbort->isEnabled());
    // LinkOpen at 0 shows the link was closed after the download.
    EXPECT_EQ(LinkOpen.load(), 0);
    EXPECT_FALSE(AnyWriteFrom(0x3100, 0x32FF)) << "no initial values by file";
    const std::vector<std::string> trace = Trace();
    // The trace counts are exact, so any status read or command added per block would raise them
    // and fail the test.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "W4063=0202"), 2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "R4064x1"), 1) << "the status after the erase, none per block";

    m_board.ClearLog();
    // A second Start resends the same file over a fresh open of the area: the open count reaches 2
    // and the data are unchanged.
    W().BitBtn2->click(); // Start can be repeated
    EXPECT_EQ(Area().opens, 2);
    EXPECT_EQ(Area().data, stored);
}

TEST_P(ByFileWindow, AbortIsReportedAsAborted)
{
    WriteFile(Path("app.bobj"), TestImage(640));
    Open(Path("app.bobj"));
    // The hook clicks Abort on the first pump that shows FLASH programming with Abort enabled, so
    // the abort lands during the first block.
    m_onPump = [&] {
        if (W().STATUS->text() == QStringLiteral("Programming FLASH") && W().BitBtnAbort->isEnabled())
            W().BitBtnAbort->click();
    };
    W().BitBtn2->click();

    EXPECT_TRUE(m_ui.Last()->text.startsWith(QStringLiteral("MORVAN application download aborted!")))
        << m_ui.Last()->text.toStdString();
    EXPECT_NE(m_ui.Last()->icon, MsgIcon::Information);
    EXPECT_EQ(W().STATUS->text(), QStringLiteral("Download aborted"));
    // Of the 640-byte image's ten blocks only one was written, and the area was never ended.
    EXPECT_EQ(Area().blocksWritten, 1);
    EXPECT_EQ(Area().ends, 0);
    EXPECT_EQ(LinkOpen.load(), 0);
    // Start is enabled again so the user can retry.
    EXPECT_TRUE(W().BitBtn2->isEnabled());
}

TEST_P(ByFileWindow, FilesThatCannotBeSentAreRefusedAtOpen)
{
    WriteFile(Path("empty.bobj"), {});
    // 512 * 1024 + 64 bytes is one 64-byte block beyond 512 KiB. Together with the empty file, it
    // probes both sizes the window refuses.
    WriteFile(Path("big.bobj"), TestImage(512 * 1024 + 64));
    for (const char* name : {"empty.bobj", "big.bobj"}) {
        SCOPED_TRACE(name);
        // Clearing the shown list makes the size check below count only this file's messages.
        m_ui.shown.clear();
        Open(Path(name));
        EXPECT_FALSE(W().FileLoaded());
        EXPECT_EQ(W().MORVAN_APP->text(), QStringLiteral("<< File not Loaded >>"));
        ASSERT_EQ(m_ui.Messages().size(), 1);
        EXPECT_TRUE(m_ui.Messages().first().startsWith(QStringLiteral("Unable to load the MORVAN application file!")));
        // A refused file leaves nothing loaded, so Start asks for a file again.
        W().BitBtn2->click();
        EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Select the MORVAN application file to download!"));
    }
    EXPECT_TRUE(Trace().empty());
    // Neither file reached the board: nothing was traced and the area was never opened.
    EXPECT_EQ(Area().opens, 0);
}

TEST_P(ByFileWindow, FailureOnTheBoard)
{
    WriteFile(Path("app.bobj"), TestImage(300));
    Open(Path("app.bobj"));
    // The board refuses the area's first two opens. The download reports an error and still closes
    // the link.
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.SetNotReadyOpens(2); });
    W().BitBtn2->click();
    EXPECT_TRUE(m_ui.Last()->text.startsWith(QStringLiteral("Error downloading MORVAN application!")));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(W().STATUS->text(), QStringLiteral("Error occurred"));
    EXPECT_EQ(LinkOpen.load(), 0);

    // The 300-byte image makes five 64-byte blocks; failing after two, the error names block 3 of
    // 5.
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.FailAfterBlocks(2); });
    W().BitBtn2->click();
    EXPECT_TRUE(m_ui.Last()->text.contains(QStringLiteral("Block 3 of 5"))) << m_ui.Last()->text.toStdString();
    EXPECT_EQ(W().STATUS->text(), QStringLiteral("Error occurred"));
    EXPECT_EQ(LinkOpen.load(), 0);
}

TEST_P(ByFileWindow, LinkThatDoesNotOpen)
{
    WriteFile(Path("app.bobj"), TestImage(64));
    Open(Path("app.bobj"));
    // The ports are broken only after the file is loaded, so only Start's opening of the link
    // fails. The error shows both in a box and in the panel, and nothing is sent.
    Settings.TcpPort = 1;
    Settings.ComPort = 99;
    W().BitBtn2->click();
    const QString expected = GetParam() == Link::Tcp ? QStringLiteral("Unable to contact Host!")
                                                     : QStringLiteral("Error Opening Serial Port!");
    EXPECT_EQ(m_ui.Messages().last(), expected);
    EXPECT_EQ(m_panel, QStringList{expected});
    EXPECT_TRUE(Trace().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, ByFileWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
