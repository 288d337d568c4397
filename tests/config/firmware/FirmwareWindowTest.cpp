// The "Update Firmware" window as a user works it: Open with its refusals,
// Start against the simulated board on both links with every outcome, Abort,
// the window that cannot be closed while it programs, a board that stops
// answering in the middle of the image, and the main window's menu item that
// opens it.
#include "config/firmware/Download1.h"
#include "tests/config/firmware/FirmwareFixture.h"

#include "ide/main/Main.h"
#include "link/BlockTransfer.h"
#include "link/Exchange.h"
#include "terminal/TerminalState.h"
#include "tests/support/ScriptedUi.h"
#include "tests/link/SilentBoard.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// The 8-character form the trailer carries: the id padded with three spaces.
const std::string kKxrId = "KXR00   ";

// Runs each test once per link. SetUp starts a kxr board as target board type 0 and shows a
// TDOWNLOAD window.
class FirmwareWindow : public FirmwareBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { Start("kxr"); }
    // The link is closed after the board starts so that Start opens its own. The pump hook counts
    // pumps and forwards each one to m_onPump, which lets a test look at or press the window in
    // the middle of an update.
    void Start(const std::string& board, uint32_t targetBoard = 0)
    {
        StartFirmwareBoard(GetParam(), board);
        CloseComm();
        Settings.TargetBoard = targetBoard;
        ResetTerminalState();
        SetProcessMessagesHook([this] {
            ++m_pumps;
            if (m_onPump)
                m_onPump();
        });
        m_window = new TDOWNLOAD;
        m_window->show();
    }
    // FlashAbort is cleared because an Abort test can leave it set, and a set FlashAbort stops
    // ProgramFirmware before its next block.
    void TearDown() override
    {
        delete m_window;
        FlashAbort = 0;
        FirmwareBase::TearDown();
    }
    // Writes the image and its trailer with checksum 0x1C2D, so a loaded file shows "1C2D" in
    // Edit2.
    QString File(const std::vector<uint8_t>& image, const std::string& id, const char* name = "fw.ebi")
    {
        return WriteFile(TestHome() + QLatin1Char('/') + QLatin1String(name), FirmwareFileBytes(image, 0x1C2D, id));
    }
    // Queues the answer for the scripted file dialog, then presses BitBtn1. An empty path stands
    // for a cancelled dialog.
    void Open(const QString& path)
    {
        m_ui.fileAnswers.enqueue(path);
        m_window->BitBtn1->click();
    }
    // The texts of the message boxes ScriptedUi collected; tests clear m_ui.shown to start a fresh
    // list.
    QStringList Boxes() const { return m_ui.Messages(); }

    ScriptedUi m_ui;
    TDOWNLOAD* m_window = nullptr;
    // Called on each message pump while it is set, from inside the running update.
    std::function<void()> m_onPump;
};

TEST_P(FirmwareWindow, OpensWithItsDialogAndShowsPathAndChecksum)
{
    const QString path = File(FirmwareImage(500, 1), kKxrId);
    Open(path);
    ASSERT_FALSE(m_ui.shown.isEmpty());
    const ScriptedUi::Shown& dialog = m_ui.shown.first();
    // The file dialog's kind, title, filter and default extension as the window passes them.
    EXPECT_EQ(dialog.kind, "open");
    EXPECT_EQ(dialog.file.title, "Open Firmware File");
    EXPECT_EQ(dialog.file.filter, "Encrypted Binary Files (*.ebi)|*.ebi");
    EXPECT_EQ(dialog.file.defaultExt, "ebi");
    EXPECT_TRUE(m_window->Loaded());
    EXPECT_EQ(m_window->Edit1->text(), path);
    EXPECT_EQ(m_window->Edit2->text(), "1C2D");
    // KXR00 does not keep the baud, so NoBaudSwitch is false; the YZK00 test below shows the other
    // case.
    EXPECT_FALSE(m_window->NoBaudSwitch());
    EXPECT_TRUE(Boxes().isEmpty());
}

struct RefusedCase {
    const char* name;
    size_t imageSize;
    const char* id;
    const char* box;
};

class FirmwareWindowRefuses : public FirmwareWindow {};

