// The configuration record per family: start values, the fields each family
// packs into and unpacks from the board's block, the PDO slots, and the files
// with their sizes, checks and the fix-ups of old KXR files.
#include "config/boardcfg/ConfigBlock.h"
#include "config/boardcfg/ConfigFiles.h"
#include "config/boardcfg/ConfigRecord.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// The records, the built-in PDO tables and the board image are shared by every test, so SetUp
// resets all three and TearDown resets the records and tables again for whatever runs next.
class ConfigRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetConfigRecords();
        ResetBuiltInPdoTables();
        BoardConfigImage.fill(0);
        // The temporary folder must exist, since Path puts each file a test makes inside it;
        // QTemporaryDir removes it together with the fixture.
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        ResetConfigRecords();
        ResetBuiltInPdoTables();
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // A missing or unreadable file reads as an empty array, so a comparison against it fails
    // instead of stopping the test.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // An ASSERT inside a helper only returns from the helper, so a failed open marks the test
        // failed and the test goes on without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Every record and table byte of a family set to a pattern.
    static void FillFamily(ConfigFamily family, uint8_t seed)
    {
        // Record bytes run seed, seed + 1, and so on, wrapping at 256: with seed 0x41, byte 3
        // holds 0x44.
        RecordImage& r = ConfigRecordOf(family);
        for (int i = 0; i < r.Size(); ++i)
            r.Data()[i] = uint8_t(seed + i);
        const PdoTableSet t = FamilyPdoTables(family);
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < t.Counts[size_t(k)]; ++i) {
                PdoEntry& e = t.Tables[size_t(k)][i];
                // The seed is repeated in every byte of the COB-ID, so seed 0x23 on row 2 gives
                // 0x23232325, and a slot that keeps only the low 16 bits shows 0x2325.
                e.CobId = uint32_t(seed * 0x01010101u + i);
                e.Length = uint32_t(i % 9);
                e.Enabled = uint32_t(i & 1);
                // BuiltInSet takes the table index, and the description cycles the alphabet from a
                // letter shifted by the row, so row 0 starts with 'a'.
                e.BuiltInSet = uint32_t(k);
                e.TransmissionType = uint16_t(0x100 + i);
                e.EventTimer = uint16_t(0x200 + i);
                for (size_t c = 0; c < e.Description.size(); ++c)
                    e.Description[c] = char('a' + (i + c) % 26);
            }
    }
    // The image offsets whose bytes a family's pack writes.
    static std::set<int> PackedOffsets(ConfigFamily family)
    {
        std::set<int> offsets;
        // Bytes 12 to 15 of each slot are not added, because pack leaves them alone;
        // SlotOffsetsAndTheFourBoardBytes checks that directly.
        for (const RecordField& f : FamilyRecordLayout(family).Fields())
            for (int b = 0; b < f.width; ++b)
                offsets.insert(f.offset + b);
        // Bytes 0x3E to 0x41 belong to no listed field, but pack still writes them, as zeros.
        for (int b = 0x3E; b < 0x42; ++b)
            offsets.insert(b);
        const PdoTableSet t = FamilyPdoTables(family);
        // Only the slots within the family's counts are added, so XOL contributes 32, 32, 4 and 4
        // slots.
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < t.Counts[size_t(k)]; ++i)
                for (int b = 0; b < 12; ++b)
                    offsets.insert(PdoSlotOffset(k, i) + b);
        return offsets;
    }

    QTemporaryDir m_dir;
};

