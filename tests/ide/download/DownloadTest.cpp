// The application download against the simulated board, on Modbus TCP and on
// a pseudo-terminal: what goes to the board, in which order, what the user is
// told, and what is left when the board refuses or a step fails.
#include "tests/ide/download/DownloadFixture.h"

#include "platform/settings/Settings.h"
#include "compiler/LanguageTables.h"
#include "link/BlockTransfer.h"
#include "link/BoardRegisters.h"
#include "link/Exchange.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

// The first lines of the boxes and the status-bar texts that the download shows; the tests compare
// against them exactly.
const QString kDone = QStringLiteral("File downloaded succesfully");
const QString kNotReady = QStringLiteral("ERROR: System not ready!");
const QString kCannotWrite = QStringLiteral("ERROR: Cannot write FLASH!!");
const QString kWrongTarget = QStringLiteral("ERROR: Wrong Target Board!!");

// What the progress window was told, in order.
class RecordingView : public TransmitView {
public:
    // Each method stores what it receives so that a test can check the link, baud, node, file
    // name, states and progress after the download has returned.
    void ShowLink(const QString& l, const QString& b, const QString& n) override
    {
        link = l;
        baud = b;
        node = n;
    }
    void ShowFileName(const QString& name) override { file = name; }
    void ShowState(const QString& state) override { states << state; }
    void SetProgressMaximum(int m) override { maximum = m; }
    void SetProgress(int p) override { positions.push_back(p); }
    void Open() override { open = true; ++opened; }
    void Close() override { open = false; }

    QString link, baud, node, file;
    QStringList states;
    // Stays -1 when SetProgressMaximum is never called, so a download that stops before the
    // transfer can be told apart.
    int maximum = -1;
    std::vector<int> positions;
    bool open = false;
    // Counts the calls to Open, while open reflects only the last Open or Close; together they
    // show that the window was opened once and closed again.
    int opened = 0;
};

// Each test runs once per link, against a board of the default type as unit 1, with the recording
// view installed as the progress window.
class Download : public DownloadBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartDownload(GetParam());
        SetTransmitView(&m_view);
    }
    RecordingView m_view;
};

// The requests of a download of n blocks to a board whose firmware runs.
std::vector<std::string> FirmwareRunningTrace(int blocks, const std::vector<std::string>& values = {})
{
    // The expected requests, in the short form of Trace. Each block is one 32-register write (64
    // bytes), then the 0202 command, then a one-register read of 0x4064. Any initial-value writes
    // come after the read of 0x4000 that follows the last block, and the 0200 end command closes
    // the list.
    std::vector<std::string> t = {"R4064x1", "R4000x2", "R4000x2", "R4088x16", "W4063=0201", "R4064x1",
                                  "W4062=0020", "W4060=0000,0000"};
    for (int i = 0; i < blocks; ++i)
        t.insert(t.end(), {"W4040x32", "W4063=0202", "R4064x1"});
    t.emplace_back("R4000x2");
    t.insert(t.end(), values.begin(), values.end());
    t.emplace_back("W4063=0200");
    return t;
}

// 100 bytes make ceil(100 / 64) = 2 blocks, so the board holds 128 bytes: the file and then 28
// zeros. The progress goes 0 before the first block, then 1 and 2 after each block, and 2 once
// more at the end. At least five pumps show that the event loop runs while the download waits.
TEST_P(Download, HundredBytesGoAsTwoBlocksWithTrailingZeros)
{
    const std::vector<uint8_t> image = TestImage(100);
    WriteImage(image);
    TransmitApplication(ImagePath());

    EXPECT_EQ(m_ui.Messages(), QStringList{kDone});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Information);
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("System Message"));
    EXPECT_EQ(m_panel, QStringList{kDone});
    EXPECT_EQ(Trace(), FirmwareRunningTrace(2));
    std::vector<uint8_t> stored = image;
    stored.resize(128, 0);
    EXPECT_EQ(Area().data, stored) << "the board holds the file and 28 zeros";
    EXPECT_EQ(Area().ends, 1);
    EXPECT_EQ(std::vector<uint8_t>(ObjectImage.begin(), ObjectImage.begin() + 128), stored);
    EXPECT_EQ(OutputBasePath, m_dir.filePath(QStringLiteral("prog")));
    EXPECT_EQ(LinkOpen.load(), 0);

    EXPECT_EQ(m_view.file, QStringLiteral("prog.BOBJ"));
    EXPECT_EQ(m_view.link, GetParam() == Link::Tcp ? QStringLiteral("Ethernet") : QStringLiteral("COM 7"));
    EXPECT_EQ(m_view.baud, GetParam() == Link::Tcp ? QStringLiteral("----") : QStringLiteral("115200"));
    EXPECT_EQ(m_view.node, QStringLiteral("1"));
    EXPECT_EQ(m_view.states, (QStringList{"Connecting...", "Clearing FLASH", "Programming FLASH"}));
    EXPECT_EQ(m_view.maximum, 2);
    EXPECT_EQ(m_view.positions, (std::vector<int>{0, 1, 2, 2})) << "block by block, then full";
    EXPECT_EQ(m_view.opened, 1);
    EXPECT_FALSE(m_view.open);
    EXPECT_GE(m_pumps, 5);
}

