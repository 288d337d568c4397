/*
 * Computes the Modbus CRC-16 by table lookup: a compile-time table holds the CRC of each byte
 * value after eight shift-and-xor steps, and Crc16 folds each input byte through it with one
 * lookup per byte.
 */
#include "link/Crc16.h"

#include <array>

namespace {

// Table of the CRC of each byte value, built once at compile time.
constexpr std::array<uint16_t, 256> MakeCrcTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) {
        uint16_t crc = uint16_t(value);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
        table[value] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = MakeCrcTable();

} // namespace

uint16_t Crc16(const uint8_t* bytes, uint8_t length)
{
    uint16_t crc = 0xFFFF;
    // length is a uint8_t, so at most 255 bytes are covered.
    for (uint8_t i = 0; i < length; ++i)
        crc = uint16_t((crc >> 8) ^ kCrcTable[(crc ^ bytes[i]) & 0xFF]);
    return uint16_t((crc << 8) | (crc >> 8));
}
