/*
 * Moves a byte image between the host and one board area through a register window. Write runs
 * Probe, Open, Start, the blocks and End; Read runs the same steps without Open. Each step stops
 * at its first failure, and Fail records the failing step in m_failed while passing the result on.
 * m_done counts the bytes moved since Start and feeds the afterBlock progress callback.
 * BlockTransferOptions selects the variants: the probe register, the offset before open, retrying
 * the open, per-block status checks, a zero-padded or shortened last block, and the abort flag.
 */
#include "link/BlockTransfer.h"

#include "link/BoardState.h"
#include "link/Exchange.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

BlockTransfer::BlockTransfer(BlockTransferOptions options) : m_options(std::move(options)) {}

// This only records the step; the result the caller returns is the one passed in.
BtResult BlockTransfer::Fail(BtStep step, BtResult result)
{
    m_failed = step;
    return result;
}

bool BlockTransfer::WriteOne(uint16_t reg, uint16_t value)
{
    return WriteRegs(m_options.unit, reg, 1, &value) == 0;
}

bool BlockTransfer::WriteOffset(uint32_t offset)
{
    return WriteRegs(m_options.unit, kRegBtOffset, 2, &offset) == 0;
}

bool BlockTransfer::SendCommand(uint8_t operation)
{
    return WriteOne(kRegBtCommand, BlockCommand(m_options.area, operation));
}

bool BlockTransfer::ReadStatus(uint16_t& status)
{
    uint32_t value = 0;
    // Only a successful read updates status and m_lastStatus; a failed one leaves both untouched.
    if (ReadRegValue(m_options.unit, kRegBtStatus, 1, value) != 0)
        return false;
    status = uint16_t(value);
    m_lastStatus = status;
    return true;
}

// 1..64 bytes left, in a block of remaining / 2 registers: one of 0 registers only when asked for.
bool BlockTransfer::TakesLastBlock(size_t remaining) const
{
    return remaining > 0 && (remaining >= 2 || m_options.sendEmptyLastBlock);
}

bool BlockTransfer::AbortAsked() const
{
    return m_options.stopOnFlashAbort && FlashAbort == 1;
}

BtResult BlockTransfer::Probe()
{
    if (m_options.probe == BtProbe::None)
        return BtResult::Done;
    const uint16_t reg = m_options.probe == BtProbe::CommandRegister ? kRegBtCommand : kRegBtStatus;
    uint32_t value = 0;
    return ReadRegValue(m_options.unit, reg, 1, value) == 0 ? BtResult::Done : Fail(BtStep::Probe);
}

BtResult BlockTransfer::Open(size_t imageLength)
{
    if (m_options.offsetBeforeOpen != BtOffsetBeforeOpen::None) {
        const uint32_t offset = m_options.offsetBeforeOpen == BtOffsetBeforeOpen::Zero ? 0 : uint32_t(imageLength);
        if (!WriteOffset(offset))
            return Fail(BtStep::OffsetBeforeOpen);
    }
    const uint16_t open = BlockCommand(m_options.area, kOpOpen);
    // A caller-supplied sendOpen replaces the plain register write; either one must return 0 for
    // success.
    const int sent = m_options.sendOpen ? m_options.sendOpen(open) : WriteRegs(m_options.unit, kRegBtCommand, 1, &open);
    if (sent != 0)
        return Fail(BtStep::Open);
    // The pause comes before the status read, so the status that gets checked is the one read
    // after the open.
    if (m_options.settleAfterOpenMs > 0)
        TheClock().Sleep(m_options.settleAfterOpenMs);
    // Ready means the area number in the high byte and zero in the low byte, so area 3 expects
    // 0x0300. One reopen is tried only when retryOpen is set.
    const uint16_t ready = uint16_t(m_options.area << 8);
    uint16_t status = 0;
    if (!ReadStatus(status))
        return Fail(BtStep::Status);
    if (status == ready)
        return BtResult::Done;
    if (!m_options.retryOpen)
        return Fail(BtStep::Status, BtResult::NotReady);
    if (!SendCommand(kOpOpen))
        return Fail(BtStep::Open);
    if (!ReadStatus(status))
        return Fail(BtStep::Status);
    return status == ready ? BtResult::Done : Fail(BtStep::Status, BtResult::NotReady);
}

BtResult BlockTransfer::SetBlockLength(uint16_t registers)
{
    if (!WriteOne(kRegBtBlockLength, registers))
        return Fail(BtStep::BlockLength);
    m_blockLength = registers;
    return BtResult::Done;
}

BtResult BlockTransfer::Start()
{
    // Start always resets the block length to a full window, undoing a shortened last block from
    // an earlier transfer. It also rewinds the offset and the byte count.
    if (SetBlockLength(kBtWindowRegisters) != BtResult::Done)
        return BtResult::LinkError;
    if (!WriteOffset(0))
        return Fail(BtStep::Offset);
    m_done = 0;
    return BtResult::Done;
}