TEST_F(ConfigRecordTest, LayoutsAreSoundAndStartValuesAsShipped)
{
    EXPECT_TRUE(ConfigRecordLayout().IsSound()) << ConfigRecordLayout().Problem().toStdString();
    for (const ConfigFamily f : {ConfigFamily::Kxr, ConfigFamily::Qmz, ConfigFamily::Xol})
        EXPECT_TRUE(FamilyRecordLayout(f).IsSound());
    EXPECT_TRUE(PdoSlotCodec().Layout().IsSound());
    EXPECT_TRUE(PdoFileEntryCodec().Layout().IsSound());
    // 4162 is the 66 bytes before the first slot plus four tables of 64 slots of 16 bytes each: 66
    // + 4 × 1024.
    EXPECT_EQ(kConfigImageBytes, 4162);
    EXPECT_EQ(FamilyRecordLayout(ConfigFamily::Kxr).Fields().size(), 33u);
    EXPECT_EQ(FamilyRecordLayout(ConfigFamily::Qmz).Fields().size(), 8u);
    EXPECT_EQ(FamilyRecordLayout(ConfigFamily::Xol).Fields().size(), 14u);

    // The start values are read back by field name after ResetConfigRecords, one family after
    // another.
    EXPECT_EQ(KxrConfigRecord.Get("Signature"), 0x1984);
    EXPECT_EQ(KxrConfigRecord.Get("PROFI_ENABLE"), 1);
    EXPECT_EQ(KxrConfigRecord.Get("COP_BAUD"), 3);
    EXPECT_EQ(KxrConfigRecord.Get("COP_FLAGS"), 2);
    EXPECT_EQ(QmzConfigRecord.Get("Signature"), 0x1989);
    EXPECT_EQ(QmzConfigRecord.Get("COP_FLAGS"), 4);
    EXPECT_EQ(QmzConfigRecord.Get("PROFI_IN_SIZE"), 0);
    EXPECT_EQ(XolConfigRecord.Get("Signature"), 0x1999);
    EXPECT_EQ(XolConfigRecord.Get("MBS_BAUD"), 4);
    EXPECT_EQ(XolConfigRecord.Get("COP_64S"), 1);
    EXPECT_EQ(XolConfigRecord.Get("CFGVERSION"), 1);
    EXPECT_EQ(XolConfigRecord.Get("COP_FLAGS"), 6);
}

class FamilyMask : public ConfigRecordTest, public ::testing::WithParamInterface<ConfigFamily> {};

TEST_P(FamilyMask, PackWritesOnlyTheFamilyFieldsAndSlots)
{
    const ConfigFamily family = GetParam();
    FillFamily(family, 0x41);
    std::array<uint8_t, kConfigImageBytes> before;
    // Every image byte gets a known value before the pack, so a byte that pack touched outside
    // PackedOffsets shows as changed, unless pack happened to write the same value.
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = BoardConfigImage[i] = uint8_t(0xC3 ^ i);
    PackConf(family);
    const std::set<int> packed = PackedOffsets(family);
    // The ASSERT stops at the first stray byte and names its offset.
    for (int i = 0; i < kConfigImageBytes; ++i)
        if (!packed.count(i))
            ASSERT_EQ(BoardConfigImage[size_t(i)], before[size_t(i)]) << "offset " << i;
    // The listed fields carry the record; 0x3E and 0x40 are zero.
    const RecordImage& r = ConfigRecordOf(family);
    // Each listed field, read from the image at its own offset and width, must equal the record's
    // value.
    for (const RecordField& f : FamilyRecordLayout(family).Fields())
        EXPECT_EQ(ReadNumber(BoardConfigImage.data(), f), r.Get(f)) << f.name;
    EXPECT_EQ(BoardConfigImage[0x3E] | BoardConfigImage[0x3F] | BoardConfigImage[0x40] | BoardConfigImage[0x41], 0);
    // A slot: the low 16 bits of the entry's words.
    const PdoEntry& e = FamilyPdoTables(family).Tables[1][3];
    // Worked number for seed 0x41: entry (1, 3) has COB-ID 0x41414144, so slot bytes 0 and 1 are
    // 0x44 and 0x41. Its transmission type is 0x103 and its event timer is 0x203, at bytes 8 to
    // 11, low byte first.
    const uint8_t* slot = BoardConfigImage.data() + PdoSlotOffset(1, 3);
    EXPECT_EQ(slot[0] | slot[1] << 8, int(e.CobId & 0xFFFF));
    EXPECT_EQ(slot[8] | slot[9] << 8, e.TransmissionType);
    EXPECT_EQ(slot[10] | slot[11] << 8, e.EventTimer);
}

