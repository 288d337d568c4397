/*
 * Implements the array memory's register hooks. BeforeRead copies the selected element into the
 * value window, and BeforeWrite checks the index and the value halves before a write lands.
 * AfterWrite then commits a complete value into RAM and carries out the store command.
 */
#include "sim/ArrayMemory.h"

namespace {

constexpr uint8_t kIllegalAddress = 2;
constexpr uint8_t kIllegalValue = 3;

// Computed in 32 bits so that first + count cannot wrap: a first of 0xFFFF with a count of 2 still
// covers 0xFFFF.
bool Covers(uint16_t first, uint16_t count, uint16_t reg)
{
    return first <= reg && uint32_t(first) + count > reg;
}

} // namespace

ArrayMemory::ArrayMemory(uint32_t capacity) : m_ram(capacity, 0), m_flash(capacity, 0) {}

void ArrayMemory::SetElement(uint32_t k, uint32_t value)
{
    if (k < m_ram.size())
        m_ram[k] = value;
}

uint8_t ArrayMemory::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Reads that do not touch either half of the value pass untouched.
    if (!Covers(first, count, kValueRegister) && !Covers(first, count, kValueRegister + 1))
        return 0;
    const uint16_t index = unit.Get(kIndexRegister);
    if (index >= m_ram.size())
        return kIllegalAddress;
    unit.SetValue32(kValueRegister, m_ram[index]);
    return 0;
}

uint8_t ArrayMemory::BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values)
{
    // The index comes from the incoming values when the write includes it, so one write of 0x3090
    // through 0x3092 selects and sets an element together.
    uint32_t index = unit.Get(kIndexRegister);
    if (Covers(first, count, kIndexRegister)) {
        index = values[kIndexRegister - first];
        if (index >= m_ram.size())
            return kIllegalValue;
    }
    const bool high = Covers(first, count, kValueRegister);
    const bool low = Covers(first, count, kValueRegister + 1);
    // A write of only one half would leave the element half-replaced, so it is refused.
    if (high != low)
        return kIllegalAddress;
    if (high && index >= m_ram.size())
        return kIllegalAddress;
    return 0;
}

void ArrayMemory::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (Covers(first, count, kValueRegister) && Covers(first, count, kValueRegister + 1))
        m_ram[unit.Get(kIndexRegister)] = unit.Value32(kValueRegister);
    if (Covers(first, count, kFlashCommandRegister) && Covers(first, count, kFlashCommandRegister + 1)
        && unit.Value32(kFlashCommandRegister) == kStoreArrays) {
        // The whole RAM is copied, and the command register is reset to 0. This happens only when
        // both halves were written and together hold 3.
        m_flash = m_ram;
        ++m_stores;
        unit.SetValue32(kFlashCommandRegister, 0);
    }
}

std::shared_ptr<ArrayMemory> AttachArrayMemory(SimUnit& unit, uint32_t capacity)
{
    auto memory = std::make_shared<ArrayMemory>(capacity);
    // The returned pointer lets a test inspect elements, flash contents and the store count.
    unit.AddBehaviour(ArrayMemory::kIndexRegister, ArrayMemory::kValueRegister + 1, memory);
    unit.AddBehaviour(ArrayMemory::kFlashCommandRegister, ArrayMemory::kFlashCommandRegister + 1, memory);
    return memory;
}
