/*
 * Serves the memory window's registers over a sparse byte map. Writes latch the width and the
 * address, and a write that covers the value registers stores that value. A read that covers the
 * value registers first loads the memory into them, so the unit's normal read returns it.
 * BeforeWrite refuses a bad width before anything is written. AfterWrite then applies width,
 * address and value in that order, so a five-register write stores with the width and address it
 * carried itself.
 */
#include "sim/MemoryWindow.h"

namespace {

constexpr uint8_t kIllegalDataValue = 3;

// True when reg lies in [first, first + count); the sum is done in 32 bits so a request ending at
// 0xFFFF cannot wrap around.
bool Covers(uint16_t first, uint16_t count, uint16_t reg)
{
    return first <= reg && uint32_t(first) + count > reg;
}

} // namespace

uint32_t SimMemoryWindow::Load(uint32_t address, int width) const
{
    uint32_t value = 0;
    // Little-endian: the byte at the highest address is shifted in first, so width 2 at 0x10 with
    // 0x34 at 0x10 and 0x12 at 0x11 gives 0x1234; bytes never stored count as 0.
    for (int i = width - 1; i >= 0; --i) {
        const auto it = m_memory.find(address + uint32_t(i));
        value = value << 8 | (it == m_memory.end() ? 0 : it->second);
    }
    return value;
}

void SimMemoryWindow::Store(uint32_t address, int width, uint32_t value)
{
    // Keeps only the low width bytes of value, lowest byte at the lowest address; higher bytes are
    // dropped.
    for (int i = 0; i < width; ++i)
        m_memory[address + uint32_t(i)] = uint8_t(value >> (8 * i));
}

std::vector<uint8_t> SimMemoryWindow::LoadBytes(uint32_t address, size_t n) const
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(Load(address + uint32_t(i), 1));
    return bytes;
}

void SimMemoryWindow::StoreBytes(uint32_t address, const std::vector<uint8_t>& bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i)
        m_memory[address + uint32_t(i)] = bytes[i];
}

void SimMemoryWindow::ClearRange(uint32_t address, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        m_memory.erase(address + uint32_t(i));
}

uint8_t SimMemoryWindow::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Only a read that touches the value registers loads memory, refreshing them before the unit
    // answers; if the latched width is invalid, the whole read is refused.
    if (!Covers(first, count, kFirst + 3) && !Covers(first, count, kFirst + 4))
        return 0;
    if (!ValidWidth(m_width))
        return kIllegalDataValue;
    unit.SetValue32(kFirst + 3, Load(m_address, m_width));
    ++m_accesses;
    return 0;
}

uint8_t SimMemoryWindow::BeforeWrite(SimUnit&, uint16_t first, uint16_t count, const uint16_t* values)
{
    // The width this request would leave latched: its own value for 0x3093 when it carries one,
    // else the current one; values is indexed from first.
    const uint16_t width = Covers(first, count, kFirst) ? values[kFirst - first] : m_width;
    const bool stores = Covers(first, count, kFirst + 3) || Covers(first, count, kFirst + 4);
    if (Covers(first, count, kFirst) && !ValidWidth(width))
        return kIllegalDataValue;
    if (stores && !ValidWidth(width))
        return kIllegalDataValue;
    return 0;
}

void SimMemoryWindow::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (Covers(first, count, kFirst))
        m_width = unit.Get(kFirst);
    if (Covers(first, count, kFirst + 1) || Covers(first, count, kFirst + 2))
        m_address = unit.Value32(kFirst + 1);
    if (Covers(first, count, kFirst + 3) || Covers(first, count, kFirst + 4)) {
        Store(m_address, m_width, unit.Value32(kFirst + 3));
        ++m_accesses;
    }
}