TEST_P(FamilyMask, UnpackTakesOnlyTheFamilyFieldsAndSlots)
{
    const ConfigFamily family = GetParam();
    FillFamily(family, 0x11);
    const RecordImage record = ConfigRecordOf(family);
    // The image pattern differs from FillFamily's, so every byte that unpack copies can be told
    // apart from the copy of the record.
    for (size_t i = 0; i < BoardConfigImage.size(); ++i)
        BoardConfigImage[i] = uint8_t(0x5A + i * 3);
    UnpackConf(family);
    const RecordImage& after = ConfigRecordOf(family);
    std::set<int> listed;
    for (const RecordField& f : FamilyRecordLayout(family).Fields())
        for (int b = 0; b < f.width; ++b)
            listed.insert(f.offset + b);
    // Within the record's bytes, the record and the image share offsets: the bytes of a listed
    // field take the image's bytes, and every other byte keeps the copy taken before the unpack.
    for (int i = 0; i < kConfigRecordBytes; ++i) {
        if (listed.count(i))
            EXPECT_EQ(after.Data()[i], BoardConfigImage[size_t(i)]) << i;
        else
            EXPECT_EQ(after.Data()[i], record.Data()[i]) << i;
    }
    const PdoTableSet t = FamilyPdoTables(family);
    const PdoEntry& e = t.Tables[0][0];
    const uint8_t* slot = BoardConfigImage.data() + PdoSlotOffset(0, 0);
    // The transmission type comes from slot bytes 8 and 9. The description keeps FillFamily's 'a',
    // since the image carries no descriptions.
    EXPECT_EQ(e.TransmissionType, slot[8] | slot[9] << 8);
    EXPECT_EQ(e.Description[0], 'a'); // descriptions are not in the image
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyMask,
                         ::testing::Values(ConfigFamily::Kxr, ConfigFamily::Qmz, ConfigFamily::Xol),
                         [](const auto& info) {
                             // The three families name the test instances.
                             return std::string(info.param == ConfigFamily::Kxr   ? "Kxr"
                                                : info.param == ConfigFamily::Qmz ? "Qmz"
                                                                                  : "Xol");
                         });

TEST_F(ConfigRecordTest, UnpackSignExtendsSlotWordsAndMendsKxrPriority)
{
    // Slot (2, 5) gets COB-ID bytes 00 80 and length bytes FF FF. Unpack widens both words with
    // their sign: 0x8000 becomes 0xFFFF8000 and 0xFFFF becomes 0xFFFFFFFF.
    uint8_t* slot = BoardConfigImage.data() + PdoSlotOffset(2, 5);
    slot[0] = 0x00;
    slot[1] = 0x80; // COB-ID 0x8000
    slot[2] = 0xFF;
    slot[3] = 0xFF; // length 0xFFFF
    BoardConfigImage[0x34] = 0; // MORVAN_PRI 0
    BoardConfigImage[0x35] = 0;
    // MORVAN_PRI at 0x34 is zero in the image, and KXR's unpack puts 3 in the record instead.
    UnpackConfKxr();
    const PdoEntry& e = FamilyPdoTables(ConfigFamily::Kxr).Tables[2][5];
    EXPECT_EQ(e.CobId, 0xFFFF8000u);
    EXPECT_EQ(e.Length, 0xFFFFFFFFu);
    EXPECT_EQ(KxrConfigRecord.Get("MORVAN_PRI"), 3);
    // QMZ and XOL00CT do not take that word from the image.
    QmzConfigRecord.Set("MORVAN_PRI", 5);
    // QMZ keeps the 5 set just above, and XOL keeps the 3 it started with, although the image
    // still holds zero.
    UnpackConfQmzCan();
    UnpackConfXolCt();
    EXPECT_EQ(QmzConfigRecord.Get("MORVAN_PRI"), 5);
    EXPECT_EQ(XolConfigRecord.Get("MORVAN_PRI"), 3);
}