// The expected values are 32-bit words sent high word first at 0x3100 plus twice the variable's
// index. -5 goes to 0x3100 as FFFF,FFFB. 70000 = 0x00011170 goes to 0x3104. The real 1.0f at entry
// 128 goes to 0x3200 as 3F80,0000. Variable B declares no value and gets no write.
TEST_P(Download, InitialValuesGoToTheVariableRegisters)
{
    ASSERT_TRUE(AddVariable("A", "A", 0).Ok());
    ASSERT_TRUE(AddVariable("B", "B", 0).Ok());
    ASSERT_TRUE(AddVariable("C", "C", 0).Ok());
    ASSERT_TRUE(AddVariable("R", "R", TypeReal).Ok());
    VarTable[0].HasInitial = 1;
    VarTable[0].InitialValue = -5;
    VarTable[2].HasInitial = 1;
    VarTable[2].InitialValue = 70000;
    VarTable[128].HasInitial = 1;
    VarTable[128].RealInitialValue = 1.0f;
    WriteImage(TestImage(64));
    TransmitApplication(ImagePath());

    EXPECT_EQ(m_ui.Messages(), QStringList{kDone});
    EXPECT_EQ(Trace(), FirmwareRunningTrace(1, {"W3100=FFFF,FFFB", "W3104=0001,1170", "W3200=3F80,0000"}));
    m_board.WithUnit(1, [](SimUnit& u) {
        EXPECT_EQ(SimVariableRegisters::IntValue(u, 0), -5);
        EXPECT_EQ(SimVariableRegisters::IntValue(u, 2), 70000);
        EXPECT_EQ(SimVariableRegisters::RealValue(u, 128), 1.0f);
        EXPECT_EQ(u.FindBehaviour<SimVariableRegisters>()->Writes(1), 0) << "B declares no value";
    });
}

// In boot mode the board is asked for the eight registers at 0x4099 instead of the sixteen at
// 0x4088. An identity that would fail the name check still passes, and no write lands in the
// variable range 0x3100 to 0x32FF, even though variable A declares a value.
TEST_P(Download, BootModeSendsTheImageWithoutNameCheckOrValues)
{
    Identity([](SimIdentity& id) {
        id.bootMode = true;
        id.programPresent = false;
        id.firmwareIdent = "QMZ-1000-1.06.00"; // would fail the name check
    });
    ASSERT_TRUE(AddVariable("A", "A", 0).Ok());
    VarTable[0].HasInitial = 1;
    VarTable[0].InitialValue = 9;
    const std::vector<uint8_t> image = TestImage(64);
    WriteImage(image);
    TransmitApplication(ImagePath());

    EXPECT_EQ(m_ui.Messages(), QStringList{kDone});
    EXPECT_EQ(Trace(), (std::vector<std::string>{"R4064x1", "R4000x2", "R4099x8", "R4000x2", "W4063=0201", "R4064x1",
                                                 "W4062=0020", "W4060=0000,0000", "W4040x32", "W4063=0202",
                                                 "R4064x1", "R4000x2", "W4063=0200"}));
    EXPECT_EQ(Area().data, image);
    EXPECT_FALSE(AnyWriteFrom(0x3100, 0x32FF));
}

