#pragma once
#include <cstdint>
#include <string_view>

// Numbers as the board language writes them: decimal integers, hexadecimal
// integers with a trailing 'H' ("0FFH"), and REAL values ("1.5E-3").
// Hexadecimal values are 32-bit patterns: "0FFFFFFFFH" is -1.

// Whole-text conversions for operands: false when the text holds anything
// beyond the number, or no digit at all. An optional sign may lead.
bool ScanDecimal(std::string_view text, int32_t& value);
bool ScanHex(std::string_view digits, int32_t& value); // the digits without their 'H'
bool ScanReal(std::string_view text, float& value);

// Conversions of the text's beginning, as declarations read their initial
// values: the first character that does not fit ends the number, no digits
// give 0.
int32_t LeadingHex(std::string_view digits);
float LeadingReal(std::string_view text);
