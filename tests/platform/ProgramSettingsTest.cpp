/*
 * Checks the program settings file reader: the table of keys with their built-in values and number
 * ranges, how a hand-edited file is parsed, and the texts that tell a user which line to add.
 * Table checks read ProgramSettings::Keys and FindKey directly. File checks go through the
 * ProgramSettingsFile fixture, which deletes the file around each test and rewrites it through
 * WriteFile, moving its modification time forward on each write. The guard defaults are also
 * compared with the constants of the simulated CAN network, XOL functional test and load cell, and
 * every key must appear in the README's table.
 */
#include "platform/settings/ProgramSettings.h"
#include "sim/canopen/CanNetwork.h"
#include "sim/winding/TwLoadCell.h"
#include "sim/xol/XolFunctionalTest.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <optional>

namespace {

// Every key the program reads: its built-in value (nullptr: none) and, for a
// number, its largest value.
struct KeyCase {
    const char* key;
    const char* defaultValue;
    // Zero marks a text key; NumberDefaultsAndExamplesAreInRange skips any key whose max is 0.
    uint32_t max;
};

// Must name the same keys as ProgramSettings::Keys, each once. EveryKeyWithItsDefaultAndRange
// checks this by count and by lookup.
const KeyCase kKeyTable[] = {
    {"Web/HomePage", "https://www.zuna.example/", 0},
    {"Web/UpdateLocation", "https://www.zuna.example/", 0},
    {"Support/Email", "support@zuna.example", 0},
    {"Support/Phone", "+39 000 000000", 0},
    {"Support/RemoteSupportProgram", "ZUNA_Castovel.exe", 0},
    {"Update/PublicKey", nullptr, 0},
    {"CANopen/VendorId", nullptr, 0xFFFFFFFFu},
    {"CANopen/DriveNodeIdGuard", "0x5A", 0xFFu},
    {"CANopen/DriveBaudGuard", "0xA5", 0xFFu},
    {"Device/ProfibusIdent", nullptr, 0xFFFFu},
    {"Device/DeviceNetVendorId", nullptr, 0xFFFFu},
    {"Device/VendorName", nullptr, 0},
    {"XOL00/TestActivationGuard", "0x54455354", 0xFFFFFFFFu},
    {"XOL00/FactoryDefaultsGuard", "0x44454641", 0xFFFFFFFFu},
    {"ThreadWinding/LoadCellCalibrationGuard", "0x4C43414C", 0xFFFFFFFFu},
    {"ThreadWinding/ServiceCode", "VONKEPA", 0},
    {"Carousel/MasterPassword", nullptr, 0},
};

class ProgramSettingsFile : public ::testing::Test {
protected:
    // Removing the file on both sides makes each test start with no file, which the no-file test
    // relies on, and leaves none behind for later tests.
    void SetUp() override { QFile::remove(ProgramSettings::FilePath()); }
    void TearDown() override { QFile::remove(ProgramSettings::FilePath()); }
    // Writes the file as a user would, line by line, each time with a later
    // modification time, as an edit some time after the last one.
    void WriteFile(const QByteArray& text)
    {
        // Creates the parent folder in case it does not exist yet, so the open below can succeed.
        QDir().mkpath(QFileInfo(ProgramSettings::FilePath()).absolutePath());
        QFile file(ProgramSettings::FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Written out first: the buffered bytes, written at close, would set
        // the time to now again, and two texts of one size written within
        // one tick of the file system's clock would look like one.
        ASSERT_TRUE(file.flush());
        // m_time starts at the fixture's creation and moves 10 seconds on every call, so several
        // writes within one real second still get distinct, increasing times.
        ASSERT_TRUE(file.setFileTime(m_time = m_time.addSecs(10), QFileDevice::FileModificationTime));
    }
    QDateTime m_time = QDateTime::currentDateTime();
};

TEST(ProgramSettingsTable, EveryKeyWithItsDefaultAndRange)
{
    // Equal counts plus every table key being found means the program holds no key the table
    // lacks, given that the table lists each key once.
    ASSERT_EQ(ProgramSettings::Keys().size(), std::size(kKeyTable));
    for (const KeyCase& c : kKeyTable) {
        const ProgramSettings::KeyInfo* info = ProgramSettings::FindKey(QString::fromLatin1(c.key));
        ASSERT_NE(info, nullptr) << c.key;
        // A nullptr in the table means the key must have no built-in value at all, not an empty
        // one.
        if (c.defaultValue) {
            EXPECT_STREQ(info->defaultValue, c.defaultValue) << c.key;
        } else {
            EXPECT_EQ(info->defaultValue, nullptr) << c.key;
        }
        EXPECT_EQ(info->max, c.max) << c.key;
        // Every key, with or without a default, needs an example and a form text, because
        // ExampleLine and NeededText print them.
        EXPECT_NE(QString::fromLatin1(info->example), QString()) << c.key;
        EXPECT_NE(QString::fromLatin1(info->form), QString()) << c.key;
    }
    // An unknown key yields nullptr rather than an empty entry.
    EXPECT_EQ(ProgramSettings::FindKey(QStringLiteral("CANopen/Nothing")), nullptr);
}

// A number key's default and example are numbers of its range.
TEST(ProgramSettingsTable, NumberDefaultsAndExamplesAreInRange)
{
    for (const ProgramSettings::KeyInfo& info : ProgramSettings::Keys()) {
        if (info.max == 0)
            continue;
        const QString example = QString::fromLatin1(info.example);
        bool ok = false;
        // Examples take the same two forms the file accepts, hexadecimal after 0x or decimal. For
        // example, DriveNodeIdGuard's 0x5A parses to 90, which is within its max of 0xFF.
        const qulonglong value = example.startsWith(QLatin1String("0x")) ? example.mid(2).toULongLong(&ok, 16)
                                                                        : example.toULongLong(&ok, 10);
        EXPECT_TRUE(ok && value <= info.max) << info.key;
        if (info.defaultValue) {
            // A number key with a default shows that default as its example, so writing the
            // example line reproduces it.
            EXPECT_STREQ(info.defaultValue, info.example) << info.key;
        }
    }
}

TEST_F(ProgramSettingsFile, WithoutAFileTheGuardsAreBuiltInAndTheMakersValuesNone)
{
    // The fixture's SetUp removed the file, so every value below comes from the built-in table
    // alone.
    EXPECT_FALSE(QFile::exists(ProgramSettings::FilePath()));
    EXPECT_EQ(ProgramSettings::DriveNodeIdGuard(), std::optional<uint8_t>(0x5A));
    EXPECT_EQ(ProgramSettings::DriveBaudGuard(), std::optional<uint8_t>(0xA5));
    EXPECT_EQ(ProgramSettings::XolTestActivationGuard(), std::optional<uint32_t>(0x54455354));
    EXPECT_EQ(ProgramSettings::XolFactoryDefaultsGuard(), std::optional<uint32_t>(0x44454641));
    EXPECT_EQ(ProgramSettings::LoadCellCalibrationGuard(), std::optional<uint32_t>(0x4C43414C));
    EXPECT_EQ(ProgramSettings::ThreadWindingServiceCode(), QStringLiteral("VONKEPA"));
    // The maker's numbers and name have no default, so an absent key reads as nullopt rather than
    // zero.
    EXPECT_EQ(ProgramSettings::CanopenVendorId(), std::nullopt);
    EXPECT_EQ(ProgramSettings::DeviceNetVendorId(), std::nullopt);
    EXPECT_EQ(ProgramSettings::ProfibusIdentNumber(), std::nullopt);
    EXPECT_EQ(ProgramSettings::DeviceVendorName(), std::nullopt);
    // The two text values without a default read as an empty QString when absent.
    EXPECT_EQ(ProgramSettings::CamMasterPassword(), QString());
    EXPECT_EQ(ProgramSettings::UpdatePublicKey(), QString());
    // Reading writes nothing.
    EXPECT_FALSE(QFile::exists(ProgramSettings::FilePath()));
}

// The guards built in are the ones the simulated board's firmware wants.
TEST(ProgramSettingsTable, GuardsAreTheSimulatedBoardsDefaults)
{
    // Reads the table's default as base-16 text. FindKey's result is used without a check because
    // the table test already requires each of these keys.
    const auto defaultOf = [](const char* key) {
        return QString::fromLatin1(ProgramSettings::FindKey(QString::fromLatin1(key))->defaultValue).toUInt(nullptr, 16);
    };
    EXPECT_EQ(defaultOf("CANopen/DriveNodeIdGuard"), SimCanNetwork::kDefaultNodeIdGuard);
    EXPECT_EQ(defaultOf("CANopen/DriveBaudGuard"), SimCanNetwork::kDefaultBaudGuard);
    EXPECT_EQ(defaultOf("XOL00/TestActivationGuard"), SimXolFunctionalTest::kActivationGuard);
    EXPECT_EQ(defaultOf("XOL00/FactoryDefaultsGuard"), SimXolFunctionalTest::kDefaultsGuard);
    EXPECT_EQ(defaultOf("ThreadWinding/LoadCellCalibrationGuard"), SimTwLoadCell::kCalibrationGuard);
}

struct NumberCase {
    const char* text;
    std::optional<uint8_t> guard;
};

// The drive's node-id guard as written in the file: decimal, or hexadecimal
// after 0x; a leading zero is still decimal.
TEST_F(ProgramSettingsFile, NumbersInTheFile)
{
    // '0255' shows that a leading zero does not switch to octal, and '5A' fails because
    // hexadecimal needs its 0x. '256' and '0x100' exceed one byte. An empty or bad value gives
    // nullopt, not the built-in 0x5A. Text after ';' is dropped, so '12 ; comment' reads 12.
    const NumberCase cases[] = {
        {"0x5A", 0x5A}, {"0X5a", 0x5A}, {"90", 90},          {"0255", 255},       {"0", 0},
        {"255", 255},   {"256", {}},    {"0x100", {}},       {"-1", {}},          {"x", {}},
        {"", {}},       {"0x", {}},     {"5A", {}},          {"1e2", {}},         {"12 ; comment", 12},
    };
    for (const NumberCase& c : cases) {
        // Each case rewrites the whole file, so the file only ever holds the one value under test.
        WriteFile(QByteArray("CANopen/DriveNodeIdGuard = ") + c.text + "\n");
        EXPECT_EQ(ProgramSettings::DriveNodeIdGuard(), c.guard) << c.text;
    }
}

TEST_F(ProgramSettingsFile, KeysAtTheHeadOrInTheirSection)
{
    // VendorId is written in full before any section line, the placement NeededText asks for. The
    // other three lie under [Device] and are still looked up by their Device/ keys.
    WriteFile("CANopen/VendorId = 0x0000029C\n"
              "[Device]\n"
              "VendorName = Maker, Second Part S.r.l.\n"
              "DeviceNetVendorId = 1234\n"
              "ProfibusIdent = 0x0B2E\n");
    EXPECT_EQ(ProgramSettings::CanopenVendorId(), std::optional<uint32_t>(0x29C));
    // A name with a comma reads as written, quoted or not.
    EXPECT_EQ(ProgramSettings::DeviceVendorName(), std::optional<QString>(QStringLiteral("Maker, Second Part S.r.l.")));
    EXPECT_EQ(ProgramSettings::DeviceNetVendorId(), std::optional<uint16_t>(1234));
    EXPECT_EQ(ProgramSettings::ProfibusIdentNumber(), std::optional<uint16_t>(0x0B2E));
    WriteFile("[Device]\nVendorName = \"Maker, Second Part S.r.l.\"\n");
    EXPECT_EQ(ProgramSettings::DeviceVendorName(), std::optional<QString>(QStringLiteral("Maker, Second Part S.r.l.")));
    // A value holding escaped quotes is not accepted and reads as absent.
    WriteFile("[Device]\nVendorName = \"A \\\"quoted\\\" name\"\n");
    EXPECT_EQ(ProgramSettings::DeviceVendorName(), std::nullopt);
}

TEST_F(ProgramSettingsFile, TheExampleLineIsTheKeysOwnForm)
{
    // For each key with a default, a file made only of its example line must read back as that
    // default. This ties ExampleLine to the parser.
    for (const ProgramSettings::KeyInfo& info : ProgramSettings::Keys()) {
        if (!info.defaultValue)
            continue;
        WriteFile(ProgramSettings::ExampleLine(QString::fromLatin1(info.key)).toLatin1() + "\n");
        EXPECT_EQ(ProgramSettings::Value(QString::fromLatin1(info.key)), QString::fromLatin1(info.defaultValue))
            << info.key;
    }
    // Keys without a default are checked through their typed getters instead. The VendorId example
    // reads as 0x29C.
    WriteFile(ProgramSettings::ExampleLine(QStringLiteral("CANopen/VendorId")).toLatin1() + "\n");
    EXPECT_EQ(ProgramSettings::CanopenVendorId(), std::optional<uint32_t>(0x29C));
    WriteFile(ProgramSettings::ExampleLine(QStringLiteral("Device/VendorName")).toLatin1() + "\n");
    EXPECT_TRUE(ProgramSettings::DeviceVendorName().has_value());
}

// A refusal names the file's full path, the key and the form of its value,
// and what the file holds when it holds the key in another form.
TEST_F(ProgramSettingsFile, NeededTextNamesPathKeyAndForm)
{
    // With no file present, the text holds the reason, the absolute path, the placement, the key's
    // example line and, indented, its form.
    const QString text = ProgramSettings::NeededText(QStringLiteral("Nothing was done."),
                                                     {QStringLiteral("CANopen/VendorId")});
    EXPECT_TRUE(QFileInfo(ProgramSettings::FilePath()).isAbsolute());
    EXPECT_EQ(text, QStringLiteral("Nothing was done.\n\nSet in the program settings file\n") +
                        ProgramSettings::FilePath() +
                        QStringLiteral("\nat its head, before any [Section] line:\nCANopen/VendorId = 0x0000029C\n    (the maker's CANopen vendor id: a number "
                                       "0..0xFFFFFFFF, decimal, or hexadecimal after 0x)"));
    // 300 is outside the baud guard's 0..0xFF range, and the activation guard is present but
    // empty. The text therefore quotes what the file holds for each key.
    WriteFile("CANopen/DriveBaudGuard = 300\nXOL00/TestActivationGuard =\n");
    const QString held = ProgramSettings::NeededText(
        QStringLiteral("Refused."), {QStringLiteral("CANopen/DriveBaudGuard"), QStringLiteral("XOL00/TestActivationGuard")});
    EXPECT_TRUE(held.contains(QStringLiteral("CANopen/DriveBaudGuard = 0xA5\n    (the guard byte of a drive's baud "
                                             "change: a number 0..0xFF, decimal, or hexadecimal after 0x)\n    The "
                                             "file holds: 300")))
        << held.toStdString();
    EXPECT_TRUE(held.contains(QStringLiteral("XOL00/TestActivationGuard = 0x54455354\n")));
    // The empty key is listed second, so its note closes the text.
    EXPECT_TRUE(held.endsWith(QStringLiteral("The file holds it empty."))) << held.toStdString();
    // NeededLine is the one-line form: the example line, the form in parentheses, then ' in ' and
    // the path.
    EXPECT_EQ(ProgramSettings::NeededLine(QStringLiteral("Device/ProfibusIdent")),
              QStringLiteral("Device/ProfibusIdent = 0x0B2E (the maker's Profibus ident number: a number 0..0xFFFF, "
                             "decimal, or hexadecimal after 0x) in ") +
                  ProgramSettings::FilePath());
}

// The README's section on the file lists every key with its default, or
// "none" for a key without one.
TEST(ProgramSettingsTable, TheReadmeListsEveryKey)
{
    // MORVAN_README expands to the README's path as a string literal.
    QFile readme(QStringLiteral(MORVAN_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    for (const ProgramSettings::KeyInfo& info : ProgramSettings::Keys()) {
        const QString head = QStringLiteral("| `%1` |").arg(QString::fromLatin1(info.key));
        const auto row = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(head); });
        ASSERT_NE(row, lines.end()) << info.key;
        // A four-column row splits on ' | ' into four pieces. The first keeps the leading pipe and
        // the last the trailing one, so the default stands clean in the third. A ' | ' inside a
        // cell would change the count.
        const QStringList cells = row->split(QStringLiteral(" | "));
        ASSERT_EQ(cells.size(), 4) << info.key;
        const QString expected = info.defaultValue ? QStringLiteral("`%1`").arg(QString::fromLatin1(info.defaultValue))
                                                   : QStringLiteral("none");
        EXPECT_EQ(cells[2], expected) << info.key;
    }
}

} // namespace
