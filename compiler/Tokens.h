#pragma once

// The tokens of the current line: 16 slots, slot 0 first, each holding one
// token of at most 64 characters without separators and its terminator. An
// empty slot (first byte 0) means no token. TokenSubscripts is cleared
// together with Tokens.
constexpr int kTokenSlots = 16;
constexpr int kTokenLength = 64;

extern char Tokens[kTokenSlots][kTokenLength + 1];
extern char TokenSubscripts[kTokenSlots][kTokenLength + 1];

// Empties every slot of both.
void ClearTokens();