// Each case first loads a good file, so the checks show that a refused file also unloads the
// earlier one and clears both fields.
TEST_P(FirmwareWindowRefuses, FilesThatAreNotForThisBoardType)
{
    // A well-formed file with the wrong id gets "Not a valid binary file!", and a file that does
    // not parse gets "Not a valid firmware file!". NoTrailer is 7 bytes, under the 11-byte
    // minimum. TooLarge is (1 MiB − 9) + 10 = 1 MiB + 1 bytes.
    const RefusedCase cases[] = {
        {"OtherBoardType", 500, "QMZ02   ", "Not a valid binary file!"},
        {"UnknownId", 500, "KXR01   ", "Not a valid binary file!"},
        {"NoTrailer", 0, "KXR00", "Not a valid firmware file!"},
        {"TooLarge", 1024 * 1024 - 9, "KXR00   ", "Not a valid firmware file!"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(File(FirmwareImage(500, 2), kKxrId));
        ASSERT_TRUE(m_window->Loaded());
        m_ui.shown.clear();
        Open(File(FirmwareImage(c.imageSize, 2), c.id, "bad.ebi"));
        EXPECT_EQ(Boxes(), QStringList{c.box});
        EXPECT_EQ(m_ui.shown.last().icon, MsgIcon::Error);
        EXPECT_FALSE(m_window->Loaded());
        EXPECT_TRUE(m_window->Edit1->text().isEmpty());
        EXPECT_EQ(m_window->Edit2->text(), "0000");
        m_ui.shown.clear();
    }
    // After the last refusal nothing is loaded, so Start refuses as well.
    m_window->BitBtn2->click();
    EXPECT_EQ(Boxes(), QStringList{"Load a firmware file first!"});
    EXPECT_TRUE(m_board.Log().empty()) << "nothing reached the board";
}

TEST_P(FirmwareWindow, CancelledDialogKeepsTheLoadedFile)
{
    const QString path = File(FirmwareImage(500, 1), kKxrId);
    Open(path);
    // An empty answer, as from a cancelled dialog, leaves the earlier file loaded.
    Open(QString());
    EXPECT_TRUE(m_window->Loaded());
    EXPECT_EQ(m_window->Edit1->text(), path);
}

TEST_P(FirmwareWindow, ShowTakesTheBoardsNodeId)
{
    // Showing the window again reloads the node id from Settings.BoardNodeId and resets the
    // status, the gauge and the elapsed label set here.
    m_window->hide();
    Settings.BoardNodeId = 17;
    m_window->STATUS->setText("old");
    m_window->CGauge1->setValue(40);
    m_window->show();
    EXPECT_EQ(m_window->CSpinEdit1->value(), 17);
    EXPECT_TRUE(m_window->STATUS->text().isEmpty());
    EXPECT_EQ(m_window->CGauge1->value(), 0);
    EXPECT_EQ(m_window->Label4->text(), "00:00");
}

TEST_P(FirmwareWindow, StartWritesTheFirmwareAndWaitsForTheReset)
{
    // 30 full 64-byte blocks and a last block of 7 bytes.
    const std::vector<uint8_t> image = FirmwareImage(64 * 30 + 7, 3);
    Open(File(image, kKxrId));
    // A snapshot of the controls taken at each pump during Start.
    struct Seen {
        bool modal, startVisible, abortVisible, abortEnabled, openEnabled;
        QString status;
    };
    std::vector<Seen> seen;
    m_onPump = [&] {
        seen.push_back({m_window->windowModality() == Qt::ApplicationModal, m_window->BitBtn2->isVisible(),
                        m_window->BitBtn3->isVisible(), m_window->BitBtn3->isEnabled(), m_window->BitBtn1->isEnabled(),
                        m_window->STATUS->text()});
        // Abort pressed while the board resets: there is nothing left to stop.
        if (m_window->STATUS->text() == "Waiting System Reset..")
            QTest::mouseClick(m_window->BitBtn3, Qt::LeftButton);
    };
    int sessionsEnded = 0;
    // Counts the terminal sessions that Start ends.
    SetEndTerminalSession([&] { ++sessionsEnded; });
    m_window->BitBtn2->click();
    // Cleared so the hook no longer refers to the local counter once the test is over.
    SetEndTerminalSession(nullptr);

    EXPECT_EQ(sessionsEnded, 1) << "a terminal session ends";
    EXPECT_EQ(Boxes(), QStringList{"Firmware downloaded succesfully!"});
    EXPECT_EQ(m_ui.shown.last().icon, MsgIcon::Information);
    EXPECT_EQ(FlashAbort, 0);
    EXPECT_EQ(m_window->STATUS->text(), "Download completed");
    EXPECT_EQ(StoredFirmware(), image);
    // ShortWaitsClock only counts waits over 200 ms; YZK00, which waits for activation, counts
    // 10000.
    EXPECT_EQ(m_clock.SkippedMs(), 3000u) << "the reset wait, no activation for this id";
    ASSERT_FALSE(seen.empty());
    QStringList states;
    // At every pump the window was modal, with Start hidden, Abort shown and Open disabled; Abort
    // was disabled only while waiting for the reset.
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.modal);
        EXPECT_FALSE(s.startVisible);
        EXPECT_TRUE(s.abortVisible);
        EXPECT_EQ(s.abortEnabled, s.status != "Waiting System Reset..") << s.status.toStdString();
        EXPECT_FALSE(s.openEnabled);
        // Only changes of status are kept, so the list is the sequence of phases.
        if (states.isEmpty() || states.last() != s.status)
            states << s.status;
    }
    EXPECT_EQ(states, QStringList({"Connecting to Device", "Clearing FLASH", "Programming FLASH",
                                   "Waiting System Reset.."}));
    EXPECT_EQ(m_window->CGauge1->value(), m_window->CGauge1->maximum()) << "a completed update shows a full bar";
    EXPECT_TRUE(m_window->BitBtn2->isVisible());
    EXPECT_TRUE(m_window->BitBtn2->isEnabled());
    EXPECT_FALSE(m_window->BitBtn3->isVisible());
    EXPECT_NE(m_window->windowModality(), Qt::ApplicationModal);
    // The window closes the link it opened.
    EXPECT_EQ(LinkOpen, 0);
    EXPECT_TRUE(m_window->Loaded()) << "Start can be repeated";
}

