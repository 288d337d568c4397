// The XOL00 panels' tables and value conversions, without a board.
#include "panels/xol/XolDirCommands.h"
#include "panels/xol/XolDirTables.h"
#include "panels/xol/XolTest.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Each case holds a word read from the board and what DecodeFeedbackSettings must give for it. The
// name becomes the test's name, so it must be unique and a valid identifier.
struct DecodeCase {
    const char* name;
    uint16_t word;
    int type, error;
    bool errorShown, torqueLimitShown, torqueLimit;
    int moment, sensor, kind;
};

class FeedbackDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(FeedbackDecode, ListsFollowTheWord)
{
    const DecodeCase& c = GetParam();
    const XolFeedbackView v = DecodeFeedbackSettings(c.word);
    EXPECT_EQ(v.type, c.type);
    EXPECT_EQ(v.error, c.error);
    EXPECT_EQ(v.errorShown, c.errorShown);
    EXPECT_EQ(v.torqueLimitShown, c.torqueLimitShown);
    EXPECT_EQ(v.torqueLimit, c.torqueLimit);
    EXPECT_EQ(v.calibrationMoment, c.moment);
    EXPECT_EQ(v.sensor, c.sensor);
    EXPECT_EQ(v.calibrationKind, c.kind);
}

// Codes 0 and 1 both decode as position, while 6 and 15 decode as no type. Torque words hide the
// error list and show the torque limit. A sensor value past the list, as in 0x0901, decodes as -1
// rather than an index.
INSTANTIATE_TEST_SUITE_P(Words, FeedbackDecode, ::testing::Values(
    DecodeCase{"Code0", 0x0000, kXolFdbPosition, 0, true, false, false, 0, 0, 0},
    DecodeCase{"Code1", 0x0001, kXolFdbPosition, 0, true, false, false, 0, 0, 0},
    DecodeCase{"PositionKeep", 0x0202, kXolFdbPosition, 1, true, false, false, 0, 2, 0},
    DecodeCase{"VelocityOff", 0x0083, kXolFdbVelocity, 0, true, false, false, 1, 0, 0},
    DecodeCase{"VelocityKeepHiddenBits", 0xC074, kXolFdbVelocity, 1, true, false, false, 0, 0, 0},
    DecodeCase{"TorqueSensor3Light", 0x1325, kXolFdbTorque, 0, false, true, false, 0, 3, 1},
    DecodeCase{"TorqueLimitOn", 0x2805, kXolFdbTorque, 0, false, true, true, 0, 8, 0},
    DecodeCase{"Code6NoType", 0x0006, kXolFdbNone, 0, true, false, false, 0, 0, 0},
    DecodeCase{"Code15NoType", 0x000F, kXolFdbNone, 0, true, false, false, 0, 0, 0},
    DecodeCase{"SensorBeyondList", 0x0901, kXolFdbPosition, 0, true, false, false, 0, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodeCase {
    const char* name;
    uint16_t read;
    XolFeedbackChoice choice;
    uint16_t written;
};

class FeedbackEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(FeedbackEncode, WordWritten)
{
    // Each case encodes the word read plus the choice, and the written word must match exactly. As
    // with 0xC070 becoming 0x0202, a chosen type drops bits it does not own.
    EXPECT_EQ(EncodeFeedbackSettings(GetParam().read, GetParam().choice), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Choices, FeedbackEncode, ::testing::Values(
    // The type code replaces the word, whatever its hidden bits held.
    EncodeCase{"PositionKeepSensor2", 0xC070, {kXolFdbPosition, 1, false, 0, 2, 0}, 0x0202},
    EncodeCase{"PositionDisable", 0x0000, {kXolFdbPosition, 0, false, 0, 0, 0}, 0x0001},
    EncodeCase{"VelocityKeepOptions", 0x0000, {kXolFdbVelocity, 1, false, 1, 5, 1}, 0x1584},
    EncodeCase{"VelocityDisable", 0x0000, {kXolFdbVelocity, 0, false, 0, 0, 0}, 0x0003},
    EncodeCase{"TorqueLimit", 0x0000, {kXolFdbTorque, 0, true, 0, 8, 0}, 0x2805},
    // No type chosen: the masked word stays.
    EncodeCase{"NoTypeKeepsMaskedBits", 0xFFFF, {kXolFdbNone, 0, false, 0, 1, 0}, 0xE170},
    // No sensor chosen: the sensor bits read stay (never a negative index shifted in).
    EncodeCase{"NoSensorKeepsItsBits", 0x0B01, {kXolFdbPosition, 0, false, 0, -1, 0}, 0x0B01},
    // No calibration moment or kind chosen: their bits read stay, set or clear.
    EncodeCase{"NoOptionsKeepTheirSetBits", 0x1081, {kXolFdbPosition, 0, false, -1, 0, -1}, 0x1081},
    EncodeCase{"NoOptionsKeepTheirClearBits", 0x0000, {kXolFdbPosition, 0, false, -1, 0, -1}, 0x0001},
    EncodeCase{"ChosenOptionsWinOverTheRead", 0x1080, {kXolFdbPosition, 0, false, 0, 0, 0}, 0x0001}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XolStepKeys, RegisterValuesToItems)
{
    // The BLDC keys give 16 items. Key 0 shows "1/256" and key 255 shows "65535 - 1/65536". A key
    // with no item, like 3, gives index -1, and value(-1) returns an empty string, so a miss fails
    // on the text instead of crashing.
    const QStringList bldc = XolStepItems(kXolBldcStepKeys);
    ASSERT_EQ(bldc.size(), 16);
    const struct { int key; const char* item; } m1[] = {
        {1, "1/1"}, {128, "1/128"}, {0, "1/256"}, {255, "65535 - 1/65536"}, {5, "5"}, {250, "250"}};
    for (const auto& c : m1)
        EXPECT_EQ(bldc.value(FindKeyIndex(kXolBldcStepKeys, c.key)), QString::fromLatin1(c.item)) << c.key;
    EXPECT_EQ(FindKeyIndex(kXolBldcStepKeys, 3), -1);
    const QStringList stepper = XolStepItems(kXolStepperStepKeys);
    // The stepper list has 8 items and neither 0 nor 256 among its keys.
    ASSERT_EQ(stepper.size(), 8);
    EXPECT_EQ(stepper.value(FindKeyIndex(kXolStepperStepKeys, 64)), QStringLiteral("1/64"));
    EXPECT_EQ(FindKeyIndex(kXolStepperStepKeys, 0), -1);
    EXPECT_EQ(FindKeyIndex(kXolStepperStepKeys, 256), -1);
}

TEST(XolOverCurrent, ItemsAndIndex)
{
    const QStringList items = XolOverCurrentItems();
    // Only the first, second and last items are checked. They fit steps of 375 mA, since 16 × 375
    // = 6000.
    ASSERT_EQ(items.size(), 16);
    EXPECT_EQ(items.first(), QStringLiteral("375 mA"));
    EXPECT_EQ(items[1], QStringLiteral("750 mA"));
    EXPECT_EQ(items.last(), QStringLiteral("6000 mA"));
    // Register values 0..15 map to the same index, and anything else gives -1.
    EXPECT_EQ(XolOverCurrentIndex(0), 0);
    EXPECT_EQ(XolOverCurrentIndex(15), 15);
    EXPECT_EQ(XolOverCurrentIndex(16), -1);
    EXPECT_EQ(XolOverCurrentIndex(0xFFFF), -1);
}

TEST(XolMoveField, OnlyWholeNumbersPass)
{
    // Blanks around the number and one leading sign are accepted. Decimals, hex, trailing text, a
    // blank after the sign, two signs and values outside int32 are refused.
    const struct { const char* text; bool ok; int32_t value; } cases[] = {
        {"1000", true, 1000},         {" -25 ", true, -25},     {"+7", true, 7},
        {"\t42", true, 42},           {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},
        {"12ab", false, 0},           {"1.5", false, 0},        {"0x10", false, 0},
        {"2147483648", false, 0},     {"", false, 0},           {"   ", false, 0},
        {"abc", false, 0},            {"-", false, 0},          {"- 5", false, 0},
        {"+-5", false, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseXolSteps(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        // The value is only checked when a result was both expected and returned. A wrongly
        // refused case fails on has_value alone.
        if (c.ok && parsed) {
            EXPECT_EQ(*parsed, c.value) << c.text;
        }
    }
}

TEST(XolMoveStop, ListItemsAndCodes)
{
    QStringList moves;
    for (const XolCodeItem& item : XolMoveTypes())
        moves << QString::fromLatin1(item.text) + u'=' + QString::number(item.code);
    // Move type codes follow list order, 0 to 5.
    EXPECT_EQ(moves, (QStringList{"Free Forward=0", "Free Backward=1", "Steps Forward=2", "Steps Backward=3",
                                  "Target=4", "Steps Absolute=5"}));
    // M1 shows a blank fourth item but has only three codes. M3 and M4 skip code 2, so an item's
    // index is not its code.
    const struct { int page; QStringList items; std::vector<uint16_t> codes; } cases[] = {
        {kXolPageM1, {"No Ramp", "With Ramp", "With Steps", ""}, {0, 1, 2}},
        {kXolPageM3, {"No Ramp", "With Ramp", "No Ramp High Imp.", "With Ramp High Imp."}, {0, 1, 3, 4}},
        {kXolPageM4, {"No Ramp", "With Ramp", "No Ramp High Imp.", "With Ramp High Imp."}, {0, 1, 3, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XolStopItems(c.page), c.items) << c.page;
        std::vector<uint16_t> codes;
        for (const XolCodeItem& item : XolStopTypes(c.page))
            codes.push_back(item.code);
        EXPECT_EQ(codes, c.codes) << c.page;
    }
}

TEST(XolValueText, DecimalAndHex)
{
    XolRegRow one;
    one.kind = XolRow::Edit;
    one.count = 1;
    XolRegRow two = one;
    two.kind = XolRow::Shown;
    two.count = 2;
    XolRegRow hex = two;
    hex.kind = XolRow::HexShown;
    // One-word rows print unsigned, so 65535 stays 65535. Two-word rows print as signed 32-bit, so
    // 0xFFFFFFFF becomes -1.
    EXPECT_EQ(XolValueText(one, 65535), QStringLiteral("65535"));
    EXPECT_EQ(XolValueText(two, 0xFFFFFFFFu), QStringLiteral("-1"));
    EXPECT_EQ(XolValueText(two, 300000), QStringLiteral("300000"));
    // Hex rows print upper case with a trailing H, padded to four digits, so 0xAB becomes "00ABH".
    // Wider values keep all their digits.
    EXPECT_EQ(XolValueText(hex, 0x2315), QStringLiteral("2315H"));
    EXPECT_EQ(XolValueText(hex, 0xAB), QStringLiteral("00ABH"));
    EXPECT_EQ(XolValueText(hex, 0x00462315), QStringLiteral("462315H"));
}

TEST(XolPages, RowsReadTheirOwnRegistersAndNamesAreUnique)
{
    QSet<QString> names;
    int rows = 0;
    // Every sub-page of pages 0 to 2 is walked, and control names must be unique across all of
    // them.
    for (int page = 0; page < 3; ++page)
        for (int sub = 0; sub < XolSubPageCaptions(page).size(); ++sub)
            for (const XolRegRow& row : XolPageRows(page, sub)) {
                EXPECT_FALSE(names.contains(row.control)) << row.control.toStdString();
                names.insert(row.control);
                ++rows;
            }
    // 20 + 16 + 20 + 7 + 4 + 6 gives 73 rows in all.
    EXPECT_EQ(rows, 10 * 2 + 16 + 20 + 7 + 4 + 2 * 3);
    EXPECT_TRUE(XolPageRows(kXolPageM3, 2).empty());
    // M4's rows are M3's moved by 0x300.
    const auto& m3 = XolPageRows(kXolPageM3, 0);
    const auto& m4 = XolPageRows(kXolPageM4, 0);
    // The loop runs over M3's rows, so M4 needs at least as many rows, each 0x300 above its M3
    // counterpart.
    for (size_t i = 0; i < m3.size(); ++i)
        EXPECT_EQ(m4[i].reg, m3[i].reg + 0x300);
    EXPECT_EQ(XolDriveRegistersOf(kXolPageM3).control, 0x1404);
    EXPECT_EQ(XolDriveRegistersOf(kXolPageM1).error, 0x1201);
}

TEST(XolTestStates, LowTwoBitsCount)
{
    // Only the low two bits pick the state: 6 gives 2 (PASS) and 0xFFFF0007 gives 3 (FAIL).
    const struct { uint32_t value; const char* text; uint32_t colour; } cases[] = {
        {0, "NOT EXECUTED", 0xFFFFFF}, {1, "RUN", 0x00FF00}, {2, "PASS", 0x008000},
        {3, "FAIL", 0xFF0000},         {6, "PASS", 0x008000}, {0xFFFF0007u, "FAIL", 0xFF0000},
    };
    for (const auto& c : cases) {
        const XolTestState s = XolTestStateOf(c.value);
        EXPECT_EQ(s.text, QString::fromLatin1(c.text)) << c.value;
        EXPECT_EQ(s.background, c.colour) << c.value;
    }
}

TEST(XolTestStates, TextReadsOnEveryStateBackground)
{
    const struct { uint32_t background; uint32_t text; } cases[] = {
        {0xFFFFFF, 0x000000}, // NOT EXECUTED
        {0x00FF00, 0x000000}, // RUN
        {0x008000, 0xFFFFFF}, // PASS: dark green takes white
        {0xFF0000, 0x000000}, // FAIL
        {0x000000, 0xFFFFFF},
    };
    // Black text is expected on white, bright green and red, and white text on dark green and
    // black.
    for (const auto& c : cases)
        EXPECT_EQ(ReadableTextColour(c.background), c.text) << std::hex << c.background;
}

TEST(XolTestStates, CaptionsAndRegisters)
{
    // Test 1's status sits at 0x381A and test 8's at 0x3828, 14 registers apart over 7 steps,
    // which fits two registers per test.
    EXPECT_EQ(XolTestStatusReg(1), 0x381A);
    EXPECT_EQ(XolTestStatusReg(8), 0x3828);
    EXPECT_EQ(XolTestCaption(8), QStringLiteral("Test #8 (RS485) J4:"));
    EXPECT_EQ(XolResultBitCaption(15), QStringLiteral("B15: J4_RS485"));
}

} // namespace
