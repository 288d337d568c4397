// The record-layout table: refused tables, element access, the byte image and
// a struct bound by member pointers, over a record filled with a distinct pattern.
#include "platform/LittleEndian.h"
#include "platform/RecordLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

// Bytes go low first: 0x12345678 is stored 78 56 34 12, so the 16-bit read at b+2 sees 34 12 as
// 0x1234.
TEST(LittleEndian, LowByteFirstAndSignExtended)
{
    uint8_t b[4] = {};
    le::PutU32(b, 0x12345678);
    EXPECT_EQ(b[0], 0x78);
    EXPECT_EQ(b[3], 0x12);
    EXPECT_EQ(le::GetU32(b), 0x12345678u);
    EXPECT_EQ(le::GetU16(b + 2), 0x1234);
    // -2 is stored as FE FF. GetSigned over two bytes sign-extends it back to -2, while
    // GetUnsigned over one byte gives 0xFE.
    le::PutS16(b, -2);
    EXPECT_EQ(le::GetU16(b), 0xFFFE);
    EXPECT_EQ(le::GetSigned(b, 2), -2);
    EXPECT_EQ(le::GetUnsigned(b, 1), 0xFEu);
    const char chars[2] = {char(0xFF), char(0x80)};
    EXPECT_EQ(le::GetU16(chars), 0x80FF) << "char bytes are taken unsigned";
    std::vector<uint8_t> out;
    le::AppendU32(out, 0xA1B2C3D4);
    EXPECT_EQ(out, (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1}));
    uint8_t eight[8] = {};
    le::PutU64(eight, 0x0102030405060708);
    EXPECT_EQ(eight[0], 0x08);
    EXPECT_EQ(eight[7], 0x01);
    EXPECT_EQ(le::GetU64(eight), 0x0102030405060708u);
}

// One refused table: its record size, its fields, a label for failures, and the exact text Check
// must return.
struct BadTable {
    const char* what;
    int size;
    std::vector<RecordField> fields;
    const char* problem;
};

TEST(RecordLayoutCheck, RefusesTablesThatDoNotFit)
{
    // Each case breaks one rule, and the text names the offending field. In 'array into a field',
    // P's elements lie at 0, 4 and 8, the last spanning bytes 8..9, so it meets X at 9. In the
    // interleaved case, C at 5 meets A's element at 4..5. A negative offset is reported as running
    // past the end.
    const BadTable cases[] = {
        {"past the end", 8, {field::U32("A", 0), field::U32("B", 6)}, "B runs past the end of the record (8 bytes)"},
        {"overlap", 8, {field::U32("A", 0), field::U16("B", 2)}, "B overlaps A at byte 2"},
        {"array past the end", 16, {field::U16("P", 0).Array(5, 4)}, "P runs past the end of the record (16 bytes)"},
        {"array into a field", 16, {field::U8("X", 9), field::U16("P", 0).Array(3, 4)}, "P overlaps X at byte 9"},
        {"interleaved arrays are fine, a third is not", 12,
         {field::U16("A", 0).Array(3, 4), field::U16("B", 2).Array(3, 4), field::U8("C", 5)}, "C overlaps A at byte 5"},
        {"odd number width", 8, {field::Number("W", 0, 3, FieldKind::Unsigned)}, "W is a number of 3 bytes (1, 2 or 4 expected)"},
        {"stride under the width", 16, {field::U32("S", 0).Array(2, 2)}, "S repeats every 2 bytes but is 4 bytes wide"},
        {"twice", 8, {field::U8("A", 0), field::U8("A", 1)}, "A is listed twice"},
        {"negative offset", 8, {field::U8("A", -1)}, "A runs past the end of the record (8 bytes)"},
        {"text range", 8, {field::Text("T", 0, 8).Range(0, 1)}, "T has an unusable range"},
        {"real of two bytes", 8, {field::Number("R", 0, 2, FieldKind::Real)}, "R is a real of 2 bytes (4 or 8 expected)"},
        {"real range", 8, {field::F32("R", 0).Range(0, 1)}, "R has an unusable range"},
    };
    for (const BadTable& c : cases)
        EXPECT_EQ(RecordLayout::Check(c.size, c.fields).toStdString(), c.problem) << c.what;
    // A's elements at 0, 4, 8 and B's at 2, 6, 10 are two bytes each, so they interleave without
    // meeting and end at 12. A sound table makes Check return an empty string.
    EXPECT_EQ(RecordLayout::Check(12, {field::U16("A", 0).Array(3, 4), field::U16("B", 2).Array(3, 4)}), QString());
}