// The refusal comes right after the read of 0x4099, before the 0201 command, so the transfer area
// is never opened. The box gives the long text, and the status bar gives the short one.
TEST_P(Download, OldBootIsRefusedBeforeAnythingIsErased)
{
    SimServiceFaults faults;
    faults.oldBoot = true;
    Faults(faults);
    WriteImage(TestImage(100));
    TransmitApplication(ImagePath());

    ASSERT_EQ(m_ui.Messages().size(), 1);
    EXPECT_TRUE(m_ui.Last()->text.startsWith(
        QStringLiteral("ERROR: Unable to download a new MORVAN Application while is in boot mode and boot version < "
                       "2.0.\nEither update your board Boot or start the board Firmware!!")));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(m_panel,
              QStringList{QStringLiteral("ERROR: Unable to download a new MORVAN Application while is in boot mode!!")});
    EXPECT_EQ(Trace(), (std::vector<std::string>{"R4064x1", "R4000x2", "R4099x8"}));
    EXPECT_EQ(Area().opens, 0);
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(LinkOpen.load(), 0);
}

TEST_P(Download, UnreadableIdentificationIsRefused)
{
    With<SimIdentityRead>([](SimIdentityRead& r) { r.SetUnreadable(true); });
    WriteImage(TestImage(100));
    TransmitApplication(ImagePath());

    EXPECT_TRUE(m_ui.Last()->text.startsWith(
        QStringLiteral("ERROR: The Board Firmware is not compatible with the MORVAN Compiler in use.\nEither update "
                       "your Board Firmware or use an older MORVAN Compiler!!")));
    EXPECT_EQ(m_panel, QStringList{QStringLiteral("ERROR: Board Firmware not compatible with the MORVAN Compiler in use!!")});
    // The range 0x4040 to 0x4064 takes in the block writes and every command register, so this
    // shows that nothing was erased or written.
    EXPECT_FALSE(AnyWriteFrom(0x4040, 0x4064));
    EXPECT_EQ(LinkOpen.load(), 0);
}

TEST_P(Download, FailedBootModeReadStopsBeforeTheErase)
{
    // Every request that begins at the board-status register gets an exception reply, so the
    // boot-mode read fails. The box names that step, while the status bar shows only the general
    // not-ready text.
    RefuseAt(kRegBoardStatus);
    WriteImage(TestImage(100));
    TransmitApplication(ImagePath());

    EXPECT_EQ(LastBoxFirstLine(), kNotReady);
    EXPECT_TRUE(m_ui.Last()->text.contains(QStringLiteral("boot mode"))) << m_ui.Last()->text.toStdString();
    EXPECT_EQ(m_panel, QStringList{kNotReady});
    EXPECT_FALSE(AnyWriteFrom(0x4040, 0x4064)) << "nothing erased";
    EXPECT_EQ(Area().opens, 0);
    EXPECT_EQ(LinkOpen.load(), 0);
}

TEST_P(Download, BoardThatDoesNotAnswerTheProbe)
{
    // With the first request refused, the download ends with the link closed, before any erase.
    RefuseAt(kRegBtStatus);
    WriteImage(TestImage(100));
    TransmitApplication(ImagePath());

    EXPECT_EQ(LastBoxFirstLine(), kNotReady);
    EXPECT_EQ(Area().opens, 0);
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(LinkOpen.load(), 0);
}

TEST_P(Download, NotReadyAfterTheEraseSendsNoBlock)
{
    // The first open of the area reports not ready. The compile's download does not try again
    // (opens stays 1), unlike ProgramApplication below, which tries twice.
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.SetNotReadyOpens(1); });
    WriteImage(TestImage(100));
    TransmitApplication(ImagePath());

    EXPECT_EQ(LastBoxFirstLine(), kCannotWrite);
    EXPECT_TRUE(m_ui.Last()->text.contains(QStringLiteral("After the erase the board reports the status 0x0000 instead of 0x0200")))
        << m_ui.Last()->text.toStdString();
    EXPECT_EQ(m_panel, QStringList{kCannotWrite});
    EXPECT_EQ(Area().opens, 1) << "no second try";
    EXPECT_EQ(Area().blocksWritten, 0);
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(LinkOpen.load(), 0);
}

