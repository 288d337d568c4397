#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// A binary record the program keeps (a settings file, a board configuration
// image, a parameter record, a machine's settings) described by one table of
// fields: name, offset, width, kind and the range the record allows. Every
// record is little-endian and packed field by field (platform/LittleEndian.h).
//
// Two in-memory forms share the table:
//
//  * RecordImage: the record's bytes with typed access by field name. Bytes no
//    field covers (reserved ranges, spare blocks) are simply kept as they were
//    read, so a record read from a board or a file goes back unchanged except
//    for the fields the program set. This is the form for the large records and
//    for every record a window is bound to (platform/ControlBinding.h):
//
//        const RecordLayout& QptxLayout()
//        {
//            static const RecordLayout layout("QptxSettingsRecord", 1332, {
//                field::U16("LabelLength", 0x000).Range(1, 9999),
//                field::S32("Offset", 0x004),
//                field::U16("UnitSpeed", 0x100).Array(8, 0x20),   // one row, eight units
//                field::Text("RecipeName", 0x200, 32),
//            });
//            return layout;
//        }
//        RecordImage rec(QptxLayout());
//        rec.Assign(bytes);                      // whole image, size checked
//        rec.Set("UnitSpeed", 120, 3);           // unit 3
//        const auto len = rec.Get("LabelLength");
//        file.write(rec.Bytes());                // reserved bytes as read
//
//  * StructCodec<T>: a struct with named members, each row bound to a member
//    pointer, packed into and unpacked from the bytes. Pack writes only the
//    listed fields, so packing over the bytes last read keeps reserved bytes:
//
//        static const StructCodec<SettingsRecord> codec("SettingsRecord", 3188, {
//            Bind<&SettingsRecord::ComPort>(field::U32("ComPort", 0x000)),
//            Bind<&SettingsRecord::IpAddress>(field::Text("IpAddress", 0xC59, 23)),
//        });
//
// A field repeated with a stride (PDO entries, per-unit blocks, a table of
// points) is one row with Array(count, stride). A table is checked when it is
// built: every element inside the record, no two fields sharing a byte, every
// name unique. A table that fails is a programmer error (asserted in debug
// builds; Problem() says what is wrong and each record's test checks it).

enum class FieldKind : uint8_t {
    Unsigned, // 1, 2 or 4 bytes
    Signed,   // 1, 2 or 4 bytes, two's complement
    Text,     // 8-bit characters ended by a NUL within the width (at most width - 1 characters)
    Chars,    // 8-bit characters padded with NULs; may fill the whole width
    Utf16,    // UTF-16 code units (width in bytes), ended by a NUL unit
    Bytes,    // a run of bytes taken as they are
    Real,     // an IEEE real: 4 bytes single precision or 8 bytes double precision
};

struct RecordField {
    std::string_view name;
    int offset = 0;
    int width = 0; // bytes of one element
    FieldKind kind = FieldKind::Unsigned;
    int count = 1;  // elements
    int stride = 0; // bytes from one element to the next (0: the width)
    bool hasRange = false;
    int64_t min = 0;
    int64_t max = 0;

    // The values the record allows (numbers only).
    constexpr RecordField Range(int64_t lo, int64_t hi) const
    {
        RecordField f = *this;
        f.hasRange = true;
        f.min = lo;
        f.max = hi;
        return f;
    }
    // The field repeated n times, every `step` bytes (0: packed one after the other).
    constexpr RecordField Array(int n, int step = 0) const
    {
        RecordField f = *this;
        f.count = n;
        f.stride = step;
        return f;
    }

    constexpr bool IsNumber() const { return kind == FieldKind::Unsigned || kind == FieldKind::Signed; }
    constexpr bool IsReal() const { return kind == FieldKind::Real; }
    constexpr int Stride() const { return stride != 0 ? stride : width; }
    constexpr int ElementOffset(int index) const { return offset + index * Stride(); }
    // The first byte past the last element.
    constexpr int End() const { return ElementOffset(count - 1) + width; }
    // The lowest and highest value: the range, else what the width holds.
    int64_t Lowest() const;
    int64_t Highest() const;
    bool Allows(int64_t value) const { return value >= Lowest() && value <= Highest(); }
};

