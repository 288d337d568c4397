/*
 * Tests whether a whole text is a decimal, hexadecimal or REAL number and reads its value (the
 * Scan functions), or reads the number at the start of a text (the Leading functions). HexPrefix
 * and RealPrefix measure how many characters form the number. The Scan functions accept a text
 * only when that length covers all of it. RealOf converts with std::from_chars, turning
 * out-of-range results into 0 or infinity.
 */
#include "compiler/NumberText.h"

#include "compiler/Lookups.h"
#include "platform/HexDigits.h"

#include <charconv>
#include <limits>
#include <string>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t SignLength(std::string_view text)
{
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

// The characters of a hexadecimal number at the start of text (0: none) and
// its value; a value beyond 32 bits is held at FFFFFFFF.
size_t HexPrefix(std::string_view text, int32_t& value)
{
    const size_t sign = SignLength(text);
    size_t i = sign;
    uint64_t magnitude = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i)
        magnitude = std::min<uint64_t>(magnitude * 16 + uint64_t(HexDigit(text[i])), 0xFFFFFFFFu);
    // With only a sign or no digit at all, value is left untouched.
    if (i == sign)
        return 0;
    uint32_t bits = uint32_t(magnitude);
    if (text[0] == '-')
        bits = 0u - bits;
    value = int32_t(bits);
    return i;
}

// The characters of a decimal REAL at the start of text: a sign, digits with
// an optional point, and an exponent only when it has digits (0: no digit).
size_t RealPrefix(std::string_view text)
{
    size_t i = SignLength(text);
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        size_t j = i + 1;
        j += SignLength(text.substr(j));
        const size_t exponentStart = j;
        while (j < text.size() && IsDigit(text[j]))
            ++j;
        // An 'E' without exponent digits is left out, so RealPrefix("1E") is 1 and ScanReal
        // rejects "1E".
        if (j > exponentStart)
            i = j;
    }
    return i;
}

float RealOf(std::string_view number)
{
    // std::from_chars does not accept a leading '+', so it is dropped first.
    if (!number.empty() && number[0] == '+')
        number.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too small a magnitude reads as 0, too large as infinity.
        const size_t e = number.find_first_of("Ee");
        // "1e-400" is tiny and reads as 0; "1e400" reads as infinity, and "-1e400" as minus
        // infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (number[0] == '-')
            value = -value;
    }
    // A double beyond float's range, such as 1e39, becomes infinity explicitly.
    if (value > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (value < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return float(value);
}

} // namespace

bool ScanDecimal(std::string_view text, int32_t& value)
{
    const size_t sign = SignLength(text);
    // An empty text or a sign alone is no number.
    if (text.size() == sign)
        return false;
    for (size_t i = sign; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return false;
    }
    // ParseLong clamps, so "99999999999" scans as INT32_MAX.
    value = ParseLong(text);
    return true;
}

bool ScanHex(std::string_view digits, int32_t& value)
{
    int32_t parsed = 0;
    if (digits.empty() || HexPrefix(digits, parsed) != digits.size())
        return false;
    value = parsed;
    return true;
}

bool ScanReal(std::string_view text, float& value)
{
    if (text.empty() || RealPrefix(text) != text.size())
        return false;
    value = RealOf(text);
    return true;
}

int32_t LeadingHex(std::string_view digits)
{
    int32_t value = 0;
    return HexPrefix(digits, value) == 0 ? 0 : value;
}

float LeadingReal(std::string_view text)
{
    const size_t length = RealPrefix(text);
    // "2.5kg" reads 2.5; a text that starts with no digit reads 0.
    return length == 0 ? 0.0f : RealOf(text.substr(0, length));
}