// A record with every kind of row, a reserved range and an array of blocks.
const RecordLayout& Sample()
{
    // Bytes 6..7 and 16..23 are not listed; the round trip below shows they are kept. Speed and
    // Ramp share a 5-byte stride, so element i lies at 44 + 5i and 46 + 5i, and the last Ramp
    // element sits at byte 61.
    static const RecordLayout layout("Sample", 64, {
        field::U8("Mode", 0).Range(0, 3),
        field::S8("Trim", 1),
        field::U16("Flags", 2),
        field::S16("Offset", 4),
        field::U32("Count", 8),
        field::S32("Position", 12),
        // 16..23 reserved
        field::Text("Name", 24, 8),
        field::Chars("Code", 32, 4),
        field::Utf16("Wide", 36, 4),
        field::U16("Speed", 44).Array(4, 5), // a 5-byte unit block: speed then a signed ramp
        field::S8("Ramp", 46).Array(4, 5),
    });
    return layout;
}

QByteArray Pattern(int size)
{
    // Byte i is 0x80 + 3i, wrapping past 0xFF. Neighbouring bytes therefore differ, and the first
    // 43 have the top bit set, which exercises sign extension.
    QByteArray bytes(size, 0);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(0x80 + i * 3);
    return bytes;
}

TEST(RecordImage, ReadsEveryKindAndKeepsReservedBytes)
{
    ASSERT_TRUE(Sample().IsSound()) << Sample().Problem().toStdString();
    RecordImage rec(Sample());
    const QByteArray pattern = Pattern(64);
    ASSERT_TRUE(rec.Assign(pattern));
    EXPECT_EQ(rec.Get("Mode"), 0x80);
    // Trim is byte 1, 0x83, read signed as -125. Offset is bytes 8C 8F, that is 0x8F8C, read
    // signed as -28788.
    EXPECT_EQ(rec.Get("Trim"), -125);
    EXPECT_EQ(rec.Get("Flags"), 0x8986);
    EXPECT_EQ(rec.Get("Offset"), -28788);
    EXPECT_EQ(rec.Get("Count"), 0xA19E9B98);
    EXPECT_EQ(rec.Get("Position"), -1381324892);
    // Speed element 1 is bytes 49 and 50, 0x13 and 0x16. Ramp element 3 is byte 61, where 0x80 +
    // 183 wraps to 0x37 = 55.
    EXPECT_EQ(rec.Get("Speed", 1), 0x1613) << "element 1 at 44 + 5";
    EXPECT_EQ(rec.Get("Ramp", 3), 55);

    // Writing every field back with the values read leaves every byte as it was.
    RecordImage copy(Sample());
    ASSERT_TRUE(copy.Assign(pattern));
    // Only number fields are copied back. The text fields and unlisted bytes keep what Assign gave
    // them, so the whole image must still equal the pattern.
    for (const RecordField& f : Sample().Fields())
        for (int i = 0; i < f.count; ++i)
            if (f.IsNumber())
                copy.Set(f, rec.Get(f, i), i);
    EXPECT_EQ(copy.ToByteArray(), pattern);

    // A change touches its own bytes only.
    copy.Set("Speed", 0x1234, 2);
    // The 8-byte Name keeps 7 letters and a NUL; the rest of the ten-letter text is dropped.
    copy.SetText("Name", "ABCDEFGHIJ");
    QByteArray expected = pattern;
    expected[54] = 0x34;
    expected[55] = 0x12;
    expected.replace(24, 8, QByteArray("ABCDEFG\0", 8));
    EXPECT_EQ(copy.ToByteArray(), expected);
    EXPECT_EQ(copy.Text("Name"), "ABCDEFG") << "a NUL-ended text keeps room for its NUL";

    copy.SetText("Code", "WXYZ");
    EXPECT_EQ(copy.Text("Code"), "WXYZ") << "a padded text may fill its width";
    // The 4-unit UTF-16 field also keeps room for a NUL, so the fourth character, '!', is dropped.
    copy.SetUtf16Text("Wide", QStringLiteral("\u00e9t\u00e9!"));
    EXPECT_EQ(copy.Utf16Text("Wide"), QStringLiteral("\u00e9t\u00e9"));

    // Assign needs exactly the layout's size of 64, and a refused Assign leaves the earlier
    // contents.
    EXPECT_FALSE(copy.Assign(pattern.left(63))) << "another size is refused";
    EXPECT_EQ(copy.Text("Code"), "WXYZ") << "and leaves the image";
}

