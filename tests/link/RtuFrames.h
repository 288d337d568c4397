#pragma once
// RTU frames as a test's board sends them.
#include "link/Crc16.h"

#include <cstdint>
#include <vector>

// The frame with its CRC appended, low byte first as the wire carries it.
inline std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame)
{
    const uint16_t crc = Crc16(frame.data(), uint8_t(frame.size()));
    frame.push_back(uint8_t(crc >> 8));
    frame.push_back(uint8_t(crc & 0xFF));
    return frame;
}
