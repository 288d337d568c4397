// The NVRAM of the simulated QMZ board saved, restored and copied to and from
// its flash, on both links; the files and the progress of the word loops.
#include "terminal/nvram/Nvram.h"

#include "platform/TextFile.h"
#include "sim/ArrayMemory.h"
#include "tests/terminal/nvram/NvramFixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

namespace {

// Compares the host-side NvramImage with bytes over kNvramBytes, so bytes must hold at least that
// many.
bool ImageIs(const std::vector<uint8_t>& bytes)
{
    return std::memcmp(NvramImage, bytes.data(), kNvramBytes) == 0;
}

class NvramOnSim : public NvramBase {
protected:
    void SetUp() override
    {
        NvramBase::SetUp();
        // Keeps only the last word count reported, so a full loop leaves kNvramWords and a loop
        // that fails on its first word leaves 0.
        m_progress.words = [this](int words) { m_lastWords = words; };
        // Collects every status text in order; the status test expects one text per 32 words.
        m_progress.status = [this](const QString& text) { m_status << text; };
    }
    // Reads a 4-byte value from the simulation's memory window rather than through a register
    // request, so these checks do not add to the request log.
    uint32_t BoardWord(uint32_t address)
    {
        uint32_t v = 0;
        With<SimMemoryWindow>([&](SimMemoryWindow& m) { v = m.Load(address, 4); });
        return v;
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    NvramProgress m_progress;
    int m_lastWords = 0;
    QStringList m_status;
    QTemporaryDir m_dir;
};

TEST_P(NvramOnSim, SaveAndRestoreReproduceTheNvramWordForWord)
{
    const std::vector<uint8_t> content = Pattern(3);
    SetBoardNvram(content);
    // 0x210000 + 8176 bytes is 0x211FF0, the first address after the NVRAM, so this sentinel shows
    // whether the restore writes past the end.
    With<SimMemoryWindow>([](SimMemoryWindow& m) { m.Store(0x211FF0, 4, 0xA5A5A5A5); }); // just past the NVRAM

    ASSERT_EQ(ReadNvramFromBoard(m_progress), NvramResult::Done);
    EXPECT_TRUE(ImageIs(content));
    // kNvramWords is 8176 / 4 = 2044 words.
    EXPECT_EQ(m_lastWords, kNvramWords);
    const QString path = Path("board.nvram");
    ASSERT_TRUE(SaveNvramFile(path));
    EXPECT_EQ(QFileInfo(path).size(), qint64(kNvramBytes));
    QByteArray file;
    ASSERT_TRUE(ReadFileBytes(path, file));
    // Byte 0 of the file is the low byte of the first word, and byte 7 is the top byte of the word
    // at 0x210004.
    EXPECT_EQ(uint8_t(file[0]), uint8_t(BoardWord(0x210000))); // each word low byte first
    EXPECT_EQ(uint8_t(file[7]), uint8_t(BoardWord(0x210004) >> 24));

    // Both the board and the image are cleared, so the board's content after the restore can only
    // have come from the file.
    SetBoardNvram(std::vector<uint8_t>(kNvramBytes, 0));
    ResetNvramImage();
    m_lastWords = 0;
    ASSERT_EQ(LoadNvramFile(path), NvramFileResult::Loaded);
    ASSERT_EQ(WriteNvramToBoard(m_progress), NvramResult::Done);
    EXPECT_EQ(BoardNvram(), content);
    EXPECT_EQ(m_lastWords, kNvramWords);
    // The sentinel survives because the last word written is at 0x211FEC.
    EXPECT_EQ(BoardWord(0x211FF0), 0xA5A5A5A5u);
}

TEST_P(NvramOnSim, WordLoopsAnimateTheStatusEvery32Words)
{
    ASSERT_EQ(ReadNvramFromBoard(m_progress), NvramResult::Done);
    // 2044 / 32 is 63 in integer division, and 63 × 32 = 2016, so the last 28 words add no status.
    ASSERT_EQ(m_status.size(), kNvramWords / 32); // 63
    EXPECT_EQ(m_status[0], QStringLiteral("Wait Please"));
    EXPECT_EQ(m_status[1], QStringLiteral("Wait Please."));
    EXPECT_EQ(m_status[2], QStringLiteral("Wait Please.."));
    EXPECT_EQ(m_status[3], QStringLiteral("Wait Please..."));
    // The dots run from none to three and then start again.
    EXPECT_EQ(m_status[4], QStringLiteral("Wait Please"));
    // The event loop is pumped at least as often as the status changes.
    EXPECT_GE(m_pumps, kNvramWords / 32);
    // Every access is one write of width and address, then the value read, at width 4.
    const std::vector<SimRequest> log = Requests();
    // Two requests per word gives 4088 requests for 2044 words.
    ASSERT_EQ(log.size(), 2u * kNvramWords);
    EXPECT_EQ(log[0].first, 0x3093);
    // Width 4 and the address split high then low: 0x0021 and 0x0000 make 0x210000.
    EXPECT_EQ(log[0].values, (std::vector<uint16_t>{4, 0x0021, 0x0000}));
    EXPECT_EQ(log.back().first, 0x3096);
    // The last address is 0x0021:0x1FEC, which is 0x210000 + 4 × 2043, the last word.
    EXPECT_EQ(log[log.size() - 2].values, (std::vector<uint16_t>{4, 0x0021, 0x1FEC}));
}

TEST_P(NvramOnSim, FlashCommandsCopyTheNvramAndLeaveTheArrayStoreWorking)
{
    const std::vector<uint8_t> content = Pattern(9);
    SetBoardNvram(content);
    ASSERT_EQ(StoreNvramToFlash(), NvramResult::Done);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].first, 0x2300);
    // The whole flash store is this single write of two registers.
    EXPECT_EQ(Requests()[0].values, (std::vector<uint16_t>{0, 4}));
    With<SimNvramFlash>([&](SimNvramFlash& n) {
        EXPECT_EQ(n.Flash(), content);
        EXPECT_EQ(n.Stores(), 1);
    });

