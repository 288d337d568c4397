/*
 * Packs two lines into a 32-byte image, each cut to 16 characters and padded with NUL, and writes
 * it at 0x0200 in one call.
 */
#include "sim/DisplayText.h"

#include "sim/SimUnit.h"

#include <vector>

namespace {
constexpr uint16_t kDisplay = 0x0200;
constexpr size_t kLineLength = 16;
} // namespace

void SetDisplayText(SimUnit& unit, const std::string& line1, const std::string& line2)
{
    std::vector<uint8_t> bytes(2 * kLineLength, 0);
    for (size_t i = 0; i < line1.size() && i < kLineLength; ++i)
        bytes[i] = uint8_t(line1[i]);
    for (size_t i = 0; i < line2.size() && i < kLineLength; ++i)
        bytes[kLineLength + i] = uint8_t(line2[i]);
    unit.SetBytes(kDisplay, bytes);
}
