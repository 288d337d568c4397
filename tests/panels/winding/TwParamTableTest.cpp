// The thread-winding parameter table, image, file and field mapping.
#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamImage.h"
#include "panels/winding/TwParamTable.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

// Registers are not in row order: 0x330C is row 4 but 0x3308 is row 5, and 0x3586 sits at row 46
// between 0x332C and 0x335C. A row therefore cannot be worked out from a register's offset. Odd
// registers such as 0x3301, gaps such as 0x3532, 0 and the end register all give -1.
TEST(TwParamTable, FindsFirstRowOfRegisterOrMinusOne)
{
    struct Case { uint32_t reg; int row; } const cases[] = {
        {0x3300, 0}, {0x330C, 4}, {0x3308, 5}, {0x332C, 42}, {0x3586, 46}, {0x335C, 50},
        {0x3360, 51}, {0x3386, 70}, {0x33A0, 71}, {0x3530, 271}, {0x37B0, 272}, {0x37D6, 291},
        {0x3700, 292}, {0x3794, 304}, {0x3596, 309},
        {0x3588, -1}, {0x3301, -1}, {0x3532, -1}, {0, -1}, {kTwEndRegister, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTwParam(c.reg), c.row) << std::hex << c.reg;
}

// Rows 51..271 are grid rows, 271 - 51 + 1 = 221 of them, and the other 89 are single rows, 310 in
// all. Each row spans two registers, and no two rows share one. The row just past the last is the
// end marker, with count 255.
TEST(TwParamTable, SplitsIntoSingleAndTableRowsAndEndsWithTheEndRow)
{
    int single = 0;
    int tables = 0;
    std::set<uint32_t> registers;
    for (int row = 0; row < kTwParamRows; ++row) {
        const TwParamEntry& e = TwParamTable[row];
        EXPECT_EQ(e.noWrite, 0) << row;
        EXPECT_EQ(e.count, 2u) << row;
        EXPECT_EQ(e.grid, row >= 51 && row <= 271 ? 1 : 0) << row;
        (e.grid ? tables : single)++;
        registers.insert(e.reg);
    }
    EXPECT_EQ(single, 89);
    EXPECT_EQ(tables, 221);
    EXPECT_EQ(registers.size(), size_t(kTwParamRows));
    EXPECT_EQ(TwParamTable[kTwParamRows].reg, kTwEndRegister);
    EXPECT_EQ(TwParamTable[kTwParamRows].count, 255u);
}

namespace {

// The register of the parameter a control shows.
uint32_t RegisterOf(const ParamRow& r)
{
    for (const ParamRow& d : TwParams().Rows())
        if (d.DefinesField() && d.field.name == r.field.name)
            return d.board.reg;
    return 0;
}

// Looks a control up by name and checks that it is a combo.
const ParamRow& Combo(const char* name)
{
    const ParamRow* r = TwParams().FindControl(name);
    EXPECT_NE(r, nullptr) << name;
    EXPECT_EQ(r->control.kind, ControlKind::Combo) << name;
    return *r;
}

// The item a combo shows for a value (-1: none), as its binding shows it.
int ItemShown(const ParamRow& r, int32_t value)
{
    const int64_t shown = ViewShown(r.view, value);
    const qsizetype items = QString::fromUtf8(r.control.items).split(u'|').size();
    return shown >= 0 && shown < items ? int(shown) : -1;
}

// The value a combo's item gives (-1: nothing selected, the value kept).
int32_t ItemGathered(const ParamRow& r, int32_t value, int item)
{
    return item < 0 ? value : int32_t(ViewStored(r.view, value, item));
}

} // namespace

// Every edit or combo must sit on a single row, never a grid row. Edits each have a register of
// their own, while combos may share one, as the M1_CONFIG_B* bit-field combos do. Of the 89 single
// rows, 51 + 18 have a control, which leaves the 20 rows 272..291 without one.
TEST(TwParamTable, EveryEditAndComboStandsForASingleParameter)
{
    std::set<uint32_t> shown;
    for (const ParamRow& r : TwParams().Rows()) {
        const ControlKind kind = r.control.kind;
        if (kind != ControlKind::Edit && kind != ControlKind::Combo)
            continue;
        const uint32_t reg = RegisterOf(r);
        const int row = FindTwParam(reg);
        ASSERT_GE(row, 0) << r.control.name;
        EXPECT_EQ(TwParamTable[size_t(row)].grid, 0) << r.control.name;
        EXPECT_TRUE(shown.insert(reg).second || kind == ControlKind::Combo) << r.control.name;
    }
    // Rows 0..50 and 292..309: every one shown in a control.
    EXPECT_EQ(shown.size(), size_t(51 + 18));
}

// Both ends clear the global image, so byte checks start from zeros and leave none behind.
class TwImage : public ::testing::Test {
protected:
    void SetUp() override { ResetTwParamImage(); }
    void TearDown() override { ResetTwParamImage(); }
    QString Path(const char* name) const { return TestHome() + QLatin1Char('/') + QLatin1String(name); }
};

// Slots are 12 bytes, and 0x3302 is row 1, so its slot starts at byte 12. The value sits at bytes
// 16..19: 0x89ABCDEF is stored as EF CD AB 89, and bytes 15 and 20 stay 0.
TEST_F(TwImage, ValueIsLittleEndianAtByteFourOfItsSlot)
{
    SetTwParamValue(0x3302, int32_t(0x89ABCDEF));
    const uint8_t* slot = TwParamImage.Data() + 12 * 1;
    EXPECT_EQ(slot[4], 0xEF);
    EXPECT_EQ(slot[5], 0xCD);
    EXPECT_EQ(slot[6], 0xAB);
    EXPECT_EQ(slot[7], 0x89);
    EXPECT_EQ(slot[3], 0);
    EXPECT_EQ(slot[8], 0);
    EXPECT_EQ(TwParamValue(0x3302), int32_t(0x89ABCDEF));
    // 0x3588 has no row, so the loop below finds every byte but 16..19 still zero.
    SetTwParamValue(0x3588, 7); // no parameter: nothing stored
    for (int i = 0; i < kTwImageBytes; ++i)
        if (i < 16 || i > 19)
            ASSERT_EQ(TwParamImage.Data()[i], 0) << i;
}

TEST_F(TwImage, FileRoundTripsEveryByte)
{
    for (int i = 0; i < kTwImageBytes; ++i)
        TwParamImage.Data()[i] = uint8_t(i * 31 + (i >> 8));
    const std::vector<uint8_t> before = TwParamImage.Bytes();
    const QString path = Path("round.twcfg");
    ASSERT_TRUE(SaveTwParamFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), kTwImageBytes);
    EXPECT_EQ(std::memcmp(bytes.constData(), before.data(), before.size()), 0);
    ResetTwParamImage();
    ASSERT_TRUE(LoadTwParamFile(path));
    EXPECT_EQ(TwParamImage.Bytes(), before);
}

