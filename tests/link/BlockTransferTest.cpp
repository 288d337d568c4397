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
    // The base setup runs first, so the simulated board exists before its boot behaviour is set.
    void SetUp() override
    {
        ServicesOnSim::SetUp();
        // The boot code keeps the line's rate and restarts with no delay, so firmware ends do not
        // stall these tests.
        With<SimFirmwareBoot>([](SimFirmwareBoot& boot) {
            boot.SetSwitchesSpeed(false);
            boot.SetRestartMs(0);
        });
    }
};

// Deterministic test bytes. The i >> 6 term adds the block index, so blocks that i * 13 alone
// would repeat every 256 bytes still differ: byte 0 is seed and byte 64 is seed + 833, which is
// seed + 65 modulo 256.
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
    // The window is always 32 registers (64 bytes), zero-filled past n. Each pair of bytes forms
    // one register with the even byte high, so bytes 12H 34H 56H give 1234H, 5600H, then zeros.
    std::vector<uint16_t> values(32, 0);
    for (size_t i = 0; i < n; ++i)
        values[i / 2] |= uint16_t(image[from + i]) << (i % 2 == 0 ? 8 : 0);
    return values;
}

// Walks the board's log request by request.
class LogReader {
public:
    // Owns a copy of the log and consumes it front to back; each expectation takes the next
    // request.
    explicit LogReader(std::vector<SimRequest> log) : m_log(std::move(log)) {}

    // Expects a read of holding registers (function 3) of count registers at reg.
    void Read(uint16_t reg, uint16_t count)
    {
        const SimRequest* r = Next();
        if (!r)
            return;
        EXPECT_EQ(r->function, 3) << At();
        EXPECT_EQ(r->first, reg) << At();
        EXPECT_EQ(r->count, count) << At();
    }
    // Expects a write of multiple registers (function 16) of exactly these values starting at reg.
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
    // The 32-bit offset goes into two registers, high word first: 65 is written as {0, 65}.
    void Offset(uint32_t offset) { Write(kRegBtOffset, {uint16_t(offset >> 16), uint16_t(offset)}); }
    void BlockLength(uint16_t n) { Write(kRegBtBlockLength, {n}); }
    void Window(const std::vector<uint8_t>& image, size_t from, size_t n) { Write(kRegBtWindow, WindowValues(image, from, n)); }
    void ReadWindow() { Read(kRegBtWindow, 32); }
    // Fails if requests remain after the last expected one.
    void End() { EXPECT_EQ(m_next, m_log.size()) << "requests after the expected ones"; }
    // Searches the whole log regardless of the read position, so it can be used without walking
    // the sequence.
    bool HasCommand(uint16_t command) const
    {
        for (const SimRequest& r : m_log)
            if (r.function == 16 && r.first == kRegBtCommand && r.values == std::vector<uint16_t>{command})
                return true;
        return false;
    }

private:
    // Once the log runs out, it reports one failure and returns null. The caller then skips its
    // checks instead of reading past the end.
    const SimRequest* Next()
    {
        if (m_next >= m_log.size()) {
            ADD_FAILURE() << "the log ends at request " << m_next;
            return nullptr;
        }
        return &m_log[m_next++];
    }
    // Describes the request consumed last, so m_next must already have moved past it.
    std::string At() const { return "request " + std::to_string(m_next - 1) + ": " + DescribeRequest(m_log[m_next - 1]); }

    std::vector<SimRequest> m_log;
    size_t m_next = 0;
};

// Probes the command register and writes offset 0 before the open.
BlockTransferOptions ConfigWrite()
{
    BlockTransferOptions o;
    o.area = kAreaConfig;
    o.probe = BtProbe::CommandRegister;
    o.offsetBeforeOpen = BtOffsetBeforeOpen::Zero;
    return o;
}

// Writes the image length as the offset before the open, retries a not-ready open, and closes with
// a block of length 0 for leftover bytes. It also stops when FlashAbort is set.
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

// The image held by unit 1's block-transfer behaviour for the area. Find's result is used
// directly, so the area must exist on the board.
std::vector<uint8_t> Stored(SimBoard& board, uint8_t area)
{
    std::vector<uint8_t> data;
    board.WithUnit(1, [&](SimUnit& u) { data = u.FindBehaviour<SimBlockTransfer>()->Find(area)->data; });
    return data;
}

