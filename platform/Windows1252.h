#pragma once
// The Windows-1252 code page that the program's text files and the board's
// texts are in. Plain C++, for the compiler's core as well.

// The characters of the bytes 0x80..0x9F; every other byte is its own Latin-1 character.
inline constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character of one byte.
constexpr char16_t Windows1252Character(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t(byte);
}

// The byte of one character; false when Windows-1252 has none.
constexpr bool Windows1252Byte(char32_t c, char& byte)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = char(c);
        return true;
    }
    for (int i = 0; i < 32; ++i)
        if (kWindows1252High[i] == c) {
            byte = char(0x80 + i);
            return true;
        }
    return false;
}
