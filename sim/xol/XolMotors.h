#pragma once
// The XOL00 board's three motors, for the "drive" board profile: M1, a
// brushless DC motor with feedback (parameters 0x1400-0x1426, drive and error
// registers 0x1202 / 0x1201, control 0x1203, feedback 0x2000-0x2907), and the
// steppers M3 (0x1000-0x1026; 0x1402 / 0x1403, control 0x1404) and M4
// (0x1300-0x1326; 0x1302 / 0x1303, control 0x1304).
//
// The motor command registers are shared: 0x4101 the command code, 0x4102-0x4103
// steps or position (high word first), 0x4105 go. A write of go runs the
// command on every motor: 1 starts a move (drive register bit 0 "running", bit 1
// set for the backward codes 1 and 3, bit 12 "target reached" cleared), 0
// stops it (bit 0 cleared, bit 12 set); each command is recorded.
// Setting bit 2 of a control register clears that motor's error register.
#include "sim/SimUnit.h"

#include <cstdint>
#include <vector>

class SimXolMotors : public RegisterBehaviour {
public:
    static constexpr uint16_t kCommandFirst = 0x4101;
    static constexpr uint16_t kCommandLast = 0x4105;

    struct Command {
        uint16_t code;
        uint32_t steps;
        uint16_t go;
    };

    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    const std::vector<Command>& Commands() const { return m_commands; }
    int AlarmResets() const { return m_alarmResets; }

    // The motors' registers to their start values.
    static void LoadDefaults(SimUnit& unit);

private:
    std::vector<Command> m_commands;
    int m_alarmResets = 0;
};

// The motor registers of an XOL00 board, at their start values.
void AttachXolMotors(SimUnit& unit);