// The message table, written or read.
BlockTransferOptions MessageTable()
{
    // Probes the status register and leaves the other options at their defaults, for both reads
    // and writes.
    BlockTransferOptions o;
    o.area = kAreaMessages;
    o.probe = BtProbe::StatusRegister;
    return o;
}

BlockTransferOptions ApplicationWrite()
{
    // Zero-pads the last block and reads the status after every block.
    BlockTransferOptions o;
    o.area = kAreaApplication;
    o.probe = BtProbe::StatusRegister;
    o.lastBlock = BtLastBlock::ZeroPadded;
    o.statusAfterEachBlock = true;
    return o;
}

BlockTransferOptions ConfigRead()
{
    BlockTransferOptions o;
    o.area = kAreaConfig;
    o.sendEmptyLastBlock = true;
    return o;
}

// One piece of the requests a transfer makes, in the order the board sees them.
struct Expect {
    enum Kind {
        ReadCommand,    // the command register read (a probe)
        ReadStatus,     // the status register read
        Command,        // value: the command written
        Offset,         // value: the offset written (two registers)
        BlockLength,    // value: the block length written (registers)
        Window,         // the window written with `bytes` image bytes from `from`
        Blocks,         // `count` whole blocks from block `from`: the window, then the command `value`
        ReadBlocks,     // `count` blocks read: the command `value`, then the window read
    } kind;
    // The command or offset value; unused by kinds that take none.
    uint32_t value = 0;
    // First image byte for Window, first block for Blocks.
    size_t from = 0;
    // Byte count for Window, block count for Blocks and ReadBlocks.
    size_t count = 0;
};

Expect ReadCommand() { return {Expect::ReadCommand}; }
Expect ReadStatus() { return {Expect::ReadStatus}; }
Expect Command(uint16_t c) { return {Expect::Command, c}; }
Expect Offset(uint32_t offset) { return {Expect::Offset, offset}; }
Expect BlockLength(uint16_t n) { return {Expect::BlockLength, n}; }
Expect Window(size_t from, size_t bytes) { return {Expect::Window, 0, from, bytes}; }
Expect Blocks(size_t first, size_t count, uint16_t command) { return {Expect::Blocks, command, first, count}; }
Expect ReadBlocks(size_t count, uint16_t command) { return {Expect::ReadBlocks, command, 0, count}; }

// Turns one Expect into the LogReader calls for the requests it stands for.
void Follow(LogReader& log, const std::vector<uint8_t>& image, const Expect& e)
{
    switch (e.kind) {
    case Expect::ReadCommand: log.Read(kRegBtCommand, 1); break;
    case Expect::ReadStatus: log.Read(kRegBtStatus, 1); break;
    case Expect::Command: log.Command(uint16_t(e.value)); break;
    case Expect::Offset: log.Offset(e.value); break;
    case Expect::BlockLength: log.BlockLength(uint16_t(e.value)); break;
    case Expect::Window: log.Window(image, e.from, e.count); break;
    case Expect::Blocks:
        for (size_t block = e.from; block < e.from + e.count; ++block) {
            // A whole block always sends the full 64-byte window taken from the image at block ×
            // 64.
            log.Window(image, block * 64, 64);
            log.Command(uint16_t(e.value));
        }
        break;
    case Expect::ReadBlocks:
        for (size_t block = 0; block < e.count; ++block) {
            // Each read block is the command first, then the read of the window.
            log.Command(uint16_t(e.value));
            log.ReadWindow();
        }
        break;
    }
}

// A whole transfer: its options, the image (size and seed), every request it
// makes, what the area holds after it and the progress it reports.
struct SequenceCase {
    const char* name;
    BlockTransferOptions (*options)();
    bool read;
    size_t size;
    uint8_t seed;
    std::vector<Expect> requests;
    // For a write, the area must hold the image zero-padded to this size; 0 skips the check.
    size_t stored;        // a write: the area holds the image zero-padded to this size (0: not looked at)
    // For example, 4162 is the whole configuration image.
    size_t lastProgress;  // the bytes the last progress call reports (0: not looked at)
    // Printed when the stored check fails.
    const char* storedWhy = "";
};

