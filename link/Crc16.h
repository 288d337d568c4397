#pragma once
#include <cstdint>

// The Modbus RTU CRC-16 (reflected polynomial 0xA001, start value 0xFFFF) over
// length bytes, with its two bytes exchanged: the high byte of the result is the
// one sent first (the CRC's low byte), the low byte follows.
uint16_t Crc16(const uint8_t* bytes, uint8_t length);