// A 20-byte file fills bytes 0..19 only. Slot 0's value, at bytes 4..7, becomes 0x01010101 and
// byte 19 becomes 1, but byte 20 and slot 3 (bytes 36..47) keep what they held. A missing file
// returns false and leaves slot 3's 77 in place.
TEST_F(TwImage, ShortFileFillsItsLengthAndMissingFileLeavesImage)
{
    SetTwSlotValue(3, 77);
    const QString path = Path("short.twcfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(20, '\x01'));
    file.close();
    EXPECT_FALSE(LoadTwParamFile(Path("missing.twcfg")));
    EXPECT_EQ(TwSlotValue(3), 77);
    ASSERT_TRUE(LoadTwParamFile(path));
    EXPECT_EQ(TwSlotValue(0), 0x01010101);
    EXPECT_EQ(TwParamImage.Data()[19], 1);
    EXPECT_EQ(TwParamImage.Data()[20], 0);
    EXPECT_EQ(TwSlotValue(3), 77);
}

// Loading needs only read access. Slot 309 is the last row, and its value at bytes 3712..3715 lies
// inside the file.
TEST_F(TwImage, ReadOnlyFileLoads)
{
    const QString path = Path("readonly.twcfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kTwImageBytes, '\x02'));
    file.close();
    file.setPermissions(QFile::ReadOwner);
    EXPECT_TRUE(LoadTwParamFile(path));
    EXPECT_EQ(TwSlotValue(309), 0x02020202);
}

// Bit-field combos show only their bits: 0x0FFE has bits 0-1 = 10, item 2, and 0x0800 has bits
// 10-11 = 10, item 2. M3 shows the high half, so 0x00020001 shows item 2, while halves 0xFFFF and
// 5 match no item. M4 shows the low half. MACHINE_TYPE shows item 0 for 3 and for 99, but nothing
// for -1.
TEST(TwCombos, ShowTheirFieldOrNothingForAValueWithNoItem)
{
    struct Case { const char* combo; int32_t value; int index; } const cases[] = {
        {"M1_CONFIG_B0_B1", 0x0FFE, 2}, {"M1_CONFIG_B3", 0x0008, 1}, {"M1_CONFIG_B3", 0x0FF7, 0},
        {"M1_CONFIG_B4", 0x0010, 1}, {"M1_CONFIG_B6_B7", 0x00C0, 3}, {"M1_CONFIG_B6_B7", 0x0040, 1},
        {"M1_CONFIG_B8", 0x0100, 1}, {"M1_CONFIG_B10_B11", 0x0800, 2},
        {"MACHINE_TYPE", 2, 2}, {"MACHINE_TYPE", 3, 0}, {"MACHINE_TYPE", 99, 0}, {"MACHINE_TYPE", -1, -1},
        {"M3_CONFIG_B16_B31", 0x00020001, 2}, {"M3_CONFIG_B16_B31", int32_t(0xFFFF0000), -1},
        {"M3_CONFIG_B16_B31", 0x00050000, -1},
        {"M4_CONFIG_B0_B15", 0x00020001, 1}, {"M4_CONFIG_B0_B15", 0x00000002, -1},
        {"FEEDER_CONFIG_B0_B1", 0x7FFFFFFE, 2}, {"FEEDER_CONFIG_B0_B1", 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemShown(Combo(c.combo), c.value), c.index) << c.combo << " " << std::hex << c.value;
}

// Only the combo's bits change. Item 2 of B6_B7 sets bits 6-7 to 10, so 0x0224 becomes 0x02A4.
// Item 3 of B10_B11 adds 0x0C00, so 0x1224 becomes 0x1E24. Item 1 of B0_B1 makes 0xFFFFFFFF into
// 0xFFFFFFFD. MACHINE_TYPE replaces the whole value, so 77 becomes 1.
TEST(TwCombos, GatherOnlyTheirBits)
{
    struct Case { const char* combo; int32_t before; int index; int32_t after; } const cases[] = {
        {"M1_CONFIG_B0_B1", int32_t(0xFFFFFFFF), 1, int32_t(0xFFFFFFFD)},
        {"M1_CONFIG_B3", 0x0224, 1, 0x022C},
        {"M1_CONFIG_B4", 0x0234, 0, 0x0224},
        {"M1_CONFIG_B6_B7", 0x0224, 2, 0x02A4},
        {"M1_CONFIG_B8", 0x0224, 1, 0x0324},
        {"M1_CONFIG_B10_B11", 0x1224, 3, 0x1E24},
        {"MACHINE_TYPE", 77, 1, 1},
        {"M3_CONFIG_B16_B31", 0x00070001, 2, 0x00020001},
        {"M4_CONFIG_B0_B15", 0x00070001, 0, 0x00070000},
        {"FEEDER_CONFIG_B0_B1", int32_t(0xFFFFFFFC), 2, int32_t(0xFFFFFFFE)},
        {"FEEDER_CONFIG_B0_B1", 0x13, -1, 0x13}, // nothing selected: kept
        {"M3_CONFIG_B16_B31", 0x00050000, -1, 0x00050000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemGathered(Combo(c.combo), c.before, c.index), c.after) << c.combo;
}

// The 12288-byte layout is also the file size the save and load tests expect.
TEST(TwLayouts, AreSound)
{
    EXPECT_EQ(TwParamLayout().Problem(), QString());
    EXPECT_EQ(TwParamLayout().Size(), 12288);
    EXPECT_EQ(TwParams().Problem(), QString());
}
