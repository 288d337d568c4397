// Programming the firmware flash and the board check against the simulated
// board, on both links: the block sequences, the switch to 57600 baud after
// the erase, the retried erase, abort and failures.
#include "config/firmware/FirmwareUpdate.h"
#include "tests/config/firmware/FirmwareFixture.h"

#include "link/BlockTransfer.h"
#include "link/BoardRegisters.h"

#include <gtest/gtest.h>

namespace {

// The requests the board took, as (function, first register, values) steps.
class Sequence {
public:
    // Walks the log in order. Each Read, Write or Window takes the next request, and every failed
    // check streams m_at, the index of the request that differed.
    explicit Sequence(std::vector<SimRequest> log) : m_log(std::move(log)) {}
    void Read(uint16_t reg, uint16_t count)
    {
        const SimRequest* r = Next();
        // ASSERT returns only from this helper; the test goes on with its next step.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->function, 3) << m_at;
        EXPECT_EQ(r->first, reg) << m_at;
        EXPECT_EQ(r->count, count) << m_at;
    }
    void Write(uint16_t reg, std::vector<uint16_t> values)
    {
        const SimRequest* r = Next();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->function, 16) << m_at;
        EXPECT_EQ(r->first, reg) << m_at;
        EXPECT_EQ(r->values, values) << m_at;
    }
    // Packs n bytes from offset from into 32 registers, two bytes each with the even byte high:
    // bytes 0x12, 0x34 make 0x1234. Registers past the n bytes stay 0.
    void Window(const std::vector<uint8_t>& image, size_t from, size_t n)
    {
        std::vector<uint16_t> values(32, 0);
        for (size_t i = 0; i < n; ++i)
            values[i / 2] |= uint16_t(image[from + i]) << (i % 2 == 0 ? 8 : 0);
        Write(kRegBtWindow, values);
    }
    // Every request in the log must have been consumed.
    void End() { EXPECT_EQ(m_next, m_log.size()) << "requests after the end command"; }

private:
    // Past the end it returns nullptr without advancing; m_at keeps the index of the request just
    // taken.
    const SimRequest* Next()
    {
        m_at = m_next;
        return m_next < m_log.size() ? &m_log[m_next++] : nullptr;
    }
    std::vector<SimRequest> m_log;
    size_t m_next = 0;
    size_t m_at = 0;
};

// The shape expected for an image of length bytes sent in 64-byte blocks of 32 registers.
struct BlockCase {
    const char* name;
    size_t length;
    size_t fullBlocks;   // sent in the loop
    uint16_t lastLength; // registers of the last block
    size_t lastBytes;    // image bytes in the last window
};

class FirmwareBlocks : public FirmwareBase, public ::testing::WithParamInterface<std::tuple<Link, BlockCase>> {
protected:
    void SetUp() override { StartFirmwareBoard(std::get<0>(GetParam()), "kxr"); }
};

TEST_P(FirmwareBlocks, SequenceAsTheBoardSeesIt)
{
    const BlockCase& c = std::get<1>(GetParam());
    const std::vector<uint8_t> image = FirmwareImage(c.length, 9);
    // false: the id does not keep the baud; {}: no hooks.
    ASSERT_EQ(ProgramFirmware(1, image.data(), image.size(), false, {}), kFirmwareDone);

    Sequence s(Requests());
    // The expected order: a probe read, the length written high word first, the erase, a status
    // read, a block length of 32, and offset 0. Then come the windows, each followed by 0x0102,
    // the last block with its own length, and 0x0100.
    s.Read(kRegBtCommand, 1);
    s.Write(kRegBtOffset, {uint16_t(c.length >> 16), uint16_t(c.length)});
    s.Write(kRegBtCommand, {0x0101});
    s.Read(kRegBtStatus, 1);
    s.Write(kRegBtBlockLength, {32});
    s.Write(kRegBtOffset, {0, 0});
    for (size_t b = 0; b < c.fullBlocks; ++b) {
        s.Window(image, b * 64, 64);
        s.Write(kRegBtCommand, {0x0102});
    }
    // The last block's length is written even when it equals the full 32.
    s.Write(kRegBtBlockLength, {c.lastLength});
    s.Window(image, c.fullBlocks * 64, c.lastBytes);
    s.Write(kRegBtCommand, {0x0102});
    s.Write(kRegBtCommand, {0x0100});
    s.End();
    EXPECT_EQ(StoredFirmware(), image);
}

