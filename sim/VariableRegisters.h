#pragma once
// The board's program variables as registers: integer variable i (0..127) at
// 0x3100 + 2i, REAL variable i (128..255) at 0x3200 + 2(i - 128), two registers
// each, the high half of the 32-bit value (an i32, or the bits of an IEEE-754
// single) in the first. A variable is one 32-bit value: a write that splits
// one (it starts or ends inside a pair) is refused with exception 2 (illegal
// data address) and changes nothing. Writes are counted per variable.
#include "sim/SimUnit.h"

#include <array>

class SimVariableRegisters : public RegisterBehaviour {
public:
    static constexpr uint16_t kIntFirst = 0x3100;
    static constexpr uint16_t kRealFirst = 0x3200;
    static constexpr int kPerKind = 128;
    static constexpr uint16_t kIntLast = kIntFirst + 2 * kPerKind - 1;
    static constexpr uint16_t kRealLast = kRealFirst + 2 * kPerKind - 1;

    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // The value of variable 0..255 as the board holds it, and how often it was written.
    static int32_t IntValue(const SimUnit& unit, int variable);
    static float RealValue(const SimUnit& unit, int variable);
    int Writes(int variable) const { return m_writes.at(size_t(variable)); }
    int TotalWrites() const;

private:
    std::array<int, 2 * kPerKind> m_writes{};
};
