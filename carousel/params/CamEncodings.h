#pragma once
#include <array>
#include <cstdint>

// Words of the record that several controls share.

// Homing mode: 0 off, else 1 + the offset type (0 same for each plate, 1 different);
// any word, the most negative included, gives back its offset type and the same word.
int32_t HomingWord(bool enabled, int offsetType);
bool HomingEnabled(int32_t word);
int HomingOffsetType(int32_t word);

// Vision word: 0 off; else bits 0..7 = 1 + check type, bits 8..15 = manufacturer.
int32_t VisionWord(bool enabled, int checkType, int manufacturer);
bool VisionEnabled(int32_t word);
int VisionCheckType(int32_t word);
int VisionManufacturer(int32_t word);

// A network address word: octet 3 (the first one written) in bits 24..31.
std::array<int, 4> AddressOctets(int32_t word); // [0] = octet 3 ... [3] = octet 0
int32_t AddressWord(const std::array<int, 4>& octets);

// One bit of a word (dispenser present mask, dispenser option bits).
bool WordBit(int32_t word, int bit);
int32_t WithWordBit(int32_t word, int bit, bool set);

// The magnitude of a signed 32-bit board value used as a speed, without
// overflow (the most negative value gives 2147483648).
uint32_t SpeedMagnitude(int32_t value);
