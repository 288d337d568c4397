/*
 * Text helpers for numbers: decimal-comma normalisation, a literal-type test, and GeneralReal,
 * which picks fixed or E notation from the exponent after rounding.
 */
#include "platform/ValueText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string CommaToPoint(std::string_view text)
{
    std::string result(text);
    // Only the first comma changes: "1,5,0" becomes "1.5,0".
    if (const size_t comma = result.find(','); comma != std::string::npos)
        result[comma] = '.';
    return result;
}

int IsRealLiteral(std::string_view text)
{
    return text.find_first_of(".,E") != std::string_view::npos ? 1 : 0;
}

namespace {

// Drops trailing zeros of a fraction and then a bare point.
void TrimFraction(std::string& text)
{
    // Without a point the zeros are digits of the integer, as in "100".
    if (text.find('.') == std::string::npos)
        return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
}

std::string Printf(const char* format, int precision, double x)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, format, precision, x);
    return buffer;
}

// "m.mmm" and "E" with the exponent's sign and digits only.
std::string Scientific(double x, int digits)
{
    const std::string text = Printf("%.*e", digits - 1, x);
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    TrimFraction(mantissa);
    // With digits 7, 1.5e-7 prints "1.500000e-07", giving mantissa "1.5" and exponent -7, so
    // "1.5E-7".
    return mantissa + "E" + std::to_string(std::atoi(text.c_str() + e + 1));
}

} // namespace

std::string GeneralReal(double x, int digits)
{
    digits = std::clamp(digits, 1, 17);
    if (std::isnan(x))
        return "NAN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    if (x == 0)
        return "0";
    if (std::fabs(x) < 1e-5)
        return Scientific(x, digits);
    // The exponent after rounding to digits figures.
    const std::string rounded = Printf("%.*e", digits - 1, x);
    const int exponent = std::atoi(rounded.c_str() + rounded.find('e') + 1);
    // The exponent is taken after rounding: 99999.7 at 5 digits rounds to "1.0000e+05", exponent
    // 5, so it becomes "1E5" instead of a six-figure integer.
    if (exponent >= digits)
        return Scientific(x, digits);
    // Enough decimals to make digits figures in all: 123.456 at 4 digits has exponent 2, so one
    // decimal, "123.5".
    std::string text = Printf("%.*f", std::max(0, digits - 1 - exponent), x);
    TrimFraction(text);
    return text;
}