TEST_F(ConfigRecordTest, SlotOffsetsAndTheFourBoardBytes)
{
    // A slot lies at 66 + table × 1024 + row × 16. So (1, 0) is 1090, and (3, 63) is 4146, whose
    // 16 bytes end at 4162, the size of the image.
    EXPECT_EQ(PdoSlotOffset(0, 0), 66);
    EXPECT_EQ(PdoSlotOffset(1, 0), 1090);
    EXPECT_EQ(PdoSlotOffset(2, 0), 2114);
    EXPECT_EQ(PdoSlotOffset(3, 63), 3138 + 63 * 16);
    uint8_t* slot = BoardConfigImage.data() + PdoSlotOffset(0, 7);
    // Bytes 12 to 15 of slot (0, 7) are set before the pack and must come through unchanged.
    for (int b = 12; b < 16; ++b)
        slot[b] = uint8_t(0xE0 + b);
    PackConfKxr();
    for (int b = 12; b < 16; ++b)
        EXPECT_EQ(slot[b], 0xE0 + b);
    // XOL00CT fills only its first slots: 32, 32, 4, 4.
    BoardConfigImage.fill(0xEE);
    // Slot (2, 3) lies within XOL's counts and gets written, with first byte 0x00. Slots (2, 4)
    // and (0, 32) lie past the counts and keep the 0xEE fill.
    PackConfXolCt();
    EXPECT_EQ(BoardConfigImage[size_t(PdoSlotOffset(2, 3))], 0x00);
    EXPECT_EQ(BoardConfigImage[size_t(PdoSlotOffset(2, 4))], 0xEE);
    EXPECT_EQ(BoardConfigImage[size_t(PdoSlotOffset(0, 32))], 0xEE);
}

// name gives each instance its name; size is the expected file length in bytes.
struct FileCase {
    const char* name;
    ConfigFamily family;
    int size;
};
class FileSizes : public ConfigRecordTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileSizes, SaveThenLoadThenSaveIsByteIdentical)
{
    const FileCase& c = GetParam();
    EXPECT_EQ(ConfigFileBytes(c.family), c.size);
    FillFamily(c.family, 0x23);
    ConfigRecordOf(c.family).Set("Signature", 0); // stamped by the save
    ASSERT_EQ(SaveConf(c.family, Path("a.cfg")), 0);
    const QByteArray first = Read(Path("a.cfg"));
    ASSERT_EQ(first.size(), c.size);
    // The signature was zeroed, so the first two bytes, read low byte first, can only hold the
    // family signature if the save writes it.
    EXPECT_EQ(uint8_t(first[0]) | uint8_t(first[1]) << 8, FamilySignature(c.family));

    // The reset before the load makes the second file depend only on what the load read, so a
    // byte-identical file shows that the load takes back every byte the save wrote.
    ResetConfigRecords();
    ResetBuiltInPdoTables();
    ASSERT_EQ(LoadConf(c.family, Path("a.cfg")), 0);
    ASSERT_EQ(SaveConf(c.family, Path("b.cfg")), 0);
    EXPECT_EQ(Read(Path("b.cfg")), first);
}

