#pragma once
#include <cstdint>

// The fixed vocabulary of the language, the same for every board.

// Statement keywords; the index is the keyword code.
constexpr int kKeywordCount = 15;
inline constexpr const char* KeywordTable[kKeywordCount] = {
    "VAR", "COMMENT", "END_VAR", "CONSTANT", "ELSE", "END_IF", "END_WHILE", "WHILE",
    "FOR", "END_FOR", "EXIT", "OF", "PWD_FILE", "WHILE_BITSET", "WHILE_BITRESET",
};

enum KeywordCode : int {
    KwVar = 0,
    KwComment = 1,
    KwEndVar = 2,
    KwConstant = 3,
    KwElse = 4,
    KwEndIf = 5,
    KwEndWhile = 6,
    KwWhile = 7,
    KwFor = 8,
    KwEndFor = 9,
    KwExit = 10,
    KwOf = 11,
    KwPwdFile = 12,
    KwWhileBitset = 13,
    KwWhileBitreset = 14,
};

// Data type names; the index is the type code of variable and constant records.
// Slots 6 and 8 hold a filler with a lone apostrophe, which no token can
// match: an apostrophe starts a string, and a string token holds its closing
// quote too.
constexpr int kTypeNameCount = 10;
inline constexpr const char* TypeNameTable[kTypeNameCount] = {
    "SINT", "USINT", "INT", "UINT", "DINT", "REAL", "'UNUSED", "ARRAY", "'UNUSED", "STRING",
};

enum TypeCode : uint8_t {
    TypeSint = 0,
    TypeUsint = 1,
    TypeInt = 2,
    TypeUint = 3,
    TypeDint = 4,
    TypeReal = 5,
    TypeArray = 7,
    TypeString = 9,
};

// The kind of an operand slot of a code record (u32 there, u16 in the board
// image), named as the listing prints it.
enum OperandKind : uint32_t {
    Tsnt = 0,   // integer constant -128..127
    Tusnt = 1,  // integer constant 128..255; also a variable's number written with '&'
    Tint = 2,   // integer constant -32768..32767
    Tuint = 3,  // integer constant 32768..65535
    Tdint = 4,  // any other integer constant
    Treal = 5,  // REAL constant, in the real slot
    Tvar = 6,   // variable number (0..127 integer, 128..255 REAL)
    Txvar = 7,  // variable number written with '#' (indirect use)
    Tobj = 8,   // system object number
    Tstrg = 9,  // byte offset of a string in the string pool
    Tjump = 10, // code index of a jump target
    Tadrb = 11, // %MB memory address
    Tadrw = 12, // %MW memory address
    Tadrl = 13, // %MD memory address
    Tadrf = 14, // %MR memory address
};
constexpr int kOperandKindCount = 15;

// Listing names of the kinds, each exactly five characters (a trailing blank
// where shorter: "Tsnt ").
extern const char* const OperandKindNames[kOperandKindCount];
// 16-bit words that a slot's value takes in the board image, by kind.
extern const int OperandKindImageWords[kOperandKindCount];
