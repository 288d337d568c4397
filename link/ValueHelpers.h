#pragma once
#include <cstdint>

// Byte and word order of values that go to the board, and the key lookup of
// combo boxes that stand for register values.

// Exchanges the two bytes of each of n words in place.
void SwapWordBytes(uint16_t* words, int n);
// Exchanges the two 16-bit halves of *value in place.
void SwapHalves(uint32_t* value);

// One item of a key table: the text shown and the register value it stands
// for. A pair with an empty (or null) text ends the table.
struct KeyPair {
    const char* text;
    int key;
};
// The index of the first pair whose key is key, walking up to the end mark; -1 if none.
int FindKeyIndex(const KeyPair* pairs, int key);