TEST_P(Download, FailureMidTransferNamesTheBlockAndLeavesTheFilesAlone)
{
    // 300 bytes make five blocks, and the board fails the third. The text names block 3 of 5, the
    // two earlier blocks stay stored, no end command is sent, and both files on disk are
    // unchanged.
    const std::vector<uint8_t> image = TestImage(300);
    WriteImage(image);
    const std::vector<uint8_t> source = ReadFile(CurrentFileName);
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.FailAfterBlocks(2); });
    TransmitApplication(ImagePath());

    EXPECT_EQ(LastBoxFirstLine(), kNotReady);
    const QString text = m_ui.Last()->text;
    EXPECT_TRUE(text.contains(QStringLiteral("Block 3 of 5: the write command failed"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("download the program again"))) << text.toStdString();
    EXPECT_EQ(m_panel, QStringList{kNotReady});
    EXPECT_EQ(Area().blocksWritten, 2);
    EXPECT_EQ(Area().ends, 0);
    EXPECT_FALSE(Sent("W4063=0200"));
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(LinkOpen.load(), 0);
    EXPECT_EQ(ReadFile(ImagePath()), image);
    EXPECT_EQ(ReadFile(CurrentFileName), source);
}

TEST_P(Download, FilesThatCannotBeSentAreRefusedBeforeTheBoardIsTouched)
{
    struct Case {
        const char* name;
        qint64 size; // -1: no file
        const char* message;
    };
    // Size -1 means no file is written. The last case is one byte over 512 KiB, so the text of the
    // last box must quote 524289 bytes.
    const Case cases[] = {
        {"missing", -1, "Error Opening File To Transmit!"},
        {"empty", 0, "ERROR: The MORVAN Application file is empty!"},
        {"over 512 KiB", 512 * 1024 + 1, "ERROR: The MORVAN Application file is too big to download!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is removed before each case, so a file left by an earlier case cannot stand in
        // for a missing one.
        QFile::remove(ImagePath());
        if (c.size >= 0)
            WriteImage(TestImage(size_t(c.size)));
        m_ui.shown.clear();
        m_panel.clear();
        m_board.ClearLog();
        TransmitApplication(ImagePath());
        EXPECT_EQ(LastBoxFirstLine(), QString::fromLatin1(c.message));
        EXPECT_EQ(m_panel, QStringList{QString::fromLatin1(c.message)});
        EXPECT_TRUE(Trace().empty());
        EXPECT_FALSE(m_view.open);
        EXPECT_EQ(LinkOpen.load(), 0);
    }
    EXPECT_TRUE(m_ui.Last()->text.contains(QStringLiteral("524289 bytes"))) << m_ui.Last()->text.toStdString();
}

TEST_P(Download, LinkThatDoesNotOpen)
{
    // Both settings are set, so each link has nothing to open. Only the message for the link under
    // test is expected, and the progress window is never opened.
    Settings.TcpPort = 1; // nothing listens there
    Settings.ComPort = 99; // no such port
    WriteImage(TestImage(100));
    TransmitApplication(ImagePath());

    const QString expected = GetParam() == Link::Tcp ? QStringLiteral("Unable to contact Host!")
                                                     : QStringLiteral("Error Opening Serial Port!");
    EXPECT_EQ(m_ui.Messages(), QStringList{expected});
    EXPECT_EQ(m_panel, QStringList{expected});
    EXPECT_EQ(m_view.opened, 0);
}

TEST_P(Download, WhatHappensMeanwhileDoesNotChangeWhatIsSent)
{
    ASSERT_TRUE(AddVariable("A", "A", 0).Ok());
    VarTable[0].HasInitial = 1;
    VarTable[0].InitialValue = 3;
    const std::vector<uint8_t> image = TestImage(200);
    WriteImage(image);
    int nested = 0;
    // Runs on every pump of the event loop during the download. It rewrites the image, fills the
    // compiled image, changes A's value, and asks for a second download once. The board must still
    // get the first image, the value 3 and a single open, with one success box, so the download
    // works on what it read at the start.
    m_onPump = [&] {
        // A compile, an edit, a second download asked for while this one runs.
        WriteImage(TestImage(200, 99));
        std::fill(ObjectImage.begin(), ObjectImage.end(), uint8_t(0xEE));
        VarTable[0].InitialValue = 4;
        if (nested++ == 0)
            TransmitApplication(ImagePath());
    };
    TransmitApplication(ImagePath());

    EXPECT_EQ(m_ui.Messages(), QStringList{kDone});
    std::vector<uint8_t> stored = image;
    stored.resize(256, 0);
    EXPECT_EQ(Area().data, stored);
    EXPECT_EQ(Area().opens, 1);
    m_board.WithUnit(1, [](SimUnit& u) { EXPECT_EQ(SimVariableRegisters::IntValue(u, 0), 3); });
    EXPECT_FALSE(DownloadRunning());
}

INSTANTIATE_TEST_SUITE_P(Links, Download, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// The download by file's sending routine.
class ProgramByFile : public DownloadBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        // The link is opened here, because ProgramApplication works on an open link and leaves it
        // open.
        StartDownload(GetParam());
        ASSERT_EQ(OpenComm(), 0);
        // Consecutive repeats of the same status text are dropped, so m_status lists each state
        // once, in order.
        m_hooks.status = [this](const QString& s) {
            if (m_status.isEmpty() || m_status.last() != s)
                m_status << s;
        };
        m_hooks.progress = [this](int p) { m_progress.push_back(p); };
    }
    int Program(const std::vector<uint8_t>& image)
    {
        // The download is always to unit 1, and any failure text is written to m_failure.
        return ProgramApplication(1, image.data(), image.size(), m_hooks, &m_failure);
    }
    ProgramHooks m_hooks;
    QStringList m_status;
    std::vector<int> m_progress;
    QString m_failure;
};

