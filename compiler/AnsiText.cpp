/*
 * Decodes UTF-8 one sequence at a time and writes one Windows-1252 byte per character. Bytes that
 * do not form a whole sequence, and characters the code page cannot hold, become "?" marks.
 */
#include "compiler/AnsiText.h"

#include "platform/Windows1252.h"

#include <cstdint>

namespace {

char AnsiByte(char32_t c)
{
    // The fallback, returned as it is if the call leaves byte unchanged.
    char byte = '?';
    Windows1252Byte(c, byte);
    return byte;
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
        // The lead keeps only its payload bits: 0x7F >> 2 = 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t c = length == 1 ? lead : char32_t(lead & (0x7F >> length));
        for (int k = 1; whole && k < length; ++k) {
            const auto next = uint8_t(utf8[i + size_t(k)]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        if (!whole) {
            out += '?';
            // Only the bad byte is skipped, so a valid lead right after it still decodes.
            ++i;
            continue;
        }
        // Above 0xFFFF a character takes two UTF-16 units, so it gets two marks.
        if (c > 0xFFFF)
            out += "??";
        else
            out += AnsiByte(c);
        i += size_t(length);
    }
    return out;
}
