/*
 * Parses numbers from typed text and file bytes in C notation, and formats reals for display.
 * Whole numbers go through ScanSignedDigits, which reads a sign and digits into a saturating
 * unsigned magnitude. InRange then turns that magnitude into an int64_t and refuses or clamps it
 * against min..max. WholeNumber needs the trimmed text to end where the digits end, while
 * LeadingWholeNumber skips only leading blanks. Reals go through strtod_l in a C locale made once.
 */
#include "platform/TypedNumber.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <locale.h>

namespace {

bool IsAsciiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// How many blanks the text starts with.
qsizetype BlanksBefore(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

char16_t At(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

char16_t At(QByteArrayView text, qsizetype i)
{
    // Each byte is taken as its unsigned value, so bytes above 0x7F are never digits or signs.
    return char16_t(uint8_t(text[i]));
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A sign and its digits, read from `at` on: whether there was a digit, the
// sign, the magnitude (held at 2^63 + 1 once it is beyond every int64_t) and
// where the digits end.
struct Digits {
    bool any = false;
    bool negative = false;
    uint64_t magnitude = 0;
    qsizetype end = 0;
};

// 2^63 + 1 lies beyond both ends of int64_t: it is above 2^63, the magnitude of kWholeMin, and so
// above kWholeMax too; once reached it stays.
constexpr uint64_t kBeyond = uint64_t(1) << 63 | 1;

template <class Text>
Digits ScanSignedDigits(const Text& text, qsizetype at)
{
    Digits d;
    if (at < text.size() && (At(text, at) == u'+' || At(text, at) == u'-'))
        d.negative = At(text, at++) == u'-';
    for (; at < text.size() && IsDigit(At(text, at)); ++at) {
        d.any = true;
        const uint64_t digit = At(text, at) - u'0';
        // Saturates instead of wrapping: past kBeyond/10 a multiply could overflow, so it jumps to
        // kBeyond, and otherwise min caps the result. "-9223372036854775808" ends at exactly 2^63,
        // one below kBeyond.
        d.magnitude = d.magnitude > kBeyond / 10 ? kBeyond : std::min(d.magnitude * 10 + digit, kBeyond);
    }
    d.end = at;
    return d;
}

std::optional<int64_t> InRange(const Digits& d, int64_t min, int64_t max, OutOfRange outside)
{
    constexpr uint64_t kMinMagnitude = uint64_t(1) << 63;
    // A negative magnitude of exactly 2^63 is kWholeMin, so only a larger one is below range; for
    // "-5" the unsigned 0 - 5 converts back to -5.
    const bool below = d.negative && d.magnitude > kMinMagnitude;
    const bool above = !d.negative && d.magnitude > uint64_t(kWholeMax);
    if (!below && !above) {
        const int64_t value = d.negative ? int64_t(0 - d.magnitude) : int64_t(d.magnitude);
        if (value >= min && value <= max)
            return value;
        if (outside == OutOfRange::Refuse)
            return std::nullopt;
        // With Clamp a value outside min..max goes to the nearer end: 150 with 0..100 gives 100.
        return value < min ? min : max;
    }
    if (outside == OutOfRange::Refuse)
        return std::nullopt;
    // Magnitudes beyond int64_t clamp by sign: a huge negative gives min, a huge positive gives
    // max.
    return below ? min : max;
}

template <class Text>
std::optional<int64_t> Whole(const Text& trimmed, int64_t min, int64_t max)
{
    const Digits d = ScanSignedDigits(trimmed, 0);
    // A sign alone, or anything after the digits, gives none: in the 5 characters of "12 kg" the
    // digits end at 2.
    if (!d.any || d.end != trimmed.size())
        return std::nullopt;
    return InRange(d, min, max, OutOfRange::Refuse);
}

QByteArrayView TrimmedAscii(QByteArrayView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && IsAsciiBlank(text[begin]))
        ++begin;
    while (end > begin && IsAsciiBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

std::optional<int64_t> WholeNumber(QStringView text, int64_t min, int64_t max)
{
    return Whole(text.trimmed(), min, max);
}

std::optional<int64_t> WholeNumber(QByteArrayView text, int64_t min, int64_t max)
{
    return Whole(TrimmedAscii(text), min, max);
}

std::optional<uint64_t> WholeHexNumber(QStringView text, uint64_t max)
{
    QStringView t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t = t.sliced(2);
    // A sign is refused before the conversion, and a bare "0x" leaves nothing and gives none.
    if (t.isEmpty() || t.startsWith(u'-') || t.startsWith(u'+'))
        return std::nullopt;
    bool ok = false;
    const qulonglong raw = t.toULongLong(&ok, 16);
    // A value above max gives none and is not clamped.
    if (!ok || raw > max)
        return std::nullopt;
    return uint64_t(raw);
}

std::optional<int64_t> LeadingWholeNumber(QStringView text, int64_t min, int64_t max, OutOfRange outside)
{
    const Digits d = ScanSignedDigits(text, BlanksBefore(text));
    if (!d.any)
        return std::nullopt;
    return InRange(d, min, max, outside);
}

std::optional<double> LeadingReal(QStringView text)
{
    // Past the blanks every character strtod takes is ASCII: the bytes of the
    // rest, with a decimal comma made a point, read as the text does.
    const QStringView rest = text.sliced(BlanksBefore(text));
    QByteArray number = rest.toUtf8();
    // Only the first comma becomes a point: "1,5" reads 1.5, while in "1,5,7" the second comma
    // ends the number.
    if (const qsizetype comma = number.indexOf(','); comma >= 0)
        number[comma] = '.';
    // Made on the first call only, so strtod_l reads a point whatever the process locale is.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* stop = nullptr;
    // errno is cleared so that an ERANGE can only come from this strtod_l.
    errno = 0;
    const double value = strtod_l(number.constData(), &stop, c);
    // stop left at the start means strtod_l took nothing: no number.
    if (stop == number.constData())
        return std::nullopt;
    if (errno == ERANGE && std::isinf(value))
        return std::nullopt; // beyond a double; below its smallest it reads as zero or the nearest
    return value;
}

QString MaxDecimalsText(double value, int decimals)
{
    // Rounds to `decimals` places before zeros are dropped: 2.5 with 3 gives "2.500", then "2.5";
    // 3.0 gives "3".
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        // Zeros are dropped only after a point, so "100" keeps its zeros.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // -0.0001 with 2 prints "-0.00", which trims to "-0" and is shown as "0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}
