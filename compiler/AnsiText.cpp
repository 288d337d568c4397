#include "compiler/AnsiText.h"

#include <cstdint>

namespace {

// The characters of the bytes 0x80..0x9F; the other bytes are their own Latin-1 character.
constexpr char16_t kHighCharacters[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char AnsiByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHighCharacters[i] == c)
            return char(0x80 + i);
    return '?';
}

// The length of the UTF-8 sequence that starts with lead (0 for no lead byte).
int SequenceLength(uint8_t lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return lead >= 0xC2 ? 2 : 0;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return lead <= 0xF4 ? 4 : 0;
    return 0;
}

} // namespace

std::string AnsiFromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = uint8_t(utf8[i]);
        const int length = SequenceLength(lead);
        bool whole = length > 0 && i + size_t(length) <= utf8.size();
        char32_t c = length == 1 ? lead : char32_t(lead & (0x7F >> length));
        for (int k = 1; whole && k < length; ++k) {
            const auto next = uint8_t(utf8[i + size_t(k)]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!whole) {
            out += '?';
            ++i;
            continue;
        }
        if (c > 0xFFFF)
            out += "??";
        else
            out += AnsiByte(c);
        i += size_t(length);
    }
    return out;
}
