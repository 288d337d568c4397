// The carousel record, its register map and files, without a board.
#include "carousel/params/CamAngleUnit.h"
#include "carousel/params/CamEncodings.h"
#include "carousel/params/CamFiles.h"
#include "carousel/params/CamMotorTable.h"
#include "carousel/params/CamParamTable.h"
#include "carousel/params/CamParams.h"
#include "carousel/params/CamRegisterMap.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

// Every byte of the record must be claimed exactly once: a field claims 4 * words bytes from its
// offset, and a reserved range claims first..last inclusive. A gap leaves a count of 0 and an
// overlap gives 2 or more. Either way the first bad byte stops the test.
TEST(CamRecord, FieldsAndReservedRangesTileTheRecordExactly)
{
    std::vector<int> owner(kCamParamsSize, 0);
    for (const CamField& f : CamFields())
        for (int b = f.offset; b < f.offset + 4 * f.words; ++b) {
            // The bounds are asserted before owner is indexed, so a field running off the record
            // fails by name instead of writing outside the vector.
            ASSERT_GE(b, 0) << f.name;
            ASSERT_LT(b, kCamParamsSize) << f.name;
            ++owner[size_t(b)];
        }
    for (const CamReservedRange& r : CamReservedRanges())
        for (int b = r.first; b <= r.last; ++b)
            ++owner[size_t(b)];
    for (int b = 0; b < kCamParamsSize; ++b)
        ASSERT_EQ(owner[size_t(b)], 1) << "byte " << b;
}

TEST(CamRecord, LayoutIsSound)
{
    // Problem() text is shown only when the check fails.
    EXPECT_TRUE(CamParamsLayout().IsSound()) << CamParamsLayout().Problem().toStdString();
    EXPECT_EQ(CamParamsLayout().Size(), kCamParamsSize);
    EXPECT_EQ(CamParamsLayout().Field("CAM_NICK_FIND_ADJ").count, 30);
}

// Offsets are collected from the start of each transfer; a transfer's count is in registers, so a
// two-register transfer covers one 4-byte word. The odd-angles word is added by hand because it
// shares register 0x60B3 with the enable word. Any field with a word left over is listed by name.
TEST(CamRecord, MapReachesEveryFieldButTheFourWithoutRegisters)
{
    std::set<int> mapped;
    for (const CamTransfer& t : CamTransferPlan(CamDirection::Read, false))
        mapped.insert(t.offset);
    mapped.insert(kCamNickFindOddAnglesOffset); // travels in 0x60B3
    std::set<std::string> unmapped;
    for (const CamField& f : CamFields())
        for (int i = 0; i < f.words; ++i)
            if (!mapped.count(f.offset + 4 * i))
                unmapped.insert(f.name);
    EXPECT_EQ(unmapped, (std::set<std::string>{"CAM_ZDT_CHANGE_IP_ADDR"}));
}

TEST(CamRecord, WordsAreLittleEndianSigned)
{
    CamParamsRecord r;
    // At offset 16, -2 is stored little-endian as FE FF FF FF, so byte 16 is the low byte and byte
    // 19 the sign byte.
    r.SetWord(16, -2);
    EXPECT_EQ(r.Data()[16], 0xFE);
    EXPECT_EQ(r.Data()[19], 0xFF);
    EXPECT_EQ(r.Get("CAM_PROD_TARGET_LIMIT"), -2);
    r.Set("CAM_HOMING_OFFSETS", 7, 29);
    // Index 29 of CAM_HOMING_OFFSETS lands at 5152 + 4 * 29 = 5268, and writing it leaves the word
    // at 16 alone.
    EXPECT_EQ(r.Word(5152 + 4 * 29), 7);
    EXPECT_EQ(r.Word(16), -2);
    // Four bytes from kCamParamsSize - 2 would run two bytes past the end, so the whole store is
    // dropped and Word there reads 0, not a partial word.
    r.SetWord(kCamParamsSize - 2, 5); // past the end: nothing
    EXPECT_EQ(r.Word(kCamParamsSize - 2), 0);
}

