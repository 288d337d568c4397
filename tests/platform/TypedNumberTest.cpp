// The two rules of typed numbers: the whole text is the number, or the number
// is what the text starts with. Each table holds what the windows and files
// that read numbers this way rely on.
#include "platform/TypedNumber.h"

#include <gtest/gtest.h>

#include <QString>

#include <climits>
#include <cmath>
#include <optional>

namespace {

// Named for the expected failure, so that every table row reads the same way.
constexpr std::optional<int64_t> kNone = std::nullopt;

QString Text(const char* latin1)
{
    // Latin-1, so each byte of a test string becomes one character.
    return QString::fromLatin1(latin1);
}

struct WholeCase {
    const char* text;
    // Inclusive bounds; a value outside them is refused, as 31 with the range 1 to 30 shows.
    int64_t min, max;
    std::optional<int64_t> value;
};

TEST(TypedNumber, WholeTextIsTheNumber)
{
    // Blanks around the number and one leading sign are allowed, and leading zeros do not mean
    // octal. The bounds are checked against the whole value, so 2147483648 fails the 32-bit range
    // and a 23-digit run fails even the 64-bit one without wrapping. Any blank inside, separator,
    // point, exponent, prefix or second sign refuses the text.
    const WholeCase cases[] = {
        {"1000", INT32_MIN, INT32_MAX, 1000},
        {" -25 ", INT32_MIN, INT32_MAX, -25},
        {"+7", INT32_MIN, INT32_MAX, 7},
        {"\t42\r\n", INT32_MIN, INT32_MAX, 42},
        {"007", INT32_MIN, INT32_MAX, 7},
        {"2147483647", INT32_MIN, INT32_MAX, INT32_MAX},
        {"-2147483648", INT32_MIN, INT32_MAX, INT32_MIN},
        {"2147483648", INT32_MIN, INT32_MAX, kNone},
        {"-2147483649", INT32_MIN, INT32_MAX, kNone},
        {"9223372036854775807", kWholeMin, kWholeMax, kWholeMax},
        {"-9223372036854775808", kWholeMin, kWholeMax, kWholeMin},
        {"9223372036854775808", kWholeMin, kWholeMax, kNone},
        {"99999999999999999999999", kWholeMin, kWholeMax, kNone},
        {"999999999999", -999'999'999'999, 999'999'999'999, 999'999'999'999},
        {"1000000000000", -999'999'999'999, 999'999'999'999, kNone},
        {"12ab", kWholeMin, kWholeMax, kNone},
        {"1.5", kWholeMin, kWholeMax, kNone},
        {"1,000", kWholeMin, kWholeMax, kNone},
        {"1e3", kWholeMin, kWholeMax, kNone},
        {"0x10", kWholeMin, kWholeMax, kNone},
        {"", kWholeMin, kWholeMax, kNone},
        {"   ", kWholeMin, kWholeMax, kNone},
        {"abc", kWholeMin, kWholeMax, kNone},
        {"-", kWholeMin, kWholeMax, kNone},
        {"+", kWholeMin, kWholeMax, kNone},
        {"- 5", kWholeMin, kWholeMax, kNone},
        {"+-5", kWholeMin, kWholeMax, kNone},
        {"5 5", kWholeMin, kWholeMax, kNone},
        {"31", 1, 30, kNone},
    };
    // The text goes into the failure message to name the failing row.
    for (const WholeCase& c : cases)
        EXPECT_EQ(WholeNumber(Text(c.text), c.min, c.max), c.value) << c.text;
}

TEST(TypedNumber, WholeTextTakesUnicodeBlanksAndOnlyAsciiDigits)
{
    // Blanks include Unicode spaces such as the no-break and em spaces, but only ASCII digits and
    // an ASCII sign are read.
    EXPECT_EQ(WholeNumber(QStringLiteral("\u00A05\u2003")), 5);
    EXPECT_EQ(WholeNumber(QStringLiteral("\u0665")), kNone) << "an Arabic-Indic five";
    EXPECT_EQ(WholeNumber(QStringLiteral("\uFF15")), kNone) << "a full-width five";
    EXPECT_EQ(WholeNumber(QStringLiteral("\u22125")), kNone) << "a minus sign";
}

TEST(TypedNumber, WholeWordOfAFileTakesOnlyAsciiBlanks)
{
    EXPECT_EQ(WholeNumber(QByteArrayView(" 12\t"), INT_MIN, INT_MAX), 12);
    EXPECT_EQ(WholeNumber(QByteArrayView("-3"), INT_MIN, INT_MAX), -3);
    // The byte form reads a word from a file, where only ASCII blanks count, so the high byte
    // after the 5 refuses it.
    EXPECT_EQ(WholeNumber(QByteArrayView("5\xA0"), INT_MIN, INT_MAX), kNone);
    EXPECT_EQ(WholeNumber(QByteArrayView("\xB5"), INT_MIN, INT_MAX), kNone);
    EXPECT_EQ(WholeNumber(QByteArrayView("2147483648"), INT_MIN, INT_MAX), kNone);
    EXPECT_EQ(WholeNumber(QByteArrayView("x"), INT_MIN, INT_MAX), kNone);
}

TEST(TypedNumber, WholeHexText)
{
    const struct {
        const char* text;
        // Inclusive upper bound; the form has no sign, so -1 and +1 are refused.
        uint64_t max;
        std::optional<uint64_t> value;
    } cases[] = {
        {"00ff", 0xFFFF, 0xFF},  {"0x00ff", 0xFFFF, 0xFF}, {" 0XAbC ", 0xFFFF, 0xABC},
        {"FFFF", 0xFFFF, 0xFFFF}, {"10000", 0xFFFF, std::nullopt}, {"0x", 0xFFFF, std::nullopt},
        {"", 0xFFFF, std::nullopt}, {"-1", 0xFFFF, std::nullopt}, {"+1", 0xFFFF, std::nullopt},
        {"0x-1", 0xFFFF, std::nullopt}, {"g1", 0xFFFF, std::nullopt}, {"FFFFFFFF", 0xFFFFFFFF, 0xFFFFFFFF},
    };
    // An optional 0x or 0X prefix is taken, but a prefix alone, any sign or a non-hex digit fails;
    // 10000 is one past the 0xFFFF bound.
    for (const auto& c : cases)
        EXPECT_EQ(WholeHexNumber(Text(c.text), c.max), c.value) << c.text;
}

struct LeadingCase {
    const char* text;
    int64_t min, max;
    // What happens when the digits lie outside min..max: Refuse gives nullopt, and Clamp gives the
    // nearer bound.
    OutOfRange outside;
    std::optional<int64_t> value;
};

TEST(TypedNumber, LeadingWholeNumberAsACScanReadsIt)
{
    // Short names keep each table row on one line.
    constexpr auto R = OutOfRange::Refuse;
    constexpr auto C = OutOfRange::Clamp;
    // Reading stops at the first non-digit, so 12abc gives 12 and 7,9 gives 7. A text with no
    // digit after the blanks and sign gives nullopt in either mode. Overflow follows the mode even
    // past 64 bits: with Clamp, 23 nines give INT32_MAX, while with Refuse, 99999999999 gives
    // nullopt. Clamp also lifts 5 to the lower bound 10.
    const LeadingCase cases[] = {
        {"90", INT32_MIN, INT32_MAX, C, 90},
        {"  -60", INT32_MIN, INT32_MAX, C, -60},
        {"+7", INT32_MIN, INT32_MAX, C, 7},
        {"12abc", INT32_MIN, INT32_MAX, C, 12},
        {"7,9", INT32_MIN, INT32_MAX, R, 7},
        {"120", INT32_MIN, INT32_MAX, R, 120},
        {"", INT32_MIN, INT32_MAX, C, kNone},
        {"abc", INT32_MIN, INT32_MAX, C, kNone},
        {"x1", INT32_MIN, INT32_MAX, R, kNone},
        {"-", INT32_MIN, INT32_MAX, C, kNone},
        {"- 5", INT32_MIN, INT32_MAX, R, kNone},
        {"+-5", INT32_MIN, INT32_MAX, R, kNone},
        {"99999999999", INT32_MIN, INT32_MAX, C, INT32_MAX},
        {"-99999999999", INT32_MIN, INT32_MAX, C, INT32_MIN},
        {"99999999999999999999999", INT32_MIN, INT32_MAX, C, INT32_MAX},
        {"99999999999", INT32_MIN, INT32_MAX, R, kNone},
        {"2147483647x", INT32_MIN, INT32_MAX, R, INT32_MAX},
        {"-2147483648", INT32_MIN, INT32_MAX, R, INT32_MIN},
        {"2147483648", INT32_MIN, INT32_MAX, R, kNone},
        {"-9223372036854775808", kWholeMin, kWholeMax, R, kWholeMin},
        {"9223372036854775807", kWholeMin, kWholeMax, R, kWholeMax},
        {"9223372036854775808", kWholeMin, kWholeMax, R, kNone},
        {"-9223372036854775809", kWholeMin, kWholeMax, R, kNone},
        {"-9223372036854775809", kWholeMin, kWholeMax, C, kWholeMin},
        {"5", 10, 20, C, 10},
        {"25", 10, 20, C, 20},
    };
    for (const LeadingCase& c : cases)
        EXPECT_EQ(LeadingWholeNumber(Text(c.text), c.min, c.max, c.outside), c.value) << c.text;
    EXPECT_EQ(LeadingWholeNumber(QStringLiteral("\u00A0\u200342")), 42) << "Unicode blanks before it";
    EXPECT_EQ(LeadingWholeNumber(QStringLiteral("\uFF15")), kNone) << "a full-width five";
}

TEST(TypedNumber, LeadingRealAsStrtodReadsIt)
{
    // A comma works as the point (2,5 is 2.5 and ,5 is 0.5), but only the first one counts (1,5,7
    // is 1.5). An exponent with no digits is left unread, so 1e is 1.0. In 0x and 0xg only the 0
    // is read, giving 0.0. Underflow gives a signed zero, but overflow gives nullopt.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2,5", 2.5},        {" 3.25s", 3.25},        {"+1", 1.0},          {"-0.5", -0.5},
        {"1e3", 1000.0},     {"1,5,7", 1.5},          {"7", 7.0},           {".5", 0.5},
        {"\t\r\n 2", 2.0},   {"1e", 1.0},             {"1e+2x", 100.0},     {"5.", 5.0},
        {"0x10", 16.0},      {"0X1p-3", 0.125},       {"-0x.8", -0.5},      {"0x", 0.0},
        {"0xg", 0.0},        {"1e-400", 0.0},         {"-1e-400", -0.0},    {"abc", std::nullopt},
        {"", std::nullopt},  {"+", std::nullopt},     {"-", std::nullopt},  {".", std::nullopt},
        {"+-5", std::nullopt}, {"-+5", std::nullopt}, {"- 5", std::nullopt}, {"1e400", std::nullopt},
        {"-1e400", std::nullopt}, {"x1", std::nullopt}, {",5", 0.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingReal(Text(c.text)), c.value) << c.text;
    // The value_or fallback would fail the check, so a nullopt cannot pass it.
    EXPECT_TRUE(std::signbit(LeadingReal(QStringLiteral("-1e-400")).value_or(1))) << "below the smallest double";
    EXPECT_GT(LeadingReal(QStringLiteral("1e-310")).value_or(0), 0) << "a subnormal double";
    // The words inf and nan are taken as numbers, unlike an overflowing one, which gives nullopt.
    EXPECT_EQ(LeadingReal(QStringLiteral("inf")), HUGE_VAL);
    EXPECT_EQ(LeadingReal(QStringLiteral("-Infinity")), -HUGE_VAL);
    EXPECT_TRUE(std::isnan(LeadingReal(QStringLiteral("nan")).value_or(0)));
    EXPECT_TRUE(std::isnan(LeadingReal(QStringLiteral("NAN(1)x")).value_or(0)));
}

// Blanks and signs are one rule for every number, whole or real.
TEST(TypedNumber, EveryRuleTakesTheSameBlanksAndSigns)
{
    // One row per text, holding the answer each of the three readers gives.
    const struct {
        QString text;
        std::optional<int64_t> whole;        // WholeNumber
        std::optional<int64_t> leadingWhole; // LeadingWholeNumber
        std::optional<double> leadingReal;   // LeadingReal
    } cases[] = {
        {QStringLiteral("5"), 5, 5, 5.0},
        {QStringLiteral("\u00A05"), 5, 5, 5.0},
        {QStringLiteral("\u2003\u00A0 -5"), -5, -5, -5.0},
        {QStringLiteral("\u3000+5\u00A0"), 5, 5, 5.0},
        {QStringLiteral("+-5"), kNone, kNone, std::nullopt},
        {QStringLiteral("-+5"), kNone, kNone, std::nullopt},
        {QStringLiteral("--5"), kNone, kNone, std::nullopt},
        {QStringLiteral("- 5"), kNone, kNone, std::nullopt},
        {QStringLiteral("\u22125"), kNone, kNone, std::nullopt}, // a minus sign
        {QStringLiteral("\uFF15"), kNone, kNone, std::nullopt},  // a full-width five
        {QStringLiteral("\u00A0"), kNone, kNone, std::nullopt},
    };
    for (const auto& c : cases) {
        // The text is converted so the failure message shows it readably.
        EXPECT_EQ(WholeNumber(c.text), c.whole) << c.text.toStdString();
        EXPECT_EQ(LeadingWholeNumber(c.text), c.leadingWhole) << c.text.toStdString();
        EXPECT_EQ(LeadingReal(c.text), c.leadingReal) << c.text.toStdString();
    }
}

} // namespace
