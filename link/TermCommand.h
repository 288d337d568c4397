#pragma once
#include <cstdint>

// Terminal command frames and the host side of the board's command mailbox.
//
// A frame is text: STX, the character 0, the length L as two upper-case hex
// digits, the opcode as two hex digits and a blank, then per operand its kind
// as one hex digit, its value and a blank (REAL: the 32 bits of the f32 in hex;
// STRING: the text between single quotes; any other kind: the i32 as an
// unsigned 32-bit hex number, so -1 is FFFFFFFF), then the checksum as two hex
// digits and ETX. L counts the characters from position 1 up to the blank after
// the last operand; the checksum covers the same characters. The operands are
// those of the command buffer (BoardState.h), as many as the caller says the
// opcode takes (the instruction table's count: InstructionOperandCount).

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
// The most characters (STX to ETX) the mailbox takes: 64 registers.
constexpr int kTermFrameMax = 128;

// Builds the frame of the command buffer's first operandCount operands for
// opcode into TermCmdFrame; a count outside 0..kTermOperandSlots is clamped.
void BuildTermCommand(uint32_t opcode, int operandCount);

enum TermSendResult {
    kTermSent = 0,
    kTermStatusFailed = 1,  // reading the mailbox status failed
    kTermBoardBusy = 2,     // the board stayed busy for more than 3000 ms, or writing the frame or the control word failed
    kTermFrameTooLong = 3,  // TermCmdFrame is longer than the mailbox takes (or is no frame at all): nothing was sent
};

// Sends TermCmdFrame to unit BoardNodeId: waits while the board is busy,
// writes the frame at 0x3010 and then the control word (command present, its
// length in registers) at 0x3002; when the last command's present bit is
// still set (its reply not yet taken) it clears that bit first, so the board
// sees it rise. One of TermSendResult. Exchanges only; it processes no messages.
int SendTermCommand();

// The checksum of a NUL-terminated text: the complement of the 8-bit sum of its characters.
uint8_t FrameChecksum(const char* text);
