/*
 * Packs and unpacks record words that several controls share. The work is done on uint32_t, so the
 * shifts, the masks and the handling of the sign bit stay well defined. Words that no control
 * value stands for also round-trip bit for bit.
 */
#include "carousel/params/CamEncodings.h"

// Both ways in 32-bit modular arithmetic, so that a word no combo item stands
// for (the most negative one too) goes back as it came.
int32_t HomingWord(bool enabled, int offsetType)
{
    // Example: offset type 1 gives word 2 and back 1. INT32_MIN gives offset type 2147483647, and
    // 1 + 2147483647 wraps back to INT32_MIN.
    return enabled ? int32_t(1u + uint32_t(offsetType)) : 0;
}

bool HomingEnabled(int32_t word)
{
    return word != 0;
}

int HomingOffsetType(int32_t word)
{
    return word != 0 ? int(uint32_t(word) - 1u) : 0;
}

int32_t VisionWord(bool enabled, int checkType, int manufacturer)
{
    // Example: check type 2 with manufacturer 3 gives 3 + 768 = 771, which is 0x0303.
    return enabled ? 1 + checkType + 256 * manufacturer : 0;
}

bool VisionEnabled(int32_t word)
{
    return (word & 0xFF) != 0;
}

int VisionCheckType(int32_t word)
{
    return (word & 0xFF) != 0 ? (word & 0xFF) - 1 : 0;
}

int VisionManufacturer(int32_t word)
{
    return (word >> 8) & 0xFF;
}

std::array<int, 4> AddressOctets(int32_t word)
{
    const uint32_t w = uint32_t(word);
    return {int(w >> 24 & 0xFF), int(w >> 16 & 0xFF), int(w >> 8 & 0xFF), int(w & 0xFF)};
}

int32_t AddressWord(const std::array<int, 4>& o)
{
    // Each octet is masked to 8 bits. Example: {192, 168, 1, 10} gives 0xC0A8010A.
    return int32_t(uint32_t(o[0] & 0xFF) << 24 | uint32_t(o[1] & 0xFF) << 16 | uint32_t(o[2] & 0xFF) << 8 |
                   uint32_t(o[3] & 0xFF));
}

bool WordBit(int32_t word, int bit)
{
    return (uint32_t(word) >> bit & 1u) != 0;
}

int32_t WithWordBit(int32_t word, int bit, bool set)
{
    const uint32_t mask = 1u << bit;
    return int32_t(set ? uint32_t(word) | mask : uint32_t(word) & ~mask);
}

uint32_t SpeedMagnitude(int32_t value)
{
    // The negation is done in unsigned arithmetic, so INT32_MIN gives 2147483648 without overflow.
    return value < 0 ? 0u - uint32_t(value) : uint32_t(value);
}