// 990 = 15 × 64 + 30, so 15 blocks go out in the loop and the last 30 bytes take 15 registers.
// 1024 = 16 × 64, so the 16th block is sent as the last with 32 registers.
INSTANTIATE_TEST_SUITE_P(Lengths, FirmwareBlocks,
                         ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu),
                                            ::testing::Values(BlockCase{"Of1000", 990, 15, 15, 30},
                                                              BlockCase{"Of1024", 1024, 15, 32, 64},
                                                              BlockCase{"Of65", 65, 1, 0, 1})),
                         TableCaseName<BlockCase>);

// ---- the line's rate through the erase ----

struct BaudCase {
    const char* name;
    Link link;
    const char* board;
    uint32_t baudIndex;
    bool serviceInterface;
    bool idKeepsBaud;
    int before; // the rate the board sees before the erase and after it (0: TCP)
    int after;
};

class FirmwareBaud : public FirmwareBase, public ::testing::WithParamInterface<BaudCase> {
protected:
    // Like StartFirmwareBoard, but sets ServiceInterface before opening so the link opens at the
    // case's rate.
    void SetUp() override
    {
        const BaudCase& c = GetParam();
        StartServices(c.link, c.board);
        CloseComm();
        Settings.BaudIndex = c.baudIndex;
        Settings.ServiceInterface = c.serviceInterface ? 1 : 0;
        ASSERT_EQ(OpenComm(), 0);
        SetClock(&m_clock);
        With<SimFirmwareBoot>([](SimFirmwareBoot& boot) { boot.SetRestartMs(0); });
        m_board.ClearLog();
    }
};

TEST_P(FirmwareBaud, TheBoardIsFollowedToItsBootRate)
{
    const BaudCase& c = GetParam();
    const std::vector<uint8_t> image = FirmwareImage(200, 1);
    // A first read so that the board holds the connection before the log is cleared and the
    // connections are counted.
    ASSERT_EQ(ReadRegs(1, kRegBoardStatus, 2), 0); // the board has taken the connection
    m_board.ClearLog();
    const int connections = m_board.TcpConnectionsAccepted();
    ASSERT_EQ(ProgramFirmware(1, image.data(), image.size(), c.idKeepsBaud, {}), kFirmwareDone);
    EXPECT_EQ(StoredFirmware(), image);
    const std::vector<SimRequest> log = m_board.Log();
    bool erased = false;
    // Requests up to and including the erase must arrive at before, and all later ones at after;
    // erased is updated after the check, so the erase itself counts as before.
    for (const SimRequest& r : log) {
        EXPECT_NE(r.outcome, SimOutcome::WrongSpeed) << DescribeRequest(r);
        EXPECT_EQ(r.baud, erased ? c.after : c.before) << DescribeRequest(r);
        erased = erased || (r.first == kRegBtCommand && r.values == std::vector<uint16_t>{0x0101});
    }
    EXPECT_TRUE(erased);
    if (c.link == Link::Tcp)
        EXPECT_EQ(m_board.TcpConnectionsAccepted(), connections) << "the link is not opened again";
    // The next opening of the link uses the settings again.
    CloseComm();
    // Reopening uses the settings again: on serial the last request arrives at the before rate.
    ASSERT_EQ(OpenComm(), 0);
    ASSERT_EQ(ReadRegs(1, kRegBoardStatus, 2), 0);
    if (c.link == Link::Rtu)
        EXPECT_EQ(m_board.Log().back().baud, c.before);
}