// Checks that the registers reg..reg+count-1 of every transfer and every offset appear only once,
// and that steps never go back. The plan length must equal the element count of every field on the
// board, so each element travels in exactly one transfer.
TEST(CamMap, NoRegisterTwiceAndTheStepsInOrder)
{
    const auto plan = CamTransferPlan(CamDirection::Read, false);
    std::set<uint16_t> regs;
    std::set<int> offsets;
    int lastStep = 0;
    for (const CamTransfer& t : plan) {
        for (int i = 0; i < t.count; ++i)
            EXPECT_TRUE(regs.insert(uint16_t(t.reg + i)).second) << std::hex << t.reg + i;
        EXPECT_TRUE(offsets.insert(t.offset).second) << t.field;
        // rows of the rotation table interleave steps 101..103
        if (t.step < 101 || t.step > 103)
            EXPECT_GE(t.step, lastStep) << t.field;
        lastStep = std::max(lastStep, t.step);
    }
    size_t elements = 0;
    for (const ParamRow& r : CamParamTable().Rows())
        if (r.DefinesField() && r.OnBoard())
            elements += size_t(CamParamTable().FieldOf(r).count);
    EXPECT_EQ(plan.size(), elements) << "every element of every field on the board travels once";
    EXPECT_EQ(plan.front().field, "CAM_NUM_PLATES");
    EXPECT_EQ(plan.back().field, "CAM_DISP_D5_LABELS_ENDROLL");
}

// A transfer at its place in a plan, by what travels right before it: a
// transfer of that name ("CAM_HOMING_OFFSETS[28]"), the last transfer of a
// step ("step 50"), or nothing ("": the first of the plan). So a case holds
// whatever travels before, and a row that shares a step travels after the
// step's rows without moving a case.
struct OrderCase {
    const char* field;
    const char* follows;
    int step;
    uint16_t reg;
    int offset;
};

// The index is found in one of three ways. For "step N", the last transfer with that step is
// searched from the back, and the case is the one after it. For a field name, the first match is
// used, plus one. For "", the index is 0. The ASSERT_LT guards plan[index] when the anchor is the
// plan's last transfer.
void ExpectOrder(const std::vector<CamTransfer>& plan, const OrderCase& c)
{
    SCOPED_TRACE(std::string(c.field) + " after " + (*c.follows ? c.follows : "nothing"));
    const std::string follows = c.follows;
    size_t index = 0;
    if (follows.rfind("step ", 0) == 0) {
        const int step = std::stoi(follows.substr(5));
        const auto last = std::find_if(plan.rbegin(), plan.rend(), [&](const CamTransfer& t) { return t.step == step; });
        ASSERT_NE(last, plan.rend()) << "no step " << step;
        // rend() - last is one past the match's forward index: in a plan of 5 with the match at
        // index 3, last is rbegin() + 1, and 5 - 1 = 4.
        index = size_t(plan.rend() - last);
    } else if (!follows.empty()) {
        const auto before = std::find_if(plan.begin(), plan.end(), [&](const CamTransfer& t) { return t.field == follows; });
        ASSERT_NE(before, plan.end()) << "no " << follows;
        index = size_t(before - plan.begin()) + 1;
    }
    ASSERT_LT(index, plan.size());
    EXPECT_EQ(plan[index].field, c.field);
    EXPECT_EQ(plan[index].step, c.step);
    EXPECT_EQ(plan[index].reg, c.reg);
    EXPECT_EQ(plan[index].offset, c.offset);
}