class Sequences : public ServicesTable<SequenceCase> {
protected:
    void SetUp() override
    {
        ServicesTable<SequenceCase>::SetUp();
        With<SimFirmwareBoot>([](SimFirmwareBoot& boot) {
            boot.SetSwitchesSpeed(false);
            boot.SetRestartMs(0);
        });
    }
};

TEST_P(Sequences, RequestByRequest)
{
    const SequenceCase& c = C();
    const std::vector<uint8_t> image = Image(c.size, c.seed);
    BlockTransferOptions o = c.options();
    size_t progress = 0;
    // The progress callback is only hooked up when a final value is expected. It checks that the
    // total is the image size and that the count only grows.
    if (c.lastProgress != 0)
        o.afterBlock = [&](size_t done, size_t size) {
            EXPECT_EQ(size, c.size);
            EXPECT_GT(done, progress);
            progress = done;
        };
    BlockTransfer t(o);
    // Filled with 0xEE, so bytes that a read leaves untouched do not match the image.
    std::vector<uint8_t> got(c.size, 0xEE);
    if (c.read) {
        // A read must find the image on the board, so it is stored in the area before the
        // transfer.
        With<SimBlockTransfer>([&](SimBlockTransfer& b) { b.SetData(o.area, image); });
        ASSERT_EQ(t.Read(got.data(), got.size()), BtResult::Done);
        EXPECT_EQ(got, image);
    } else {
        ASSERT_EQ(t.Write(image.data(), image.size()), BtResult::Done);
    }
    if (c.lastProgress != 0) {
        EXPECT_EQ(progress, c.lastProgress);
    }

    // The log is taken after the transfer, so it holds every request the transfer made.
    LogReader log(Requests());
    for (const Expect& e : c.requests)
        Follow(log, image, e);
    log.End();
    if (c.stored != 0) {
        // The image padded with zeros to the expected stored size, as the board should hold it
        // after a padded write.
        std::vector<uint8_t> padded = image;
        padded.resize(c.stored, 0);
        EXPECT_EQ(Stored(m_board, o.area), padded) << c.storedWhy;
    }
}

// Every case runs over both TCP and RTU. 4162 bytes are 65 whole blocks plus 2 bytes, sent as a
// block length of 1 register. 65536 bytes are 1024 blocks, the last sent after the length is
// written again. An application image of 100 bytes is 64 + 36, padded to 128 with a status read
// after each block. The plain configuration write of 65 bytes sends only the whole block.
INSTANTIATE_TEST_SUITE_P(Transfers, Sequences, ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu), ::testing::Values(
    SequenceCase{"ConfigurationBlockEndsWithOneRegister", &ConfigWrite, false, 4162, 5,
                 {ReadCommand(), Offset(0), Command(0x0401), ReadStatus(), BlockLength(32), Offset(0),
                  Blocks(0, 65, 0x0402), BlockLength(1), Window(65 * 64, 2), Command(0x0402), Command(0x0400)},
                 4162, 4162},
    SequenceCase{"MessageTableEndsWithAFullBlockOfLength32", &MessageTable, false, 65536, 77,
                 {ReadStatus(), Command(0x1001), ReadStatus(), BlockLength(32), Offset(0), Blocks(0, 1023, 0x1002),
                  BlockLength(32), Window(1023 * 64, 64), Command(0x1002), Command(0x1000)},
                 65536, 0},
    SequenceCase{"FirmwareOf65BytesEndsWithABlockOfLength0", &FirmwareWrite, false, 65, 200,
                 {ReadCommand(), Offset(65), Command(0x0101), ReadStatus(), BlockLength(32), Offset(0),
                  Window(0, 64), Command(0x0102), BlockLength(0), Window(64, 1), Command(0x0102), Command(0x0100)},
                 65, 0, "the board told the length takes the odd last byte"},
    SequenceCase{"WithoutEmptyLastBlockTheOddByteIsNotSent", &ConfigWrite, false, 65, 1,
                 {ReadCommand(), Offset(0), Command(0x0401), ReadStatus(), BlockLength(32), Offset(0),
                  Window(0, 64), Command(0x0402), Command(0x0400)},
                 0, 0},
    SequenceCase{"ApplicationImageGoesInWholeZeroPaddedBlocks", &ApplicationWrite, false, 100, 9,
                 {ReadStatus(), Command(0x0201), ReadStatus(), BlockLength(32), Offset(0), Window(0, 64),
                  Command(0x0202), ReadStatus(), Window(64, 36), Command(0x0202), ReadStatus(), Command(0x0200)},
                 128, 0},
    SequenceCase{"ReadsTheConfigurationBlock", &ConfigRead, true, 4162, 31,
                 {ReadCommand(), BlockLength(32), Offset(0), ReadBlocks(65, 0x0404), BlockLength(1),
                  ReadBlocks(1, 0x0404), Command(0x0400)},
                 0, 0})),
    TableCaseName<SequenceCase>);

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
    // Each step is called on its own: probe, open, start, the blocks, then the end. This leaves
    // room for other register traffic between them, which must not upset the transfer.
    ASSERT_EQ(t.Probe(), BtResult::Done);
    ASSERT_EQ(ReadRegs(1, 0x4000, 2), 0);
    ASSERT_EQ(t.Open(), BtResult::Done);
    ASSERT_EQ(t.Start(), BtResult::Done);
    ASSERT_EQ(t.WriteBlocks(image.data(), image.size()), BtResult::Done);
    const uint32_t value = 0x3F800000;
    ASSERT_EQ(WriteRegs(1, 0x3200, 2, &value), 0);
    ASSERT_EQ(t.End(), BtResult::Done);
    // Only the image's bytes are counted, not the register writes made in between.
    EXPECT_EQ(t.BytesDone(), 64u);
    EXPECT_EQ(Stored(m_board, kAreaApplication), image);
}