// By these rows, baud index 4 opens at 115200, 1 at 19200 and 3 at 57600. Serial links end at
// 57600 after the erase, except for an id that keeps the rate.
INSTANTIATE_TEST_SUITE_P(
    Links, FirmwareBaud,
    ::testing::Values(BaudCase{"SerialAt115200Switches", Link::Rtu, "kxr", 4, false, false, 115200, 57600},
                      BaudCase{"SerialAt19200Switches", Link::Rtu, "qmz", 1, false, false, 19200, 57600},
                      BaudCase{"SerialAt57600Stays", Link::Rtu, "kxr", 3, false, false, 57600, 57600},
                      BaudCase{"IdThatKeepsTheRate", Link::Rtu, "yzk", 4, false, true, 115200, 115200},
                      // the service interface runs at 115200 whatever the baud index says
                      BaudCase{"ServiceInterfaceSwitches", Link::Rtu, "kxr", 3, true, false, 115200, 57600},
                      BaudCase{"Tcp", Link::Tcp, "kxr", 4, false, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirmwareBase, ABoardThatSwitchedIsNotUnderstoodAtTheOldRate)
{
    // Sends the erase without following the rate change, to show the board stops understanding the
    // old rate.
    StartFirmwareBoard(Link::Rtu, "kxr");
    const uint16_t erase = 0x0101;
    EXPECT_EQ(WriteRegsNoWait(1, kRegBtCommand, 1, &erase), 0);
    // 100 ms is a real pause under ShortWaitsClock, which gives the board time to switch.
    m_clock.Sleep(100);
    // CommAbort is set only around the read that is meant to fail, and cleared straight after it.
    CommAbort = 1;
    EXPECT_NE(ReadRegs(1, kRegBtStatus, 1), 0);
    CommAbort = 0;
    // Waits up to 1000 ms for the second entry, the read at the old rate.
    ASSERT_TRUE(m_board.WaitForLog(2, 1000));
    EXPECT_EQ(m_board.Log().back().outcome, SimOutcome::WrongSpeed);
    EXPECT_EQ(m_board.LineSpeed(), 57600);
}

// ---- the erase, abort and failures ----

class FirmwareRuns : public FirmwareBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { StartFirmwareBoard(GetParam(), "kxr"); }
};

TEST_P(FirmwareRuns, NotReadyAfterTheEraseIsErasedOnceMore)
{
    // One not-ready open: the area is erased once more and the update goes on, so it was opened
    // twice.
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.SetNotReadyOpens(1); });
    const std::vector<uint8_t> image = FirmwareImage(300, 2);
    ASSERT_EQ(ProgramFirmware(1, image.data(), image.size(), false, {}), kFirmwareDone);
    EXPECT_EQ(StoredFirmware(), image);
    With<SimBlockTransfer>([](SimBlockTransfer& b) { EXPECT_EQ(b.Find(0x01)->opens, 2); });
}

TEST_P(FirmwareRuns, NotReadyTwiceIsNotReadyAndWritesNothing)
{
    // Two not-ready opens use up the one retry.
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.SetNotReadyOpens(2); });
    const std::vector<uint8_t> image = FirmwareImage(300, 2);
    EXPECT_EQ(ProgramFirmware(1, image.data(), image.size(), false, {}), kFirmwareNotReady);
    EXPECT_FALSE(SentCommand(0x0102));
    EXPECT_FALSE(SentCommand(0x0100));
}

TEST_P(FirmwareRuns, AbortStopsBeforeTheNextBlockWithoutTheEndCommand)
{
    const std::vector<uint8_t> image = FirmwareImage(64 * 40, 3);
    FirmwareHooks hooks;
    int gauge = 0;
    // The gauge hook sets FlashAbort once the gauge reaches 10.
    hooks.gauge = [&](int value) {
        gauge = value;
        if (value >= 10)
            FlashAbort = 1;
    };
    bool aborted = false;
    QString stopped;
    // An aborted run still returns kFirmwareDone; the caller tells it apart by the aborted flag,
    // and stopped holds the text for the box.
    EXPECT_EQ(ProgramFirmware(1, image.data(), image.size(), false, hooks, &aborted, &stopped), kFirmwareDone);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(stopped, QStringLiteral("Stopped before block 5 of 40.\nThe board's firmware area is now erased or "
                                      "incomplete: only its boot code runs; update the firmware again."));
    EXPECT_EQ(gauge, 10) << "the gauge stays where it was";
    EXPECT_FALSE(SentCommand(0x0100));
    // 2560 bytes give a step of 25: block 3 ends at 192 (7), and block 4 at 256 (10) triggers the
    // abort before block 5.
    EXPECT_EQ(StoredFirmware().size(), 4u * 64) << "four blocks passed a tenth of the image";
    FlashAbort = 0;
}

TEST_P(FirmwareRuns, AFailedBlockIsALinkErrorWithoutTheEndCommand)
{
    // The block transfer fails after three blocks, which is reported as a link error.
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.FailAfterBlocks(3); });
    const std::vector<uint8_t> image = FirmwareImage(1000, 4);
    EXPECT_EQ(ProgramFirmware(1, image.data(), image.size(), false, {}), kFirmwareLinkError);
    EXPECT_FALSE(SentCommand(0x0100));
}

