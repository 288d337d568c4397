// The labelling machine's settings against the simulated labelling board on
// both links: the registers written and read, in order, the failures, and the
// ".llcfg" file.
#include "panels/labelling/QptxSettings.h"
#include "sim/labelling/LabellingMachine.h"
#include "tests/link/ServicesFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test runs over both links against the simulated labelling board, with the settings record
// reset around it.
class QptxOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartServices(GetParam(), "labelling");
        ResetQptxSettings();
        SetClock(&m_clock);
    }
    void TearDown() override
    {
        ResetQptxSettings();
        ServicesBase::TearDown();
    }
    // The writes the board took: first register and values.
    std::vector<std::pair<uint16_t, std::vector<uint16_t>>> Writes() const
    {
        std::vector<std::pair<uint16_t, std::vector<uint16_t>>> writes;
        for (const SimRequest& r : Requests())
            if (r.function == 16)
                writes.emplace_back(r.first, r.values);
        return writes;
    }
    // Only the first register of each write, in the order the board took them.
    std::vector<uint16_t> WrittenRegisters() const
    {
        std::vector<uint16_t> regs;
        for (const auto& w : Writes())
            regs.push_back(w.first);
        return regs;
    }
    FakeClock m_clock;
};

// A unit's machine registers in write order, offsets from the unit's block base; for base 0x3380
// the first is 0x3382.
std::vector<uint16_t> Machine(uint16_t base)
{
    std::vector<uint16_t> regs;
    for (uint16_t offset : {0x02, 0x04, 0x06, 0x08, 0x0A, 0x00, 0x0E, 0x10, 0x0C})
        regs.push_back(uint16_t(base + offset));
    return regs;
}

// A unit's recipe registers in write order: 0x2E, 0x12, 0x20, 0x26, and 0x28 (Length) only for a
// head.
std::vector<uint16_t> Recipe(uint16_t base, bool head)
{
    std::vector<uint16_t> regs = {uint16_t(base + 0x2E), uint16_t(base + 0x12), uint16_t(base + 0x20),
                                  uint16_t(base + 0x26)};
    if (head)
        regs.push_back(uint16_t(base + 0x28));
    return regs;
}

void Append(std::vector<uint16_t>& to, const std::vector<uint16_t>& more) { to.insert(to.end(), more.begin(), more.end()); }

// Units 1 and 4 are present; their blocks start at 0x3380 and 0x3500, 0x3300 plus 0x80 for each
// unit.
TEST_P(QptxOnSim, HeadTwoAndThreeRollWriteTheirBlocksInOrder)
{
    RecordImage& rec = QptxSettingsRecord();
    rec.Set("Present", 1, 1);
    rec.Set("Present", 1, 4);
    rec.Set("MotorPulley", 0x12345678, 1);
    rec.Set("Speed", -3, 4);
    // Everything mode writes the present bits, each present unit's machine block, 0x3702, then
    // each present unit's recipe block followed by a further single register.
    ASSERT_EQ(WriteQptxSettings(QptxWriteMode::Everything), 0);

    std::vector<uint16_t> expected = {0x3701};
    Append(expected, Machine(0x3380));
    Append(expected, Machine(0x3500));
    expected.push_back(0x3702);
    Append(expected, Recipe(0x3380, true));
    expected.push_back(0x3732);
    Append(expected, Recipe(0x3500, false));
    expected.push_back(0x3735);
    EXPECT_EQ(WrittenRegisters(), expected) << "no separator registers when it is absent";

    const auto writes = Writes();
    // 0x92 is bits 1 and 4 for the present units plus bit 7, which the read test's 0x85 also
    // carries.
    EXPECT_EQ(writes[0].second, std::vector<uint16_t>{0x92});
    // A 32-bit field goes out as two registers, high half first: 0x12345678 becomes 0x1234,
    // 0x5678.
    EXPECT_EQ(writes[1].second, (std::vector<uint16_t>{0x1234, 0x5678})) << "high half first";
    // Index 29 is 0x3526, the speed of the unit at 0x3500: 1 + 9 + 9 + 1 + 5 + 1 writes come
    // before its recipe block, then 3 more; -3 is 0xFFFFFFFD.
    EXPECT_EQ(writes[29].second, (std::vector<uint16_t>{0xFFFF, 0xFFFD})) << "the three-roll speed, -3";
    WithUnit([](SimUnit& u) { EXPECT_EQ(u.Value32(0x3382), 0x12345678u); });
}

