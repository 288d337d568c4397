/*
 * Simulates the carousel's live status. Reads of the carousel or plate positions call Turn, which
 * advances them by the wall-clock time since the last such read, but only while bit 0 of the
 * machine status is set. Writes to the reset registers clear the pulse counters or one label
 * counter. AttachCarouselStatus presets a status of 0x0202, whose bit 0 is clear, so the positions
 * hold still until that bit is set.
 */
#include "sim/carstatus/CarouselStatus.h"

namespace {

constexpr int kPlates = 30;
constexpr uint32_t kFullTurn = 36000; // hundredths of a degree

// True when [first, first + count) overlaps the n registers from reg: with n 30, any of the plate
// positions.
bool Touches(uint16_t first, uint16_t count, uint16_t reg, uint16_t n = 1)
{
    return first < uint32_t(reg) + n && uint32_t(first) + count > reg;
}

uint32_t NodeMask(const SimUnit& unit)
{
    // The high word sits at kPlateNodes + 1. Bit i set means plate i turns, so 0x0FFF selects
    // plates 0..11.
    return uint32_t(unit.Get(SimCarouselStatus::kPlateNodes + 1)) << 16 | unit.Get(SimCarouselStatus::kPlateNodes);
}

uint16_t Advance(uint16_t position, int64_t hundredths)
{
    // Wraps to one turn; positions are below 65536, so the 64-bit sum cannot overflow.
    return uint16_t((position + uint64_t(hundredths)) % kFullTurn);
}

} // namespace

void SimCarouselStatus::Turn(SimUnit& unit)
{
    const auto now = std::chrono::steady_clock::now();
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_last).count();
    // Updated even while offline, so time spent offline is not caught up later.
    m_last = now;
    if (!(unit.Get(kMachineStatus) & 1u) || ms <= 0)
        return;
    // The carousel turns once per 10 s and each plate once per 4 s. After 250 ms the carousel
    // moves 900 and each plate 2250.
    unit.Set(kCarouselPosition, Advance(unit.Get(kCarouselPosition), ms * kFullTurn / 10000));
    const uint32_t nodes = NodeMask(unit);
    // Only the low 30 bits of the mask are used.
    for (int i = 0; i < kPlates; ++i)
        if (nodes >> i & 1u)
            unit.Set(uint16_t(kPlatePositions + i),
                     Advance(unit.Get(uint16_t(kPlatePositions + i)), ms * kFullTurn / 4000));
}

uint8_t SimCarouselStatus::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // One Turn per read, even when the block touches both ranges.
    if (Touches(first, count, kCarouselPosition) || Touches(first, count, kPlatePositions, kPlates))
        Turn(unit);
    return 0;
}

void SimCarouselStatus::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Only the value 1 clears the four pulse counters; the reset register itself keeps its value.
    if (Touches(first, count, kResetPulseCounter) && unit.Get(kResetPulseCounter) == 1)
        for (uint16_t r = 0; r < 4; ++r)
            unit.Set(uint16_t(kPulseCounters + r), 0);
    if (Touches(first, count, kResetLabelCounter)) {
        const uint16_t n = unit.Get(kResetLabelCounter);
        // Values 1..5 pick a 32-bit counter two registers apart: 3 clears the pair at
        // kLabelCounters + 4. Other values do nothing.
        if (n >= 1 && n <= 5)
            unit.SetValue32(uint16_t(kLabelCounters + 2 * (n - 1)), 0);
    }
}

void AttachCarouselStatus(SimUnit& unit)
{
    auto status = std::make_shared<SimCarouselStatus>();
    unit.AddBehaviour(SimCarouselStatus::kCarouselPosition, SimCarouselStatus::kCarouselPosition, status);
    unit.AddBehaviour(SimCarouselStatus::kPlatePositions, uint16_t(SimCarouselStatus::kPlatePositions + kPlates - 1),
                      status);
    unit.AddBehaviour(SimCarouselStatus::kResetLabelCounter, SimCarouselStatus::kResetLabelCounter, status);
    unit.AddBehaviour(SimCarouselStatus::kResetPulseCounter, SimCarouselStatus::kResetPulseCounter, status);

    // Twelve plates, all devices present and ready, two dispensers and the inverter.
    unit.Set(SimCarouselStatus::kMachineStatus, 0x0202);
    unit.Set(SimCarouselStatus::kPlateNodes, 0x0FFF);
    unit.Set(SimCarouselStatus::kPlateNodes + 1, 0);
    for (int i = 0; i < 12; ++i) {
        unit.Set(uint16_t(0x6041 + i), 0x8000); // system on
        unit.Set(uint16_t(0x6100 + i), 0x0008); // run
        // Plates start at 0, 3000 and on up to 33000.
        unit.Set(uint16_t(SimCarouselStatus::kPlatePositions + i), uint16_t(i * 3000)); // spread round the turn
        unit.Set(uint16_t(0x64D8 + i), uint16_t(4200 + 10 * i));
    }
    unit.Set(0x6064, 1250); // products, low word first
    unit.Set(0x6066, 48210);
    unit.Set(0x63AC, 0x0203);
    for (uint16_t d = 0; d < 2; ++d) {
        unit.Set(uint16_t(0x6380 + 8 * d), 0xC000); // enabled, on the network
        unit.Set(uint16_t(0x6381 + 8 * d), 350);
        unit.Set(uint16_t(0x6384 + 8 * d), 620);
        unit.Set(uint16_t(0x6386 + 8 * d), 0x1001); // running, target reached
        // Dispenser 0's label counter starts at 1200 and dispenser 1's at 1201.
        unit.SetValue32(uint16_t(SimCarouselStatus::kLabelCounters + 2 * d), 1200 + d);
    }
    unit.Set(0x63A8, 0x0001);
}
