/*
 * Defines, by operand kind code, each kind's five-character listing name and how many 16-bit words
 * its value takes in the board image.
 */
#include "compiler/LanguageTables.h"

const char* const OperandKindNames[kOperandKindCount] = {
    "Tsnt ", "Tusnt", "Tint ", "Tuint", "Tdint", "Treal", "Tvar ", "Txvar",
    "Tobj ", "Tstrg", "Tjump", "Tadrb", "Tadrw", "Tadrl", "Tadrf",
};

// Tdint, Treal and the four address kinds take two words; every other kind takes one.
const int OperandKindImageWords[kOperandKindCount] = {1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 2, 2, 2, 2};