// n bytes of the image into the window (the rest of the window zero), then the write command.
BtResult BlockTransfer::WriteBlock(const uint8_t* bytes, size_t n, size_t size)
{
    if (AbortAsked())
        return Fail(BtStep::None, BtResult::Aborted);
    // The window is zeroed first, so a short block sends zeros after its n bytes.
    uint8_t window[kBtBlockBytes] = {};
    std::memcpy(window, bytes, n);
    if (WriteRegs(m_options.unit, kRegBtWindow, kBtWindowRegisters, window) != 0)
        return Fail(BtStep::Window);
    if (!SendCommand(kOpWriteBlock))
        return Fail(BtStep::Command);
    if (m_options.statusAfterEachBlock) {
        uint16_t status = 0;
        if (!ReadStatus(status))
            return Fail(BtStep::BlockStatus);
        if (status != uint16_t(m_options.area << 8))
            return Fail(BtStep::BlockStatus, BtResult::NotReady);
    }
    // m_done advances only after the window write and the command succeed, so afterBlock reports
    // only bytes that were sent.
    m_done += n;
    if (m_options.afterBlock)
        m_options.afterBlock(m_done, size);
    return BtResult::Done;
}

BtResult BlockTransfer::WriteBlocks(const uint8_t* image, size_t size)
{
    // This mode keeps the full block length. With 64-byte blocks, 130 bytes go out as 64, 64, and
    // a 2-byte block padded to 64.
    if (m_options.lastBlock == BtLastBlock::ZeroPadded) {
        while (m_done < size)
            if (const BtResult r = WriteBlock(image + m_done, std::min<size_t>(kBtBlockBytes, size - m_done), size);
                r != BtResult::Done)
                return r;
        return BtResult::Done;
    }
    // The test is strictly greater, so a remainder of exactly one block leaves the loop and goes
    // out as the last block with remaining / 2 registers. An odd remainder rounds down: 5 bytes
    // set a length of 2 registers while all 5 bytes are copied.
    while (size - m_done > size_t(kBtBlockBytes))
        if (const BtResult r = WriteBlock(image + m_done, kBtBlockBytes, size); r != BtResult::Done)
            return r;
    const size_t remaining = size - m_done;
    if (!TakesLastBlock(remaining))
        return BtResult::Done;
    if (AbortAsked())
        return Fail(BtStep::None, BtResult::Aborted);
    if (SetBlockLength(uint16_t(remaining / 2)) != BtResult::Done)
        return BtResult::LinkError;
    return WriteBlock(image + m_done, remaining, size);
}

// The read command, then the window; n of its bytes go to the image.
BtResult BlockTransfer::ReadBlock(uint8_t* bytes, size_t n, size_t size)
{
    if (AbortAsked())
        return Fail(BtStep::None, BtResult::Aborted);
    if (!SendCommand(kOpReadBlock))
        return Fail(BtStep::Command);
    uint8_t window[2 * kBtWindowRegisters] = {};
    if (ReadRegsTo(m_options.unit, kRegBtWindow, kBtWindowRegisters, window) != 0)
        return Fail(BtStep::Window);
    // Only n bytes reach the image; the rest of the window is read and dropped.
    std::memcpy(bytes, window, n);
    m_done += n;
    if (m_options.afterBlock)
        m_options.afterBlock(m_done, size);
    return BtResult::Done;
}

BtResult BlockTransfer::ReadBlocks(uint8_t* image, size_t size)
{
    // Same split as the shortened write mode; a read always shrinks its last block.
    while (size - m_done > size_t(kBtBlockBytes))
        if (const BtResult r = ReadBlock(image + m_done, kBtBlockBytes, size); r != BtResult::Done)
            return r;
    const size_t remaining = size - m_done;
    if (!TakesLastBlock(remaining))
        return BtResult::Done;
    if (SetBlockLength(uint16_t(remaining / 2)) != BtResult::Done)
        return BtResult::LinkError;
    return ReadBlock(image + m_done, remaining, size);
}

BtResult BlockTransfer::End()
{
    return SendCommand(kOpEnd) ? BtResult::Done : Fail(BtStep::End);
}

BtResult BlockTransfer::Write(const uint8_t* image, size_t size)
{
    BtResult r = Probe();
    if (r == BtResult::Done)
        r = Open(size);
    if (r == BtResult::Done)
        r = Start();
    if (r == BtResult::Done)
        r = WriteBlocks(image, size);
    if (r == BtResult::Done)
        r = End();
    return r;
}

BtResult BlockTransfer::Read(uint8_t* image, size_t size)
{
    BtResult r = Probe();
    if (r == BtResult::Done)
        r = Start();
    if (r == BtResult::Done)
        r = ReadBlocks(image, size);
    if (r == BtResult::Done)
        r = End();
    return r;
}

// Aborted maps to 0 like Done; any value outside the enum falls through to 2, like LinkError.
int FlashResultCode(BtResult result)
{
    switch (result) {
    case BtResult::Done:
    case BtResult::Aborted: return 0;
    case BtResult::NotReady: return 1;
    case BtResult::LinkError: return 2;
    }
    return 2;
}