TEST(CamMap, TransferOrderAsTheBoardExpectsIt)
{
    // Both are full plans (false) and differ only in direction; their case lists show which
    // transfers move.
    const auto read = CamTransferPlan(CamDirection::Read, false);
    const auto send = CamTransferPlan(CamDirection::Send, false);
    // Read: steps 1..50, the 30 homing offsets, steps 52..61, the 30 nick adjusts, ...
    const OrderCase readCases[] = {
        {"CAM_NUM_PLATES", "", 1, 0x6081, 0},
        {"CAM_NEW_CONF", "step 9", 10, 0x676E, 1152},
        {"CAM_HOMING_OFFSETS[0]", "step 50", 51, 0x6150, 5152},
        {"CAM_HOMING_OFFSETS[29]", "CAM_HOMING_OFFSETS[28]", 51, 0x616D, 5268},
        {"CAM_NICK_FIND_ENABLE", "CAM_HOMING_OFFSETS[29]", 52, 0x60B3, 68},
        {"CAM_NICK_FIND_ADJ[0]", "step 61", 62, 0x64B8, 5024},
        {"CAM_NICK_FIND_OVERRUN", "CAM_NICK_FIND_ADJ[29]", 63, 0x6009, 96},
        // the rotation table row by row
        {"CAM_ROT_START[0]", "step 100", 101, 0x600A, 2352},
        {"CAM_ROT_END[0]", "CAM_ROT_START[0]", 102, 0x600B, 2416},
        {"CAM_ROT_ANGLE[0]", "CAM_ROT_END[0]", 103, 0x600C, 2480},
        {"CAM_ROT_START[1]", "CAM_ROT_ANGLE[0]", 101, 0x600D, 2356},
        {"IP_ADDR", "CAM_ROT_ANGLE[9]", 104, 0x3A80, 5332},
        {"CAM_DISP_PRESENT", "step 106", 107, 0x6400, 868},
        // the dispensers' blocks word by word, dispenser 1 to 5
        {"CAM_DISP_D1_START_DELAY", "step 117", 118, 0x6302, 1008},
        {"CAM_DISP_D2_START_DELAY", "CAM_DISP_D1_START_DELAY", 119, 0x630B, 1036},
        {"CAM_DISP_D5_START_DELAY", "step 121", 122, 0x6326, 1120},
        {"CAM_DISP_D1_STOP_COURSE", "CAM_DISP_D5_START_DELAY", 123, 0x6303, 1012},
        {"CAM_DISP_D1_OPTIONS", "step 147", 148, 0x6308, 1032},
        {"CAM_CAROUSEL_SPEED", "step 152", 153, 0x632F, 1148},
        {"CAM_DISP_D1_PRINT_DELAY", "CAM_CAROUSEL_SPEED", 154, 0x6330, 1156},
        {"CAM_DISP_D3_PRINT_DELAY", "step 155", 156, 0x6342, 924},
        {"CAM_DISP_D5_LABELS_ENDROLL", "step 187", 188, 0x635A, 1004},
    };
    // The read cases show the rotation rows interleaving steps 101, 102 and 103, and the five
    // dispensers' blocks going word by word, D1 to D5.
    for (const OrderCase& c : readCases)
        ExpectOrder(read, c);
    // Send: the nick-find adjusts follow the nick-find velocity (step 66).
    ASSERT_EQ(send.size(), read.size());
    // Only the place of the nick-find adjusts changes: they keep step 62 and registers
    // 0x64B8..0x64D5, but travel after step 66 and before CAM_BOS_ENABLE.
    const OrderCase sendCases[] = {
        {"CAM_NICK_FIND_OFFSET", "step 60", 61, 0x6008, 92},
        {"CAM_NICK_FIND_OVERRUN", "step 61", 63, 0x6009, 96},
        {"CAM_NICK_FIND_VELOCITY", "step 65", 66, 0x6802, 108},
        {"CAM_NICK_FIND_ADJ[0]", "step 66", 62, 0x64B8, 5024},
        {"CAM_NICK_FIND_ADJ[29]", "CAM_NICK_FIND_ADJ[28]", 62, 0x64D5, 5140},
        {"CAM_BOS_ENABLE", "CAM_NICK_FIND_ADJ[29]", 67, 0x60CC, 5280},
    };
    for (const OrderCase& c : sendCases)
        ExpectOrder(send, c);
    // The dispenser part alone (steps 107..188, one register each) is the tail of both plans.
    const auto disp = CamTransferPlan(CamDirection::Send, true);
    // 82 is steps 107 to 188 inclusive, one transfer each: 188 - 107 + 1.
    ASSERT_EQ(disp.size(), 82u);
    EXPECT_EQ(disp.front().step, 107);
    // The ASSERT_EQ sizes earlier make send.end() - 82 a valid start; the comparison is by field
    // name only.
    EXPECT_TRUE(std::equal(disp.begin(), disp.end(), send.end() - 82,
                           [](const CamTransfer& a, const CamTransfer& b) { return a.field == b.field; }));
}

// The read plan is built once, on the first call. The name must be in the plan, because the result
// of find_if is dereferenced unchecked.
const CamTransfer& TransferOf(const std::string& field)
{
    static const auto plan = CamTransferPlan(CamDirection::Read, false);
    return *std::find_if(plan.begin(), plan.end(), [&](const CamTransfer& t) { return t.field == field; });
}

// registerValue is what the board holds (one or two registers), word is what DecodeCamRegister
// leaves at the transfer's offset, and sentBack is what EncodeCamRegister makes of that record.
struct CodingCase {
    const char* field;
    uint32_t registerValue;
    int32_t word;          // the record word the read gives
    uint32_t sentBack;     // what a write of that record sends
};

