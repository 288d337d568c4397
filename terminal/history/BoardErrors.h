#pragma once
#include <cstdint>

// The texts of the board's error codes, indexed by code 0..64; a null entry
// ends the table (readers count its entries at run time).
extern const char* const BoardErrorText[];

// Number of entries of BoardErrorText before its null entry.
int BoardErrorTextCount();

// The text of a board error code for the terminal's lines: the table's text
// for codes 1..64, "Unknown Error" for every other code (0 and negative codes
// included).
const char* BoardErrorMessage(int32_t code);
