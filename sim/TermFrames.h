#pragma once
// The board's side of the terminal's text frames: STX, an origin digit, the
// length L (two hex digits: the characters from position 1 up to the blank
// after the last operand), the opcode (two hex digits) and a blank, then per
// operand its kind (one hex digit), its value and a blank (kind 9: a text
// between single quotes, where $' is an apostrophe of the text; any other
// kind: a hexadecimal number, the bits of an f32 for kind 5), then the checksum (two hex digits: the complement of the
// 8-bit sum of the characters 1..L) and ETX. Written for the simulator alone.
#include <cstdint>
#include <string>
#include <vector>

struct SimTermOperand {
    uint8_t kind = 0;
    uint32_t value = 0; // the number (kind 5: the f32's bits)
    std::string text;   // kind 9
};

struct SimTermFrame {
    uint8_t origin = 0;
    uint8_t opcode = 0;
    std::vector<SimTermOperand> operands;
};

enum class SimFrameCheck {
    Good,
    NoStx,       // the first character is not STX
    BadLength,   // the length field is no number, points past the registers, or disagrees with the register count
    NoEtx,       // the character after the checksum is not ETX
    BadChecksum, // the checksum does not match
    BadSyntax,   // the operands do not read as kind, value and blank
};
const char* SimFrameCheckName(SimFrameCheck check);

// Checks and decodes the frame at the start of bytes (registers' worth of
// characters, NUL padding allowed). registers > 0: the frame must take exactly
// that many registers.
SimFrameCheck ParseSimTermFrame(const std::string& bytes, int registers, SimTermFrame& frame);
// The frame text, STX to ETX.
std::string BuildSimTermFrame(const SimTermFrame& frame);

uint32_t SimRealBits(float value);
float SimRealFromBits(uint32_t bits);
// The integer operand kind the board gives a value: 0..4 by range.
uint8_t SimIntKind(int32_t value);