TEST_P(ProgramByFile, SendsEachBlockWithItsCommandAndNoStatusRead)
{
    // The status is read after the erase only; the compile's download reads it
    // after every block as well (FirmwareRunningTrace).
    const std::vector<uint8_t> image = TestImage(100);
    ASSERT_EQ(Program(image), kProgramDone);
    // Here the command register 0x4063 is read first, and the status is not read after each block,
    // so the trace is shorter than FirmwareRunningTrace(2).
    EXPECT_EQ(Trace(), (std::vector<std::string>{"R4063x1", "W4063=0201", "R4064x1", "W4062=0020", "W4060=0000,0000",
                                                 "W4040x32", "W4063=0202", "W4040x32", "W4063=0202", "W4063=0200"}));
    std::vector<uint8_t> stored = image;
    stored.resize(128, 0);
    EXPECT_EQ(Area().data, stored);
    EXPECT_EQ(m_status, (QStringList{"Connecting...", "Clearing FLASH", "Programming FLASH"}));
    // Progress is in percent of the bytes: 0 at the start, 64 after the first 64 of 100 bytes, 100
    // after the second block, and 100 again at the end.
    EXPECT_EQ(m_progress, (std::vector<int>{0, 64, 100, 100}));
    EXPECT_EQ(LinkOpen.load(), 1) << "the caller closes the link";
}

TEST_P(ProgramByFile, NotReadyIsTriedTwice)
{
    struct Case {
        const char* name;
        int notReadyOpens;
        int result;
    };
    // One not-ready open is followed by a second try that succeeds; two not-ready opens make both
    // tries fail. Each case opens the area exactly twice, and m_failure keeps the text of the
    // failing case.
    const Case cases[] = {{"once", 1, kProgramDone}, {"twice", 2, kProgramNotReady}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        With<SimBlockTransfer>([&](SimBlockTransfer& b) { b.SetNotReadyOpens(c.notReadyOpens); });
        const int opensBefore = Area().opens;
        EXPECT_EQ(Program(TestImage(70)), c.result);
        EXPECT_EQ(Area().opens - opensBefore, 2);
    }
    EXPECT_TRUE(m_failure.contains(QStringLiteral("After the erase"))) << m_failure.toStdString();
}

TEST_P(ProgramByFile, AbortStopsBeforeTheNextBlockAndSaysSo)
{
    // The abort flag is set on the first progress above zero, that is after block 1 of the five
    // that 300 bytes make. The routine checks it before the next block and sends no end command.
    m_hooks.progress = [](int p) {
        if (p > 0)
            FlashAbort = 1;
    };
    EXPECT_EQ(Program(TestImage(300)), kProgramAborted);
    EXPECT_EQ(Area().blocksWritten, 1);
    EXPECT_EQ(Area().ends, 0) << "no end command after an abort";
    EXPECT_TRUE(m_failure.contains(QStringLiteral("Stopped before block 2 of 5"))) << m_failure.toStdString();
}

