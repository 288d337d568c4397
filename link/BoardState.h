#pragma once
#include <atomic>
#include <cstdint>

// What the board services leave behind for their callers: the results of the
// identification and status reads (the board's names: link/BoardNames.h), the breakpoint table, the task monitor's
// data blocks, the flash abort switch, and the terminal's command buffer with
// the host control word of the command mailbox. One instance of each for the
// whole run, on the user-interface thread; ResetBoardState() puts them back
// as they are at start-up (for tests).

// Firmware version from the identification text: major << 16 | minor << 8 | patch.
extern uint32_t FwVersion;
// Hexadecimal type code from the identification text (0x3000, 0x1000, ...).
extern uint32_t FirmwareTypeCode;

// The four debugger breakpoints as code indices; kFreeBreakpoint = free slot.
constexpr int kBreakpointCount = 4;
constexpr uint16_t kFreeBreakpoint = 0xFFFF;
extern uint16_t Breakpoints[kBreakpointCount];

// Copy of board status register 0x4001.
extern uint16_t BoardStatusWord;
// Copy of the board's mailbox status, registers 0x3004 (high half) and 0x3005.
extern uint32_t BoardMailboxStatus;
// The code index where the board's program stands, as last read.
extern uint32_t ProgramCounter;

// The task monitor's blocks: 64 status entries of 4 bytes and 64 performance
// entries of 32 bytes, each board word stored low byte first.
constexpr int kTaskStatusBlockSize = 256;
constexpr int kTaskPerfBlockSize = 2048;
extern uint8_t TaskStatusBlock[kTaskStatusBlockSize];
extern uint8_t TaskPerfBlock[kTaskPerfBlockSize];

// 1: a flash transfer that watches it stops before its next block.
extern std::atomic<uint8_t> FlashAbort;

// The terminal command buffer: one instruction with up to six operands (a
// command that the program builds uses at most five; a decoded reply can carry six).
constexpr int kTermOperandSlots = 6;
constexpr int kTermStringSize = 256;
// Room for the longest frame that can be built (six STRING operands included);
// the mailbox itself takes at most kTermFrameMax characters.
constexpr int kTermFrameCapacity = 1600;
extern uint32_t TermCmdOpcode;
extern uint8_t TermCmdKinds[kTermOperandSlots];
extern int32_t TermCmdInts[kTermOperandSlots];
extern float TermCmdReals[kTermOperandSlots];
extern char TermCmdString[kTermStringSize];
extern char TermCmdFrame[kTermFrameCapacity];

// The host's control word of the command mailbox, registers 0x3002 (high half)
// and 0x3003: bit 0 command present, bit 1 reply taken, bits 10-15 length of
// the command in registers - 1, bit 16 stop the board's CAN interface.
extern uint32_t HostControlWord;

// Start-up values of everything above.
void ResetBoardState();