    SetBoardNvram(Pattern(1));
    // The log is cleared so that request 0 is the restore's command.
    m_board.ClearLog();
    ASSERT_EQ(RestoreNvramFromFlash(), NvramResult::Done);
    EXPECT_EQ(Requests()[0].first, 0x2302);
    EXPECT_EQ(BoardNvram(), content);

    // The arrays' store command (3) on the same registers is the array memory's, not the NVRAM's.
    const uint32_t storeArrays = 3;
    // The value 3 is written to the same 0x2300 registers the NVRAM store uses; the array memory
    // counts one store while the NVRAM flash stays at its earlier count of 1.
    ASSERT_EQ(WriteRegs(1, 0x2300, 2, &storeArrays), 0);
    WithUnit([](SimUnit& u) {
        EXPECT_EQ(u.FindBehaviour<ArrayMemory>()->StoreCount(), 1);
        EXPECT_EQ(u.FindBehaviour<SimNvramFlash>()->Stores(), 1);
    });
}

TEST_P(NvramOnSim, FailuresEndTheCommand)
{
    // With the read register refused, the first word fails, so no word count is ever reported.
    RefuseAt(0x3096);
    EXPECT_EQ(ReadNvramFromBoard(m_progress), NvramResult::Failed);
    EXPECT_EQ(m_lastWords, 0);
    m_board.ClearFaults();

    RefuseAt(0x3093);
    EXPECT_EQ(WriteNvramToBoard(m_progress), NvramResult::Failed);
    m_board.ClearFaults();

    RefuseAt(0x2300);
    EXPECT_EQ(StoreNvramToFlash(), NvramResult::Failed);
    // The refusal at 0x2300 is not cleared here; the restore only needs 0x2302 to fail.
    RefuseAt(0x2302);
    EXPECT_EQ(RestoreNvramFromFlash(), NvramResult::Failed);
    // None of the failures closes the link that the fixture opened.
    EXPECT_EQ(LinkOpen.load(), 1);
}

TEST_P(NvramOnSim, TheOpenLinkIsUsedAndOnlyALinkOpenedHereIsClosed)
{
    // The link of a terminal session stays open.
    ASSERT_EQ(StoreNvramToFlash(), NvramResult::Done);
    EXPECT_EQ(LinkOpen.load(), 1);
    // A closed link is opened for the command and closed again.
    CloseComm();
    // After CloseComm each command opens its own link and closes it again, so the counter drops to
    // 0.
    ASSERT_EQ(RestoreNvramFromFlash(), NvramResult::Done);
    EXPECT_EQ(LinkOpen.load(), 0);
    SetBoardNvram(Pattern(5));
    ASSERT_EQ(ReadNvramFromBoard(), NvramResult::Done);
    EXPECT_EQ(LinkOpen.load(), 0);
    EXPECT_TRUE(ImageIs(Pattern(5)));

    // With no listener on TCP port 1 the link cannot open, and the command ends with
    // LinkNotOpened.
    Settings.LinkIsEthernet = 1;
    Settings.TcpPort = 1; // nobody listens there
    EXPECT_EQ(WriteNvramToBoard(), NvramResult::LinkNotOpened);
    EXPECT_EQ(StoreNvramToFlash(), NvramResult::LinkNotOpened);
}

INSTANTIATE_TEST_SUITE_P(Links, NvramOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// One load case: the file's size, or -1 to write no file at all, and the result expected.
struct FileCase {
    const char* name;
    qsizetype size; // -1: no file
    NvramFileResult expected;
};

class NvramFiles : public ::testing::TestWithParam<FileCase> {
protected:
    void SetUp() override { ResetNvramImage(); }
    void TearDown() override { ResetNvramImage(); }
    QTemporaryDir dir;
};

TEST_P(NvramFiles, OnlyAFileOfExactly8176BytesIsTaken)
{
    const FileCase& c = GetParam();
    const QString path = dir.filePath(QStringLiteral("content.nvram"));
    if (c.size >= 0)
        ASSERT_TRUE(WriteFileAtomically(path, QByteArray(c.size, '\x5A')));
    // This marker byte shows whether a refused file left the image as it was: it becomes 0x5A only
    // when the file is taken.
    NvramImage[0] = 0x11;
    EXPECT_EQ(LoadNvramFile(path), c.expected);
    if (c.expected == NvramFileResult::Loaded)
        EXPECT_EQ(NvramImage[0], 0x5A);
    else
        EXPECT_EQ(NvramImage[0], 0x11);
}

// The sizes sit around 8176: exact, one byte short, one byte long, empty, and no file.
INSTANTIATE_TEST_SUITE_P(Sizes, NvramFiles,
    ::testing::Values(FileCase{"Exact", 8176, NvramFileResult::Loaded},
                      FileCase{"OneShort", 8175, NvramFileResult::WrongSize},
                      FileCase{"OneLong", 8177, NvramFileResult::WrongSize},
                      FileCase{"Empty", 0, NvramFileResult::WrongSize},
                      FileCase{"Missing", -1, NvramFileResult::CannotOpen}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NvramFileWrite, AFileThatCannotBeCreatedFails)
{
    QTemporaryDir dir;
    // The folders on the path do not exist, so the file cannot be created and the save returns
    // false.
    EXPECT_FALSE(SaveNvramFile(dir.filePath(QStringLiteral("missing/folder/x.nvram"))));
}

} // namespace
