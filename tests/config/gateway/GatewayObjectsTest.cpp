/*
 * Checks the gateway object layer without a link: how a stored 32-bit value is shown for each data
 * type, how one list row is laid out, how typed answers become a stored value, how object list
 * files are read and written, how the fixed-capacity table appends and removes, and what the drive
 * object definitions hold. Objects are built through MakeGatewayObject via a local helper, and
 * value, valid and error are set by hand before the library's text or bytes are compared. File
 * tests load into a table and then write it back with CgoBytes, so reading and writing are checked
 * against each other.
 */
#include "config/gateway/DriveObjects.h"
#include "config/gateway/GatewayObjects.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <bit>

namespace {

// Gives the raw IEEE 754 bit pattern of a float, which is how a Real value is held in the 32-bit
// value field; for example Bits(1.5f) is 0x3FC00000.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Passes the description as Latin-1, so the ASCII literals used here reach MakeGatewayObject
// unchanged.
GatewayObject Object(uint32_t node, uint32_t index, uint32_t sub, uint32_t length, uint32_t type, const char* text)
{
    return MakeGatewayObject(node, index, sub, length, type, QString::fromLatin1(text));
}

// One formatting case. The name becomes the test name suffix, and valid and error are copied into
// the object as they are, so both flags can be set at once.
struct FormatCase {
    const char* name;
    uint32_t type;
    uint32_t value;
    uint32_t valid;
    uint32_t error;
    const char* shown;
};

class GatewayFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GatewayFormat, ValueByType)
{
    // Index, length and description are fixed, so the shown text depends only on the type and the
    // three state fields set below.
    GatewayObject o = Object(1, 0x2000, 0, 4, GetParam().type, "x");
    o.value = GetParam().value;
    o.valid = GetParam().valid;
    o.error = GetParam().error;
    EXPECT_EQ(FormatGatewayValue(o), QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Types, GatewayFormat,
    ::testing::Values(FormatCase{"SintFF", kTypeSint, 0xFF, 1, 0, "-1 (FFFFFFFFH)"},
                      FormatCase{"Sint5", kTypeSint, 0x105, 1, 0, "5 (05H)"},
                      FormatCase{"UsintFF", kTypeUsint, 0x1FF, 1, 0, "255 (FFH)"},
                      FormatCase{"IntFFFE", kTypeInt, 0xFFFE, 1, 0, "-2 (FFFFFFFEH)"},
                      FormatCase{"Int300", kTypeInt, 300, 1, 0, "300 (012CH)"},
                      FormatCase{"UintFFFE", kTypeUint, 0xFFFE, 1, 0, "65534 (FFFEH)"},
                      FormatCase{"DintMinus2", kTypeDint, 0xFFFFFFFE, 1, 0, "-2 (FFFFFFFEH)"},
                      FormatCase{"Real1_5", kTypeReal, Bits(1.5f), 1, 0, "1.5"},
                      FormatCase{"RealFiveDigits", kTypeReal, Bits(3.14159265f), 1, 0, "3.1416"},
                      FormatCase{"RealLarge", kTypeReal, Bits(123456.0f), 1, 0, "1.2346E5"},
                      FormatCase{"RealRoundsToSixFigures", kTypeReal, Bits(99999.9f), 1, 0, "1E5"},
                      FormatCase{"RealSmallFixed", kTypeReal, Bits(0.00005f), 1, 0, "0.00005"},
                      FormatCase{"RealTiny", kTypeReal, Bits(-2.5e-7f), 1, 0, "-2.5E-7"},
                      FormatCase{"RealZero", kTypeReal, 0, 1, 0, "0"},
                      FormatCase{"Error", kTypeDint, 5, 1, 1, "Error!!!"},
                      FormatCase{"Unknown", kTypeDint, 5, 0, 0, "????"},
                      FormatCase{"OtherType", 9, 0x1234, 1, 0, "00001234H"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GatewayLine, NodeObjectLengthAndPaddedDescription)
{
    GatewayObject o = Object(3, 0x6063, 0, 4, kTypeDint, "Position_Actual_Value");
    EXPECT_EQ(FormatGatewayObjectLine(o), QStringLiteral("003:6063.00:4:Position_Actual_Value     = ????"));
    o.valid = 1;
    o.value = 1000;
    EXPECT_EQ(FormatGatewayObjectLine(o), QStringLiteral("003:6063.00:4:Position_Actual_Value     = 1000 (000003E8H)"));
    // A description out of Windows-1252 is shown as typed and padded by characters.
    o.SetDescription(QStringLiteral("Caf\u00e9 r\u00e9el \u00b0C"));
    // Each of the three non-ASCII characters counts as one character, so the 12-character
    // description gets 14 spaces, the same 26-character width as the first line.
    EXPECT_EQ(FormatGatewayObjectLine(o),
              QStringLiteral("003:6063.00:4:Caf\u00e9 r\u00e9el \u00b0C              = 1000 (000003E8H)"));
}

struct ParseCase {
    const char* name;
    const char* answer;
    bool ok;
    uint32_t value;
};

class GatewayParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(GatewayParse, AnswerToValue)
{
    // The output starts at a sentinel pattern, so a failed parse is checked to leave it untouched
    // rather than zeroed.
    uint32_t value = 0xA5A5A5A5;
    EXPECT_EQ(ParseGatewayValue(QString::fromLatin1(GetParam().answer), value), GetParam().ok);
    EXPECT_EQ(value, GetParam().ok ? GetParam().value : 0xA5A5A5A5);
}

// A trailing H in either case means hex with at most eight digits. A comma, a point or an exponent
// makes a float, stored as its bit pattern. A plain integer is decimal, a negative wraps to two's
// complement (-2 gives 0xFFFFFFFE), and 4294967295 is the largest value accepted. Letters without
// H, a second comma, a lone H, trailing characters and empty input all fail.
INSTANTIATE_TEST_SUITE_P(
    Answers, GatewayParse,
    ::testing::Values(ParseCase{"Hex", "1A2BH", true, 0x1A2B}, ParseCase{"HexLower", "ffh", true, 0xFF},
                      ParseCase{"DecimalComma", "1,5", true, Bits(1.5f)}, ParseCase{"Point", "1.5", true, Bits(1.5f)},
                      ParseCase{"Decimal", "12", true, 12}, ParseCase{"Negative", "-2", true, 0xFFFFFFFE},
                      ParseCase{"Exponent", "1E3", true, Bits(1000.0f)},
                      ParseCase{"Largest", "4294967295", true, 0xFFFFFFFF},
                      ParseCase{"Letters", "abc", false, 0}, ParseCase{"TooLarge", "4294967296", false, 0},
                      ParseCase{"TwoCommas", "1,5,3", false, 0}, ParseCase{"NineHexDigits", "123456789H", false, 0},
                      ParseCase{"LoneH", "H", false, 0}, ParseCase{"Trailing", "12X", false, 0},
                      ParseCase{"Empty", "", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Two objects in the file layout: a header line, then for each object one line of node, index,
// subindex, length and type fields and one description line, every line ending in CRLF. The second
// description is not ASCII, so the round trip also checks that its bytes come back unchanged.
const QByteArray kTwoObjects = QByteArray("CGO_FILE_V1_DOLV52\r\n"
                                          "003 6063 00 4 4\r\n"
                                          "Position_Actual_Value\r\n"
                                          "127 2180 0A 2 5\r\n"
                                          "Caf\xE9 r\xE9" "el\r\n");

TEST(CgoFile, RoundTripByteForByteAndLfLoads)
{
    GatewayObjectTable table;
    ASSERT_EQ(ReadCgoBytes(kTwoObjects, table), CgoResult::Ok);
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.objects[1].node, 127u);
    EXPECT_EQ(table.objects[1].index, 0x2180u);
    EXPECT_EQ(table.objects[1].subindex, 0x0Au);
    EXPECT_EQ(table.objects[1].length, 2u);
    // Type field 5 in the file is read as kTypeReal, and a freshly loaded object is not yet valid.
    EXPECT_EQ(table.objects[1].type, kTypeReal);
    EXPECT_EQ(table.objects[1].valid, 0u);
    // Written back, the table reproduces the file byte for byte.
    EXPECT_EQ(CgoBytes(table), kTwoObjects);

    QByteArray lf = kTwoObjects;
    // LF-only line ends are accepted on reading, but CgoBytes writes CRLF, so the result still
    // equals the CRLF original.
    lf.replace("\r\n", "\n");
    GatewayObjectTable fromLf;
    ASSERT_EQ(ReadCgoBytes(lf, fromLf), CgoResult::Ok);
    EXPECT_EQ(CgoBytes(fromLf), kTwoObjects);
}

TEST(CgoFile, DescriptionCutAt39AndLastDescriptionMayBeMissing)
{
    GatewayObjectTable table;
    // The first description has sixty characters, and the second object ends without a line break
    // or a description line.
    const QByteArray bytes = "CGO_FILE_V1_DOLV52\r\n001 1000 00 4 4\r\n" + QByteArray(60, 'D') + "\r\n001 1018 01 4 4";
    ASSERT_EQ(ReadCgoBytes(bytes, table), CgoResult::Ok);
    ASSERT_EQ(table.count, 2);
    // Only the first 39 characters are kept.
    EXPECT_EQ(table.objects[0].Description(), QString(39, QLatin1Char('D')));
    EXPECT_TRUE(table.objects[1].Description().isEmpty());
}

class CgoBadFile : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(CgoBadFile, RefusedAndTheListStays)
{
    GatewayObjectTable table;
    ASSERT_EQ(ReadCgoBytes(kTwoObjects, table), CgoResult::Ok);
    // Each bad file is read into a table that already holds two objects. NotRecognized must leave
    // the count and the contents as they were, so nothing from a partial read reaches the table.
    EXPECT_EQ(ReadCgoBytes(QByteArray(GetParam().second), table), CgoResult::NotRecognized);
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(CgoBytes(table), kTwoObjects);
}

// From these cases: the node must be 1 to 127, the index has at most four hex digits and the
// subindex at most two, length 3 and type 6 are refused, all five fields are needed, and one bad
// later object rejects the whole file.
INSTANTIATE_TEST_SUITE_P(
    Files, CgoBadFile,
    ::testing::Values(std::make_pair("HeaderOneCharOff", "CGO_FILE_V1_DOLV53\r\n003 6063 00 4 4\r\nx\r\n"),
                      std::make_pair("Empty", ""),
                      std::make_pair("NodeZero", "CGO_FILE_V1_DOLV52\r\n000 6063 00 4 4\r\nx\r\n"),
                      std::make_pair("Node128", "CGO_FILE_V1_DOLV52\r\n128 6063 00 4 4\r\nx\r\n"),
                      std::make_pair("IndexTooWide", "CGO_FILE_V1_DOLV52\r\n003 16063 00 4 4\r\nx\r\n"),
                      std::make_pair("SubTooWide", "CGO_FILE_V1_DOLV52\r\n003 6063 100 4 4\r\nx\r\n"),
                      std::make_pair("Length3", "CGO_FILE_V1_DOLV52\r\n003 6063 00 3 4\r\nx\r\n"),
                      std::make_pair("Type6", "CGO_FILE_V1_DOLV52\r\n003 6063 00 4 6\r\nx\r\n"),
                      std::make_pair("FieldMissing", "CGO_FILE_V1_DOLV52\r\n003 6063 00 4\r\nx\r\n"),
                      std::make_pair("NotHex", "CGO_FILE_V1_DOLV52\r\n003 60G3 00 4 4\r\nx\r\n"),
                      std::make_pair("SecondBad", "CGO_FILE_V1_DOLV52\r\n003 6063 00 4 4\r\nx\r\nabc\r\ny\r\n")),
    [](const auto& info) { return std::string(info.param.first); });

TEST(GatewayTable, ThreeHundredObjectsLoadTheFirst256AndDeleteClearsTheFreedSlot)
{
    QByteArray bytes = "CGO_FILE_V1_DOLV52\r\n";
    // The node 1 + i % 127 stays within 1 to 127 and the index is i, so every row is valid and row
    // 255 has index 255.
    for (int i = 0; i < 300; ++i)
        bytes += QString::asprintf("%03d %04X 00 4 4\r\nObject %d\r\n", 1 + i % 127, i, i).toLatin1();
    GatewayObjectTable table;
    ASSERT_EQ(ReadCgoBytes(bytes, table), CgoResult::Ok);
    // The table holds at most 256 objects; the remaining 44 are dropped without failing the load.
    ASSERT_EQ(table.count, 256);
    EXPECT_EQ(table.objects[255].index, 255u);
    EXPECT_FALSE(table.Append(GatewayObject{}));
    // Removing the last row clears its whole slot, index and description included.
    table.Remove(255);
    EXPECT_EQ(table.count, 255);
    EXPECT_EQ(table.objects[255].index, 0u);
    EXPECT_EQ(table.objects[255].description[0], 0);
    // Removing row 0 shifts the rest down by one, so index 1 moves to slot 0 and slot 254, freed
    // by the shift, is zeroed.
    table.Remove(0);
    EXPECT_EQ(table.objects[0].index, 1u);
    EXPECT_EQ(table.objects[254].node, 0u);
}

TEST(DriveObjects, TableRowsAsListed)
{
    EXPECT_STREQ(DriveObjectDefs[0].name, "Analog_In[0]");
    EXPECT_EQ(DriveObjectDefs[0].index, 0x6404);
    EXPECT_EQ(DriveObjectDefs[0].type, kTypeInt);
    const DriveObjectDef& last = DriveObjectDefs[kDriveObjectCount - 1];
    EXPECT_STREQ(last.name, "Velocity_Actual_Value");
    EXPECT_EQ(last.index, 0x606C);
    int floats = 0, longs = 0;
    for (const DriveObjectDef& d : DriveObjectDefs) {
        // Each definition must have a size of 1, 2 or 4 bytes.
        EXPECT_TRUE(d.size == 1 || d.size == 2 || d.size == 4) << d.name;
        floats += QString::fromLatin1(d.name).startsWith(QStringLiteral("User_Float_Var[")) ? 1 : 0;
        longs += QString::fromLatin1(d.name).startsWith(QStringLiteral("User_Long_Var[")) ? 1 : 0;
    }
    // The definitions hold exactly 16 User_Float_Var entries and 48 User_Long_Var entries.
    EXPECT_EQ(floats, 16);
    EXPECT_EQ(longs, 48);
}

} // namespace
