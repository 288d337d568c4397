// The block-transfer sequences against the simulated board's areas: every
// request checked against the board's log and the image it stored.
#include "tests/link/ServicesFixture.h"

#include "link/BlockTransfer.h"
#include "sim/firmware/FirmwareBoot.h"

#include <cstring>
#include <numeric>

namespace {

// The generic sequences, on a board whose boot code keeps the line's rate and
// restarts at once after a firmware end (the firmware update's own tests play
// the board that switches and takes its time).
class Transfers : public ServicesOnSim {
protected:
    void SetUp() override
    {
        ServicesOnSim::SetUp();
        With<SimFirmwareBoot>([](SimFirmwareBoot& boot) {
            boot.SetSwitchesSpeed(false);
            boot.SetRestartMs(0);
        });
    }
};

std::vector<uint8_t> Image(size_t n, uint8_t seed)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(seed + i * 13 + (i >> 6));
    return bytes;
}

// The register values of a data window holding these bytes (zeros behind them).
std::vector<uint16_t> WindowValues(const std::vector<uint8_t>& image, size_t from, size_t n)
{
    std::vector<uint16_t> values(32, 0);
    for (size_t i = 0; i < n; ++i)
        values[i / 2] |= uint16_t(image[from + i]) << (i % 2 == 0 ? 8 : 0);
    return values;
}

// Walks the board's log request by request.
class LogReader {
public:
    explicit LogReader(std::vector<SimRequest> log) : m_log(std::move(log)) {}

    void Read(uint16_t reg, uint16_t count)
    {
        const SimRequest* r = Next();
        if (!r)
            return;
        EXPECT_EQ(r->function, 3) << At();
        EXPECT_EQ(r->first, reg) << At();
        EXPECT_EQ(r->count, count) << At();
    }
    void Write(uint16_t reg, const std::vector<uint16_t>& values)
    {
        const SimRequest* r = Next();
        if (!r)
            return;
        EXPECT_EQ(r->function, 16) << At();
        EXPECT_EQ(r->first, reg) << At();
        EXPECT_EQ(r->values, values) << At();
    }
    void Command(uint16_t command) { Write(kRegBtCommand, {command}); }
    void Offset(uint32_t offset) { Write(kRegBtOffset, {uint16_t(offset >> 16), uint16_t(offset)}); }
    void BlockLength(uint16_t n) { Write(kRegBtBlockLength, {n}); }
    void Window(const std::vector<uint8_t>& image, size_t from, size_t n) { Write(kRegBtWindow, WindowValues(image, from, n)); }
    void ReadWindow() { Read(kRegBtWindow, 32); }
    void End() { EXPECT_EQ(m_next, m_log.size()) << "requests after the expected ones"; }
    bool HasCommand(uint16_t command) const
    {
        for (const SimRequest& r : m_log)
            if (r.function == 16 && r.first == kRegBtCommand && r.values == std::vector<uint16_t>{command})
                return true;
        return false;
    }

private:
    const SimRequest* Next()
    {
        if (m_next >= m_log.size()) {
            ADD_FAILURE() << "the log ends at request " << m_next;
            return nullptr;
        }
        return &m_log[m_next++];
    }
    std::string At() const { return "request " + std::to_string(m_next - 1) + ": " + DescribeRequest(m_log[m_next - 1]); }

    std::vector<SimRequest> m_log;
    size_t m_next = 0;
};

BlockTransferOptions ConfigWrite()
{
    BlockTransferOptions o;
    o.area = kAreaConfig;
    o.probe = BtProbe::CommandRegister;
    o.offsetBeforeOpen = BtOffsetBeforeOpen::Zero;
    return o;
}

BlockTransferOptions FirmwareWrite()
{
    BlockTransferOptions o;
    o.area = kAreaFirmware;
    o.offsetBeforeOpen = BtOffsetBeforeOpen::ImageLength;
    o.retryOpen = true;
    o.sendEmptyLastBlock = true;
    o.stopOnFlashAbort = true;
    return o;
}