// The kinds of row, by width.
namespace field {
constexpr RecordField Number(std::string_view name, int offset, int width, FieldKind kind)
{
    RecordField f;
    f.name = name;
    f.offset = offset;
    f.width = width;
    f.kind = kind;
    return f;
}
constexpr RecordField U8(std::string_view name, int offset) { return Number(name, offset, 1, FieldKind::Unsigned); }
constexpr RecordField U16(std::string_view name, int offset) { return Number(name, offset, 2, FieldKind::Unsigned); }
constexpr RecordField U32(std::string_view name, int offset) { return Number(name, offset, 4, FieldKind::Unsigned); }
constexpr RecordField S8(std::string_view name, int offset) { return Number(name, offset, 1, FieldKind::Signed); }
constexpr RecordField S16(std::string_view name, int offset) { return Number(name, offset, 2, FieldKind::Signed); }
constexpr RecordField S32(std::string_view name, int offset) { return Number(name, offset, 4, FieldKind::Signed); }
constexpr RecordField Text(std::string_view name, int offset, int width) { return Number(name, offset, width, FieldKind::Text); }
constexpr RecordField Chars(std::string_view name, int offset, int width) { return Number(name, offset, width, FieldKind::Chars); }
// `units` UTF-16 code units (2 * units bytes).
constexpr RecordField Utf16(std::string_view name, int offset, int units) { return Number(name, offset, 2 * units, FieldKind::Utf16); }
constexpr RecordField Bytes(std::string_view name, int offset, int width) { return Number(name, offset, width, FieldKind::Bytes); }
constexpr RecordField F32(std::string_view name, int offset) { return Number(name, offset, 4, FieldKind::Real); }
constexpr RecordField F64(std::string_view name, int offset) { return Number(name, offset, 8, FieldKind::Real); }
} // namespace field

// Element access on a record's bytes (the caller's buffer holds the whole record).
// A number is read sign-extended for Signed fields; writing stores the low bytes.
int64_t ReadNumber(const uint8_t* record, const RecordField& f, int index = 0);
void WriteNumber(uint8_t* record, const RecordField& f, int64_t value, int index = 0);
// Text and Chars: the bytes up to the first NUL. Writing cuts to what the field
// holds and fills the rest with NULs.
QByteArray ReadText(const uint8_t* record, const RecordField& f, int index = 0);
void WriteText(uint8_t* record, const RecordField& f, const QByteArray& text, int index = 0);
QString ReadUtf16(const uint8_t* record, const RecordField& f, int index = 0);
void WriteUtf16(uint8_t* record, const RecordField& f, const QString& text, int index = 0);
// Real: the IEEE bits, low byte first. A 4-byte field holds the value rounded
// to single precision (a value beyond a single's range becomes an infinity).
double ReadReal(const uint8_t* record, const RecordField& f, int index = 0);
void WriteReal(uint8_t* record, const RecordField& f, double value, int index = 0);
// A value as a single-precision real holds it.
double RoundToSingle(double value);

class RecordLayout {
public:
    RecordLayout(std::string_view name, int size, std::vector<RecordField> fields);

    // Empty when the table is sound, else its first fault ("Speed runs past the
    // end of the record", "Mode overlaps Flags at byte 12", ...).
    static QString Check(int size, const std::vector<RecordField>& fields);

    std::string_view Name() const { return m_name; }
    int Size() const { return m_size; }
    const std::vector<RecordField>& Fields() const { return m_fields; }
    bool IsSound() const { return m_problem.isEmpty(); }
    const QString& Problem() const { return m_problem; }

    // The row of that name, or nullptr.
    const RecordField* Find(std::string_view name) const;
    // The row of that name; an unknown name is a programmer error (asserted).
    const RecordField& Field(std::string_view name) const;

    // A layout of the same size holding only the named rows (the fields one
    // family of a record uses). Unknown names are asserted.
    RecordLayout Subset(std::string_view name, std::initializer_list<std::string_view> names) const;

private:
    std::string_view m_name;
    int m_size;
    std::vector<RecordField> m_fields;
    std::unordered_map<std::string_view, size_t> m_index;
    QString m_problem;
};