TEST_P(FirmwareRuns, AFailedProbeSendsNothingElse)
{
    // Refusing the command register makes the probe read fail, so only reads reach the board.
    RefuseAt(kRegBtCommand);
    const std::vector<uint8_t> image = FirmwareImage(100, 4);
    EXPECT_EQ(ProgramFirmware(1, image.data(), image.size(), false, {}), kFirmwareLinkError);
    for (const SimRequest& r : m_board.Log())
        EXPECT_EQ(r.function, 3) << DescribeRequest(r);
}

TEST_P(FirmwareRuns, ProgressStatusAndElapsedTime)
{
    const std::vector<uint8_t> image = FirmwareImage(990, 5);
    std::vector<int> gauge;
    QStringList states;
    QString elapsed;
    FirmwareHooks hooks;
    hooks.gauge = [&](int value) { gauge.push_back(value); };
    hooks.status = [&](const QString& text) {
        if (states.isEmpty() || states.last() != text)
            states << text;
    };
    hooks.elapsed = [&](const QString& text) { elapsed = text; };
    m_pumps = 0;
    ASSERT_EQ(ProgramFirmware(1, image.data(), image.size(), false, hooks), kFirmwareDone);
    EXPECT_EQ(states, QStringList({"Connecting to Device", "Clearing FLASH", "Programming FLASH"}));
    // One step per hundredth of the image that the offset passed, after each full block.
    // (a step of 990 / 100 = 9 bytes: the gauge is full a little before the end)
    ASSERT_EQ(gauge.size(), 15u);
    // Block 1 ends at offset 64, and 64 / 9 = 7. Block 10 ends at 640, giving 71. Block 15 ends at
    // 960, beyond 900, and shows 100. The 30-byte last block adds no entry.
    EXPECT_EQ(gauge.front(), 7);
    EXPECT_EQ(gauge[9], 71);
    EXPECT_EQ(gauge.back(), 100);
    EXPECT_EQ(elapsed, " 0:00");
    EXPECT_GE(m_pumps, 17);
}