std::vector<uint8_t> Stored(SimBoard& board, uint8_t area)
{
    std::vector<uint8_t> data;
    board.WithUnit(1, [&](SimUnit& u) { data = u.FindBehaviour<SimBlockTransfer>()->Find(area)->data; });
    return data;
}

TEST_P(Transfers, ConfigurationBlockEndsWithOneRegister)
{
    const std::vector<uint8_t> image = Image(4162, 5);
    size_t progress = 0;
    BlockTransferOptions o = ConfigWrite();
    o.afterBlock = [&](size_t done, size_t size) {
        EXPECT_EQ(size, 4162u);
        EXPECT_GT(done, progress);
        progress = done;
    };
    BlockTransfer t(o);
    ASSERT_EQ(t.Write(image.data(), image.size()), BtResult::Done);
    EXPECT_EQ(progress, 4162u);

    LogReader log(Requests());
    log.Read(kRegBtCommand, 1);
    log.Offset(0);
    log.Command(0x0401);
    log.Read(kRegBtStatus, 1);
    log.BlockLength(32);
    log.Offset(0);
    for (size_t block = 0; block < 65; ++block) {
        log.Window(image, block * 64, 64);
        log.Command(0x0402);
    }
    log.BlockLength(1);
    log.Window(image, 65 * 64, 2);
    log.Command(0x0402);
    log.Command(0x0400);
    log.End();
    EXPECT_EQ(Stored(m_board, kAreaConfig), image);
}

TEST_P(Transfers, MessageTableEndsWithAFullBlockOfLength32)
{
    const std::vector<uint8_t> image = Image(65536, 77);
    BlockTransferOptions o;
    o.area = kAreaMessages;
    o.probe = BtProbe::StatusRegister;
    BlockTransfer t(o);
    ASSERT_EQ(t.Write(image.data(), image.size()), BtResult::Done);

    LogReader log(Requests());
    log.Read(kRegBtStatus, 1);
    log.Command(0x1001);
    log.Read(kRegBtStatus, 1);
    log.BlockLength(32);
    log.Offset(0);
    for (size_t block = 0; block < 1023; ++block) {
        log.Window(image, block * 64, 64);
        log.Command(0x1002);
    }
    log.BlockLength(32);
    log.Window(image, 1023 * 64, 64);
    log.Command(0x1002);
    log.Command(0x1000);
    log.End();
    EXPECT_EQ(Stored(m_board, kAreaMessages), image);
}

TEST_P(Transfers, FirmwareOf65BytesEndsWithABlockOfLength0)
{
    const std::vector<uint8_t> image = Image(65, 200);
    BlockTransfer t(FirmwareWrite());
    ASSERT_EQ(t.Write(image.data(), image.size()), BtResult::Done);

    LogReader log(Requests());
    log.Read(kRegBtCommand, 1);
    log.Offset(65);
    log.Command(0x0101);
    log.Read(kRegBtStatus, 1);
    log.BlockLength(32);
    log.Offset(0);
    log.Window(image, 0, 64);
    log.Command(0x0102);
    log.BlockLength(0);
    log.Window(image, 64, 1);
    log.Command(0x0102);
    log.Command(0x0100);
    log.End();
    EXPECT_EQ(Stored(m_board, kAreaFirmware), image) << "the board told the length takes the odd last byte";
}

TEST_P(Transfers, WithoutEmptyLastBlockTheOddByteIsNotSent)
{
    const std::vector<uint8_t> image = Image(65, 1);
    BlockTransfer t(ConfigWrite());
    ASSERT_EQ(t.Write(image.data(), image.size()), BtResult::Done);
    LogReader log(Requests());
    log.Read(kRegBtCommand, 1);
    log.Offset(0);
    log.Command(0x0401);
    log.Read(kRegBtStatus, 1);
    log.BlockLength(32);
    log.Offset(0);
    log.Window(image, 0, 64);
    log.Command(0x0402);
    log.Command(0x0400);
    log.End();
}

