#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

// The board's block-transfer protocol: a byte image moves into or out of one
// of the board's storage areas in blocks of 64 bytes through the data window
// (32 registers at 0x4040, wire order), with the offset (0x4060-0x4061, high
// word first; the board advances it), the block length in registers (0x4062),
// the command area << 8 | operation (0x4063; its write is answered only when
// the board has done the operation) and the status (0x4064 = area << 8 when the
// area is open and ready).
//
// One BlockTransfer carries one sequence. Its options say which of the optional
// steps a user takes; the user drives it either whole (Write, Read) or step by
// step when it does its own work between the steps (checks before the open,
// values written before the end command):
//
//     BlockTransferOptions o;
//     o.area = kAreaConfig;  o.unit = BoardNodeId;
//     o.offsetBeforeOpen = BtOffsetBeforeOpen::Zero;
//     o.afterBlock = [&](size_t done, size_t) { Progress(done); ProcessMessages(); };
//     BlockTransfer t(o);
//     if (t.Write(image, size) != BtResult::Done) ... t.FailedStep() tells which step failed
//
// A failed exchange ends the transfer at once, without the end command; the
// area stays open on the board. The transfer pumps no messages itself:
// afterBlock runs between blocks, never inside an exchange.

constexpr uint16_t kRegBtWindow = 0x4040;
constexpr uint16_t kRegBtOffset = 0x4060;
constexpr uint16_t kRegBtBlockLength = 0x4062;
constexpr uint16_t kRegBtCommand = 0x4063;
constexpr uint16_t kRegBtStatus = 0x4064;
constexpr int kBtWindowRegisters = 32;
constexpr int kBtBlockBytes = 64;

// Storage areas (the command's high byte).
constexpr uint8_t kAreaFirmware = 0x01;
constexpr uint8_t kAreaApplication = 0x02;
constexpr uint8_t kAreaConfig = 0x04;
constexpr uint8_t kAreaTaskData = 0x08;
constexpr uint8_t kAreaMessages = 0x10;

// Operations (the command's low byte).
constexpr uint8_t kOpEnd = 0x00;
constexpr uint8_t kOpOpen = 0x01;
constexpr uint8_t kOpWriteBlock = 0x02;
constexpr uint8_t kOpReadBlock = 0x04;

constexpr uint16_t BlockCommand(uint8_t area, uint8_t operation) { return uint16_t(area << 8 | operation); }

// The register read that proves the link before anything else.
enum class BtProbe { None, CommandRegister, StatusRegister };
// What the offset registers get before the open (the firmware update tells the
// board the exact image length this way).
enum class BtOffsetBeforeOpen { None, Zero, ImageLength };
// How the end of the image is sent: Exact: the last 1..64 bytes in a block of
// remaining / 2 registers (rounded down); ZeroPadded: whole 64-byte blocks up
// to the image size, the last one filled with zeros behind the image.
enum class BtLastBlock { Exact, ZeroPadded };

struct BlockTransferOptions {
    uint8_t area = 0;
    uint8_t unit = 1;
    BtProbe probe = BtProbe::CommandRegister;
    BtOffsetBeforeOpen offsetBeforeOpen = BtOffsetBeforeOpen::None;
    // The first open command; empty: written with WriteRegs. (The firmware
    // update sends it without waiting and switches the baud rate.) 0 = sent.
    std::function<int(uint16_t command)> sendOpen;
    // Milliseconds waited after the open before the status is read.
    uint32_t settleAfterOpenMs = 0;
    // Repeat the open and the status read once when the area is not ready.
    bool retryOpen = false;
    // Read the status after each written block; not ready ends the transfer.
    bool statusAfterEachBlock = false;
    BtLastBlock lastBlock = BtLastBlock::Exact;
    // Exact: a last block of length 0 (one byte left) is sent / read too.
    bool sendEmptyLastBlock = false;
    // Stop before the next block when FlashAbort is 1 (result Aborted, no end command).
    bool stopOnFlashAbort = false;
    // After each block: the bytes done so far and the image size.
    std::function<void(size_t done, size_t size)> afterBlock;
};

enum class BtResult {
    Done,
    NotReady,  // the status was not area << 8 after the open, or after a block
    LinkError, // an exchange failed
    Aborted,   // FlashAbort stopped it
};

// The step at which a transfer ended (for the users' own messages).
enum class BtStep { None, Probe, OffsetBeforeOpen, Open, Status, BlockLength, Offset, Window, Command, BlockStatus, End };

class BlockTransfer {
public:
    explicit BlockTransfer(BlockTransferOptions options);

    // The generic sequences: probe, open, start, blocks, end / probe, start, blocks, end.
    BtResult Write(const uint8_t* image, size_t size);
    BtResult Read(uint8_t* image, size_t size);

    // The steps.
    BtResult Probe();
    // Offset before the open (imageLength for ImageLength), open, settle, status (retry).
    BtResult Open(size_t imageLength = 0);
    // Block length 32, offset 0.
    BtResult Start();
    BtResult WriteBlocks(const uint8_t* image, size_t size);
    BtResult ReadBlocks(uint8_t* image, size_t size);
    BtResult End();

    BtStep FailedStep() const { return m_failed; }
    // Image bytes sent or received so far.
    size_t BytesDone() const { return m_done; }
    const BlockTransferOptions& Options() const { return m_options; }
    // The status word of the last status read that succeeded (0 before any).
    uint16_t LastStatus() const { return m_lastStatus; }

private:
    BtResult Fail(BtStep step, BtResult result = BtResult::LinkError);
    bool WriteOne(uint16_t reg, uint16_t value);
    bool WriteOffset(uint32_t offset);
    bool SendCommand(uint8_t operation);
    bool ReadStatus(uint16_t& status);
    bool AbortAsked() const;
    bool TakesLastBlock(size_t remaining) const;
    BtResult WriteBlock(const uint8_t* bytes, size_t n, size_t size);
    BtResult ReadBlock(uint8_t* bytes, size_t n, size_t size);
    BtResult SetBlockLength(uint16_t registers);

    BlockTransferOptions m_options;
    BtStep m_failed = BtStep::None;
    size_t m_done = 0;
    uint16_t m_blockLength = 0;
    uint16_t m_lastStatus = 0;
};

// The result codes of the flash programming routines: 0 done (or aborted),
// 1 not ready, 2 link error.
int FlashResultCode(BtResult result);