TEST(CamMap, RegisterCodingsBothWays)
{
    // For CAM_NEW_CONF, the record holds 1 where the register holds 133, a record 1 goes back as
    // 133, and 0 stays 0. Two-register fields such as IP_ADDR carry the full 32-bit value.
    const CodingCase cases[] = {
        {"CAM_NUM_PLATES", 12, 12, 12},
        {"CAM_HOMING_OFFSET", 0xFFFB, 65531, 0xFFFB},         // one register: zero-extended
        {"CAM_BOS_ANGLE_ROTATION", 0xFFA6, -90, 0xFFA6},      // read sign-extended
        {"CAM_ROT_ANGLE[3]", 0xFFA6, -90, 0xFFA6},
        {"CAM_HOMING_VELOCITY", 0x00010002, 0x00010002, 0x00010002}, // R = bits 16..31
        {"CAM_PROD_TARGET_LIMIT", 0xFFFFFFFF, -1, 0xFFFFFFFF},
        {"CAM_NEW_CONF", 133, 1, 133},
        {"CAM_NEW_CONF", 1, 1, 133},
        {"CAM_NEW_CONF", 0, 0, 0},
        {"IP_ADDR", 0xC0A80001, int32_t(0xC0A80001), 0xC0A80001},
    };
    for (const CodingCase& c : cases) {
        SCOPED_TRACE(c.field);
        const CamTransfer& t = TransferOf(c.field);
        // A fresh record per case, so no word from an earlier case takes part in the encode.
        CamParamsRecord r;
        DecodeCamRegister(t, c.registerValue, r);
        EXPECT_EQ(r.Word(t.offset), c.word);
        EXPECT_EQ(EncodeCamRegister(t, r), c.sentBack);
    }
    // A typed -5 and a read-back 65531 write the same register value.
    CamParamsRecord typed;
    // Offset 44 is the CAM_HOMING_OFFSET word; -5 has low 16 bits 0xFFFB, the same as 65531.
    typed.SetWord(44, -5);
    EXPECT_EQ(EncodeCamRegister(TransferOf("CAM_HOMING_OFFSET"), typed), 0xFFFBu);
}

// One register fills two words. 0 gives (0, 0), 1 gives (1, 0), 2 gives (1, 1), and 7 gives (1,
// 0). The odd word is preset to 9 to show the decode always overwrites it. On write, enable 0
// sends 0 whatever the odd word, and enable 1 sends 1 plus the odd word.
TEST(CamMap, NickFindModeFromTwoWords)
{
    const CamTransfer& t = TransferOf("CAM_NICK_FIND_ENABLE");
    struct {
        uint32_t reg;
        int enable;
        int odd;
    } reads[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {7, 1, 0}};
    for (const auto& c : reads) {
        CamParamsRecord r;
        r.SetWord(kCamNickFindOddAnglesOffset, 9);
        DecodeCamRegister(t, c.reg, r);
        EXPECT_EQ(r.Word(68), c.enable) << c.reg;
        EXPECT_EQ(r.Word(kCamNickFindOddAnglesOffset), c.odd) << c.reg;
    }
    struct {
        int enable;
        int odd;
        uint32_t sent;
    } writes[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 2}};
    for (const auto& c : writes) {
        CamParamsRecord r;
        r.SetWord(68, c.enable);
        r.SetWord(kCamNickFindOddAnglesOffset, c.odd);
        EXPECT_EQ(EncodeCamRegister(t, r), c.sent);
    }
}

// IP_ADDR is sent only when both the variant word and the change word are nonzero, while
// CAM_NUM_PLATES is sent in all four combinations.
TEST(CamMap, NetworkAddressesAreSentOnlyForAZdtWithTheChangeAsked)
{
    const CamTransfer& ip = TransferOf("IP_ADDR");
    for (int variant : {0, 1})
        for (int change : {0, 1}) {
            CamParamsRecord r;
            r.SetWord(kCamNewConfOffset, variant);
            r.SetWord(kCamChangeIpOffset, change);
            EXPECT_EQ(CamTransferIsSent(ip, r), variant && change);
            EXPECT_TRUE(CamTransferIsSent(TransferOf("CAM_NUM_PLATES"), r));
        }
}

