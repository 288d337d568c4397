#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <limits>
#include <optional>

// Numbers as users type them and text files hold them, in C notation whatever
// the user's locale. Two rules:
//
// - the whole text is the number (a typed value, a word of a file): blanks
//   around it, nothing else beside the number;
// - the number the text starts with, as a C scan (strtol, strtod) reads it:
//   blanks before it, what follows the number is ignored.
//
// In both a blank is any QChar::isSpace character (the no-break space among
// them; in a file's bytes only the ASCII ones), and the number may have a
// sign: one '+' or '-' right before its digits ("+-5" and "- 5" are none).
//
//     WholeNumber(u" -12 ", INT32_MIN, INT32_MAX)   // -12
//     WholeNumber(u"12 kg", 0, 100)                 // none
//     LeadingWholeNumber(u"12 kg", 0, 100)          // 12
//     LeadingReal(u"1,5 s")                         // 1.5
//     LeadingReal(u"0x10")                          // 16

inline constexpr int64_t kWholeMin = std::numeric_limits<int64_t>::min();
inline constexpr int64_t kWholeMax = std::numeric_limits<int64_t>::max();

// The whole text as a decimal whole number: the sign and the digits 0-9 (at
// least one), nothing else; none when it is no such number or its value lies outside
// min..max.
std::optional<int64_t> WholeNumber(QStringView text, int64_t min = kWholeMin, int64_t max = kWholeMax);
// The same for the bytes of a file's word; only ASCII blanks count as blanks.
std::optional<int64_t> WholeNumber(QByteArrayView text, int64_t min = kWholeMin, int64_t max = kWholeMax);

// The whole text as a hexadecimal whole number: blanks around it, an optional
// "0x" (any case), hex digits, no sign; none above max.
std::optional<uint64_t> WholeHexNumber(QStringView text, uint64_t max);

// What LeadingWholeNumber does with a number outside min..max.
enum class OutOfRange { Refuse, Clamp };

// The whole number the text starts with, as strtol reads it in base 10: the
// sign, the digits 0-9 up to the first other character. None when no digit
// follows; a value outside min..max is none or, with OutOfRange::Clamp, the
// nearer end of the range.
std::optional<int64_t> LeadingWholeNumber(QStringView text, int64_t min = kWholeMin, int64_t max = kWholeMax,
                                          OutOfRange outside = OutOfRange::Refuse);

// The real the text starts with, as strtod reads it in the C locale: the
// sign, then decimal digits with a point and an exponent, a hexadecimal number
// ("0x10", "0x1p-3"), "inf" or "nan"; a decimal comma reads as a point (the
// first ',' only). None when it starts with no number or the number is beyond
// a double; one too small for a double reads as 0 (or the nearest double).
std::optional<double> LeadingReal(QStringView text);

// A real as the windows show one they let the user type: fixed notation with at
// most `decimals` decimals, trailing zeros and a bare point dropped, "-0" as "0"
// (the format "0.###" for 3).
QString MaxDecimalsText(double value, int decimals);
