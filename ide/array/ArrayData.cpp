/*
 * Holds the board's array data as globals and converts between its 32-bit elements and cell text.
 * Four views reinterpret the same bits when shown and typed. Typed text is parsed in the C locale
 * by scanners built on std::from_chars, while the user's decimal point is applied only when
 * formatting. The window clamps keep a start and count pair inside the board's capacity.
 */
#include "ide/array/ArrayData.h"

#include "platform/ValueText.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

// Sized for the larger board, so either capacity fits in it.
std::array<uint32_t, kArrayBufferSize> ArrayBuffer{};
int ArrayStart = 0;
int ArrayCount = 0;
int ArrayCapacity = kKxrArrayCapacity;

int CapacityForBoard(uint32_t targetBoard)
{
    // Only board type 1 gets the full 65536 elements.
    return targetBoard == 1 ? kQmzArrayCapacity : kKxrArrayCapacity;
}

void ResetArrayData()
{
    ArrayBuffer.fill(0);
    ArrayStart = 0;
    ArrayCount = 0;
    ArrayCapacity = kKxrArrayCapacity;
}

namespace {

float BitsToFloat(uint32_t bits)
{
    // memcpy copies the bit pattern unchanged, so the bits 0x3F800000 become 1.0f.
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint32_t FloatToBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// A real in general form with up to 15 significant digits, with the
// locale's decimal point.
QString GeneralReal15(double x)
{
    // GeneralReal writes "." whatever the locale, so it is swapped for the locale's point; 1.5
    // shows as "1,5" under a comma locale.
    QString text = QString::fromStdString(GeneralReal(x, 15));
    const QString point = QLocale().decimalPoint();
    if (point != QStringLiteral("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

bool IsCSpace(char c)
{
    // The same set as C isspace in the C locale: space plus \t, \n, \v, \f and \r.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The text from its first non-blank character, with the sign taken off.
std::string AfterSign(QStringView text, bool& negative)
{
    // Converted to Latin-1 bytes so from_chars can read it; a character outside Latin-1 becomes
    // '?' and ends the number.
    const std::string s = text.toLatin1().toStdString();
    size_t i = 0;
    while (i < s.size() && IsCSpace(s[i]))
        ++i;
    negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    return s.substr(i);
}

} // namespace

// The same bits give, for example, -1 in Sint for 0x000000FF, -1 in Int for 0x0000FFFF and -1 in
// Dint for 0xFFFFFFFF.
QString FormatElement(uint32_t element, ArrayView view)
{
    switch (view) {
    case ArrayView::Sint:
        return QString::number(int8_t(element & 0xFF));
    case ArrayView::Int:
        return QString::number(int16_t(element & 0xFFFF));
    case ArrayView::Dint:
        return QString::number(int32_t(element));
    case ArrayView::Real:
        return GeneralReal15(double(BitsToFloat(element)));
    }
    return QString();
}

bool ScanInteger(QStringView text, int64_t& value)
{
    bool negative = false;
    const std::string rest = AfterSign(text, negative);
    // The digit check rejects a second sign or blank before from_chars.
    if (rest.empty() || rest[0] < '0' || rest[0] > '9')
        return false;
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    (void)end;
    // from_chars stops at the first non-digit, so "12abc" gives 12. Magnitudes above INT64_MAX,
    // including 9223372036854775808, fail.
    constexpr uint64_t kLimit = uint64_t(std::numeric_limits<int64_t>::max());
    if (error != std::errc() || magnitude > kLimit)
        return false;
    value = negative ? -int64_t(magnitude) : int64_t(magnitude);
    return true;
}

bool ScanReal(QStringView text, double& value)
{
    bool negative = false;
    const std::string rest = AfterSign(text, negative);
    // This check rejects "+-1" and "--1", which from_chars would otherwise read as a signed
    // number.
    if (rest.empty() || rest[0] == '-' || rest[0] == '+')
        return false;
    double magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude);
    (void)end;
    // Out-of-range text such as "1e400" sets an error and fails; "inf" and "nan" are accepted by
    // from_chars.
    if (error != std::errc())
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

CellScan ScanCell(QString& text, ArrayView view, uint32_t& element)
{
    if (view == ArrayView::Real) {
        // The converted text is written back, so the cell then shows "1.5" for a typed "1,5".
        text = QString::fromStdString(CommaToPoint(text.toStdString()));
        double v = 0;
        if (!ScanReal(text, v))
            return CellScan::NoNumber;
        const float f = float(v);
        // A finite double beyond float range, such as 1e39, becomes infinite when narrowed and is
        // refused; a typed "inf" passes because v is already infinite.
        if (std::isfinite(v) && !std::isfinite(f))
            return CellScan::OutOfRange;
        element = FloatToBits(f);
        return CellScan::Ok;
    }
    int64_t v = 0;
    if (!ScanInteger(text, v)) {
        // Digits beyond 64 bits are a number too, just one that does not fit.
        bool negative = false;
        const std::string rest = AfterSign(text, negative);
        return !rest.empty() && rest[0] >= '0' && rest[0] <= '9' ? CellScan::OutOfRange : CellScan::NoNumber;
    }
    // Every integer view stores the whole 32-bit value; e.g. 300 typed in Sint is stored as 300
    // and shows as 44 (0x12C & 0xFF).
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return CellScan::OutOfRange;
    element = uint32_t(int32_t(v));
    return CellScan::Ok;
}

// A count over capacity becomes capacity, with start 0. With capacity 49152, start 49000 and count
// 500, the count stays and start moves to 48652.
ArrayWindow ClampAfterCountChange(ArrayWindow window, int capacity)
{
    if (window.count > capacity)
        window.count = capacity;
    if (window.start + window.count > capacity)
        window.start = capacity - window.count;
    return window;
}

// With capacity 49152, start 50000 becomes 49151, and a count of 10 shrinks to 1.
ArrayWindow ClampAfterStartChange(ArrayWindow window, int capacity)
{
    if (window.start >= capacity)
        window.start = capacity - 1;
    if (window.start + window.count > capacity)
        window.count = capacity - window.start;
    return window;
}