TEST(CamEncodings, SharedWordsAsTable)
{
    // With homing disabled the word is 0 whatever the offset type; enabled, type 0 gives 1 and
    // type 1 gives 2.
    EXPECT_EQ(HomingWord(false, 1), 0);
    EXPECT_EQ(HomingWord(true, 0), 1);
    EXPECT_EQ(HomingWord(true, 1), 2);
    EXPECT_FALSE(HomingEnabled(0));
    EXPECT_EQ(HomingOffsetType(0), 0);
    EXPECT_EQ(HomingOffsetType(2), 1);
    // A word no item stands for goes back as it came, the extremes too.
    for (const int32_t word : {INT32_MIN, INT32_MIN + 1, -1, INT32_MAX})
        EXPECT_EQ(HomingWord(true, HomingOffsetType(word)), word) << word;

    EXPECT_EQ(VisionWord(false, 2, 1), 0);
    EXPECT_EQ(VisionWord(true, 2, 1), 0x103);
    EXPECT_TRUE(VisionEnabled(0x103));
    EXPECT_FALSE(VisionEnabled(0x100));
    EXPECT_EQ(VisionCheckType(0x103), 2);
    EXPECT_EQ(VisionCheckType(0x100), 0);
    EXPECT_EQ(VisionManufacturer(0x100), 1);

    // The first octet is the most significant byte: 0xC0A8010A splits into 192, 168, 1, 10, and
    // AddressWord packs them back the same way.
    EXPECT_EQ(AddressOctets(int32_t(0xC0A8010A)), (std::array<int, 4>{192, 168, 1, 10}));
    EXPECT_EQ(uint32_t(AddressWord({192, 168, 1, 10})), 0xC0A8010Au);

    EXPECT_EQ(SpeedMagnitude(-120), 120u);
    // The result is unsigned, so the magnitude of INT32_MIN, 2147483648, fits.
    EXPECT_EQ(SpeedMagnitude(INT32_MIN), 2147483648u);
    EXPECT_EQ(SpeedMagnitude(INT32_MAX), 2147483647u);

    // Bits count from 0: 0x10 is bit 4, and bit 14 is 0x4000.
    EXPECT_TRUE(WordBit(0x10, 4));
    EXPECT_EQ(WithWordBit(0x10, 4, false), 0);
    EXPECT_EQ(WithWordBit(0, 14, true), 0x4000);
}