TEST_P(Transfers, ApplicationImageGoesInWholeZeroPaddedBlocks)
{
    const std::vector<uint8_t> image = Image(100, 9);
    BlockTransferOptions o;
    o.area = kAreaApplication;
    o.probe = BtProbe::StatusRegister;
    o.lastBlock = BtLastBlock::ZeroPadded;
    o.statusAfterEachBlock = true;
    BlockTransfer t(o);
    ASSERT_EQ(t.Write(image.data(), image.size()), BtResult::Done);

    LogReader log(Requests());
    log.Read(kRegBtStatus, 1);
    log.Command(0x0201);
    log.Read(kRegBtStatus, 1);
    log.BlockLength(32);
    log.Offset(0);
    log.Window(image, 0, 64);
    log.Command(0x0202);
    log.Read(kRegBtStatus, 1);
    log.Window(image, 64, 36);
    log.Command(0x0202);
    log.Read(kRegBtStatus, 1);
    log.Command(0x0200);
    log.End();
    std::vector<uint8_t> padded = image;
    padded.resize(128, 0);
    EXPECT_EQ(Stored(m_board, kAreaApplication), padded);
}

TEST_P(Transfers, StepsLeaveRoomForTheUsersOwnWork)
{
    // The download checks the board between the probe and the open and writes
    // the variables' values between the last block and the end.
    const std::vector<uint8_t> image = Image(64, 3);
    BlockTransferOptions o;
    o.area = kAreaApplication;
    o.probe = BtProbe::StatusRegister;
    o.lastBlock = BtLastBlock::ZeroPadded;
    BlockTransfer t(o);
    ASSERT_EQ(t.Probe(), BtResult::Done);
    ASSERT_EQ(ReadRegs(1, 0x4000, 2), 0);
    ASSERT_EQ(t.Open(), BtResult::Done);
    ASSERT_EQ(t.Start(), BtResult::Done);
    ASSERT_EQ(t.WriteBlocks(image.data(), image.size()), BtResult::Done);
    const uint32_t value = 0x3F800000;
    ASSERT_EQ(WriteRegs(1, 0x3200, 2, &value), 0);
    ASSERT_EQ(t.End(), BtResult::Done);
    EXPECT_EQ(t.BytesDone(), 64u);
    EXPECT_EQ(Stored(m_board, kAreaApplication), image);
}

TEST_P(Transfers, ReadsTheConfigurationBlockAndTheMessageTable)
{
    const std::vector<uint8_t> config = Image(4162, 31);
    const std::vector<uint8_t> messages = Image(65536, 62);
    With<SimBlockTransfer>([&](SimBlockTransfer& b) {
        b.SetData(kAreaConfig, config);
        b.SetData(kAreaMessages, messages);
    });

    BlockTransferOptions o;
    o.area = kAreaConfig;
    o.sendEmptyLastBlock = true;
    std::vector<uint8_t> got(4162, 0xEE);
    ASSERT_EQ(BlockTransfer(o).Read(got.data(), got.size()), BtResult::Done);
    EXPECT_EQ(got, config);
    LogReader log(Requests());
    log.Read(kRegBtCommand, 1);
    log.BlockLength(32);
    log.Offset(0);
    for (int block = 0; block < 65; ++block) {
        log.Command(0x0404);
        log.ReadWindow();
    }
    log.BlockLength(1);
    log.Command(0x0404);
    log.ReadWindow();
    log.Command(0x0400);
    log.End();

    m_board.ClearLog();
    o.area = kAreaMessages;
    o.probe = BtProbe::StatusRegister;
    o.sendEmptyLastBlock = false;
    got.assign(65536, 0xEE);
    ASSERT_EQ(BlockTransfer(o).Read(got.data(), got.size()), BtResult::Done);
    EXPECT_EQ(got, messages);
    const auto reads = Requests();
    EXPECT_EQ(reads.size(), 3u + 2 * 1024 + 1 + 1) << "probe, length, offset, 1024 blocks, the last length, end";
    EXPECT_FALSE(LogReader(reads).HasCommand(0x1001)) << "a read has no open";
}

