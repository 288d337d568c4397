#pragma once
// The board's digital I/O registers 0x1100-0x110D, two banks of sixteen points
// (bit i = point i):
//   0x1100 / 0x1102  input states of bank 0 / 1 (read only: a write is refused
//                    with exception 2)
//   0x1101 / 0x1103  output states
//   0x1104 / 0x1105  rising-edge latches, 0x1106 / 0x1107 falling-edge latches:
//                    a bit is set when its input rises (falls) and stays set
//                    until the host writes it 0
//   0x1108 / 0x1109  input simulation enable (0 = off, any other value = on)
//   0x110A / 0x110B  simulation mask: the inputs taken from the simulation
//   0x110C / 0x110D  simulated input states
// An input state is the physical input, or, while the bank's simulation is on
// and its mask bit is set, the simulated state. Tests set the physical inputs.
#include "sim/SimUnit.h"

#include <array>

class SimDigitalIO : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 0x1100;
    static constexpr uint16_t kLast = 0x110D;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // The wired inputs of bank 0 or 1; the input register and the edge latches
    // follow at once.
    void SetPhysicalInputs(SimUnit& unit, int bank, uint16_t bits);
    uint16_t PhysicalInputs(int bank) const { return m_physical.at(size_t(bank)); }

private:
    void Update(SimUnit& unit);

    std::array<uint16_t, 2> m_physical{};
};
