#pragma once
// The load-cell calibration command of the "tarvo" board's thread-winding
// head: the guard number written to 0x379C..0x379D (first register the high
// half) starts a calibration; any other value, or a write of one of the two
// registers alone, is refused. The registers keep the value written.
#include "sim/SimUnit.h"

#include <cstdint>

class SimTwLoadCell : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 0x379C;
    static constexpr uint16_t kLast = 0x379D;
    // The guard the head's firmware is built with.
    static constexpr uint32_t kCalibrationGuard = 0x4C43414C;

    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // Firmware built with another guard.
    void SetGuard(uint32_t guard) { m_guard = guard; }
    int Calibrations() const { return m_calibrations; }

private:
    uint32_t m_guard = kCalibrationGuard;
    int m_calibrations = 0;
};

void AttachTwLoadCell(SimUnit& unit);