TEST_P(FirmwareWindow, NewFirmwareOfSomeBoardsIsWaitedForLonger)
{
    // The restart time is set to 0 again after the unit is added, as StartFirmwareBoard did for
    // the first board, so the reset wait is only counted.
    m_board.AddUnit(1, "yzk");
    With<SimFirmwareBoot>([](SimFirmwareBoot& boot) { boot.SetRestartMs(0); });
    Open(File(FirmwareImage(300, 3), "YZK00   "));
    // YZK00 keeps the baud, so NoBaudSwitch is true.
    EXPECT_TRUE(m_window->NoBaudSwitch());
    QStringList states;
    m_onPump = [&] {
        if (states.isEmpty() || states.last() != m_window->STATUS->text())
            states << m_window->STATUS->text();
    };
    m_window->BitBtn2->click();
    EXPECT_EQ(Boxes(), QStringList{"Firmware downloaded succesfully!"});
    // 10000 ms of counted waits, compared with 3000 for KXR00, because this id waits for
    // activation.
    EXPECT_EQ(m_clock.SkippedMs(), 10000u);
    EXPECT_TRUE(states.contains("Waiting New Firmware Activation.."));
}

TEST_P(FirmwareWindow, TheBoardCheckedIsTheUnitThatIsProgrammed)
{
    m_board.AddUnit(5, "zdt"); // another model at unit 5
    Open(File(FirmwareImage(300, 3), kKxrId));
    // Settings.BoardNodeId and CSpinEdit1 disagree on purpose: the spin box decides which unit is
    // checked and programmed.
    Settings.BoardNodeId = 1;
    // Unit 5 is a zdt, so the KXR00 file is refused at the board check, before any erase.
    m_window->CSpinEdit1->setValue(5);
    m_window->BitBtn2->click();
    EXPECT_EQ(Boxes(), QStringList{"The new firmware has not been designed for the target board!"});
    EXPECT_EQ(m_window->STATUS->text(), "Error occurred");
    for (const SimRequest& r : m_board.Log())
        EXPECT_EQ(r.unit, 5);
    EXPECT_FALSE(SentCommand(0x0101)) << "nothing was erased";

    m_ui.shown.clear();
    m_board.ClearLog();
    Settings.BoardNodeId = 5;
    // Unit 1 is the kxr board, so every request goes to unit 1 and the update succeeds.
    m_window->CSpinEdit1->setValue(1);
    m_window->BitBtn2->click();
    EXPECT_EQ(Boxes(), QStringList{"Firmware downloaded succesfully!"});
    for (const SimRequest& r : m_board.Log())
        EXPECT_EQ(r.unit, 1);
}

