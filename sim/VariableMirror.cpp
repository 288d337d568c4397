/*
 * Mirrors the variables at 0x0000-0x01FF by copying register values from the variable registers
 * before a read and to them after a write.
 */
#include "sim/VariableMirror.h"

#include "sim/VariableRegisters.h"

uint16_t SimVariableMirror::VariableRegister(uint16_t reg)
{
    const int variable = reg / 2;
    const int half = reg % 2;
    using V = SimVariableRegisters;
    // Mirror registers 0x000-0x0FF map to integer variables and 0x100-0x1FF to REAL ones. For
    // example, 0x0101 is variable 128, low half, at 0x3201.
    if (variable < V::kPerKind)
        return uint16_t(V::kIntFirst + 2 * variable + half);
    return uint16_t(V::kRealFirst + 2 * (variable - V::kPerKind) + half);
}

uint8_t SimVariableMirror::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Only mirror registers up to kLast are copied, and the uint32_t counter cannot wrap past
    // 0xFFFF.
    for (uint32_t reg = first; reg < uint32_t(first) + count && reg <= kLast; ++reg)
        unit.Set(uint16_t(reg), unit.Get(VariableRegister(uint16_t(reg))));
    return 0;
}

void SimVariableMirror::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Set writes the variable register directly, so the variable registers' own hooks do not run
    // and the write is not counted there.
    for (uint32_t reg = first; reg < uint32_t(first) + count && reg <= kLast; ++reg)
        unit.Set(VariableRegister(uint16_t(reg)), unit.Get(uint16_t(reg)));
}
