// The built-in PDO tables of each family, the selection by board type, and the
// checks of the PDO window: the conflict check, the free COB-IDs, the built-in
// set radios and the list lines.
#include "config/boardcfg/PdoChecks.h"
#include "config/boardcfg/PdoTables.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Kxr() hands out a set that points at the shared built-in tables, so edits made through it
// persist; the tables are reset before and after each test for that reason.
class PdoTablesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBuiltInPdoTables(); }
    void TearDown() override { ResetBuiltInPdoTables(); }
    static PdoTableSet Kxr() { return FamilyPdoTables(ConfigFamily::Kxr); }
};

// row counts from 1, as the list lines number rows; set is the expected BuiltInSet, 0 for user
// rows.
struct RowCase {
    const char* name;
    ConfigFamily family;
    int table;
    int row; // 1-based
    uint32_t cobId;
    uint32_t length;
    uint32_t set;
    uint32_t enabled;
    const char* description;
};

// KXR channel 0 TX holds rows 1–8 CAM, row 9 service, row 10 sync with length 0, and rows 11–42
// one direct-command row per drive at 0x200 + drive, so drive 32 is 0x220. Channel 1 goes on with
// 0x309 and 0x221, and user rows have COB-ID 0. Some QMZ user rows start enabled with a COB-ID,
// and XOL holds only user rows.
const RowCase kRows[] = {
    {"KxrCh0TxFirstCam", ConfigFamily::Kxr, kCh0Tx, 1, 0x301, 8, 1, 0, "CAM PDO Drives 1-4"},
    {"KxrCh0TxLastCam", ConfigFamily::Kxr, kCh0Tx, 8, 0x308, 8, 1, 0, "CAM PDO Drives 29-32"},
    {"KxrCh0TxService", ConfigFamily::Kxr, kCh0Tx, 9, 0x201, 8, 1, 0, "CAM PDO Service Drives 1-32"},
    {"KxrCh0TxSync", ConfigFamily::Kxr, kCh0Tx, 10, 0x180, 0, 2, 0, "ZUNA Motor Sync PDO"},
    {"KxrCh0TxDirect1", ConfigFamily::Kxr, kCh0Tx, 11, 0x201, 8, 2, 0, "ZUNA Direct Cmd PDO Drive 1"},
    {"KxrCh0TxDirect32", ConfigFamily::Kxr, kCh0Tx, 42, 0x220, 8, 2, 0, "ZUNA Direct Cmd PDO Drive 32"},
    {"KxrCh0TxUser", ConfigFamily::Kxr, kCh0Tx, 43, 0, 8, 0, 0, "User Free Ch0 TX PDO 43"},
    {"KxrCh0RxInfo", ConfigFamily::Kxr, kCh0Rx, 32, 0x1A0, 8, 2, 0, "ZUNA Drive Info PDO Drive 32"},
    {"KxrCh0RxUser", ConfigFamily::Kxr, kCh0Rx, 64, 0, 8, 0, 0, "User Free Ch0 RX PDO 64"},
    {"KxrCh1TxFirstCam", ConfigFamily::Kxr, kCh1Tx, 1, 0x309, 8, 1, 0, "CAM PDO Drives 33-36"},
    {"KxrCh1TxLastCam", ConfigFamily::Kxr, kCh1Tx, 8, 0x310, 8, 1, 0, "CAM PDO Drives 61-64"},
    {"KxrCh1TxService", ConfigFamily::Kxr, kCh1Tx, 9, 0x201, 8, 1, 0, "CAM PDO Service Drives 33-64"},
    {"KxrCh1TxDirect33", ConfigFamily::Kxr, kCh1Tx, 11, 0x221, 8, 2, 0, "ZUNA Direct Cmd PDO Drive 33"},
    {"KxrCh1TxDirect64", ConfigFamily::Kxr, kCh1Tx, 42, 0x240, 8, 2, 0, "ZUNA Direct Cmd PDO Drive 64"},
    {"KxrCh1TxUser", ConfigFamily::Kxr, kCh1Tx, 64, 0, 8, 0, 0, "User Free Ch1 TX PDO 64"},
    {"KxrCh1RxInfo", ConfigFamily::Kxr, kCh1Rx, 1, 0x181, 8, 2, 0, "ZUNA Drive Info PDO Drive 33"},
    {"KxrCh1RxUser", ConfigFamily::Kxr, kCh1Rx, 33, 0, 8, 0, 0, "User Free Ch1 RX PDO 33"},
    {"QmzTx4", ConfigFamily::Qmz, kCh0Tx, 4, 0x501, 8, 0, 1, "User Free Ch0 TX PDO 4"},
    {"QmzTx5", ConfigFamily::Qmz, kCh0Tx, 5, 0, 8, 0, 0, "User Free Ch0 TX PDO 5"},
    {"QmzRx1", ConfigFamily::Qmz, kCh0Rx, 1, 0x181, 8, 0, 1, "User Free Ch0 RX PDO 1"},
    {"QmzRx3", ConfigFamily::Qmz, kCh0Rx, 3, 0x381, 8, 0, 1, "User Free Ch0 RX PDO 3"},
    {"XolCh0Tx32", ConfigFamily::Xol, kCh0Tx, 32, 0, 8, 0, 0, "User Free Can2 TX PDO 32"},
    {"XolCh0Rx1", ConfigFamily::Xol, kCh0Rx, 1, 0, 8, 0, 0, "User Free Can2 RX PDO 1"},
    {"XolCh1Tx4", ConfigFamily::Xol, kCh1Tx, 4, 0, 8, 0, 0, "User Free Can1 TX PDO 4"},
    {"XolCh1Rx2", ConfigFamily::Xol, kCh1Rx, 2, 0, 8, 0, 0, "User Free Can1 RX PDO 2"},
};

class BuiltInRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(BuiltInRows, HoldTheirValues)
{
    // BuiltInRows has no fixture, so each case resets the tables itself before looking.
    ResetBuiltInPdoTables();
    const RowCase& c = GetParam();
    const PdoEntry& e = FamilyPdoTables(c.family).Tables[size_t(c.table)][c.row - 1];
    EXPECT_EQ(e.CobId, c.cobId);
    EXPECT_EQ(e.Length, c.length);
    EXPECT_EQ(e.BuiltInSet, c.set);
    EXPECT_EQ(e.Enabled, c.enabled);
    // Every listed row has transmission type 0xFE and no event timer.
    EXPECT_EQ(e.TransmissionType, 0xFE);
    EXPECT_EQ(e.EventTimer, 0);
    // Space-padded to 28 characters.
    std::string padded = c.description;
    // PdoDescription returns the stored text with its space padding, so the expected string is
    // padded the same way.
    padded.resize(28, ' ');
    EXPECT_EQ(PdoDescription(e), padded);
}

INSTANTIATE_TEST_SUITE_P(Pdo, BuiltInRows, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdoTablesTest, EntryCountsPerFamilyAndTheSelectionByBoardType)
{
    // The counts per table are 64 each for KXR, 64 and 64 for QMZ with two empty tables, and 32,
    // 32, 4 and 4 for XOL.
    EXPECT_EQ(Kxr().Counts, (std::array<int, 4>{64, 64, 64, 64}));
    EXPECT_EQ(FamilyPdoTables(ConfigFamily::Qmz).Counts, (std::array<int, 4>{64, 64, 0, 0}));
    EXPECT_EQ(FamilyPdoTables(ConfigFamily::Xol).Counts, (std::array<int, 4>{32, 32, 4, 4}));

    // Board type 1 points the current tables at QMZ's, where a table with count 0 is nullptr. Type
    // 2 points them at XOL's, and an unknown type such as 7 clears them.
    SelectDefaultPdoTables(1);
    EXPECT_EQ(PdoTables[0], FamilyPdoTables(ConfigFamily::Qmz).Tables[0]);
    EXPECT_EQ(PdoTables[2], nullptr);
    SelectDefaultPdoTables(2);
    EXPECT_EQ(PdoTables[3], FamilyPdoTables(ConfigFamily::Xol).Tables[3]);
    EXPECT_EQ(PdoTableCounts[3], 4);
    // Edits live in the built-in tables, so they survive a change of board and back.
    SelectDefaultPdoTables(0);
    PdoTables[0][0].Enabled = 1;
    SelectDefaultPdoTables(1);
    SelectDefaultPdoTables(0);
    EXPECT_EQ(PdoTables[0][0].Enabled, 1u);
    SelectDefaultPdoTables(7);
    EXPECT_EQ(PdoTables[0], nullptr);
}