// The sizes fit 66 bytes plus 52 per entry of the family's counts: KXR 66 + 256 × 52 = 13378, QMZ
// 66 + 128 × 52 = 6722, XOL 66 + 72 × 52 = 3810.
INSTANTIATE_TEST_SUITE_P(Families, FileSizes,
                         ::testing::Values(FileCase{"Kxr", ConfigFamily::Kxr, 13378},
                                           FileCase{"Qmz", ConfigFamily::Qmz, 6722},
                                           FileCase{"Xol", ConfigFamily::Xol, 3810}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigRecordTest, ForeignShortOrMissingFilesAreRefusedAndChangeNothing)
{
    ASSERT_EQ(SaveConfQmzCan(Path("q.qmzcfg")), 0);
    ASSERT_EQ(SaveConfKxr(Path("k.kxrcfg")), 0);
    FillFamily(ConfigFamily::Kxr, 0x77);
    const RecordImage record = KxrConfigRecord;
    // The values are copied after FillFamily, so a refused load that wrote anything would show
    // against them.
    const PdoEntry entry = FamilyPdoTables(ConfigFamily::Kxr).Tables[3][63];

    QByteArray foreign = Read(Path("k.kxrcfg"));
    // Read low byte first, 0x89 and 0x19 give 0x1989, the QMZ signature from the start values,
    // here in a file of KXR's size.
    foreign[0] = char(0x89);
    foreign[1] = char(0x19);
    Write(Path("foreign.kxrcfg"), foreign);
    // 13377 is one byte short of KXR's 13378 and the long file is one byte over, so both sides of
    // the size check are tried.
    Write(Path("short.kxrcfg"), Read(Path("k.kxrcfg")).left(13377));
    Write(Path("long.kxrcfg"), Read(Path("k.kxrcfg")) + "x");
    // Each case returns 1 and leaves the filled record and the description of the last entry as
    // they were.
    for (const char* name : {"q.qmzcfg", "foreign.kxrcfg", "short.kxrcfg", "long.kxrcfg", "missing.kxrcfg"}) {
        EXPECT_EQ(LoadConfKxr(Path(name)), 1) << name;
        EXPECT_EQ(KxrConfigRecord, record) << name;
        EXPECT_EQ(FamilyPdoTables(ConfigFamily::Kxr).Tables[3][63].Description, entry.Description) << name;
    }
    // A KXR file is refused by the QMZ load as well.
    EXPECT_EQ(LoadConfQmzCan(Path("k.kxrcfg")), 1);
    // A file that cannot be written is a failure, and a file that was there stays.
    EXPECT_EQ(SaveConfKxr(m_dir.filePath(QStringLiteral("no/such/folder/x.kxrcfg"))), 1);
}

TEST_F(ConfigRecordTest, OldKxrFilesGetTheirTimesAndQmzXolKeepZeros)
{
    // The five fields are zeroed, saved, and then loaded after a reset, so the loaded values come
    // from the file; the reset alone would give COP_FLAGS 4 for QMZ and 6 for XOL, not zero.
    for (const ConfigFamily family : {ConfigFamily::Kxr, ConfigFamily::Qmz, ConfigFamily::Xol}) {
        RecordImage& r = ConfigRecordOf(family);
        for (const char* f : {"SYNC_TIME", "DEF_HB_TIME", "MORVAN_PRI", "DEF_SDO_TIMEOUT", "COP_FLAGS"})
            r.Set(f, 0);
        ASSERT_EQ(SaveConf(family, Path("old.cfg")), 0);
        ResetConfigRecords();
        ASSERT_EQ(LoadConf(family, Path("old.cfg")), 0);
        const RecordImage& loaded = ConfigRecordOf(family);
        // Only KXR's load replaces the zeros, with its fixed times, the priority 3 and
        // kSdoErrorRaises.
        if (family == ConfigFamily::Kxr) {
            EXPECT_EQ(loaded.Get("SYNC_TIME"), 100);
            EXPECT_EQ(loaded.Get("DEF_HB_TIME"), 500);
            EXPECT_EQ(loaded.Get("MORVAN_PRI"), 3);
            EXPECT_EQ(loaded.Get("DEF_SDO_TIMEOUT"), 500);
            EXPECT_EQ(loaded.Get("COP_FLAGS"), kSdoErrorRaises);
        } else {
            for (const char* f : {"SYNC_TIME", "DEF_HB_TIME", "MORVAN_PRI", "DEF_SDO_TIMEOUT", "COP_FLAGS"})
                EXPECT_EQ(loaded.Get(f), 0) << f;
        }
    }
}

TEST_F(ConfigRecordTest, QmzFileAfterStartCarriesTheWordsItNeverEdits)
{
    // The file is saved straight after the fixture's reset, so it carries the start values.
    ASSERT_EQ(SaveConfQmzCan(Path("start.qmzcfg")), 0);
    const QByteArray b = Read(Path("start.qmzcfg"));
    // A word is two bytes at the given file offset, low byte first.
    const auto word = [&](int at) { return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8; };
    EXPECT_EQ(word(0x0C), 1); // COP_ENABLE
    EXPECT_EQ(word(0x1E), 3); // MBS_BAUD
    EXPECT_EQ(word(0x34), 3); // MORVAN_PRI
    // The first entry: the built-in row, description and all.
    EXPECT_EQ(word(66), 0x201);
    // The first entry starts at file byte 66 with its COB-ID. Its description at byte 86 is read
    // up to its terminator, so the comparison also covers the padding to 28 characters.
    EXPECT_EQ(QByteArray(b.constData() + 66 + 20), QByteArray("User Free Ch0 TX PDO 1      "));
}

} // namespace