struct RealCase {
    const char* what;
    bool single; // the 4-byte field, else the 8-byte one
    double written;
    double read;
    std::vector<uint8_t> bytes; // low byte first
};

TEST(RecordImage, RealsAreIeeeBitsLowByteFirst)
{
    static const RecordLayout layout("Reals", 16, {field::F32("Single", 0), field::F64("Double", 8)});
    ASSERT_TRUE(layout.IsSound()) << layout.Problem().toStdString();
    const double inf = std::numeric_limits<double>::infinity();
    const double largest = double(std::numeric_limits<float>::max());
    // 0.1 is not exact in a single and reads back as 0.1f. Near 655360 a single steps by 1/16, so
    // 655360.123 rounds to 655360.125. A value just over the largest single still rounds to it,
    // while -1e39 is past the range and becomes minus infinity.
    const RealCase cases[] = {
        {"exact in a single", true, 1.5, 1.5, {0x00, 0x00, 0xC0, 0x3F}},
        {"rounded to single precision", true, 0.1, double(0.1f), {0xCD, 0xCC, 0xCC, 0x3D}},
        {"a single's step near 655360", true, 655360.123, 655360.125, {0x02, 0x00, 0x20, 0x49}},
        {"just past the largest single", true, largest * (1 + 1e-9), largest, {0xFF, 0xFF, 0x7F, 0x7F}},
        {"beyond a single", true, -1e39, -inf, {0x00, 0x00, 0x80, 0xFF}},
        {"a double keeps it", false, 0.1, 0.1, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
        {"a negative double", false, -327.68, -327.68, {0x7B, 0x14, 0xAE, 0x47, 0xE1, 0x7A, 0x74, 0xC0}},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.what);
        RecordImage rec(layout);
        // Filling every byte with 0x55 first lets the check below see that the other field's bytes
        // stay as filled.
        rec.Fill(0x55);
        const char* name = c.single ? "Single" : "Double";
        rec.SetReal(name, c.written);
        EXPECT_EQ(rec.Real(name), c.read);
        const int at = c.single ? 0 : 8;
        EXPECT_EQ(std::vector<uint8_t>(rec.Bytes().begin() + at, rec.Bytes().begin() + at + int(c.bytes.size())), c.bytes);
        EXPECT_EQ(rec.Bytes()[c.single ? 8 : 0], 0x55) << "the other field is untouched";
        if (c.single) {
            // RoundToSingle must give the same value the 4-byte field stores.
            EXPECT_EQ(RoundToSingle(c.written), c.read) << "as a single holds it";
        }
    }

    struct Gains {
        float kp = 0;
        double ki = 0;
    };
    // Kp takes bytes 0..3 and Ki bytes 8..15; bytes 4..7 are bound to nothing and come out zero
    // without a base.
    static const StructCodec<Gains> codec("Gains", 16, {
        Bind<&Gains::kp>(field::F32("Kp", 0)),
        Bind<&Gains::ki>(field::F64("Ki", 8)),
    });
    const std::vector<uint8_t> bytes = codec.ToBytes(Gains{2.5f, -0.1});
    // With the low byte first, the high byte of the single is byte 3 and that of the double is
    // byte 15.
    EXPECT_EQ(bytes[3], 0x40);
    EXPECT_EQ(bytes[15], 0xBF);
    Gains back;
    codec.Unpack(bytes.data(), back);
    EXPECT_EQ(back.kp, 2.5f);
    EXPECT_EQ(back.ki, -0.1);
}