TEST_P(QptxOnSim, RecipeModeWritesRecipesAndTheSeparatorOnly)
{
    // Recipe mode writes recipe blocks only for present units and the separator values only when
    // the separator is present.
    ASSERT_EQ(WriteQptxSettings(QptxWriteMode::RecipeOnly), 0);
    EXPECT_TRUE(Writes().empty()) << "no unit, no separator: nothing";

    RecordImage& rec = QptxSettingsRecord();
    rec.Set("Present", 1, 0);
    rec.Set("SeparatorPresent", 1);
    rec.Set("CloseGate", 0x10077);
    rec.Set("OpenGate", 55);
    ASSERT_EQ(WriteQptxSettings(QptxWriteMode::RecipeOnly), 0);
    // Unit 0's recipe block, then 0x3731 and the two gate delays; neither 0x3701 nor 0x3702 is
    // written in this mode.
    std::vector<uint16_t> expected = Recipe(0x3300, true);
    Append(expected, {0x3731, 0x3711, 0x3713});
    EXPECT_EQ(WrittenRegisters(), expected);
    // Index 6 is 0x3711, CloseGate: 0x10077 keeps only its low 16 bits, 0x0077.
    EXPECT_EQ(Writes()[6].second, std::vector<uint16_t>{0x0077}) << "the low 16 bits";
}

TEST_P(QptxOnSim, AWriteStopsAtTheFirstFailure)
{
    RecordImage& rec = QptxSettingsRecord();
    for (int u = 0; u < kQptxUnits; ++u)
        rec.Set("Present", 1, u);
    // Each n first runs a fault-free write to learn the order, then refuses the n-th register on
    // every request to it.
    for (const int n : {1, 5, 30}) {
        m_board.ClearLog();
        m_board.ClearFaults();
        // The n-th write fails (earlier ones pass: a fault on every write from the n-th).
        std::vector<uint16_t> all;
        {
            ASSERT_EQ(WriteQptxSettings(QptxWriteMode::Everything), 0);
            all = WrittenRegisters();
        }
        m_board.ClearLog();
        // kAlways refuses every request to the chosen register, not just the first.
        SimFaultSpec fault{SimFault::Exception, SimFaultSpec::kAlways};
        fault.onlyRegister = all[size_t(n - 1)];
        m_board.InjectFault(fault);
        EXPECT_EQ(WriteQptxSettings(QptxWriteMode::Everything), 1) << n;
        const auto regs = WrittenRegisters();
        ASSERT_FALSE(regs.empty());
        // The refused register is the last one the board saw, so the write stopped there.
        EXPECT_EQ(regs.back(), all[size_t(n - 1)]) << "nothing after the failed write";
    }
}

