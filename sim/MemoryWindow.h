#pragma once
// The board's window into its memory (registers 0x3093-0x3097) over a sparse,
// little-endian byte memory.
//
// A write that covers 0x3093 latches the access width (1, 2 or 4 bytes), one
// that covers 0x3094-0x3095 the 32-bit address (high word first): width and
// address may come in one request or in separate ones, and stay latched until
// written again. A read of 0x3096-0x3097 returns the memory at the latched
// width and address (high word first; narrower values in the low bits). A
// write that covers 0x3096-0x3097 (the 5-register write of width, address and
// value) stores the value there. Any other width refuses the access with an
// exception (illegal data value).
#include "sim/SimUnit.h"

#include <map>

class SimMemoryWindow : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 0x3093;
    static constexpr uint16_t kLast = 0x3097;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // The memory itself (bytes never written read 0).
    uint32_t Load(uint32_t address, int width) const;
    void Store(uint32_t address, int width, uint32_t value);
    std::vector<uint8_t> LoadBytes(uint32_t address, size_t n) const;
    void StoreBytes(uint32_t address, const std::vector<uint8_t>& bytes);
    void ClearRange(uint32_t address, size_t n);

    uint16_t LatchedWidth() const { return m_width; }
    uint32_t LatchedAddress() const { return m_address; }
    // Accesses served so far (reads and stores of the value).
    int Accesses() const { return m_accesses; }

private:
    static bool ValidWidth(int width) { return width == 1 || width == 2 || width == 4; }

    std::map<uint32_t, uint8_t> m_memory;
    uint16_t m_width = 4;
    uint32_t m_address = 0;
    int m_accesses = 0;
};
