/*
 * Describes fixed-size records as named fields at byte offsets, and reads and writes the values
 * through little-endian helpers. A RecordLayout checks its fields once when it is built (names,
 * widths, bounds, ranges, overlaps) and indexes them by name. A RecordImage holds one zeroed
 * record's bytes and a pointer to its layout, so the layout must outlive it. Each accessor looks
 * the field up with Field, then calls a free Read/Write function at the element's offset.
 */
#include "platform/RecordLayout.h"

#include "platform/LittleEndian.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

QString NameText(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }

bool NumberWidth(int width) { return width == 1 || width == 2 || width == 4; }

// Returns the first problem with one field, or an empty text; the checks run in this order and the
// first failing one wins.
QString RowProblem(int size, const RecordField& f)
{
    const QString name = NameText(f.name);
    if (f.name.empty())
        return QStringLiteral("a field at byte %1 has no name").arg(f.offset);
    if (f.IsNumber() && !NumberWidth(f.width))
        return QStringLiteral("%1 is a number of %2 bytes (1, 2 or 4 expected)").arg(name).arg(f.width);
    if (f.kind == FieldKind::Utf16 && f.width % 2 != 0)
        return QStringLiteral("%1 holds half a UTF-16 unit").arg(name);
    if (f.IsReal() && f.width != 4 && f.width != 8)
        return QStringLiteral("%1 is a real of %2 bytes (4 or 8 expected)").arg(name).arg(f.width);
    if (f.width <= 0 || f.count <= 0)
        return QStringLiteral("%1 is empty").arg(name);
    // The elements of a repeated field may not overlap one another.
    if (f.count > 1 && f.Stride() < f.width)
        return QStringLiteral("%1 repeats every %2 bytes but is %3 bytes wide").arg(name).arg(f.Stride()).arg(f.width);
    if (f.offset < 0 || f.End() > size)
        return QStringLiteral("%1 runs past the end of the record (%2 bytes)").arg(name).arg(size);
    // A range applies only to number fields and needs min no greater than max.
    if (f.hasRange && (!f.IsNumber() || f.min > f.max))
        return QStringLiteral("%1 has an unusable range").arg(name);
    return {};
}

} // namespace

int64_t RecordField::Lowest() const
{
    if (hasRange)
        return min;
    // Example: a signed field of width 2 spans -32768 to 32767, and an unsigned one spans 0 to
    // 65535. Width 4 unsigned gives 4294967295, which still fits int64_t.
    if (kind == FieldKind::Signed)
        return -(int64_t(1) << (8 * width - 1));
    return 0;
}

int64_t RecordField::Highest() const
{
    if (hasRange)
        return max;
    if (kind == FieldKind::Signed)
        return (int64_t(1) << (8 * width - 1)) - 1;
    return (int64_t(1) << (8 * width)) - 1;
}

int64_t ReadNumber(const uint8_t* record, const RecordField& f, int index)
{
    const uint8_t* p = record + f.ElementOffset(index);
    if (f.kind == FieldKind::Signed)
        return le::GetSigned(p, f.width);
    return le::GetUnsigned(p, f.width);
}

void WriteNumber(uint8_t* record, const RecordField& f, int64_t value, int index)
{
    // The value is cut to its low 32 bits with no range check here. For example, -1 becomes
    // 0xFFFFFFFF before it is stored.
    le::PutUnsigned(record + f.ElementOffset(index), f.width, static_cast<uint32_t>(value));
}

QByteArray ReadText(const uint8_t* record, const RecordField& f, int index)
{
    const char* p = reinterpret_cast<const char*>(record + f.ElementOffset(index));
    // The text ends at the first zero byte or at the field's width, whichever comes first, so a
    // full field needs no terminator.
    return QByteArray(p, qsizetype(strnlen(p, size_t(f.width))));
}

void WriteText(uint8_t* record, const RecordField& f, const QByteArray& text, int index)
{
    uint8_t* p = record + f.ElementOffset(index);
    // A Text field keeps its last byte for the terminator; other kinds may fill the whole width.
    // Example: with width 8, "ABCDEFGHIJ" is stored as "ABCDEFG" and a zero.
    const int room = f.kind == FieldKind::Text ? f.width - 1 : f.width;
    const int n = std::min(int(text.size()), room);
    // Clearing first leaves every byte after the text zero.
    std::memset(p, 0, size_t(f.width));
    std::memcpy(p, text.constData(), size_t(n));
}

