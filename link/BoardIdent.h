#pragma once
#include <cstdint>
#include <string>

// Boot-mode and firmware identification checks.
//
// The firmware identification text (16 registers at 0x4088, 32 characters,
// the high byte of each register the earlier character), counted from 0:
// 0..2 the board family ("KXR", "QMZ", ...), 4..8 up to five hexadecimal digits
// of the type code, 9 the major version digit, 11..12 the minor version, 14..15
// the patch level; the other characters are separators.

// 0 the firmware runs, 2 boot mode (the status reads exactly 0x00000400), 1 the read failed.
int GetBootMode(uint8_t unit);
// True only for a KXR board in boot mode whose boot text (0x4099) says version 1.
bool IsOldBoot(uint8_t unit);

// Reads the identification text of unit BoardNodeId and sets FirmwareTypeCode
// and FwVersion from it: 0, or 1 when the read failed.
int ReadFwVersion();
// The same for a QMZ board: FwVersion only. 0; 1 the read failed; 2 the text
// is not a QMZ board's (the results are then untouched).
int ReadFwVersionQmz();

// The scan of an identification text: each field that scans replaces its part
// of typeCode and version; the others keep theirs. withTypeCode false leaves
// typeCode alone.
void ScanFirmwareIdent(const char* text, bool withTypeCode, uint32_t& typeCode, uint32_t& version);

// The text of n wire-order bytes of registers (high byte first), up to the first NUL.
std::string RegisterText(const uint8_t* wire, int n);
