#pragma once
#include <cstdint>

// Holding registers of the board that the board services use (the register
// exchange moves them; their meaning lives here).

// Memory window: access width in bytes, 32-bit address (high word first), 32-bit value.
constexpr uint16_t kRegMemWidth = 0x3093;
constexpr uint16_t kRegMemAddress = 0x3094;
constexpr uint16_t kRegMemValue = 0x3096;

// Command mailbox: host control word, board mailbox status, command frame, reply frame.
constexpr uint16_t kRegHostControl = 0x3002;
constexpr uint16_t kRegMailboxStatus = 0x3004;
constexpr uint16_t kRegCommandFrame = 0x3010;
constexpr uint16_t kRegReplyFrame = 0x3050;
constexpr int kMailboxFrameRegisters = 64;

// Program counter and the four debugger breakpoints.
constexpr uint16_t kRegProgramCounter = 0x3006;
constexpr uint16_t kRegBreakpoints = 0x300A;

// Board status: 0x4000 high half, 0x4001 the status word.
constexpr uint16_t kRegBoardStatus = 0x4000;
constexpr uint32_t kStatusExecuting = 1u << 0;   // the program runs ("EXE")
constexpr uint32_t kStatusBootMode = 1u << 10;   // the boot code runs, not the firmware
constexpr uint32_t kStatusProgram = 1u << 11;    // a program is present ("PRG")
// The two status registers read as one value on a board in boot mode.
constexpr uint32_t kBootModeStatus = 0x00000400;

// Identification: firmware name (8 registers), firmware identification text
// (16), firmware checksum, boot identification text (8), boot checksum,
// application name (16).
constexpr uint16_t kRegFirmwareName = 0x4080;
constexpr uint16_t kRegFirmwareIdent = 0x4088;
constexpr uint16_t kRegFirmwareChecksum = 0x4098;
constexpr uint16_t kRegBootIdent = 0x4099;
constexpr uint16_t kRegBootChecksum = 0x40A1;
constexpr uint16_t kRegApplicationName = 0x40A4;
constexpr int kFirmwareNameRegisters = 8;
constexpr int kFirmwareIdentRegisters = 16;
constexpr int kBootIdentRegisters = 8;
constexpr int kApplicationNameRegisters = 16;

// Mailbox status bits (board -> host) and host control bits.
constexpr uint32_t kMailboxBusy = 1u << 0;
constexpr uint32_t kMailboxReplyReady = 1u << 1;
constexpr uint32_t kMailboxCanStopped = 1u << 16;
constexpr uint32_t kHostCommandPresent = 1u << 0;
constexpr uint32_t kHostReplyTaken = 1u << 1;
constexpr uint32_t kHostStopCan = 1u << 16;
constexpr int kMailboxLengthShift = 10; // bits 10-15: length in registers - 1
constexpr uint32_t kMailboxLengthMask = 63u << kMailboxLengthShift;