QString ReadUtf16(const uint8_t* record, const RecordField& f, int index)
{
    const uint8_t* p = record + f.ElementOffset(index);
    QString text;
    for (int i = 0; i < f.width / 2; ++i) {
        const char16_t unit = le::GetU16(p + 2 * i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

void WriteUtf16(uint8_t* record, const RecordField& f, const QString& text, int index)
{
    uint8_t* p = record + f.ElementOffset(index);
    std::memset(p, 0, size_t(f.width));
    // The last unit always stays zero, so a field of width 10 holds at most 4 units.
    const int n = std::min(int(text.size()), f.width / 2 - 1);
    for (int i = 0; i < n; ++i)
        le::PutU16(p + 2 * i, text[i].unicode());
}

double RoundToSingle(double value)
{
    using single = std::numeric_limits<float>;
    // Beyond the largest single a value rounds to it or to an infinity as an
    // IEEE conversion does (a plain cast is undefined there): half a step past
    // the largest single and more is an infinity.
    if (std::isfinite(value) && std::fabs(value) > double(single::max())) {
        // 2^128 - 2^103 is the midpoint between the largest single (2^128 - 2^104) and 2^128. From
        // there up, round-to-nearest gives infinity.
        const double overflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
        return std::copysign(std::fabs(value) >= overflow ? double(single::infinity()) : double(single::max()), value);
    }
    // Inside the single range the cast rounds to nearest; NaN and infinities pass through it
    // unchanged.
    return double(float(value));
}

double ReadReal(const uint8_t* record, const RecordField& f, int index)
{
    const uint8_t* p = record + f.ElementOffset(index);
    // Check lets only widths 4 and 8 through for reals, so any width other than 4 is read as a
    // double.
    if (f.width == 4)
        return double(std::bit_cast<float>(le::GetU32(p)));
    return std::bit_cast<double>(le::GetU64(p));
}

void WriteReal(uint8_t* record, const RecordField& f, double value, int index)
{
    uint8_t* p = record + f.ElementOffset(index);
    if (f.width == 4)
        le::PutU32(p, std::bit_cast<uint32_t>(float(RoundToSingle(value))));
    else
        le::PutU64(p, std::bit_cast<uint64_t>(value));
}

RecordLayout::RecordLayout(std::string_view name, int size, std::vector<RecordField> fields)
    : m_name(name), m_size(size), m_fields(std::move(fields))
{
    // A layout with a problem is still indexed and kept; only the debug assert stops on it.
    m_problem = Check(m_size, m_fields);
    // With a duplicate name, emplace keeps the first field's index.
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_index.emplace(m_fields[i].name, i);
    Q_ASSERT_X(m_problem.isEmpty(), "RecordLayout", qPrintable(NameText(name) + QStringLiteral(": ") + m_problem));
}

QString RecordLayout::Check(int size, const std::vector<RecordField>& fields)
{
    if (size <= 0)
        return QStringLiteral("the record has no bytes");
    // The owner of every byte, to find two fields sharing one.
    std::vector<int> owner(size_t(size), -1);
    std::unordered_map<std::string_view, int> names;
    for (size_t i = 0; i < fields.size(); ++i) {
        const RecordField& f = fields[i];
        if (const QString problem = RowProblem(size, f); !problem.isEmpty())
            return problem;
        if (!names.emplace(f.name, int(i)).second)
            return QStringLiteral("%1 is listed twice").arg(NameText(f.name));
        for (int e = 0; e < f.count; ++e) {
            // Each byte of each element is claimed in turn. Example: a field at offset 0 of width
            // 4 and a later one at offset 2 report an overlap at byte 2.
            for (int b = f.ElementOffset(e); b < f.ElementOffset(e) + f.width; ++b) {
                int& o = owner[size_t(b)];
                if (o >= 0)
                    return QStringLiteral("%1 overlaps %2 at byte %3")
                        .arg(NameText(f.name), NameText(fields[size_t(o)].name))
                        .arg(b);
                o = int(i);
            }
        }
    }
    return {};
}

const RecordField* RecordLayout::Find(std::string_view name) const
{
    const auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_fields[it->second];
}

const RecordField& RecordLayout::Field(std::string_view name) const
{
    const RecordField* f = Find(name);
    // In debug builds an unknown name stops the program here.
    Q_ASSERT_X(f, "RecordLayout::Field", qPrintable(NameText(m_name) + QStringLiteral(" has no field ") + NameText(name)));
    if (!f) {
        // Release builds: a harmless zero-width stand-in that reads 0 and writes nothing.
        static const RecordField none = field::Bytes("?", 0, 0);
        return none;
    }
    return *f;
}

// The subset keeps the record's size and the listed fields in the order given. Unknown names are
// dropped after the debug assert, and the new layout is checked again by its constructor.
RecordLayout RecordLayout::Subset(std::string_view name, std::initializer_list<std::string_view> names) const
{
    std::vector<RecordField> fields;
    for (std::string_view n : names) {
        const RecordField* f = Find(n);
        Q_ASSERT_X(f, "RecordLayout::Subset", qPrintable(NameText(n)));
        if (f)
            fields.push_back(*f);
    }
    return RecordLayout(name, m_size, std::move(fields));
}

// A new image is all zero bytes, as many as the layout's size.
RecordImage::RecordImage(const RecordLayout& layout) : m_layout(&layout), m_bytes(size_t(layout.Size()), 0) {}

QByteArray RecordImage::ToByteArray() const
{
    return QByteArray(reinterpret_cast<const char*>(m_bytes.data()), qsizetype(m_bytes.size()));
}

bool RecordImage::Assign(const uint8_t* bytes, size_t size)
{
    // The size must equal the layout's exactly, and a null pointer is accepted only with size 0.
    // On failure the bytes are left unchanged.
    if (size != m_bytes.size() || (size > 0 && !bytes))
        return false;
    std::memcpy(m_bytes.data(), bytes, size);
    return true;
}

bool RecordImage::Assign(const QByteArray& bytes)
{
    return Assign(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

void RecordImage::Fill(uint8_t value) { std::fill(m_bytes.begin(), m_bytes.end(), value); }

namespace {
// A zero-width field reads nothing; an element past the row's count is a programmer error.
bool ElementOk(const RecordField& f, int index)
{
    // The assert fires only for fields with width, so the zero-width field Field returns for an
    // unknown name fails quietly.
    const bool ok = f.width > 0 && index >= 0 && index < f.count;
    Q_ASSERT_X(ok || f.width == 0, "RecordImage", qPrintable(NameText(f.name)));
    return ok;
}
} // namespace

int64_t RecordImage::Get(std::string_view name, int index) const
{
    const RecordField& f = m_layout->Field(name);
    // A field that is not a number reads as 0, and Set leaves it unchanged. The text accessors do
    // not check the kind, so they read or write any field's bytes.
    return ElementOk(f, index) && f.IsNumber() ? ReadNumber(Data(), f, index) : 0;
}

void RecordImage::Set(std::string_view name, int64_t value, int index)
{
    const RecordField& f = m_layout->Field(name);
    if (ElementOk(f, index) && f.IsNumber())
        WriteNumber(Data(), f, value, index);
}

QByteArray RecordImage::Text(std::string_view name, int index) const
{
    const RecordField& f = m_layout->Field(name);
    return ElementOk(f, index) ? ReadText(Data(), f, index) : QByteArray();
}

void RecordImage::SetText(std::string_view name, const QByteArray& text, int index)
{
    const RecordField& f = m_layout->Field(name);
    if (ElementOk(f, index))
        WriteText(Data(), f, text, index);
}

QString RecordImage::Utf16Text(std::string_view name, int index) const
{
    const RecordField& f = m_layout->Field(name);
    return ElementOk(f, index) ? ReadUtf16(Data(), f, index) : QString();
}

void RecordImage::SetUtf16Text(std::string_view name, const QString& text, int index)
{
    const RecordField& f = m_layout->Field(name);
    if (ElementOk(f, index))
        WriteUtf16(Data(), f, text, index);
}

double RecordImage::Real(std::string_view name, int index) const
{
    const RecordField& f = m_layout->Field(name);
    // A field that is not a real reads as 0, and SetReal leaves it unchanged.
    return ElementOk(f, index) && f.IsReal() ? ReadReal(Data(), f, index) : 0;
}

void RecordImage::SetReal(std::string_view name, double value, int index)
{
    const RecordField& f = m_layout->Field(name);
    if (ElementOk(f, index) && f.IsReal())
        WriteReal(Data(), f, value, index);
}
