#pragma once

// Which letters a hexadecimal digit may be written with.
enum class HexLetters { AnyCase, UpperCase };

// The value of a hexadecimal digit, or -1 for any other character. The board's
// command frames write their digits in upper case only (UpperCase); program
// text takes either case.
constexpr int HexDigit(char c, HexLetters letters = HexLetters::AnyCase)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (letters == HexLetters::AnyCase && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
