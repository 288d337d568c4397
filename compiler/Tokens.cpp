#include "compiler/Tokens.h"

#include <cstring>

char Tokens[kTokenSlots][kTokenLength + 1];
char TokenSubscripts[kTokenSlots][kTokenLength + 1];

void ClearTokens()
{
    std::memset(Tokens, 0, sizeof Tokens);
    std::memset(TokenSubscripts, 0, sizeof TokenSubscripts);
}
