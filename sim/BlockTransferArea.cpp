/*
 * Simulates the board's block-transfer service. A command register carries the area in its high
 * byte and the operation in its low byte, and data moves up to 32 registers per block through a
 * window at a running byte offset. BeforeWrite refuses bad commands with an exception before they
 * land, and AfterWrite then opens, writes, reads or ends. Only one transfer is open at a time:
 * m_open holds its area (0 when none is open) and m_ready whether it accepts writes. Test settings
 * inject not-ready opens, failures after a number of blocks, reply delays and a task-data clear
 * hook.
 */
#include "sim/BlockTransferArea.h"

#include <algorithm>

namespace {

constexpr uint16_t kWindow = 0x4040;
constexpr uint16_t kOffset = 0x4060;
constexpr uint16_t kBlockLength = 0x4062;
constexpr uint16_t kCommand = 0x4063;
constexpr uint16_t kStatus = 0x4064;
constexpr int kWindowRegisters = 32;

constexpr uint8_t kIllegalDataValue = 3;
constexpr uint8_t kServerFailure = 4;

constexpr uint8_t kFirmware = 0x01;
constexpr uint8_t kTaskData = 0x08;
constexpr uint8_t kOpEnd = 0x00, kOpOpen = 0x01, kOpWrite = 0x02, kOpRead = 0x04;

bool Covers(uint16_t first, uint16_t count, uint16_t reg)
{
    return first <= reg && uint32_t(first) + count > reg;
}

} // namespace

SimBlockTransfer::SimBlockTransfer()
{
    // Each area has a capacity and an erased fill byte. The task-data area has a capacity of 0
    // because it is only ever opened.
    m_areas[kFirmware] = Area{{}, 1024 * 1024, 0xFF};
    m_areas[0x02] = Area{{}, 512 * 1024, 0xFF};
    m_areas[0x04] = Area{{}, 4162, 0x00};
    m_areas[kTaskData] = Area{{}, 0, 0x00};
    m_areas[0x10] = Area{{}, 65536, 0xFF};
}

const SimBlockTransfer::Area* SimBlockTransfer::Find(uint8_t area) const
{
    const auto it = m_areas.find(area);
    return it == m_areas.end() ? nullptr : &it->second;
}

void SimBlockTransfer::SetData(uint8_t area, std::vector<uint8_t> data)
{
    const auto it = m_areas.find(area);
    if (it != m_areas.end())
        it->second.data = std::move(data);
}

uint8_t SimBlockTransfer::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (Covers(first, count, kStatus))
        unit.Set(kStatus, m_open && m_ready ? uint16_t(m_open << 8) : 0);
    return 0;
}

uint8_t SimBlockTransfer::BeforeWrite(SimUnit&, uint16_t first, uint16_t count, const uint16_t* values)
{
    if (!Covers(first, count, kCommand))
        return 0;
    const uint16_t command = values[kCommand - first];
    const uint8_t area = uint8_t(command >> 8);
    const uint8_t op = uint8_t(command);
    // An unknown area or operation gives "illegal data value".
    if (m_areas.count(area) == 0 || (op != kOpEnd && op != kOpOpen && op != kOpWrite && op != kOpRead))
        return kIllegalDataValue;
    if (area == kTaskData && op != kOpOpen)
        return kIllegalDataValue;
    if (op == kOpWrite || op == kOpRead) {
        // A write needs a ready transfer of the same area. A read may start with nothing open, and
        // AfterWrite then opens it, but it is refused while another area is open.
        if (op == kOpWrite && (m_open != area || !m_ready))
            return kServerFailure;
        if (op == kOpRead && m_open != 0 && m_open != area)
            return kServerFailure;
        // Once this transfer has moved m_failAfterBlocks blocks, every further block is refused
        // with "server failure".
        if (m_failAfterBlocks != kNever && m_blocksThisTransfer >= m_failAfterBlocks)
            return kServerFailure;
    }
    return 0;
}

