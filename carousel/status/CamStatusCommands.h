#pragma once
#include <cstdint>

// The commands of the plate, dispenser and KXR I/O status windows: a number
// written to one register of the board at BoardNodeId.

constexpr uint16_t kCamForceHoming = 0x60DB;   // plate number 1..30
constexpr uint16_t kCamForceNickFind = 0x60DC; // plate number 1..30
constexpr uint16_t kCamResetPulseCounter = 0x648C;

// Dispenser commands, kind 1..4: the register the dispenser number 1..5 goes
// to, and what a failure says.
struct CamDispenserCommandSpec {
    uint16_t reg;
    const char* failure;
};
// kind 1 Eject, 2 Get Label Length, 3 Reset Labels Counter, 4 Alarm Reset; null for another kind.
const CamDispenserCommandSpec* CamDispenserCommandOf(int kind);

// The machine's Online bit (bit 0 of 0x6040): 0 off-line, 1 on-line, -1 the read failed.
int CamReadOnline();
// One register written: 0, or 1 when the write failed.
int CamWriteCommandRegister(uint16_t reg, uint16_t value);