TEST(CamAngleUnit, VersionTextGivesTheUnit)
{
    const struct {
        const char* text;
        int tenths;
    } cases[] = {
        {"CAROUSEL V2.10", 0}, {"CAROUSEL V3.05", 1}, {"CAROUSEL V4", 1}, {"V10.2", 1}, {"V1", 0},
        {"5.0", 1},            {"2.9", 0},            {"", 0},            {"VX", 0},   {"ABC V3", 1},
        {"V 3", 0},            {"V03", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AngleResolutionFromVersion(c.text), c.tenths) << c.text;
    EXPECT_STREQ(AngleUnitText(1), "0.1\xC2\xB0");
    EXPECT_STREQ(AngleUnitText(0), "\xC2\xB0");
}

class CamFilesTest : public ::testing::Test {
protected:
    QString PathOf(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    void Write(const char* name, const QByteArray& bytes) const
    {
        QFile f(PathOf(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir m_dir;
};

// i * 7 + 3 truncated to a byte puts nonzero, varied values in the reserved ranges too. The file
// must be exactly kCamParamsSize bytes and read back equal.
TEST_F(CamFilesTest, RoundTripKeepsEveryByteReservedOnesToo)
{
    CamParamsRecord r;
    for (int i = 0; i < kCamParamsSize; ++i)
        r.Data()[i] = uint8_t(i * 7 + 3);
    ASSERT_TRUE(WriteCcfgFile(PathOf("a.ccfg"), r));
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(PathOf("a.ccfg"), bytes));
    EXPECT_EQ(bytes.size(), kCamParamsSize);
    CamParamsRecord back;
    EXPECT_EQ(ReadCcfgFile(PathOf("a.ccfg"), back), CcfgReadResult::Ok);
    EXPECT_EQ(back, r);
}

TEST_F(CamFilesTest, ShortFileReplacesItsLeadingBytesEmptyOrMissingNothing)
{
    CamParamsRecord r;
    r.Fill(0xAA);
    // A 10-byte file replaces bytes 0..9 only; byte 10 keeps the 0xAA fill.
    Write("short.ccfg", QByteArray(10, '\x01'));
    EXPECT_EQ(ReadCcfgFile(PathOf("short.ccfg"), r), CcfgReadResult::Ok);
    EXPECT_EQ(r.Data()[9], 0x01);
    EXPECT_EQ(r.Data()[10], 0xAA);

    const CamParamsRecord before = r;
    Write("empty.ccfg", QByteArray());
    EXPECT_EQ(ReadCcfgFile(PathOf("empty.ccfg"), r), CcfgReadResult::Empty);
    EXPECT_EQ(ReadCcfgFile(PathOf("missing.ccfg"), r), CcfgReadResult::CannotOpen);
    // Empty and missing files each report their own result and leave the record untouched.
    EXPECT_EQ(r, before);

    Write("long.ccfg", QByteArray(kCamParamsSize + 100, '\x02'));
    // Bytes past kCamParamsSize are ignored, and the read still reports Ok.
    EXPECT_EQ(ReadCcfgFile(PathOf("long.ccfg"), r), CcfgReadResult::Ok);
    EXPECT_EQ(r.Data()[kCamParamsSize - 1], 0x02);
}

TEST_F(CamFilesTest, FailedSaveLeavesTheOldFile)
{
    Write("keep.ccfg", QByteArray("old"));
    CamParamsRecord r;
    QString error;
    // The save targets a folder that does not exist, so it must return false and fill error;
    // keep.ccfg is checked to still hold its old bytes.
    EXPECT_FALSE(WriteCcfgFile(PathOf("no/such/folder/x.ccfg"), r, &error));
    EXPECT_FALSE(error.isEmpty());
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(PathOf("keep.ccfg"), bytes));
    EXPECT_EQ(bytes, QByteArray("old"));
}

TEST_F(CamFilesTest, MotorTableRowsComeOnlyFromTheProductData)
{
    // The comment line and the blank line are skipped, and both CRLF and LF endings are accepted.
    // The four lines after the blank each add one problem and load nothing: row 2 keeps MOT-B's
    // newDrive of 1, row 3 stays empty, and neither row 4 nor row 10 appears in the names.
    Write("CamMotors.txt", QByteArray("# plate motors\r\n"
                                      "1;MOT-A;1200;3400;4000;0\r\n"
                                      "2;MOT-B;800;2100;10000;1\n"
                                      "\n"
                                      "3;bad;x;1;1;0\n"
                                      "2;again;1;1;1;0\n"
                                      "10;late;1;1;1;0\n"
                                      "4;toolongnameforthefield;1;1;1;0\n"));
    QStringList problems;
    EXPECT_EQ(LoadCamMotorTable(PathOf("CamMotors.txt"), &problems), 2);
    EXPECT_EQ(problems.size(), 4);
    EXPECT_STREQ(CamMotorTable[1].name, "MOT-A");
    EXPECT_EQ(CamMotorTable[1].motorR, 1200);
    EXPECT_EQ(CamMotorTable[2].newDrive, 1);
    EXPECT_EQ(CamMotorTable[3].name[0], '\0');
    EXPECT_EQ(CamMotorNames(), (QStringList{"<< Custom >>", "MOT-A", "MOT-B"}));

    // Loading a missing file returns 0 and clears the rows loaded before: only "<< Custom >>" is
    // left, and row 1's motorR goes back to 0.
    EXPECT_EQ(LoadCamMotorTable(PathOf("none.txt")), 0);
    EXPECT_EQ(CamMotorNames(), (QStringList{"<< Custom >>"}));
    EXPECT_EQ(CamMotorTable[1].motorR, 0);
}

// A name of zero bytes or other control characters is refused: it would load
// as a row whose name ends at once, hide the rows after it from the list and
// let the same row be given again.
TEST_F(CamFilesTest, MotorNamesWithControlCharactersAreLeftOut)
{
    // The literal is split after "\x01" so that B is not read as part of the hex escape.
    static const char kFile[] = "# catalogue\r\n1;\0\0\0\t;10;20;1000;0\r\n1;MOT-A;1;1;1;1\r\n"
                                "2;MOT\x01" "B;1;1;1;0\r\n3;MOT-C;1;2;3;1\r\n";
    // sizeof kFile - 1 keeps the embedded zero bytes; only the literal's closing zero is dropped.
    Write("CamMotors.txt", QByteArray(kFile, sizeof kFile - 1));
    QStringList problems;
    // MOT-A and MOT-C load: the refused first row 1 lets the later row 1 load. The names stop at
    // MOT-A because row 2, refused, stays empty, which shows the list ends at the first empty row
    // even though row 3 holds MOT-C.
    EXPECT_EQ(LoadCamMotorTable(PathOf("CamMotors.txt"), &problems), 2);
    EXPECT_EQ(problems.size(), 2);
    EXPECT_EQ(CamMotorNames(), (QStringList{"<< Custom >>", "MOT-A"}));
    EXPECT_STREQ(CamMotorTable[3].name, "MOT-C");
}

} // namespace