INSTANTIATE_TEST_SUITE_P(Link, FirmwareRuns, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

TEST(FirmwareElapsed, MinutesAndSeconds)
{
    // Minutes are padded with a space and seconds with a zero; 65999 ms is cut down to 1:05.
    EXPECT_EQ(FirmwareElapsedText(0), " 0:00");
    EXPECT_EQ(FirmwareElapsedText(65999), " 1:05");
    EXPECT_EQ(FirmwareElapsedText(12 * 60000 + 3000), "12:03");
}

// ---- the board check ----

struct CheckCase {
    const char* name;
    const char* board;
    uint32_t targetBoard;
    const char* id;
    bool bootMode;
    const char* bootText; // nullptr: the board's own
    FirmwareBoardCheck expected;
};

class FirmwareCheck : public ServicesTable<CheckCase> {};

// The unit sits at address 2, so the check must use the address it is given, and the log shows no
// other unit is read.
TEST_P(FirmwareCheck, TheBoardIsTheOneTheFileIsFor)
{
    const CheckCase& c = C();
    m_board.AddUnit(2, c.board);
    m_board.WithUnit(2, [&](SimUnit& u) {
        SimIdentity id = DefaultIdentity(c.board);
        // bootText, when set, replaces the identity's boot text; boot mode is set in the identity
        // and in the status.
        if (c.bootText)
            id.bootIdent = c.bootText;
        id.bootMode = c.bootMode;
        ApplyIdentity(u, id);
        SetBoardStatus(u, c.bootMode, false, false);
    });
    EXPECT_EQ(CheckFirmwareBoard(2, c.targetBoard, c.id), c.expected);
    for (const SimRequest& r : m_board.Log())
        EXPECT_EQ(r.unit, 2) << "only the unit to be programmed is read";
}

// For qmz in boot mode, the boot text "QMZ00 BOOT 1.00" refuses a QMZ02 file, the board's own text
// takes it, and a QMZ00 file is not compared. A two-character boot text is refused.
INSTANTIATE_TEST_SUITE_P(
    Boards, FirmwareCheck,
    ::testing::Combine(
        ::testing::Values(Link::Tcp, Link::Rtu),
        ::testing::Values(
            CheckCase{"Kxr", "kxr", 0, "KXR00   ", false, nullptr, FirmwareBoardCheck::Ok},
            CheckCase{"KxrInBootMode", "kxr", 0, "KXR00   ", true, nullptr, FirmwareBoardCheck::Ok},
            CheckCase{"YzkFileOnKxr", "kxr", 0, "YZK00   ", false, nullptr, FirmwareBoardCheck::WrongBoard},
            CheckCase{"Zdt", "zdt", 0, "ZDTXX   ", false, nullptr, FirmwareBoardCheck::Ok},
            CheckCase{"Xol", "xol00ct", 2, "XOL00_CT", false, nullptr, FirmwareBoardCheck::Ok},
            CheckCase{"KxrFileOnXol", "xol00ct", 0, "KXR00   ", false, nullptr, FirmwareBoardCheck::WrongBoard},
            CheckCase{"QmzByFirmwareName", "qmz", 1, "QMZ02   ", false, nullptr, FirmwareBoardCheck::Ok},
            CheckCase{"OtherQmzModel", "qmz", 1, "QMZ00   ", false, nullptr, FirmwareBoardCheck::WrongBoard},
            CheckCase{"QmzBootComparesQmz02", "qmz", 1, "QMZ02   ", true, "QMZ00 BOOT 1.00",
                      FirmwareBoardCheck::WrongBoard},
            CheckCase{"QmzBootTakesQmz02", "qmz", 1, "QMZ02   ", true, nullptr, FirmwareBoardCheck::Ok},
            CheckCase{"QmzBootQmz00NotCompared", "qmz", 1, "QMZ00   ", true, "XYZ", FirmwareBoardCheck::Ok},
            CheckCase{"ShortBootText", "kxr", 0, "KXR00   ", false, "KX", FirmwareBoardCheck::WrongBoard})),
    TableCaseName<CheckCase>);

struct UnreadableCase {
    const char* name;
    uint32_t targetBoard;
    const char* id;
    int refused; // register whose reads fail
    FirmwareBoardCheck expected;
};

class FirmwareCheckFails : public ServicesTable<UnreadableCase> {};

// Only for target type 1 is a qmz unit put at address 1.
TEST_P(FirmwareCheckFails, AReadThatFailsIsTold)
{
    const UnreadableCase& c = C();
    RefuseAt(c.refused);
    if (c.targetBoard == 1)
        m_board.AddUnit(1, "qmz");
    EXPECT_EQ(CheckFirmwareBoard(1, c.targetBoard, c.id), c.expected);
    // Every failure outcome has a box text.
    EXPECT_FALSE(FirmwareBoardCheckText(c.expected).isEmpty());
}

// kxr and xol fail on register 0x4099 with CannotReadBootVersion; both qmz rows give
// CannotReadBoardType.
INSTANTIATE_TEST_SUITE_P(
    Reads, FirmwareCheckFails,
    ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu),
                       ::testing::Values(UnreadableCase{"KxrBootText", 0, "KXR00   ", 0x4099,
                                                        FirmwareBoardCheck::CannotReadBootVersion},
                                         UnreadableCase{"BootText", 2, "XOL00_CT", 0x4099,
                                                        FirmwareBoardCheck::CannotReadBootVersion},
                                         UnreadableCase{"QmzStatus", 1, "QMZ02   ", 0x4000,
                                                        FirmwareBoardCheck::CannotReadBoardType},
                                         UnreadableCase{"QmzFirmwareName", 1, "QMZ02   ", 0x4080,
                                                        FirmwareBoardCheck::CannotReadBoardType})),
    TableCaseName<UnreadableCase>);

TEST(FirmwareCheckTexts, AsTheBoxesSayThem)
{
    EXPECT_EQ(FirmwareBoardCheckText(FirmwareBoardCheck::CannotReadBoardType), "Cannot read board type!");
    EXPECT_EQ(FirmwareBoardCheckText(FirmwareBoardCheck::CannotReadBootVersion), "Cannot read boot version!");
    EXPECT_EQ(FirmwareBoardCheckText(FirmwareBoardCheck::WrongBoard),
              "The new firmware has not been designed for the target board!");
}

} // namespace