// A record's bytes with typed access by field name. The layout must outlive it.
class RecordImage {
public:
    explicit RecordImage(const RecordLayout& layout); // all bytes zero

    const RecordLayout& Layout() const { return *m_layout; }
    int Size() const { return int(m_bytes.size()); }
    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    QByteArray ToByteArray() const;

    // Takes a whole record. Bytes of another size are refused (false) and the
    // image is left as it was.
    bool Assign(const uint8_t* bytes, size_t size);
    bool Assign(const QByteArray& bytes);
    void Fill(uint8_t value);

    int64_t Get(std::string_view name, int index = 0) const;
    void Set(std::string_view name, int64_t value, int index = 0);
    int64_t Get(const RecordField& f, int index = 0) const { return ReadNumber(Data(), f, index); }
    void Set(const RecordField& f, int64_t value, int index = 0) { WriteNumber(Data(), f, value, index); }
    QByteArray Text(std::string_view name, int index = 0) const;
    void SetText(std::string_view name, const QByteArray& text, int index = 0);
    QString Utf16Text(std::string_view name, int index = 0) const;
    void SetUtf16Text(std::string_view name, const QString& text, int index = 0);
    double Real(std::string_view name, int index = 0) const;
    void SetReal(std::string_view name, double value, int index = 0);

    bool operator==(const RecordImage& other) const { return m_bytes == other.m_bytes; }

private:
    const RecordLayout* m_layout;
    std::vector<uint8_t> m_bytes;
};

// ---- A struct bound to a layout by member pointers ----

template <typename T>
struct StructRow {
    RecordField field;
    void (*put)(const T&, uint8_t* record, const RecordField&);
    void (*get)(T&, const uint8_t* record, const RecordField&);
};

namespace record_detail {
template <typename> struct MemberOf;
template <typename C, typename M> struct MemberOf<M C::*> {
    using Class = C;
    using Type = M;
};
template <typename> struct IsStdArray : std::false_type {};
template <typename E, size_t N> struct IsStdArray<std::array<E, N>> : std::true_type {};

template <typename M>
void PutValue(const M& value, uint8_t* record, const RecordField& f, int index)
{
    if constexpr (std::is_arithmetic_v<M> || std::is_enum_v<M>) {
        if constexpr (std::is_floating_point_v<M>)
            if (f.IsReal()) {
                WriteReal(record, f, double(value), index);
                return;
            }
        WriteNumber(record, f, int64_t(value), index);
    } else {
        static_assert(IsStdArray<M>::value, "a bound member is a number, an enum or a std::array");
        using E = typename M::value_type;
        if constexpr (sizeof(E) == 1 && !std::is_same_v<E, bool>) {
            // text or a byte run copied whole (a number array of bytes is bound per element below)
            if (f.IsNumber()) {
                for (int i = 0; i < f.count && i < int(value.size()); ++i)
                    WriteNumber(record, f, int64_t(value[size_t(i)]), i);
            } else {
                uint8_t* p = record + f.ElementOffset(index);
                for (int i = 0; i < f.width && i < int(value.size()); ++i)
                    p[i] = uint8_t(value[size_t(i)]);
            }
        } else if constexpr (std::is_same_v<E, char16_t>) {
            uint8_t* p = record + f.ElementOffset(index);
            for (int i = 0; i < f.width / 2 && i < int(value.size()); ++i) {
                p[2 * i] = uint8_t(value[size_t(i)] & 0xFF);
                p[2 * i + 1] = uint8_t(value[size_t(i)] >> 8);
            }
        } else {
            for (int i = 0; i < f.count && i < int(value.size()); ++i)
                PutValue(value[size_t(i)], record, f, i);
        }
    }
}

template <typename M>
void GetValue(M& value, const uint8_t* record, const RecordField& f, int index)
{
    if constexpr (std::is_arithmetic_v<M> || std::is_enum_v<M>) {
        if constexpr (std::is_floating_point_v<M>)
            if (f.IsReal()) {
                value = static_cast<M>(ReadReal(record, f, index));
                return;
            }
        value = static_cast<M>(ReadNumber(record, f, index));
    } else {
        using E = typename M::value_type;
        if constexpr (sizeof(E) == 1 && !std::is_same_v<E, bool>) {
            if (f.IsNumber()) {
                for (int i = 0; i < f.count && i < int(value.size()); ++i)
                    value[size_t(i)] = static_cast<E>(ReadNumber(record, f, i));
            } else {
                const uint8_t* p = record + f.ElementOffset(index);
                for (int i = 0; i < f.width && i < int(value.size()); ++i)
                    value[size_t(i)] = static_cast<E>(p[i]);
            }
        } else if constexpr (std::is_same_v<E, char16_t>) {
            const uint8_t* p = record + f.ElementOffset(index);
            for (int i = 0; i < f.width / 2 && i < int(value.size()); ++i)
                value[size_t(i)] = static_cast<char16_t>(p[2 * i] | p[2 * i + 1] << 8);
        } else {
            for (int i = 0; i < f.count && i < int(value.size()); ++i)
                GetValue(value[size_t(i)], record, f, i);
        }
    }
}
} // namespace record_detail

