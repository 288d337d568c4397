#pragma once
#include <cstdint>

// How register words are put together and taken apart: the one place for the
// word order of a 32-bit value held in two registers and for the wire order of
// register data (byte 2i is the high byte of register i).

// Two registers as one 32-bit value: the high half in the first register (the
// exchange's order), or the low half in the first register.
constexpr uint32_t HighWordFirst(uint16_t first, uint16_t second)
{
    return uint32_t(first) << 16 | second;
}
constexpr uint32_t LowWordFirst(uint16_t first, uint16_t second)
{
    return uint32_t(second) << 16 | first;
}

// The two registers of value, its high half first.
constexpr void SplitHighWordFirst(uint32_t value, uint16_t* words)
{
    words[0] = uint16_t(value >> 16);
    words[1] = uint16_t(value & 0xFFFF);
}

// count register values as 2 x count bytes in wire order, and back.
constexpr void WordsToWireBytes(const uint16_t* words, int count, uint8_t* bytes)
{
    for (int i = 0; i < count; ++i) {
        bytes[2 * i] = uint8_t(words[i] >> 8);
        bytes[2 * i + 1] = uint8_t(words[i] & 0xFF);
    }
}
constexpr void WireBytesToWords(const uint8_t* bytes, int count, uint16_t* words)
{
    for (int i = 0; i < count; ++i)
        words[i] = uint16_t(bytes[2 * i] << 8 | bytes[2 * i + 1]);
}