TEST_P(ProgramByFile, LinkFailureHalfWay)
{
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.FailAfterBlocks(1); });
    // 200 bytes make four blocks, and the board fails the second, so the text begins with block 2
    // of 4 and one block is stored.
    EXPECT_EQ(Program(TestImage(200)), kProgramLinkError);
    EXPECT_TRUE(m_failure.startsWith(QStringLiteral("Block 2 of 4: the write command failed"))) << m_failure.toStdString();
    EXPECT_EQ(Area().blocksWritten, 1);
}

TEST_P(ProgramByFile, NothingToSendTouchesNothing)
{
    EXPECT_EQ(Program({}), kProgramEmpty);
    // A null pointer with a non-zero size is treated like an empty image, and the failure-text
    // argument can be left out. Neither call sends a request.
    EXPECT_EQ(ProgramApplication(1, nullptr, 64, m_hooks), kProgramEmpty);
    EXPECT_TRUE(Trace().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, ProgramByFile, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

TEST(LoadApplicationImage, SizesAndErrors)
{
    QTemporaryDir dir;
    const auto file = [&](const char* name, size_t n) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        const std::vector<uint8_t> bytes = TestImage(n);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(n));
        return path;
    };
    struct Case {
        const char* name;
        size_t size;
        ImageLoadError error;
    };
    const Case cases[] = {
        {"one.bobj", 1, ImageLoadError::None},
        {"full.BOBJ", 512 * 1024, ImageLoadError::None},
        {"empty.bobj", 0, ImageLoadError::Empty},
        {"big.bobj", 512 * 1024 + 1, ImageLoadError::TooBig},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image;
        // size starts at 99 so that the test can show it is always overwritten: with the file's
        // size on success, or with 0 on failure.
        size_t size = 99;
        EXPECT_EQ(LoadApplicationImage(file(c.name, c.size), image, size), c.error) << c.name;
        if (c.error == ImageLoadError::None) {
            EXPECT_EQ(size, c.size) << c.name;
            // On success the image is always padded to kApplicationImageCapacity, with zeros after
            // the file's bytes. An upper-case extension loads as well, and a file of exactly 512
            // KiB is accepted.
            ASSERT_EQ(image.size(), kApplicationImageCapacity) << c.name;
            EXPECT_TRUE(std::equal(image.begin(), image.begin() + long(c.size), TestImage(c.size).begin())) << c.name;
            EXPECT_TRUE(std::all_of(image.begin() + long(c.size), image.end(), [](uint8_t b) { return b == 0; }));
        } else {
            EXPECT_EQ(size, 0u) << c.name;
            EXPECT_TRUE(image.empty()) << c.name;
        }
    }
    std::vector<uint8_t> image;
    size_t size = 0;
    EXPECT_EQ(LoadApplicationImage(dir.filePath(QStringLiteral("none.bobj")), image, size), ImageLoadError::CannotOpen);
}

// Which board answers for which selected target.
struct TargetCase {
    const char* name;
    const char* board;
    uint32_t target;
    bool passes;
};

// Each target case runs on both links. The simulated unit is created as the case's board type
// before SetUp returns.
class DownloadTarget : public DownloadBase, public ::testing::WithParamInterface<std::tuple<Link, TargetCase>> {
protected:
    void SetUp() override { StartDownload(std::get<0>(GetParam()), std::get<1>(GetParam()).board); }
};