TEST_P(FirmwareWindow, ABoardOfAnotherModelIsRefused)
{
    // With a zdt at unit 1 the check fails before the erase, and the link is still closed
    // afterwards.
    m_board.AddUnit(1, "zdt");
    Open(File(FirmwareImage(300, 3), kKxrId));
    m_window->BitBtn2->click();
    EXPECT_EQ(Boxes(), QStringList{"The new firmware has not been designed for the target board!"});
    EXPECT_EQ(m_window->STATUS->text(), "Error occurred");
    EXPECT_FALSE(SentCommand(0x0101));
    EXPECT_EQ(LinkOpen, 0);
}

TEST_P(FirmwareWindow, AFileChangedSinceOpenIsCheckedAgain)
{
    const QString path = File(FirmwareImage(300, 3), kKxrId);
    Open(path);
    // Start reads the file again, so a file rewritten with another board's id is refused at that
    // point, nothing is sent and the window unloads it.
    File(FirmwareImage(300, 3), "QMZ00   "); // rewritten for another board
    m_window->BitBtn2->click();
    EXPECT_EQ(Boxes(), QStringList{"Not a valid binary file!"});
    EXPECT_TRUE(m_board.Log().empty()) << "nothing was sent";
    EXPECT_FALSE(m_window->Loaded());

    m_ui.shown.clear();
    // Opening the path again, while it still holds the QMZ00 id, is refused.
    Open(path);
    EXPECT_FALSE(m_window->Loaded());
    const std::vector<uint8_t> rebuilt = FirmwareImage(420, 8);
    // The path is loaded with a 100-byte KXR00 image and then rebuilt with 420 bytes before Start,
    // so the board must store the 420-byte image.
    File(FirmwareImage(100, 3), kKxrId);
    Open(path);
    File(rebuilt, kKxrId); // rebuilt for the same board: the new one is written
    m_ui.shown.clear();
    m_window->BitBtn2->click();
    EXPECT_EQ(Boxes(), QStringList{"Firmware downloaded succesfully!"});
    EXPECT_EQ(StoredFirmware(), rebuilt);
}

TEST_P(FirmwareWindow, AbortStopsTheTransferAndIsTold)
{
    Open(File(FirmwareImage(64 * 50, 3), kKxrId));
    bool triedToClose = false;
    m_onPump = [&] {
        // Acts only once, on the first pump that shows "Programming FLASH".
        if (m_window->STATUS->text() != "Programming FLASH" || triedToClose)
            return;
        triedToClose = true;
        // Both close() and reject() are tried; Abort is pressed only afterwards.
        m_window->close();
        m_window->reject();
        EXPECT_TRUE(m_window->isVisible()) << "the window cannot be closed while it programs";
        m_window->BitBtn3->click();
    };
    m_window->BitBtn2->click();
    EXPECT_TRUE(triedToClose);
    // The abort lands after one block: the box names block 2 of 50.
    EXPECT_EQ(Boxes(), QStringList{"Firmware download aborted!\n\nStopped before block 2 of 50.\nThe board's firmware "
                                   "area is now erased or incomplete: only its boot code runs; update the firmware "
                                   "again."});
    EXPECT_EQ(m_ui.shown.last().icon, MsgIcon::Warning);
    EXPECT_EQ(m_window->STATUS->text(), "Download aborted");
    EXPECT_FALSE(SentCommand(0x0100)) << "no end command";
    EXPECT_EQ(StoredFirmware().size(), 64u) << "the one block before Abort";
    // One 64-byte block of 3200 bytes is 2 hundredths of the image, well under 10.
    EXPECT_LT(m_window->CGauge1->value(), 10) << "the gauge stays where it was";
    EXPECT_EQ(LinkOpen, 0);
    // Once the update has ended, close() works again.
    m_window->close();
    EXPECT_FALSE(m_window->isVisible());
}

