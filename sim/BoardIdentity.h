#pragma once
// What a board says about itself in plain registers: the status words
// 0x4000-0x4001 (bit 0 of 0x4001 the program executes, bit 10 boot mode, bit
// 11 a program is present), the program counter 0x3006, the four breakpoints
// 0x300A-0x300D, the identification texts (firmware name 0x4080, 16 characters;
// firmware identification 0x4088, 32; boot identification 0x4099, 16;
// application name 0x40A4, 32; each first character in a register's high byte)
// and the checksums 0x4098 (firmware) and 0x40A1 (boot).
#include <cstdint>
#include <string>

class SimUnit;

struct SimIdentity {
    std::string firmwareName;
    std::string firmwareIdent;
    std::string bootIdent;
    std::string applicationName;
    uint16_t firmwareChecksum = 0;
    uint16_t bootChecksum = 0;
    bool bootMode = false;
    bool programPresent = false;
    bool executing = false;
    uint16_t programCounter = 0;
};

// The boot text of a KXR board whose boot is of version 1 (character 11 is "1").
inline const std::string kOldBootIdent = "KXR BOOT V 1.05";

// The program a carousel board runs; from version 3 on it counts angles in tenths of a degree.
inline const std::string kCarouselApplicationName = "CAROUSEL V3.05";

// The identity each board type starts with (all empty for an unknown type):
// kxr, zdt and yzk are KXR-family boards, qmz and xol00ct boards of their own.
SimIdentity DefaultIdentity(const std::string& board);
// Writes texts, checksums, status and program counter; the breakpoints become free.
void ApplyIdentity(SimUnit& unit, const SimIdentity& identity);
// Only the status bits (0x4000 := 0; a board in boot mode reads exactly 0x0400
// unless other bits are set too).
void SetBoardStatus(SimUnit& unit, bool bootMode, bool programPresent, bool executing);
