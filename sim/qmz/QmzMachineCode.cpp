#include "sim/qmz/QmzMachineCode.h"

namespace {

bool Touches(uint16_t first, uint16_t count, uint16_t reg)
{
    return first <= reg + 1 && uint32_t(first) + count > reg;
}

} // namespace

uint8_t SimQmzMachineCode::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (Touches(first, count, kCodeRegister))
        unit.SetValue32(kCodeRegister, m_code);
    return 0;
}

void SimQmzMachineCode::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (Touches(first, count, kCodeRegister))
        m_code = unit.Value32(kCodeRegister);
    if (Touches(first, count, kStoreRegister) && unit.Value32(kStoreRegister) == kStoreSettings) {
        m_storedCode = m_code;
        ++m_stores;
        unit.SetValue32(kStoreRegister, 0);
    }
}

std::shared_ptr<SimQmzMachineCode> AttachQmzMachineCode(SimUnit& unit)
{
    auto machine = std::make_shared<SimQmzMachineCode>();
    // The machine code is register 80 of the program's variables
    // (SimVariableMirror), and its store command (value 1) is the board's one
    // store command 0x2300-0x2301, which the array store (ArrayMemory, value 3)
    // writes too.
    unit.AddSharedBehaviour(SimQmzMachineCode::kCodeRegister, SimQmzMachineCode::kCodeRegister + 1, machine);
    unit.AddSharedBehaviour(SimQmzMachineCode::kStoreRegister, SimQmzMachineCode::kStoreRegister + 1, machine);
    return machine;
}
