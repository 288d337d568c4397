#pragma once
// The QMZ board's machine code and its settings store:
//
//   80-81        the machine code, a 32-bit value with the high half in 80
//                (1000 + the model's row; 0 on a board never configured)
//   0x2300-2301  high half first: 1 makes the board store its settings, the
//                machine code among them (3 and 4 belong to the array and
//                NVRAM stores)
//
// The registers 80-81 are the board's own here: they do not mirror the
// program's variables as on the other boards. The command register reads 0
// again once the settings are stored.
#include "sim/SimUnit.h"

#include <memory>

class SimQmzMachineCode : public RegisterBehaviour {
public:
    static constexpr uint16_t kCodeRegister = 80;
    static constexpr uint16_t kStoreRegister = 0x2300;
    static constexpr uint32_t kStoreSettings = 1;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    uint32_t Code() const { return m_code; }
    void SetCode(uint32_t code) { m_code = code; }
    // The code as the last store left it, and how many stores there were.
    uint32_t StoredCode() const { return m_storedCode; }
    int Stores() const { return m_stores; }

private:
    uint32_t m_code = 0;
    uint32_t m_storedCode = 0;
    int m_stores = 0;
};

// Hooks the machine code and the store command on a QMZ unit (after the
// variables' mirror, whose registers 80-81 it takes over).
std::shared_ptr<SimQmzMachineCode> AttachQmzMachineCode(SimUnit& unit);
