/*
 * Turns a value's first comma into a point; a point, comma or E marks a real literal.
 */
#include "compiler/ValueText.h"

std::string CommaToPoint(std::string_view text)
{
    std::string result(text);
    if (const size_t comma = result.find(','); comma != std::string::npos)
        result[comma] = '.';
    return result;
}

int IsRealLiteral(std::string_view text)
{
    return text.find_first_of(".,E") != std::string_view::npos ? 1 : 0;
}
