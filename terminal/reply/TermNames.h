#pragma once
// The names the terminal's lines show for the numbers of a command or a reply:
// mnemonics, variables, system objects, labels, symbolic arguments and
// interrupt vectors, from the board tables and the compiled program in memory.
// A number from the board is checked against its table before it is used as
// an index: outside it there is no name (an empty text), and the caller shows
// the number instead. Texts are 8-bit, as the tables hold them.
#include <cstdint>
#include <string>

// printf into a string; the format is always one of the terminal's own.
std::string TermFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The mnemonic of opcode, or "???" for an opcode the instruction table lacks.
std::string TermMnemonic(uint32_t opcode);
// Operands of opcode (0 for one the table lacks), at most the buffer's six.
int TermOperandCount(uint32_t opcode);

// Whether the compiled program names its variables (it declares some).
bool TermVariableNamesKnown();
// The variable's upper-case name; empty when names are not known, the number is
// outside 0..255 or the program does not declare that variable.
std::string TermVariableName(int32_t number);
// The system object's name; empty outside the loaded table.
std::string TermObjectName(int32_t number);
// The name of the first label at that code index; empty when none is there.
std::string TermLabelName(int32_t codeIndex);
// Names of rows of the symbolic-argument and interrupt-vector tables; empty
// outside the loaded tables.
std::string TermSystemDefName(int32_t row);
std::string TermVectorName(int32_t row);

// A REAL value as "%e" when it needs the exponent form, else as "%f" right-aligned
// in width characters (whatever the locale: the point is always ".").
std::string TermReal(float value, int width = 0);
// The REAL of an operand slot: its REAL value for kind 5, else its integer's 32 bits.
float TermOperandReal(int i);
