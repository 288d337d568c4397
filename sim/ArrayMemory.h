#pragma once
// The board's array memory: 32-bit elements in RAM addressed by one global
// index, seen through an index register and a two-register value window, and
// the store command that copies them into flash.
//
//   0x3090       the element index (writing it selects the element)
//   0x3091-3092  the selected element, high half in 0x3091; a read shows it,
//                a write of both registers replaces it
//   0x2300-2301  the flash command, high half first: 3 stores the arrays from
//                RAM into flash (other values belong to other services)
//
// An index at or beyond the board's capacity is refused with "illegal data
// value" (exception 3); a value access while such an index stands, or a write
// of only one half of the value, with "illegal data address" (exception 2).
// At start RAM holds what flash holds (zeros unless a test fills it).
#include "sim/SimUnit.h"

#include <cstdint>
#include <memory>
#include <vector>

class ArrayMemory : public RegisterBehaviour {
public:
    static constexpr uint16_t kIndexRegister = 0x3090;
    static constexpr uint16_t kValueRegister = 0x3091;
    static constexpr uint16_t kFlashCommandRegister = 0x2300;
    static constexpr uint32_t kStoreArrays = 3;

    explicit ArrayMemory(uint32_t capacity);

    uint32_t Capacity() const { return uint32_t(m_ram.size()); }
    uint32_t Element(uint32_t k) const { return k < m_ram.size() ? m_ram[k] : 0; }
    void SetElement(uint32_t k, uint32_t value);
    uint32_t FlashElement(uint32_t k) const { return k < m_flash.size() ? m_flash[k] : 0; }
    int StoreCount() const { return m_stores; }

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

private:
    std::vector<uint32_t> m_ram;
    std::vector<uint32_t> m_flash;
    int m_stores = 0;
};

// Hooks a fresh array memory of the given capacity on the unit's registers.
std::shared_ptr<ArrayMemory> AttachArrayMemory(SimUnit& unit, uint32_t capacity);