TEST_P(Transfers, ReadsTheMessageTableWithoutAnOpen)
{
    const std::vector<uint8_t> messages = Image(65536, 62);
    With<SimBlockTransfer>([&](SimBlockTransfer& b) { b.SetData(kAreaMessages, messages); });
    std::vector<uint8_t> got(65536, 0xEE);
    ASSERT_EQ(BlockTransfer(MessageTable()).Read(got.data(), got.size()), BtResult::Done);
    EXPECT_EQ(got, messages);
    const auto reads = Requests();
    // 3 requests before the blocks, a command and a window read for each of the 1024 blocks, then
    // the length written again and the end command.
    EXPECT_EQ(reads.size(), 3u + 2 * 1024 + 1 + 1) << "probe, length, offset, 1024 blocks, the last length, end";
    EXPECT_FALSE(LogReader(reads).HasCommand(0x1001)) << "a read has no open";
}

// ---- faults ----

TEST_P(Transfers, NotReadyOnceIsRetriedWhenTheUserAsks)
{
    const std::vector<uint8_t> image = Image(130, 4);
    // Only the first open is refused, so the retrying firmware write succeeds on the second open
    // and stores the whole image.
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
    // The retry flag is applied on top of ConfigWrite, so the case decides whether a refused open
    // is tried again.
    o.retryOpen = c.retry;
    BlockTransfer t(o);
    const std::vector<uint8_t> image = Image(200, 1);
    // A refused open ends the write at the status step; FlashResultCode maps it to 1.
    EXPECT_EQ(t.Write(image.data(), image.size()), BtResult::NotReady);
    EXPECT_EQ(t.FailedStep(), BtStep::Status);
    EXPECT_EQ(FlashResultCode(BtResult::NotReady), 1);
    const LogReader log(Requests());
    // Neither the block command nor the end command is ever sent.
    EXPECT_FALSE(log.HasCommand(0x0402));
    EXPECT_FALSE(log.HasCommand(0x0400));
    // Without retry the area is opened once. With retry and a board that always refuses, it is
    // opened twice and no more.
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
        // The board refuses the block command after the given number of blocks; 0 means the first
        // block already fails.
        b.FailAfterBlocks(c.afterBlocks);
    });
    BlockTransferOptions o = ConfigWrite();
    int blocks = 0;
    o.afterBlock = [&](size_t, size_t) { ++blocks; };
    BlockTransfer t(o);
    std::vector<uint8_t> got(image.size(), 0);
    const BtResult r = c.read ? t.Read(got.data(), got.size()) : t.Write(image.data(), image.size());
    EXPECT_EQ(r, BtResult::LinkError);
    // The failure is reported at the command step as a link error, which FlashResultCode maps to
    // 2.
    EXPECT_EQ(t.FailedStep(), BtStep::Command);
    EXPECT_EQ(FlashResultCode(r), 2);
    EXPECT_EQ(blocks, c.afterBlocks);
    // Only the blocks the board took are counted: 3 blocks give 192 bytes and 3 progress calls.
    EXPECT_EQ(t.BytesDone(), size_t(64 * c.afterBlocks));
    EXPECT_FALSE(LogReader(Requests()).HasCommand(0x0400)) << "the area is left open";
    With<SimBlockTransfer>([&](SimBlockTransfer& b) {
        EXPECT_EQ(b.Find(kAreaConfig)->ends, 0);
        // No end is sent, so the board still has the configuration area open.
        EXPECT_EQ(b.OpenArea(), kAreaConfig);
    });
    if (!c.read) {
        const std::vector<uint8_t> stored = Stored(m_board, kAreaConfig);
        // A failed write leaves exactly the accepted blocks stored, for example 192 bytes after 3
        // blocks.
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
    // The board refuses the command register, so the firmware write's probe fails.
    RefuseAt(kRegBtCommand);
    BlockTransfer t(FirmwareWrite());
    const std::vector<uint8_t> image = Image(10, 0);
    EXPECT_EQ(t.Write(image.data(), image.size()), BtResult::LinkError);
    EXPECT_EQ(t.FailedStep(), BtStep::Probe);
    // Every logged request, retries included, must be to the command register; nothing after the
    // probe is sent.
    for (const SimRequest& r : Requests())
        EXPECT_EQ(r.first, kRegBtCommand) << "only the probe (and its retries): " << DescribeRequest(r);
}