TEST_F(PdoTablesTest, CamSetEnablesItsRowsAndDisablesTheOtherSet)
{
    const PdoTableSet t = Kxr();
    t.Tx(0)[42].Enabled = 1; // a user row stays as it is
    t.Tx(0)[42].CobId = 0x2A0;
    // With CAM on channel 0, TX rows 1–9 turn on, while TX rows 10–42 and RX rows 1–32, the
    // direct-command set's rows, turn off.
    ApplyBuiltInSet(t, 0, kRecordSetCam);
    for (int row = 1; row <= 9; ++row)
        EXPECT_EQ(t.Tx(0)[row - 1].Enabled, 1u) << row;
    for (int row = 10; row <= 42; ++row)
        EXPECT_EQ(t.Tx(0)[row - 1].Enabled, 0u) << row;
    for (int row = 1; row <= 32; ++row)
        EXPECT_EQ(t.Rx(0)[row - 1].Enabled, 0u) << row;
    EXPECT_EQ(t.Tx(0)[42].Enabled, 1u);
    EXPECT_EQ(t.Tx(1)[0].Enabled, 0u); // the other channel is not touched
    EXPECT_FALSE(FindCobIdConflict(t, 0));

    // Direct command swaps them: CAM row 1 turns off, and sync row 10 and drive-info RX row 32
    // turn on.
    ApplyBuiltInSet(t, 0, kRecordSetDirectCommand);
    EXPECT_EQ(t.Tx(0)[0].Enabled, 0u);
    EXPECT_EQ(t.Tx(0)[9].Enabled, 1u);
    EXPECT_EQ(t.Rx(0)[31].Enabled, 1u);
    EXPECT_FALSE(FindCobIdConflict(t, 0));

    // None turns off every built-in row and leaves user row 43 as it was set.
    ApplyBuiltInSet(t, 0, kRecordSetNone);
    for (int row = 1; row <= 42; ++row)
        EXPECT_EQ(t.Tx(0)[row - 1].Enabled, 0u) << row;
    EXPECT_EQ(t.Tx(0)[42].Enabled, 1u);
}