// ---- faults ----

TEST_P(Transfers, NotReadyOnceIsRetriedWhenTheUserAsks)
{
    const std::vector<uint8_t> image = Image(130, 4);
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.SetNotReadyOpens(1); });
    BlockTransfer t(FirmwareWrite());
    ASSERT_EQ(t.Write(image.data(), image.size()), BtResult::Done);
    EXPECT_EQ(Stored(m_board, kAreaFirmware), image);
    With<SimBlockTransfer>([](SimBlockTransfer& b) { EXPECT_EQ(b.Find(kAreaFirmware)->opens, 2); });
}

struct NotReadyCase {
    const char* name;
    int notReadyOpens;
    bool retry;
    int opens;
};

using NotReady = ServicesTable<NotReadyCase>;

TEST_P(NotReady, EndsWithoutBlocksOrEnd)
{
    const NotReadyCase& c = C();
    With<SimBlockTransfer>([&](SimBlockTransfer& b) { b.SetNotReadyOpens(c.notReadyOpens); });
    BlockTransferOptions o = ConfigWrite();
    o.retryOpen = c.retry;
    BlockTransfer t(o);
    const std::vector<uint8_t> image = Image(200, 1);
    EXPECT_EQ(t.Write(image.data(), image.size()), BtResult::NotReady);
    EXPECT_EQ(t.FailedStep(), BtStep::Status);
    EXPECT_EQ(FlashResultCode(BtResult::NotReady), 1);
    const LogReader log(Requests());
    EXPECT_FALSE(log.HasCommand(0x0402));
    EXPECT_FALSE(log.HasCommand(0x0400));
    With<SimBlockTransfer>([&](SimBlockTransfer& b) { EXPECT_EQ(b.Find(kAreaConfig)->opens, c.opens); });
}

INSTANTIATE_TEST_SUITE_P(Opens, NotReady, ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu), ::testing::Values(
    NotReadyCase{"OnceWithoutRetry", 1, false, 1},
    NotReadyCase{"AlwaysWithoutRetry", SimBlockTransfer::kAlways, false, 1},
    NotReadyCase{"AlwaysWithRetry", SimBlockTransfer::kAlways, true, 2})),
    TableCaseName<NotReadyCase>);

struct FailCase {
    const char* name;
    bool read;
    int afterBlocks;
};

using FailureAfterBlock = ServicesTable<FailCase>;

TEST_P(FailureAfterBlock, EndsAtOnceWithoutTheEndCommand)
{
    const FailCase& c = C();
    const std::vector<uint8_t> image = Image(4162, 8);
    With<SimBlockTransfer>([&](SimBlockTransfer& b) {
        b.SetData(kAreaConfig, image);
        b.FailAfterBlocks(c.afterBlocks);
    });
    BlockTransferOptions o = ConfigWrite();
    int blocks = 0;
    o.afterBlock = [&](size_t, size_t) { ++blocks; };
    BlockTransfer t(o);
    std::vector<uint8_t> got(image.size(), 0);
    const BtResult r = c.read ? t.Read(got.data(), got.size()) : t.Write(image.data(), image.size());
    EXPECT_EQ(r, BtResult::LinkError);
    EXPECT_EQ(t.FailedStep(), BtStep::Command);
    EXPECT_EQ(FlashResultCode(r), 2);
    EXPECT_EQ(blocks, c.afterBlocks);
    EXPECT_EQ(t.BytesDone(), size_t(64 * c.afterBlocks));
    EXPECT_FALSE(LogReader(Requests()).HasCommand(0x0400)) << "the area is left open";
    With<SimBlockTransfer>([&](SimBlockTransfer& b) {
        EXPECT_EQ(b.Find(kAreaConfig)->ends, 0);
        EXPECT_EQ(b.OpenArea(), kAreaConfig);
    });
    if (!c.read) {
        const std::vector<uint8_t> stored = Stored(m_board, kAreaConfig);
        EXPECT_EQ(stored, std::vector<uint8_t>(image.begin(), image.begin() + 64 * c.afterBlocks));
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, FailureAfterBlock, ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu), ::testing::Values(
    FailCase{"WriteAfterBlock0", false, 0},
    FailCase{"WriteAfterBlock3", false, 3},
    FailCase{"ReadAfterBlock5", true, 5})),
    TableCaseName<FailCase>);