TEST_P(FirmwareWindow, AnAreaNeverReadyIsAnError)
{
    // kAlways: the area never reports ready, so even the second erase fails and no end command
    // follows.
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.SetNotReadyOpens(SimBlockTransfer::kAlways); });
    Open(File(FirmwareImage(300, 3), kKxrId));
    m_window->BitBtn2->click();
    EXPECT_EQ(Boxes(), QStringList{"Error downloading firmware!"});
    EXPECT_EQ(m_window->STATUS->text(), "Error occurred");
    EXPECT_FALSE(SentCommand(0x0100));
}

TEST_P(FirmwareWindow, ALinkThatCannotBeOpenedIsTold)
{
    Open(File(FirmwareImage(300, 3), kKxrId));
    const bool tcp = GetParam() == Link::Tcp;
    if (tcp) {
        // Port 1 has no listener, so the connection is refused.
        Settings.TcpPort = 1; // nobody listens there
    } else {
        Settings.ComPort = 8;
        // COM port 8 points at a path that does not exist, so the serial open fails.
        ASSERT_TRUE(PointComPortAt(8, TestHome() + QStringLiteral("/no-such-device")));
    }
    m_window->BitBtn2->click();
    const QString text = tcp ? "Unable to contact Host!" : "Error Opening Serial Port!";
    EXPECT_EQ(Boxes(), QStringList{text});
    // The same text goes to the status line, and Start stays available for another try.
    EXPECT_EQ(m_window->STATUS->text(), text);
    EXPECT_TRUE(m_window->BitBtn2->isVisible());
}