TEST_P(QptxOnSim, ReadTakesEveryUnitAndTheSeparator)
{
    WithUnit([](SimUnit& u) {
        // 0x85 has bits 0 and 2 set, so units 0 and 2 read as present.
        u.Set(0x3701, 0x85); // units 0 and 2
        u.SetValue32(0x3400 + 0x06, 0xFFFFFFFE);
        u.SetValue32(0x3480 + 0x28, 123);
        u.Set(0x3711, 7);
        u.Set(0x3713, 9);
    });
    ASSERT_EQ(ReadQptxSettings(), 0);
    const RecordImage& rec = QptxSettingsRecord();
    EXPECT_EQ(rec.Get("Present", 0), 1);
    EXPECT_EQ(rec.Get("Present", 1), 0);
    EXPECT_EQ(rec.Get("Present", 2), 1);
    // 0xFFFFFFFE at unit 2's RollDiameter (0x3406) reads back as the signed -2.
    EXPECT_EQ(rec.Get("RollDiameter", 2), -2);
    EXPECT_EQ(rec.Get("Length", 3), 123);
    EXPECT_EQ(rec.Get("CloseGate"), 7);
    EXPECT_EQ(rec.Get("OpenGate"), 9);
    EXPECT_EQ(rec.Get("MotorPulley", 4), 20) << "the factory value of the three-roll unit";
    // One read of the present bits, 14 registers for each of four heads, 13 for the three-roll
    // unit with no Length, and 3 for the separator.
    EXPECT_EQ(Requests().size(), size_t(1 + 4 * 14 + 13 + 3));

    // 0x3408 is unit 2's EncoderPpr.
    RefuseAt(0x3400 + 0x08);
    ResetQptxSettings();
    EXPECT_EQ(ReadQptxSettings(), 1);
    // Values read before the failure stay in the record, and the failed field keeps the reset
    // value 0.
    EXPECT_EQ(rec.Get("RollDiameter", 2), -2) << "read before the failure";
    EXPECT_EQ(rec.Get("EncoderPpr", 2), 0);
}

TEST_P(QptxOnSim, FactoryDefaultsWaitForTheBoard)
{
    ASSERT_EQ(QptxRestoreDefaults(), 0);
    EXPECT_EQ(WrittenRegisters(), std::vector<uint16_t>{0x3730});
    EXPECT_EQ(Writes()[0].second, std::vector<uint16_t>{1});
    // After writing 1 to 0x3730, the restore waits 3000 ms on the fake clock for the board.
    EXPECT_EQ(m_clock.SleptMs(), 3000u);
    RefuseAt(0x3730);
    EXPECT_EQ(QptxRestoreDefaults(), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, QptxOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

TEST(QptxFile, RoundTripKeepsTheReservedBytesAndAShortFileFillsTheStart)
{
    // Problem() gives the layout's complaint, shown when the check fails.
    ASSERT_TRUE(QptxLayout().IsSound()) << QptxLayout().Problem().toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("line.llcfg"));
    QByteArray bytes(kQptxRecordSize, 0);
    // Every byte differs from its neighbours, so a byte moved, dropped or zeroed would change the
    // saved file.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13 + 7);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    ResetQptxSettings();
    ASSERT_EQ(LoadQptxFile(path), QString());
    QptxSettingsRecord().Set("Speed", 42, 2);
    const QString saved = dir.filePath(QStringLiteral("saved.llcfg"));
    ASSERT_EQ(SaveQptxFile(saved), QString());
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray back = f.readAll();
    QByteArray expected = bytes;
    // Unit 2 at stride 60 plus Speed's offset 52 gives byte 172; 42 is 0x2A, written low byte
    // first.
    expected.replace(120 + 52, 4, QByteArray("\x2A\0\0\0", 4));
    EXPECT_EQ(back, expected) << "bytes 308..1331 as the file carried them";

    const QString shortFile = dir.filePath(QStringLiteral("short.llcfg"));
    {
        QFile s(shortFile);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(QByteArray(100, '\x11'));
    }
    // A 100-byte file is accepted and replaces only the record's first 100 bytes.
    ASSERT_EQ(LoadQptxFile(shortFile), QString());
    const QByteArray now = QptxSettingsRecord().ToByteArray();
    EXPECT_EQ(now.left(100), QByteArray(100, '\x11'));
    // The rest of the record keeps what the earlier load and edit left there.
    EXPECT_EQ(now.mid(100), expected.mid(100));

    EXPECT_NE(LoadQptxFile(dir.filePath(QStringLiteral("missing.llcfg"))), QString());
    EXPECT_NE(SaveQptxFile(dir.filePath(QStringLiteral("no/such/folder/x.llcfg"))), QString());
    // A load that cannot open its file and a save to a folder that does not exist both return an
    // error text and leave the record as it was.
    EXPECT_EQ(QptxSettingsRecord().ToByteArray(), now) << "a failed open changes nothing";
    ResetQptxSettings();
}

} // namespace