void SimBlockTransfer::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (!Covers(first, count, kCommand))
        return;
    const uint16_t command = unit.Get(kCommand);
    const uint8_t area = uint8_t(command >> 8);
    // BeforeWrite has already refused unknown areas, so at() finds the area here.
    Area& a = m_areas.at(area);
    switch (uint8_t(command)) {
    case kOpOpen:
        Open(unit, area);
        break;
    case kOpWrite:
        WriteBlock(unit, a);
        break;
    case kOpRead:
        if (m_open == 0) {
            m_open = area;
            m_ready = true;
            m_blocksThisTransfer = 0;
        }
        ReadBlock(unit, a);
        break;
    // Ending counts the end and clears the transfer state but keeps the area's data.
    case kOpEnd:
        ++a.ends;
        m_open = 0;
        m_ready = false;
        m_blocksThisTransfer = 0;
        break;
    }
}

void SimBlockTransfer::Open(SimUnit& unit, uint8_t area)
{
    Area& a = m_areas.at(area);
    ++a.opens;
    m_open = area;
    m_blocksThisTransfer = 0;
    // Each open while m_notReadyOpens is above zero stays not ready and uses one up. With a value
    // of 2, the third open is the first ready one.
    m_ready = m_notReadyOpens == 0;
    if (m_notReadyOpens > 0)
        --m_notReadyOpens;
    if (area == kTaskData) {
        if (m_clearTaskData)
            m_clearTaskData();
        return;
    }
    // Opening discards the old data. Only the firmware area takes a total length, which is the
    // offset register's value at the moment it opens.
    a.data.clear();
    a.toldLength = area == kFirmware ? unit.Value32(kOffset) : 0;
    if (m_eraseDelayMs > 0)
        unit.DelayReply(m_eraseDelayMs);
}

void SimBlockTransfer::WriteBlock(SimUnit& unit, Area& a)
{
    const uint32_t offset = unit.Value32(kOffset);
    const int registers = std::min<int>(unit.Get(kBlockLength), kWindowRegisters);
    size_t n = size_t(2 * registers);
    // When a known total is exactly one byte beyond a short block, that odd byte is taken too.
    // With a total of 101, offset 96 and 2 registers, n is 4, and 96 + 4 + 1 = 101, so 5 bytes are
    // written and the offset becomes 101.
    if (a.toldLength != 0 && n < size_t(2 * kWindowRegisters) && offset + n + 1 == a.toldLength)
        n += 1;
    const std::vector<uint8_t> window = unit.Bytes(kWindow, 2 * kWindowRegisters);
    // Bytes past the area's capacity are dropped, while the offset still advances by n. Any gap up
    // to the block is filled with the erased byte.
    const size_t end = std::min<size_t>(offset + n, a.capacity);
    if (end > a.data.size())
        a.data.resize(end, a.erased);
    for (size_t i = offset; i < end; ++i)
        a.data[i] = window[i - offset];
    unit.SetValue32(kOffset, offset + uint32_t(n));
    ++a.blocksWritten;
    ++m_blocksThisTransfer;
    if (m_blockDelayMs > 0)
        unit.DelayReply(m_blockDelayMs);
}

void SimBlockTransfer::ReadBlock(SimUnit& unit, Area& a)
{
    const uint32_t offset = unit.Value32(kOffset);
    const int registers = std::min<int>(unit.Get(kBlockLength), kWindowRegisters);
    std::vector<uint8_t> window(2 * kWindowRegisters, 0);
    // Bytes beyond the stored data read as the erased byte, and window bytes past the block length
    // stay 0.
    for (int i = 0; i < 2 * registers; ++i) {
        const size_t at = offset + size_t(i);
        window[size_t(i)] = at < a.data.size() ? a.data[at] : a.erased;
    }
    unit.SetBytes(kWindow, window);
    unit.SetValue32(kOffset, offset + uint32_t(2 * registers));
    ++a.blocksRead;
    ++m_blocksThisTransfer;
}
