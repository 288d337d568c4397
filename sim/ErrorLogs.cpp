/*
 * Builds the error-log register image in two firmware layouts and writes sample records into the
 * QMZ NVRAM. A log read builds the image on demand and overwrites registers from 0x4040 that
 * belong to block transfers. Before doing so it saves their contents in m_overlaid. Those contents
 * are put back by the next read starting at 0x4040 or later, or by any write in the range.
 */
#include "sim/ErrorLogs.h"

#include "sim/MemoryWindow.h"

#include <memory>

namespace {

constexpr uint16_t kOverlaidFirst = 0x4040;
// This works out as 0x4020 + 66 - 0x4040 = 34 registers, 0x4040..0x4061, which are saved and given
// back.
constexpr int kOverlaidRegisters = SimErrorLogRegisters::kFirst + SimErrorLogRegisters::kCurrentCount - kOverlaidFirst;
constexpr uint8_t kIllegalDataAddress = 2;

void PutLE(std::vector<uint8_t>& bytes, size_t at, int width, uint32_t value)
{
    // The value is written little-endian: width 2 with 0x0120 gives 0x20, 0x01.
    for (int i = 0; i < width; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Errors a program might have met: a stack overflow in a task, a divide by 0
// at a code address, a low battery at power-up.
const SimErrorEntry kSampleErrors[] = {
    {12, 3, 0, 5, 3, 2024, 9, 4, 10},
    {0x120, 1, 1, 6, 3, 2024, 30, 15, 8},
    {0, 52, 0, 7, 3, 2024, 0, 0, 7},
};

} // namespace

std::vector<uint8_t> EncodeErrorRecord(const SimErrorEntry& e)
{
    // Byte 15 stays 0 as the reserved byte.
    std::vector<uint8_t> r(16, 0);
    PutLE(r, 0, 4, e.position);
    PutLE(r, 4, 2, e.code);
    PutLE(r, 6, 2, e.kind);
    r[8] = e.day;
    r[9] = e.month;
    PutLE(r, 10, 2, e.year);
    r[12] = e.seconds;
    r[13] = e.minutes;
    r[14] = e.hours;
    return r;
}

std::vector<uint8_t> SimErrorLogRegisters::Image() const
{
    if (m_older) {
        std::vector<uint8_t> image(2 * kOlderCount, 0);
        for (int i = 0; i < kRecords; ++i) {
            const SimErrorEntry& e = m_entries[size_t(i)];
            // The position is cut to 24 bits and the code to 7, and any non-zero kind sets bit 31;
            // position 0x120, code 1, kind 1 gives 0x81000120.
            const uint32_t packed = (e.position & 0xFFFFFF) | uint32_t(e.code & 0x7F) << 24
                                    | (e.kind != 0 ? 0x80000000u : 0);
            PutLE(image, size_t(4 * i), 4, packed);
        }
        // Only the low byte of the newest index + 1 fits in byte 64.
        image[64] = uint8_t(m_newest);
        return image;
    }
    std::vector<uint8_t> image(2 * kCurrentCount, 0);
    // Bytes 0-1 hold the newest index + 1, bytes 2-3 stay 0, and record i starts at byte 4 + 16 *
    // i.
    PutLE(image, 0, 2, m_newest);
    for (int i = 0; i < kRecords; ++i) {
        const std::vector<uint8_t> r = EncodeErrorRecord(m_entries[size_t(i)]);
        std::copy(r.begin(), r.end(), image.begin() + 4 + 16 * i);
    }
    return image;
}

void SimErrorLogRegisters::Restore(SimUnit& unit)
{
    if (m_overlaid.empty())
        return;
    unit.SetBytes(kOverlaidFirst, m_overlaid);
    m_overlaid.clear();
}

uint8_t SimErrorLogRegisters::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // A read from 0x4040 on is taken as a block-transfer read: the saved registers are handed back
    // and no image is built.
    if (first >= kOverlaidFirst) {
        Restore(unit);
        return 0;
    }
    if (m_older && first + count > kFirst + kOlderCount)
        return kIllegalDataAddress;
    // The registers are saved only when nothing is held yet, so a second log read does not save
    // the image as if it were their contents.
    if (m_overlaid.empty())
        m_overlaid = unit.Bytes(kOverlaidFirst, 2 * kOverlaidRegisters);
    const std::vector<uint8_t> image = Image();
    // The whole image is written whatever part of it was requested.
    unit.SetBytes(kFirst, image);
    return 0;
}

uint8_t SimErrorLogRegisters::BeforeWrite(SimUnit& unit, uint16_t, uint16_t, const uint16_t*)
{
    // Restoring first lets the write land on the block-transfer values rather than on the image.
    Restore(unit);
    return 0;
}

void StoreQmzError(SimMemoryWindow& memory, int slot, const SimErrorEntry& entry)
{
    // Each slot is 16 bytes; slot 15 starts at 0x2105F0.
    memory.StoreBytes(kSimQmzErrorRecords + uint32_t(16 * slot), EncodeErrorRecord(entry));
}

void AttachErrorLogRegisters(SimUnit& unit)
{
    auto log = std::make_shared<SimErrorLogRegisters>();
    for (size_t i = 0; i < std::size(kSampleErrors); ++i)
        log->SetEntry(int(i), kSampleErrors[i]);
    // With three sample errors, the newest index + 1 is 3.
    log->SetNewest(uint16_t(std::size(kSampleErrors)));
    // The log's image overlays the block-transfer registers from 0x4040 on
    // (SimBlockTransfer), which get back what they held afterwards.
    unit.AddSharedBehaviour(SimErrorLogRegisters::kFirst, SimErrorLogRegisters::kLast, log);
}

void FillQmzErrorLog(SimUnit& unit)
{
    SimMemoryWindow* memory = unit.FindBehaviour<SimMemoryWindow>();
    if (!memory)
        return;
    for (size_t i = 0; i < std::size(kSampleErrors); ++i)
        StoreQmzError(*memory, int(i), kSampleErrors[i]);
    memory->Store(kSimQmzErrorNewest, 2, uint32_t(std::size(kSampleErrors)));
}
