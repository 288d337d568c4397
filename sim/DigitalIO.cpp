/*
 * Simulates two banks of sixteen digital inputs. Every read, every write and every change of the
 * physical bits recomputes the input registers from the physical and simulated states. Each
 * recompute also latches the rising and falling edges against the previous input register.
 * BeforeWrite refuses any write that covers an input-state register.
 */
#include "sim/DigitalIO.h"

namespace {

constexpr uint8_t kIllegalDataAddress = 2;

struct BankRegisters {
    uint16_t inputs, rising, falling, enable, mask, simulated;
};
// The two banks' registers interleave: 0x1100 and 0x1102 hold the inputs, and each other pair of
// addresses sits side by side.
constexpr BankRegisters kBanks[2] = {
    {0x1100, 0x1104, 0x1106, 0x1108, 0x110A, 0x110C},
    {0x1102, 0x1105, 0x1107, 0x1109, 0x110B, 0x110D},
};

bool Covers(uint16_t first, uint16_t count, uint16_t reg) { return reg >= first && uint32_t(reg) < uint32_t(first) + count; }

} // namespace

uint8_t SimDigitalIO::BeforeRead(SimUnit& unit, uint16_t, uint16_t)
{
    // Recomputing before every read means a read sees the current state and any new edges already
    // latched.
    Update(unit);
    return 0;
}

uint8_t SimDigitalIO::BeforeWrite(SimUnit&, uint16_t first, uint16_t count, const uint16_t*)
{
    for (const BankRegisters& bank : kBanks)
        if (Covers(first, count, bank.inputs))
            return kIllegalDataAddress;
    return 0;
}

void SimDigitalIO::AfterWrite(SimUnit& unit, uint16_t, uint16_t) { Update(unit); }

void SimDigitalIO::SetPhysicalInputs(SimUnit& unit, int bank, uint16_t bits)
{
    m_physical.at(size_t(bank)) = bits;
    Update(unit);
}

// The input states from the physical inputs and the simulation; the edges
// between the last states and these are latched.
void SimDigitalIO::Update(SimUnit& unit)
{
    for (size_t b = 0; b < 2; ++b) {
        const BankRegisters& r = kBanks[b];
        // With simulation off, the mask is 0, so every bit comes from the physical inputs.
        const uint16_t mask = unit.Get(r.enable) != 0 ? unit.Get(r.mask) : 0;
        const uint16_t state = uint16_t((m_physical[b] & ~mask) | (unit.Get(r.simulated) & mask));
        const uint16_t before = unit.Get(r.inputs);
        // Edges are ORed into the latches, and only a host write of 0 clears them; with before
        // 0b01 and state 0b10, rising gains 0b10 and falling gains 0b01.
        unit.Set(r.rising, uint16_t(unit.Get(r.rising) | (state & ~before)));
        unit.Set(r.falling, uint16_t(unit.Get(r.falling) | (before & ~state)));
        unit.Set(r.inputs, state);
    }
}
