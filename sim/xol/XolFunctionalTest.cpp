/*
 * Simulates the board's built-in functional test. A write to 0x3800 that carries the activation
 * guard turns test mode on at step 0. Each read that touches the result word advances one step.
 * Fill rewrites every read-only register from the active flag, the step and the failing mask,
 * before each read and after each write. Writing 1 to 0x3804 restarts the steps, and the defaults
 * guard reloads the motors' start values when a SimXolMotors behaviour is attached.
 */
#include "sim/xol/XolFunctionalTest.h"

#include "sim/xol/XolMotors.h"

#include <memory>

namespace {

constexpr uint8_t kIllegalValue = 0x03;
constexpr uint16_t kActivate = 0x3800;
constexpr uint16_t kResult = 0x3802;
constexpr uint16_t kCommand = 0x3804;
constexpr uint16_t kTests = 0x381A;
constexpr uint16_t kAnalogOut = 0x3830;
constexpr int kTestCount = 8;

// The result-word bits that test k checks.
constexpr uint16_t kTestBits[kTestCount] = {0x0007, 0x0038, 0x00C0, 0x0100, 0x0600, 0x3800, 0x4000, 0x8000};

// Counts only a request that holds all n registers starting at reg; a partial overlap is not
// treated as covering it.
bool Covers(uint16_t first, uint16_t count, uint16_t reg, int n)
{
    return first <= reg && uint32_t(first) + count >= uint32_t(reg) + n;
}

uint32_t Value32At(uint16_t first, const uint16_t* values, uint16_t reg)
{
    return uint32_t(values[reg - first]) << 16 | values[reg - first + 1];
}

} // namespace

uint8_t SimXolFunctionalTest::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // A read of either half of the result word advances the step, but only while test mode is on.
    if (m_active && first <= kResult + 1 && uint32_t(first) + count > kResult)
        ++m_step;
    Fill(unit);
    return 0;
}

uint8_t SimXolFunctionalTest::BeforeWrite(SimUnit&, uint16_t first, uint16_t count, const uint16_t* values)
{
    if (Covers(first, count, kActivate, 2) && Value32At(first, values, kActivate) != m_activationGuard)
        return kIllegalValue;
    if (Covers(first, count, kCommand, 2)) {
        const uint32_t command = Value32At(first, values, kCommand);
        // Command 1 is accepted only in test mode; any other value must equal the defaults guard.
        if (command == 1 ? !m_active : command != m_defaultsGuard)
            return kIllegalValue;
    }
    return 0;
}

void SimXolFunctionalTest::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (Covers(first, count, kActivate, 2)) {
        m_active = true;
        m_step = 0;
    }
    if (Covers(first, count, kCommand, 2)) {
        // The command is read back from the unit, which already holds the written value.
        if (unit.Value32(kCommand) == 1) {
            m_step = 0;
            ++m_repeats;
        } else {
            if (unit.FindBehaviour<SimXolMotors>())
                SimXolMotors::LoadDefaults(unit);
            ++m_defaults;
        }
    }
    Fill(unit);
}

void SimXolFunctionalTest::Fill(SimUnit& unit) const
{
    uint16_t word = 0;
    for (int k = 1; k <= kTestCount; ++k) {
        uint32_t state = 0;
        // Test k shows 1 at step 2k-1 and 6 or 7 from step 2k on. At step 5, for example, test 3
        // runs, tests 1 and 2 are done and tests 4 to 8 show 0.
        if (m_active && m_step == 2 * k - 1)
            state = 1;
        else if (m_active && m_step >= 2 * k) {
            const bool fails = (m_failing >> (k - 1)) & 1u;
            state = fails ? 7 : 6;
            if (!fails)
                word |= kTestBits[k - 1];
        }
        unit.SetValue32(uint16_t(kTests + 2 * (k - 1)), state);
    }
    // The high half is 1 in test mode; the low half holds the bits of the tests passed so far.
    unit.SetValue32(kResult, (m_active ? 1u : 0u) << 16 | word);
    const int s = m_active ? m_step : 0;
    // The analog output steps by 250 from -1000 and wraps every 9 steps: step 4 gives 0, step 8
    // gives 1000, step 9 gives -1000 again.
    unit.SetValue32(kAnalogOut, uint32_t(m_active ? 250 * (s % 9) - 1000 : 0));
    // Inputs 0 and 2 ramp by 16 per step in opposite directions, while input 1 stays at 1024.
    unit.Set(0x3832, uint16_t(m_active ? 2048 + 16 * s : 0));
    unit.Set(0x3834, uint16_t(m_active ? 1024 : 0));
    unit.Set(0x3836, uint16_t(m_active ? 4000 - 16 * s : 0));
}

void AttachXolFunctionalTest(SimUnit& unit)
{
    unit.AddBehaviour(SimXolFunctionalTest::kFirst, SimXolFunctionalTest::kLast,
                      std::make_shared<SimXolFunctionalTest>());
}
