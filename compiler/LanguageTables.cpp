#include "compiler/LanguageTables.h"

const char* const KeywordTable[kKeywordCount] = {
    "VAR", "COMMENT", "END_VAR", "CONSTANT", "ELSE", "END_IF", "END_WHILE", "WHILE",
    "FOR", "END_FOR", "EXIT", "OF", "PWD_FILE", "WHILE_BITSET", "WHILE_BITRESET",
};

const char* const TypeNameTable[kTypeNameCount] = {
    "SINT", "USINT", "INT", "UINT", "DINT", "REAL", "'UNUSED", "ARRAY", "'UNUSED", "STRING",
};

const char* const OperandKindNames[kOperandKindCount] = {
    "Tsnt ", "Tusnt", "Tint ", "Tuint", "Tdint", "Treal", "Tvar ", "Txvar",
    "Tobj ", "Tstrg", "Tjump", "Tadrb", "Tadrw", "Tadrl", "Tadrf",
};

const int OperandKindImageWords[kOperandKindCount] = {1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 2, 2, 2, 2};
