#pragma once
// The XOL00 board's built-in functional test (registers 0x3800-0x3837), for
// the "drive" and "tarvo" board profiles.
//   0x3800-0x3801  write: the activation guard (any other value is refused)
//   0x3802-0x3803  read: 1 while the test mode is on, then the result word
//                  (bits of the checks passed so far)
//   0x3804-0x3805  write: 1 repeats the test (refused while the test mode is
//                  off); the factory-defaults guard restores the motors' start
//                  values (where the board has them); any other value is refused
//   0x381A-0x3829  read: tests 1..8, two registers each: 0 not executed, 1 run,
//                  6 passed, 7 failed (bit 2: done)
//   0x3830-0x3837  read: analog output 0 (signed, two registers), analog
//                  inputs 0..2 at 0x3832, 0x3834, 0x3836
// The test advances one step with each read of the result word: test k runs at
// step 2k - 1 and ends at step 2k. Test 8 (RS485) fails unless its loop-back
// is fitted (SetFailing).
#include "sim/SimUnit.h"

#include <cstdint>

class SimXolFunctionalTest : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 0x3800;
    static constexpr uint16_t kLast = 0x3837;
    // The guards the test firmware is built with.
    static constexpr uint32_t kActivationGuard = 0x54455354;
    static constexpr uint32_t kDefaultsGuard = 0x44454641;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    bool Active() const { return m_active; }
    int Step() const { return m_step; }
    int Repeats() const { return m_repeats; }
    int DefaultsRestored() const { return m_defaults; }
    // Bit k - 1 set: test k fails.
    void SetFailing(uint8_t mask) { m_failing = mask; }
    // Firmware built with other guards.
    void SetGuards(uint32_t activation, uint32_t defaults)
    {
        m_activationGuard = activation;
        m_defaultsGuard = defaults;
    }

private:
    void Fill(SimUnit& unit) const;

    bool m_active = false;
    int m_step = 0;
    int m_repeats = 0;
    int m_defaults = 0;
    uint8_t m_failing = 0x80;
    uint32_t m_activationGuard = kActivationGuard;
    uint32_t m_defaultsGuard = kDefaultsGuard;
};

void AttachXolFunctionalTest(SimUnit& unit);
