#pragma once
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class TerminalOutput;

// The board's replies and the terminal's lines for commands and replies.
//
// A reply frame has the form of a command frame (link/TermCommand.h): STX, the
// origin digit, the length L, the opcode, the operands, the checksum, ETX. It
// is decoded into the terminal command buffer (link/BoardState.h), the same
// buffer a command is built in, and printed from there.

constexpr int kTermReplyFrameSize = 256;

// The reply frame as read from the board's mailbox registers, NUL after the
// bytes read. Fill it with StoreTermReply.
extern char TermReplyFrame[kTermReplyFrameSize];
// The origin digit (position 1) of the last reply decoded; 0 in every frame the
// program itself builds. Printed in reply headers.
extern uint8_t TermReplyOrigin;

// Puts the n bytes read from the mailbox into TermReplyFrame (at most 255 of
// them) and clears the rest, so that nothing of an earlier frame remains
// behind them.
void StoreTermReply(const void* bytes, size_t n);

// Decodes TermReplyFrame into the command buffer: 0 ok, 1 bad frame. A frame
// is bad when it is not STX, a hexadecimal origin digit, a length of at least
// 6 whose checksum and ETX lie within the bytes read, ETX at L + 3, the
// checksum of positions 1..L, an opcode, and operands whose kinds are
// hexadecimal digits. Hexadecimal digits are 0-9 and upper-case A-F. A bad
// frame leaves the command buffer as it was.
int ParseTermReply();

// The watch list is offered every decoded reply before it is printed. Its hook
// returns 0 when the reply was a watch value and its line was updated (the
// reply is then not printed), -1 otherwise. No hook: no reply is taken.
using WatchReplyHook = std::function<int()>;

// Prints the command about to be sent (echo = true, ">> 0 MNEMONIC operands")
// or the reply just decoded (echo = false) to output, one line in its colour.
// A PRINT of DRIVER_STATUS only updates BoardStatusWord; a reply that watch
// takes is not printed either.
void PrintTermMessage(TerminalOutput& output, bool echo, const WatchReplyHook& watch = {});
// Row of LabelTable whose code index is codeIndex (first match up to
// CompiledLastLabel), -1 if none.
int FindLabelAtCode(int codeIndex);