// Each suite runs once per link, and LinkName names the instances.
INSTANTIATE_TEST_SUITE_P(Link, FirmwareWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);
INSTANTIATE_TEST_SUITE_P(Link, FirmwareWindowRefuses, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// A QMZ board in boot mode takes a "QMZ00" file without a comparison.
class QmzFirmwareWindow : public FirmwareWindow {
protected:
    // A qmz board as target board type 1.
    void SetUp() override { Start("qmz", 1); }
};

TEST_P(QmzFirmwareWindow, BootModeTakesQmz00Unchecked)
{
    // The first flag puts the unit in boot mode, where a QMZ00 file is not compared against the
    // board's boot text.
    WithUnit([](SimUnit& u) { SetBoardStatus(u, true, false, false); });
    const std::vector<uint8_t> image = FirmwareImage(700, 5);
    Open(File(image, "QMZ00   "));
    m_window->BitBtn2->click();
    EXPECT_EQ(Boxes(), QStringList{"Firmware downloaded succesfully!"});
    EXPECT_EQ(StoredFirmware(), image);
}

INSTANTIATE_TEST_SUITE_P(Link, QmzFirmwareWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// A board that stops answering in the middle of the image: the error is told
// once the link has given up, nothing is told as done, the link is closed, the
// file and the window's loaded file stay, and a second Start against the board
// that answers again writes the whole firmware.
class FirmwareSilent : public FirmwareWindow {
protected:
    void SetUp() override
    {
        FirmwareWindow::SetUp();
        // At 57600 baud the board's boot code keeps the line's rate, so the
        // board that answers again is reached at the rate the window opens.
        Settings.BaudIndex = 3;
    }
    // The restart count SimFirmwareBoot keeps; the test compares it before and after a failed
    // update.
    int Restarts()
    {
        int n = 0;
        With<SimFirmwareBoot>([&](SimFirmwareBoot& boot) { n = boot.Restarts(); });
        return n;
    }
};

TEST_P(FirmwareSilent, ABoardSilentMidImageIsAnErrorAndASecondStartWritesItAll)
{
    const std::vector<uint8_t> image = FirmwareImage(64 * 40 + 7, 3);
    const std::vector<uint8_t> file = FirmwareFileBytes(image, 0x1C2D, kKxrId);
    const QString path = WriteFile(TestHome() + QStringLiteral("/silent.ebi"), file);
    Open(path);
    ASSERT_TRUE(m_window->Loaded());

    // A whole update first, to find where the 20th block's data goes.
    m_window->BitBtn2->click();
    ASSERT_EQ(m_ui.Messages(), QStringList{"Firmware downloaded succesfully!"});
    // The log index of the 20th write (index 19, function 16) to kRegBtWindow. In the second run
    // the board falls silent from that request on.
    const size_t silentAt = NthRequest(m_board.Log(), kRegBtWindow, 19, 16);
    ASSERT_LT(silentAt, m_board.Log().size());
    // The count after one successful update is the baseline for the failed run.
    const int restarts = Restarts();

    m_board.ClearLog();
    m_ui.shown.clear();
    const auto settings = SettingsBytes();
    m_board.FallSilentAfter(int(silentAt));
    // TimeOf measures the whole Start so that ExpectGaveUp can check the link gave up at the right
    // request and within its time for this link.
    const auto took = TimeOf([&] { m_window->BitBtn2->click(); });
    EXPECT_EQ(m_ui.Messages(), QStringList{"Error downloading firmware!"});
    EXPECT_EQ(m_ui.shown.last().icon, MsgIcon::Error);
    EXPECT_EQ(m_window->STATUS->text(), "Error occurred");
    ExpectGaveUp(m_board, GetParam(), silentAt, took);
    EXPECT_FALSE(SentCommand(BlockCommand(kAreaFirmware, kOpEnd))) << "no end command";
    // The failed update never reached the reset, so no restart was added.
    EXPECT_EQ(Restarts(), restarts);
    EXPECT_TRUE(m_window->Loaded());
    EXPECT_EQ(m_window->Edit1->text(), path);
    EXPECT_TRUE(m_window->BitBtn2->isVisible());
    EXPECT_TRUE(m_window->BitBtn2->isEnabled());
    EXPECT_TRUE(m_window->BitBtn1->isEnabled());
    EXPECT_FALSE(m_window->BitBtn3->isVisible());
    EXPECT_FALSE(m_window->Busy());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray kept = f.readAll();
    EXPECT_EQ(std::vector<uint8_t>(kept.begin(), kept.end()), file) << "the file is left as it was";
    EXPECT_EQ(SettingsBytes(), settings) << "the settings record is left as it was";

    // Once the board answers again, a second Start writes the whole image and adds exactly one
    // restart.
    m_board.AnswerAgain();
    m_ui.shown.clear();
    m_window->BitBtn2->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Firmware downloaded succesfully!"});
    EXPECT_EQ(StoredFirmware(), image);
    EXPECT_EQ(Restarts(), restarts + 1);
    EXPECT_EQ(LinkOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(Link, FirmwareSilent, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// The main window's Tools > Update Firmware.
TEST(FirmwareMenu, EndsTheTerminalSessionAndShowsTheWindow)
{
    // No fixture: the main window and the download window are built as the program's globals and
    // nulled at the end.
    ScriptedUi ui;
    ResetTerminalState();
    DefaultSettings();
    // Default settings are saved first so the main window starts from them.
    EXPECT_TRUE(SaveSettings());
    Form1 = new TForm1;
    DOWNLOAD = new TDOWNLOAD(Form1);
    Form1->show();
    // Zeroed so the check counts only what the menu item does.
    TerminalClosed = 0;
    auto* item = Form1->findChild<QAction*>(QStringLiteral("UpdateKXRFirmware1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Update &Firmware");
    item->trigger();
    EXPECT_EQ(TerminalClosed, 1);
    EXPECT_TRUE(DOWNLOAD->isVisible());
    EXPECT_EQ(DOWNLOAD->windowTitle(), "Update Firmware");
    EXPECT_TRUE(DOWNLOAD->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NE(DOWNLOAD->windowModality(), Qt::ApplicationModal);
    delete Form1;
    Form1 = nullptr;
    DOWNLOAD = nullptr;
}

} // namespace
