/*
 * Lets a write of the two calibration registers through only when it carries the guard, and counts
 * each accepted write as one calibration.
 */
#include "sim/winding/TwLoadCell.h"

#include <memory>

namespace {

constexpr uint8_t kIllegalValue = 0x03;

} // namespace

uint8_t SimTwLoadCell::BeforeWrite(SimUnit&, uint16_t first, uint16_t count, const uint16_t* values)
{
    // A write must span both registers: 0x379D alone fails the first test and 0x379C alone fails
    // the second.
    if (first > kFirst || uint32_t(first) + count <= kLast)
        return kIllegalValue;
    const uint32_t value = uint32_t(values[kFirst - first]) << 16 | values[kLast - first];
    return value == m_guard ? 0 : kIllegalValue;
}

void SimTwLoadCell::AfterWrite(SimUnit&, uint16_t, uint16_t) { ++m_calibrations; }

void AttachTwLoadCell(SimUnit& unit)
{
    unit.AddBehaviour(SimTwLoadCell::kFirst, SimTwLoadCell::kLast, std::make_shared<SimTwLoadCell>());
}