TEST_P(Transfers, FailedProbeSendsNothingElse)
{
    RefuseAt(kRegBtCommand);
    BlockTransfer t(FirmwareWrite());
    const std::vector<uint8_t> image = Image(10, 0);
    EXPECT_EQ(t.Write(image.data(), image.size()), BtResult::LinkError);
    EXPECT_EQ(t.FailedStep(), BtStep::Probe);
    for (const SimRequest& r : Requests())
        EXPECT_EQ(r.first, kRegBtCommand) << "only the probe (and its retries): " << DescribeRequest(r);
}

TEST_P(Transfers, FlashAbortStopsBeforeTheNextBlock)
{
    const std::vector<uint8_t> image = Image(1000, 6);
    BlockTransferOptions o = FirmwareWrite();
    o.afterBlock = [](size_t done, size_t) {
        if (done == 128)
            FlashAbort = 1;
    };
    BlockTransfer t(o);
    EXPECT_EQ(t.Write(image.data(), image.size()), BtResult::Aborted);
    EXPECT_EQ(FlashResultCode(BtResult::Aborted), 0);
    EXPECT_EQ(t.BytesDone(), 128u);
    const LogReader log(Requests());
    EXPECT_FALSE(log.HasCommand(0x0100)) << "no end command after an abort";

    // A transfer that does not watch the switch goes on.
    m_board.ClearLog();
    BlockTransferOptions plain = ConfigWrite();
    ASSERT_EQ(BlockTransfer(plain).Write(image.data(), 200), BtResult::Done);
    FlashAbort = 0;
}

TEST_P(Transfers, OwnOpenAndSettleTime)
{
    FakeClock clock;
    SetClock(&clock);
    std::vector<uint16_t> sent;
    BlockTransferOptions o = FirmwareWrite();
    o.settleAfterOpenMs = 200;
    o.sendOpen = [&](uint16_t command) {
        sent.push_back(command);
        return WriteRegs(1, kRegBtCommand, 1, &command);
    };
    const std::vector<uint8_t> image = Image(64, 2);
    ASSERT_EQ(BlockTransfer(o).Write(image.data(), image.size()), BtResult::Done);
    EXPECT_EQ(sent, std::vector<uint16_t>{0x0101});
    EXPECT_EQ(clock.SleptMs(), 200u);

    o.sendOpen = [](uint16_t) { return 1; };
    BlockTransfer failing(o);
    EXPECT_EQ(failing.Write(image.data(), image.size()), BtResult::LinkError);
    EXPECT_EQ(failing.FailedStep(), BtStep::Open);
}

TEST_P(Transfers, EraseTakesLongerThanAnOrdinaryReply)
{
    // The open is answered only when the erase is done, later than the 1.5 s an
    // ordinary write may take; the command register is waited for longer.
    With<SimBlockTransfer>([](SimBlockTransfer& b) { b.SetEraseDelayMs(1800); });
    const std::vector<uint8_t> image = Image(70, 4);
    ASSERT_EQ(BlockTransfer(FirmwareWrite()).Write(image.data(), image.size()), BtResult::Done);
    EXPECT_EQ(Stored(m_board, kAreaFirmware), image);
}

INSTANTIATE_TEST_SUITE_P(Link, Transfers, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
