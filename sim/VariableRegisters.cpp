/*
 * Guards and counts writes to the integer and REAL variable blocks. BeforeWrite refuses a request
 * that would split a variable, and AfterWrite counts each variable whose first register was
 * written. The static readers decode a variable's two registers.
 */
#include "sim/VariableRegisters.h"

#include <cstring>
#include <numeric>

namespace {

constexpr uint8_t kIllegalDataAddress = 2;

// The variable whose first register is reg (-1 when reg is not a variable's
// first register, or outside both blocks).
int VariableAt(uint32_t reg)
{
    using V = SimVariableRegisters;
    if (reg >= V::kIntFirst && reg <= V::kIntLast)
        return (reg - V::kIntFirst) % 2 == 0 ? int(reg - V::kIntFirst) / 2 : -1;
    if (reg >= V::kRealFirst && reg <= V::kRealLast)
        return (reg - V::kRealFirst) % 2 == 0 ? V::kPerKind + int(reg - V::kRealFirst) / 2 : -1;
    return -1;
}

uint16_t FirstRegister(int variable)
{
    using V = SimVariableRegisters;
    return variable < V::kPerKind ? uint16_t(V::kIntFirst + 2 * variable)
                                  : uint16_t(V::kRealFirst + 2 * (variable - V::kPerKind));
}

bool InsideBlocks(uint32_t reg)
{
    using V = SimVariableRegisters;
    return (reg >= V::kIntFirst && reg <= V::kIntLast) || (reg >= V::kRealFirst && reg <= V::kRealLast);
}

} // namespace

uint8_t SimVariableRegisters::BeforeWrite(SimUnit&, uint16_t first, uint16_t count, const uint16_t*)
{
    const uint32_t end = uint32_t(first) + count; // one past the last register written
    // The first variable register touched must start a pair, and the last one end it.
    uint32_t firstInside = first;
    // Registers outside both blocks that come before the first inside one are skipped. A request
    // that touches neither block passes.
    while (firstInside < end && !InsideBlocks(firstInside))
        ++firstInside;
    if (firstInside == end)
        return 0;
    if (VariableAt(firstInside) < 0)
        return kIllegalDataAddress;
    uint32_t lastInside = end - 1;
    // This loop always stops, because firstInside lies inside a block and is not above end - 1.
    while (!InsideBlocks(lastInside))
        --lastInside;
    // The last register inside a block must be the second of a pair. A write to 0x3100 with count
    // 2 passes. A write to 0x3101 with count 2 is refused at the start, and 0x3100 with count 3 is
    // refused at the end.
    return VariableAt(lastInside - 1) >= 0 && VariableAt(lastInside) < 0 ? 0 : kIllegalDataAddress;
}

void SimVariableRegisters::AfterWrite(SimUnit&, uint16_t first, uint16_t count)
{
    // A request over 0x3100 with count 4 counts variables 0 and 1 once each.
    for (uint32_t reg = first; reg < uint32_t(first) + count; ++reg)
        if (const int v = VariableAt(reg); v >= 0)
            ++m_writes[size_t(v)];
}

int32_t SimVariableRegisters::IntValue(const SimUnit& unit, int variable)
{
    // The unsigned pair is read as two's complement, so 0xFFFFFFFF gives -1.
    return int32_t(unit.Value32(FirstRegister(variable)));
}

float SimVariableRegisters::RealValue(const SimUnit& unit, int variable)
{
    const uint32_t bits = unit.Value32(FirstRegister(variable));
    float f = 0;
    // The bits are reinterpreted as an IEEE-754 single, without any numeric conversion.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

int SimVariableRegisters::TotalWrites() const
{
    return std::accumulate(m_writes.begin(), m_writes.end(), 0);
}