TEST_F(PdoTablesTest, ConflictChecks)
{
    const PdoTableSet t = Kxr();
    ApplyBuiltInSet(t, 0, kRecordSetCam);
    // Direct-command row 11 (0x201) by hand beside the CAM service row 9.
    t.Tx(0)[10].Enabled = 1;
    // The message names the later entry first, and both numbers count from 1.
    std::optional<CobIdConflict> c = FindCobIdConflict(t, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(CobIdConflictText(*c), QStringLiteral("Detected Cob-Id conflict between TX PDO #11 and TX PDO #9 !"));
    t.Tx(0)[10].Enabled = 0;

    // TX against RX: the RX entry is the later one.
    t.Rx(0)[40].CobId = 0x305;
    t.Rx(0)[40].Enabled = 1;
    c = FindCobIdConflict(t, 0);
    ASSERT_TRUE(c);
    EXPECT_EQ(CobIdConflictText(*c), QStringLiteral("Detected Cob-Id conflict between RX PDO #41 and TX PDO #5 !"));
    // A disabled duplicate is no conflict.
    t.Rx(0)[40].Enabled = 0;
    EXPECT_FALSE(FindCobIdConflict(t, 0));

    // COB-IDs beyond 0x7FF (from a file or a board) are keys like any other.
    t.Rx(0)[50].CobId = 0xFFFFF201u;
    t.Rx(0)[50].Enabled = 1;
    t.Rx(0)[51].CobId = 0x12345;
    t.Rx(0)[51].Enabled = 7; // an enabled field other than 1 counts as enabled
    EXPECT_FALSE(FindCobIdConflict(t, 0));
    t.Rx(0)[52].CobId = 0x12345;
    t.Rx(0)[52].Enabled = 1;
    c = FindCobIdConflict(t, 0);
    ASSERT_TRUE(c);
    // Indices 51 and 52 are reported as 52 and 53: each number is index + 1.
    EXPECT_EQ(c->laterNumber, 53);
    EXPECT_EQ(c->earlierNumber, 52);
}

TEST_F(PdoTablesTest, ScansCoverTheFamilyCountsOnly)
{
    const PdoTableSet xol = FamilyPdoTables(ConfigFamily::Xol);
    // Index 3 of channel 1's TX table is still within XOL's count of 4.
    xol.Tx(1)[3].CobId = 0x200;
    xol.Tx(1)[3].Enabled = 1;
    EXPECT_TRUE(IsCobIdUsed(xol, 1, 0x200));
    EXPECT_FALSE(IsCobIdUsed(xol, 0, 0x200));
    // PdoListLines takes the count, so XOL's channel-1 TX table gives 4 lines.
    EXPECT_EQ(PdoListLines(xol.Tx(1), xol.TxCount(1)).size(), 4);
    int selected = 0;
    // The free list of channel 1 leaves out 200h, while channel 0, which does not use it, lists
    // it.
    EXPECT_FALSE(FreeCobIdLines(xol, 1, 0, selected).contains(QStringLiteral("200h")));
    EXPECT_TRUE(FreeCobIdLines(xol, 0, 0, selected).contains(QStringLiteral("200h")));
}

TEST_F(PdoTablesTest, FreeCobIdList)
{
    const PdoTableSet t = Kxr();
    ApplyBuiltInSet(t, 0, kRecordSetCam);
    // Starting at -2 shows that the call writes selected; -1 means the given COB-ID 0 is not among
    // the lines.
    int selected = -2;
    QStringList lines = FreeCobIdLines(t, 0, 0, selected);
    EXPECT_EQ(selected, -1); // 0 is not among them
    EXPECT_EQ(lines.first(), QStringLiteral("180h"));
    // The list runs from 180h to 57Eh; 57Fh lies past its end.
    EXPECT_EQ(lines.last(), QStringLiteral("57Eh"));
    EXPECT_FALSE(lines.contains(QStringLiteral("57Fh")));
    // The CAM set enables channel 0's eight CAM PDOs and its service PDO:
    // every other COB-ID from 180h to 57Eh is free.
    const QStringList camSet = {"301h", "302h", "303h", "304h", "305h", "306h", "307h", "308h", "201h"};
    for (const QString& used : camSet)
        EXPECT_FALSE(lines.contains(used)) << used.toStdString();
    // 0x57E − 0x180 + 1 = 1023 COB-IDs, less the nine of the CAM set, leaves 1014 lines.
    EXPECT_EQ(lines.size(), 0x57E - 0x180 + 1 - camSet.size());
    // The entry's own COB-ID is listed and selected although enabled.
    lines = FreeCobIdLines(t, 0, 0x301, selected);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(lines[selected], QStringLiteral("301h"));
    // CobIdOfLine parses a line back to its number.
    EXPECT_EQ(CobIdOfLine(lines[selected]), 0x301u);
}

TEST_F(PdoTablesTest, ListLinesAndDescriptions)
{
    PdoEntry e = Kxr().Tx(0)[8];
    // The line holds the number in three digits, the COB-ID in three hex digits with h, the
    // length, the description padded to 32 characters, and the state; the 27-character service
    // text gets 5 spaces here.
    EXPECT_EQ(PdoListLine(9, e),
              QStringLiteral("009 : 201h : 8 : CAM PDO Service Drives 1-32      : Disabled"));
    e.Enabled = 1;
    e.CobId = 0x80;
    SetPdoDescription(e, "Short");
    // "Short" plus 27 spaces fills the same 32-character column.
    EXPECT_EQ(PdoListLine(100, e), QStringLiteral("100 : 080h : 8 : Short") + QString(27, ' ') + " : Enabled");
    // A description without a terminator shows its 32 bytes and no more.
    std::memset(e.Description.data(), 'A', e.Description.size());
    EXPECT_EQ(PdoDescription(e), std::string(32, 'A'));
    // Stored text is cut at 31 characters; the bytes after the terminator stay.
    SetPdoDescription(e, std::string(40, 'B'));
    EXPECT_EQ(PdoDescription(e), std::string(31, 'B'));
    // Writing "xy" puts its terminator at byte 2 and leaves byte 3 holding the 'B' from the
    // 40-character write.
    SetPdoDescription(e, "xy");
    EXPECT_EQ(e.Description[2], '\0');
    EXPECT_EQ(e.Description[3], 'B');
}

TEST_F(PdoTablesTest, EnableRefusesUserEntriesWithoutCobId)
{
    const PdoTableSet t = Kxr();
    // A user row with COB-ID 0 may not be enabled; any nonzero COB-ID allows it, as index 9's
    // built-in 0x180 does.
    EXPECT_FALSE(PdoMayBeEnabled(t.Tx(0)[50]));
    t.Tx(0)[50].CobId = 0x181;
    EXPECT_TRUE(PdoMayBeEnabled(t.Tx(0)[50]));
    EXPECT_TRUE(PdoMayBeEnabled(t.Tx(0)[9])); // built-in 0x180
}

} // namespace