TEST_P(DownloadTarget, FirmwareNameAgainstTheSelectedBoard)
{
    const TargetCase& c = std::get<1>(GetParam());
    Settings.TargetBoard = c.target;
    WriteImage(TestImage(100));
    TransmitApplication(ImagePath());
    // A passing case stores the two blocks of 100 bytes. A refused case stops before the area is
    // opened and leaves the link closed.
    if (c.passes) {
        EXPECT_EQ(m_ui.Messages(), QStringList{kDone});
        EXPECT_EQ(Area().blocksWritten, 2);
        return;
    }
    EXPECT_TRUE(m_ui.Last()->text.startsWith(
        QStringLiteral("ERROR: The connected Target Board is different than the one selected in the MORVAN Compiler "
                       "Setup.\nChange the Target Device from MORVAN Compiler Setup!!")));
    EXPECT_EQ(m_panel, QStringList{kWrongTarget});
    EXPECT_EQ(Area().opens, 0);
    EXPECT_EQ(LinkOpen.load(), 0);
}

const TargetCase kTargets[] = {
    {"ZdtOnBoard0", "zdt", 0, true},   {"KxrOnBoard0", "kxr", 0, true},      {"YzkOnBoard0", "yzk", 0, true},
    {"KxrOnBoard1", "kxr", 1, false},  {"QmzOnBoard1", "qmz", 1, true},      {"QmzOnBoard0", "qmz", 0, false},
    {"Xol00OnBoard2", "xol00ct", 2, true}, {"KxrOnBoard2", "kxr", 2, false},
};

INSTANTIATE_TEST_SUITE_P(Boards, DownloadTarget,
                         ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu), ::testing::ValuesIn(kTargets)),
                         [](const ::testing::TestParamInfo<std::tuple<Link, TargetCase>>& info) {
                             // Gives names such as Tcp_KxrOnBoard1, so each link and board pair is
                             // its own test.
                             return std::string(std::get<0>(info.param) == Link::Tcp ? "Tcp_" : "Rtu_")
                                    + std::get<1>(info.param).name;
                         });

// The name check alone, for texts no simulated board carries.
TEST(FirmwareMatchesTarget, PrefixesOfEachBoardFamily)
{
    struct Case {
        const char* ident;
        uint32_t target;
        bool matches;
    };
    // The check is case-sensitive and needs the whole prefix: "kxr-3000", "KX", "XOL0" and "XOL01"
    // fail. On targets 3 and 7 any text matches, even an empty one, while an empty text fails on
    // target 0.
    const Case cases[] = {
        {"UQJ-3000", 0, true}, {"XQF-3000", 0, true}, {"KX", 0, false},   {"kxr-3000", 0, false},
        {"QMZ", 1, true},      {"XOL00CT", 2, true},  {"XOL01", 2, false}, {"XOL0", 2, false},
        {"", 0, false},        {"", 7, true},         {"ANY", 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirmwareMatchesTarget(c.ident, c.target), c.matches) << c.ident << " on board " << c.target;
}

TEST(InitialValueWrites, IntegersAndRealsHighWordFirst)
{
    // The symbol tables are reset before and after, so the entries set here cannot leak into other
    // tests.
    ResetSymbolTables();
    VarTable[5].HasInitial = 1;
    VarTable[5].InitialValue = -1;
    VarTable[127].HasInitial = 1;
    VarTable[127].InitialValue = 0x12345678;
    VarTable[130].HasInitial = 1;
    VarTable[130].RealInitialValue = -2.5f;
    VarTable[255].HasInitial = 1;
    VarTable[255].RealInitialValue = 1.0f;
    const std::vector<VariableWrite> w = InitialValueWrites();
    ASSERT_EQ(w.size(), 4u);
    // The writes come in order of index, at 0x3100 plus twice the index: 5 gives 0x310A and 255
    // gives 0x32FE. -1 is sent as 0xFFFFFFFF, and the reals as their float bits, -2.5f as
    // 0xC0200000.
    EXPECT_EQ(std::make_tuple(w[0].variable, w[0].reg, w[0].value), std::make_tuple(5, uint16_t(0x310A), 0xFFFFFFFFu));
    EXPECT_EQ(std::make_tuple(w[1].variable, w[1].reg, w[1].value), std::make_tuple(127, uint16_t(0x31FE), 0x12345678u));
    EXPECT_EQ(std::make_tuple(w[2].variable, w[2].reg, w[2].value), std::make_tuple(130, uint16_t(0x3204), 0xC0200000u));
    EXPECT_EQ(std::make_tuple(w[3].variable, w[3].reg, w[3].value), std::make_tuple(255, uint16_t(0x32FE), 0x3F800000u));
    ResetSymbolTables();
}

} // namespace