TEST_P(Transfers, FlashAbortStopsBeforeTheNextBlock)
{
    const std::vector<uint8_t> image = Image(1000, 6);
    BlockTransferOptions o = FirmwareWrite();
    // The callback sets the global FlashAbort after the second block (128 bytes). A transfer with
    // stopOnFlashAbort stops before the next block and sends no end.
    o.afterBlock = [](size_t done, size_t) {
        if (done == 128)
            FlashAbort = 1;
    };
    BlockTransfer t(o);
    EXPECT_EQ(t.Write(image.data(), image.size()), BtResult::Aborted);
    // An abort maps to result code 0.
    EXPECT_EQ(FlashResultCode(BtResult::Aborted), 0);
    EXPECT_EQ(t.BytesDone(), 128u);
    const LogReader log(Requests());
    EXPECT_FALSE(log.HasCommand(0x0100)) << "no end command after an abort";

    // A transfer that does not watch the switch goes on.
    m_board.ClearLog();
    // ConfigWrite does not set stopOnFlashAbort, so it completes even with FlashAbort still set.
    // FlashAbort is cleared afterwards.
    BlockTransferOptions plain = ConfigWrite();
    ASSERT_EQ(BlockTransfer(plain).Write(image.data(), 200), BtResult::Done);
    FlashAbort = 0;
}

TEST_P(Transfers, OwnOpenAndSettleTime)
{
    FakeClock clock;
    // The fake clock records sleeps instead of waiting, so the 200 ms settle time can be checked
    // exactly.
    SetClock(&clock);
    std::vector<uint16_t> sent;
    BlockTransferOptions o = FirmwareWrite();
    o.settleAfterOpenMs = 200;
    // A caller-supplied open replaces the transfer's own open command. It receives the open
    // command and returns the write's result, with 0 meaning success.
    o.sendOpen = [&](uint16_t command) {
        sent.push_back(command);
        return WriteRegs(1, kRegBtCommand, 1, &command);
    };
    const std::vector<uint8_t> image = Image(64, 2);
    ASSERT_EQ(BlockTransfer(o).Write(image.data(), image.size()), BtResult::Done);
    // The open is sent once, and the transfer then sleeps the settle time.
    EXPECT_EQ(sent, std::vector<uint16_t>{0x0101});
    EXPECT_EQ(clock.SleptMs(), 200u);

    // A nonzero return from the supplied open fails the transfer at the open step with a link
    // error.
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
    // The write must still finish and store the whole 70-byte image despite the slow open.
    const std::vector<uint8_t> image = Image(70, 4);
    ASSERT_EQ(BlockTransfer(FirmwareWrite()).Write(image.data(), image.size()), BtResult::Done);
    EXPECT_EQ(Stored(m_board, kAreaFirmware), image);
}

// The Transfers tests run once over TCP and once over RTU, named after the link.
INSTANTIATE_TEST_SUITE_P(Link, Transfers, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
