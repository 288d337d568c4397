// The memory-area calculator's address and register texts, the texts it
// starts with and what each board family offers.
#include "compiler/BoardTables.h"
#include "ide/wizard/MemoryAreas.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// One row of the calculator table: the area's name, the element number typed in, and the expected
// address, second address and register texts. An empty text means that field stays blank.
struct TextCase {
    const char* name;
    const char* area;
    int number;
    const char* address;
    const char* second;
    const char* reg;
};

class AreaTextsOf : public ::testing::TestWithParam<TextCase> {};

TEST_P(AreaTextsOf, Element)
{
    const TextCase& c = GetParam();
    const MemoryArea* area = FindMemoryArea(c.area);
    ASSERT_NE(area, nullptr);
    // The texts depend only on the area and the number; no board setting is involved.
    const AreaTexts texts = MemoryAreaTexts(*area, c.number);
    EXPECT_EQ(texts.Address, QString::fromLatin1(c.address));
    EXPECT_EQ(texts.SecondAddress, QString::fromLatin1(c.second));
    EXPECT_EQ(texts.Register, QString::fromLatin1(c.reg));
}

// The expected texts follow the element's offset. A user variable takes 4 bytes and one register
// per 2 bytes: 5 gives 5 × 4 = 20 = 14H in the address and 5 × 2 = 10 = 000AH in the register.
// NVRAM counts bytes, so byte 7 gives register 3300H + 7 / 2 = 3303H. A PDO takes 8 bytes from the
// area's base, with its second address 4 bytes further on, so PDO 3 sits (3 − 1) × 8 = 10H past
// PDO 1.
INSTANTIATE_TEST_SUITE_P(
    Calculator, AreaTextsOf,
    ::testing::Values(TextCase{"UserVariable5", "SYS_USER_VARS", 5, "%MD00000014", "", "000AH"},
                      TextCase{"UserVariable255", "SYS_USER_VARS", 255, "%MD000003FC", "", "01FEH"},
                      TextCase{"ArrayElement40000", "SYS_ARRAY", 40000, "%MD00127100", "", ""},
                      TextCase{"NvramByte7", "SYS_NVRAM", 7, "%MB00200007", "", "3303H"},
                      TextCase{"NvramByte8191", "SYS_NVRAM", 8191, "%MB00201FFF", "", "42FFH"},
                      TextCase{"Ch0TransmitPdo3", "CAN0_TXPDO", 3, "%MD01000010", "%MD01000014", ""},
                      TextCase{"Ch0ReceivePdo64", "CAN0_RXPDO", 64, "%MD011001F8", "%MD011001FC", ""},
                      TextCase{"Ch0Emergency2", "CAN0_EMCY", 2, "%MD01400008", "%MD0140000C", ""},
                      TextCase{"Ch1TransmitPdo1", "CAN1_TXPDO", 1, "%MD01200000", "%MD01200004", ""},
                      TextCase{"Ch1ReceivePdo2", "CAN1_RXPDO", 2, "%MD01300008", "%MD0130000C", ""},
                      TextCase{"Ch1Emergency33", "CAN1_EMCY", 33, "%MD01500000", "%MD01500004", ""},
                      TextCase{"Ch1Emergency34", "CAN1_EMCY", 34, "%MD01500008", "%MD0150000C", ""},
                      TextCase{"ProfibusInput191", "PROFI_IN", 191, "%MB020000BF", "", ""},
                      TextCase{"ProfibusOutput0", "PROFI_OUT", 0, "%MB02100000", "", ""},
                      TextCase{"DeviceNetInput5", "DNET_IN", 5, "%MB03000005", "", ""},
                      TextCase{"DeviceNetOutput127", "DNET_OUT", 127, "%MB0310007F", "", ""},
                      TextCase{"ModbusWord3", "MBUS_WORD", 3, "%MW04000006", "", "6003H"},
                      TextCase{"ModbusDword2", "MBUS_DWORD", 2, "%MD04001008", "", "6804H"},
                      TextCase{"ModbusDword1023", "MBUS_DWORD", 1023, "%MD04001FFC", "", "6FFEH"},
                      TextCase{"EtherCatInput255", "ETH_IN", 255, "%MB050000FF", "", ""},
                      TextCase{"EtherCatOutput16", "ETH_OUT", 16, "%MB05100010", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected texts for an area's start number, with the same meaning of empty as in TextCase.
struct StartCase {
    const char* area;
    const char* address;
    const char* second;
    const char* reg;
};

class StartTexts : public ::testing::TestWithParam<StartCase> {};

// What the calculator shows before any change: the area's start number.
TEST_P(StartTexts, AreThoseOfTheStartNumber)
{
    const StartCase& c = GetParam();
    const MemoryArea* area = FindMemoryArea(c.area);
    ASSERT_NE(area, nullptr);
    // Each area's own Start is used as the number, which is what the calculator shows before any
    // change.
    const AreaTexts texts = MemoryAreaTexts(*area, area->Start);
    EXPECT_EQ(texts.Address, QString::fromLatin1(c.address));
    EXPECT_EQ(texts.SecondAddress, QString::fromLatin1(c.second));
    EXPECT_EQ(texts.Register, QString::fromLatin1(c.reg));
}

// The Profibus start texts end in 0AH because the address is the base plus the byte number (191
// gives BFH). CAN1_EMCY starts at the same text as element 33 above.
INSTANTIATE_TEST_SUITE_P(Calculator, StartTexts,
                         ::testing::Values(StartCase{"SYS_USER_VARS", "%MD00000000", "", "0000H"},
                                           StartCase{"SYS_ARRAY", "%MD00100000", "", ""},
                                           StartCase{"SYS_NVRAM", "%MB00200000", "", "3300H"},
                                           StartCase{"CAN0_TXPDO", "%MD01000000", "%MD01000004", ""},
                                           StartCase{"CAN1_EMCY", "%MD01500000", "%MD01500004", ""},
                                           StartCase{"PROFI_IN", "%MB0200000A", "", ""},
                                           StartCase{"PROFI_OUT", "%MB0210000A", "", ""},
                                           StartCase{"DNET_IN", "%MB03000000", "", ""},
                                           StartCase{"MBUS_WORD", "%MW04000000", "", "6000H"},
                                           StartCase{"MBUS_DWORD", "%MD04001000", "", "6800H"},
                                           StartCase{"ETH_OUT", "%MB05100000", "", ""}));

TEST(Calculator, AreasAreUniqueAndStartWithinTheirRange)
{
    std::set<std::string> names;
    // Each area is checked in turn across the whole table.
    for (const MemoryArea& area : MemoryAreas()) {
        // The set's insert returns false on a repeated name, which fails the check for that area.
        // Each Start must also lie within its area's Min and Max.
        EXPECT_TRUE(names.insert(area.UpDownName).second) << area.UpDownName;
        EXPECT_GE(area.Start, area.Min) << area.UpDownName;
        EXPECT_LE(area.Start, area.Max) << area.UpDownName;
    }
    // The table holds exactly 17 areas, and an unknown name gives a null pointer.
    EXPECT_EQ(names.size(), 17u);
    EXPECT_EQ(FindMemoryArea("NO_SUCH_AREA"), nullptr);
}

struct RulesCase {
    uint32_t board;
    // The per-board limits of the spin boxes, the caption of the first CAN page, and which pages
    // and groups the calculator shows.
    int arrayMax, nvramMax, can0Pdo, can1Pdo, can0Emcy;
    const char* firstCanCaption;
    bool can1Emcy, can1Page, profiDnet, etherCat, fieldbusInstructions;
};

class BoardRules : public ::testing::TestWithParam<RulesCase> {};

TEST_P(BoardRules, FollowTheBoard)
{
    const RulesCase& c = GetParam();
    // The rules come back by reference, so every field is compared on the board's own entry.
    const CalculatorBoardRules& r = CalculatorRulesFor(c.board);
    EXPECT_EQ(r.ArrayMax, c.arrayMax);
    EXPECT_EQ(r.NvramMax, c.nvramMax);
    EXPECT_EQ(r.Can0PdoMax, c.can0Pdo);
    EXPECT_EQ(r.Can1PdoMax, c.can1Pdo);
    EXPECT_EQ(r.Can0EmcyMax, c.can0Emcy);
    EXPECT_STREQ(r.FirstCanCaption, c.firstCanCaption);
    EXPECT_EQ(r.Can1EmcyGroup, c.can1Emcy);
    EXPECT_EQ(r.Can1Page, c.can1Page);
    EXPECT_EQ(r.ProfibusDeviceNetPages, c.profiDnet);
    EXPECT_EQ(r.EtherCatPage, c.etherCat);
    EXPECT_EQ(r.FieldbusInstructionPages, c.fieldbusInstructions);
}

// KXR shows every page. QMZ keeps KXR's limits except NVRAM, and drops the CAN1 page, the
// field-bus pages, EtherCAT and the field-bus instruction pages. XOL has smaller limits, a first
// CAN page captioned Ch2, and no CAN1 emergency group. Board number 9 expects the same rules as
// the KXR row.
INSTANTIATE_TEST_SUITE_P(
    Calculator, BoardRules,
    ::testing::Values(RulesCase{kBoardKxr, 65535, 6143, 64, 64, 32, "CANopen Ch0", true, true, true, true, true},
                      RulesCase{kBoardQmz, 65535, 4095, 64, 64, 32, "CANopen Ch0", true, false, false, false, false},
                      RulesCase{kBoardXol, 4095, 8191, 32, 4, 8, "CANopen Ch2", false, true, false, false, false},
                      RulesCase{9, 65535, 6143, 64, 64, 32, "CANopen Ch0", true, true, true, true, true}));

} // namespace
