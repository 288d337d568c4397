#pragma once
// The configuration block that a board holds in its block-transfer area 0x04
// (4162 bytes: a 66-byte record of little-endian words, then four tables of 64
// PDO slots of 16 bytes). A board starts with a block of its own family,
// written here from the board's point of view: its signature (0x1984 KXR
// family, 0x1989 QMZ, 0x1999 XOL00CT), the settings it was shipped with, a few
// PDO slots, and the four bytes of every slot that only the board uses.
#include <cstdint>
#include <string>
#include <vector>

class SimUnit;

constexpr size_t kSimConfigBlockBytes = 4162;

// The family of a block: "kxr", "qmz", "xol00ct", or "empty" (all zero).
bool IsConfigBlockFamily(const std::string& family);
// The block a board of that family is shipped with.
std::vector<uint8_t> SimConfigBlock(const std::string& family);
// Stores the block of that family (a board type: its family) in the unit's area 0x04.
void SetConfigBlock(SimUnit& unit, const std::string& family);

// Fields of a stored block, decoded here (little-endian words).
uint16_t ConfigWord(const std::vector<uint8_t>& block, size_t offset);
void PutConfigWord(std::vector<uint8_t>& block, size_t offset, uint16_t value);
