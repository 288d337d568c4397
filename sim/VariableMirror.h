#pragma once
// The program's variables a second time, at registers 0x0000-0x01FF: variable
// n (0..255) as the two registers from 2n, the high half first, the same
// values as the variable registers (sim/VariableRegisters.h) hold. A read
// here shows them; a write here goes to them.
#include "sim/SimUnit.h"

class SimVariableMirror : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 0x0000;
    static constexpr uint16_t kLast = 0x01FF;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // The variable register that mirror register reg stands for.
    static uint16_t VariableRegister(uint16_t reg);
};