TEST(RecordImage, RangesAndSubsets)
{
    const RecordField& mode = Sample().Field("Mode");
    // Mode was given the range 0..3. Trim and Count keep their type's full range: -128 is the
    // lowest signed byte and 0xFFFFFFFF the highest unsigned 32-bit value.
    EXPECT_TRUE(mode.Allows(3));
    EXPECT_FALSE(mode.Allows(4));
    EXPECT_EQ(Sample().Field("Trim").Lowest(), -128);
    EXPECT_EQ(Sample().Field("Count").Highest(), 0xFFFFFFFFll);
    EXPECT_EQ(Sample().Find("Nothing"), nullptr);

    // A subset keeps the record's size and the listed fields with their offsets and array counts.
    const RecordLayout family = Sample().Subset("Family", {"Mode", "Speed"});
    EXPECT_TRUE(family.IsSound());
    EXPECT_EQ(family.Size(), 64);
    EXPECT_EQ(family.Fields().size(), 2u);
    EXPECT_EQ(family.Field("Speed").count, 4);
}

// Stored through a one-byte field, so its underlying type is a byte.
enum class Side : uint8_t { Left, Right };

struct Unit {
    uint16_t speed = 0;
    int8_t ramp = 0;
};

struct SampleStruct {
    uint8_t mode = 0;
    Side side = Side::Left;
    uint16_t flags = 0;
    int16_t offset = 0;
    uint32_t count = 0;
    std::array<char, 8> name{};
    std::array<char16_t, 4> wide{};
    // Points covers bytes 12..19: Sample's Position plus the first four of its reserved bytes.
    // Bytes 20..23 stay unbound.
    std::array<int32_t, 2> points{};
    std::array<Unit, 4> units{};
};

const StructCodec<SampleStruct>& Codec()
{
    using S = SampleStruct;
    // BindEach ties one member of every element of units to one element of the strided array, so
    // units[i].speed sits at 44 + 5i and units[i].ramp at 46 + 5i.
    static const StructCodec<S> codec("SampleStruct", 64, {
        Bind<&S::mode>(field::U8("Mode", 0)),
        Bind<&S::side>(field::U8("Side", 1)),
        Bind<&S::flags>(field::U16("Flags", 2)),
        Bind<&S::offset>(field::S16("Offset", 4)),
        Bind<&S::count>(field::U32("Count", 8)),
        Bind<&S::points>(field::S32("Points", 12).Array(2)),
        Bind<&S::name>(field::Text("Name", 24, 8)),
        Bind<&S::wide>(field::Utf16("Wide", 36, 4)),
        BindEach<&S::units, &Unit::speed>(field::U16("Speed", 44).Array(4, 5)),
        BindEach<&S::units, &Unit::ramp>(field::S8("Ramp", 46).Array(4, 5)),
    });
    return codec;
}

TEST(StructCodec, RoundTripOverThePatternKeepsReservedBytes)
{
    ASSERT_TRUE(Codec().Layout().IsSound()) << Codec().Layout().Problem().toStdString();
    const QByteArray pattern = Pattern(64);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pattern.constData());
    SampleStruct s;
    Codec().Unpack(bytes, s);
    EXPECT_EQ(s.flags, 0x8986);
    // points[1] is bytes 16..19, B0 B3 B6 B9, read as a signed 32-bit value.
    EXPECT_EQ(s.points[1], -1179208784);
    EXPECT_EQ(s.units[1].speed, 0x1613);
    EXPECT_EQ(s.units[3].ramp, 55);
    // wide[0] is bytes 36 and 37, 0xEC and 0xEF, taken low first.
    EXPECT_EQ(s.wide[0], char16_t(0xEFEC));

    const std::vector<uint8_t> base(bytes, bytes + 64);
    // Bytes bound to nothing, such as 6..7 and 20..23, are taken from the base, so packing over
    // the bytes that were read returns them unchanged.
    EXPECT_EQ(Codec().ToBytes(s, base), base) << "unpack then pack over the bytes read changes nothing";

    s.units[2].speed = 0x1234;
    s.side = Side::Right;
    std::vector<uint8_t> expected = base;
    expected[54] = 0x34;
    expected[55] = 0x12;
    // Side::Right has the underlying value 1 and lands in byte 1 alone.
    expected[1] = 1;
    EXPECT_EQ(Codec().ToBytes(s, base), expected);
    const std::vector<uint8_t> fresh = Codec().ToBytes(s);
    // Bytes 6 and 20 belong to no binding, so without a base they keep the zero of a new buffer.
    EXPECT_EQ(fresh[6], 0) << "without a base the unlisted bytes are zero";
    EXPECT_EQ(fresh[20], 0);
}

} // namespace
