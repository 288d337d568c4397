/*
 * Byte and word swaps for values sent to the board, plus a linear key lookup over a KeyPair table
 * that stops at its empty-text end mark.
 */
#include "link/ValueHelpers.h"

void SwapWordBytes(uint16_t* words, int n)
{
    for (int i = 0; i < n; ++i)
        words[i] = uint16_t(words[i] << 8 | words[i] >> 8);
}

void SwapHalves(uint32_t* value)
{
    *value = *value << 16 | *value >> 16;
}

int FindKeyIndex(const KeyPair* pairs, int key)
{
    for (int i = 0; pairs[i].text && pairs[i].text[0] != '\0'; ++i)
        if (pairs[i].key == key)
            return i;
    return -1;
}
