#pragma once
#include <string>
#include <string_view>

// Small helpers for numbers that users type or programs hold as text.

// The text with its first ',' (if any) turned into '.', so that a number typed
// with a decimal comma scans like one with a decimal point.
std::string CommaToPoint(std::string_view text);

// 1 when a numeric literal is a REAL: it holds '.', ',' or an upper-case 'E'
// anywhere (a lower-case 'e' does not count), else 0.
int IsRealLiteral(std::string_view text);

// A real in the general form with up to digits significant digits (1..17):
// fixed notation from 0.00001 up to digits figures before the point, trailing
// zeros and a bare point dropped, otherwise "1.5E-7" style; "NAN", "INF",
// "-INF". The point is always ".".
std::string GeneralReal(double x, int digits);