// A row bound to a member: a number or enum (a float or double for a Real row);
// a std::array of numbers (an Array row, one element per item); a std::array of 1-byte items for a Text, Chars or
// Bytes row; a std::array<char16_t, N> for a Utf16 row.
template <auto Member>
StructRow<typename record_detail::MemberOf<decltype(Member)>::Class> Bind(RecordField f)
{
    using T = typename record_detail::MemberOf<decltype(Member)>::Class;
    return {f,
            [](const T& r, uint8_t* record, const RecordField& fl) { record_detail::PutValue(r.*Member, record, fl, 0); },
            [](T& r, const uint8_t* record, const RecordField& fl) { record_detail::GetValue(r.*Member, record, fl, 0); }};
}

// A row bound to one member of every element of a std::array of blocks
// (units[i].speed for an Array row of units.size() elements).
template <auto Blocks, auto Member>
StructRow<typename record_detail::MemberOf<decltype(Blocks)>::Class> BindEach(RecordField f)
{
    using T = typename record_detail::MemberOf<decltype(Blocks)>::Class;
    return {f,
            [](const T& r, uint8_t* record, const RecordField& fl) {
                const auto& blocks = r.*Blocks;
                for (int i = 0; i < fl.count && i < int(blocks.size()); ++i)
                    record_detail::PutValue(blocks[size_t(i)].*Member, record, fl, i);
            },
            [](T& r, const uint8_t* record, const RecordField& fl) {
                auto& blocks = r.*Blocks;
                for (int i = 0; i < fl.count && i < int(blocks.size()); ++i)
                    record_detail::GetValue(blocks[size_t(i)].*Member, record, fl, i);
            }};
}

template <typename T>
class StructCodec {
public:
    StructCodec(std::string_view name, int size, std::vector<StructRow<T>> rows)
        : m_rows(std::move(rows)), m_layout(name, size, FieldsOf(m_rows))
    {
    }

    const RecordLayout& Layout() const { return m_layout; }
    int Size() const { return m_layout.Size(); }

    // Writes the listed fields into `record` (Size() bytes); other bytes stay.
    void Pack(const T& value, uint8_t* record) const
    {
        for (const StructRow<T>& row : m_rows)
            row.put(value, record, row.field);
    }
    // Reads the listed fields from `record` (Size() bytes); other members stay.
    void Unpack(const uint8_t* record, T& value) const
    {
        for (const StructRow<T>& row : m_rows)
            row.get(value, record, row.field);
    }
    // The whole record: the listed fields over `base` (zeros when it is empty).
    std::vector<uint8_t> ToBytes(const T& value, const std::vector<uint8_t>& base = {}) const
    {
        std::vector<uint8_t> bytes = base.size() == size_t(Size()) ? base : std::vector<uint8_t>(size_t(Size()), 0);
        Pack(value, bytes.data());
        return bytes;
    }

private:
    static std::vector<RecordField> FieldsOf(const std::vector<StructRow<T>>& rows)
    {
        std::vector<RecordField> fields;
        fields.reserve(rows.size());
        for (const StructRow<T>& row : rows)
            fields.push_back(row.field);
        return fields;
    }

    std::vector<StructRow<T>> m_rows;
    RecordLayout m_layout;
};
