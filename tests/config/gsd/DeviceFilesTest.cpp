// The GSD and EDS files: the module line by size, a whole GSD file byte for
// byte, the lines each EDS variant changes, the maker's values from the
// settings, the commands' boxes and a write that fails.
#include "config/gsd/DeviceFiles.h"

#include "platform/settings/ProgramSettings.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <map>

namespace {

// Passed straight to DeviceNetFileLines; they equal the defaults Configure writes to the settings,
// so the lines checked from the list match what the commands write to files.
const QString kVendor = QStringLiteral("Zuna Srl");
constexpr uint16_t kIdent = 0x0A1B;
constexpr uint16_t kVendorId = 1234;

// One expected module line: the input byte count, the output byte count and the exact text
// ProfibusModuleLine must return for that pair.
struct ModuleCase {
    int in, out;
    const char* line;
};

// The sizes sit below, at and above 64 on each side. Past 64 the expected line grows by further
// groups of three values, and sizes of 128 and above add more groups again.
TEST(ProfibusModule, LineByInputAndOutputSize)
{
    const ModuleCase cases[] = {
        {10, 10, R"(Module="I/O Byte" 0x81,0x89,0xBC,0x41,0x89,0xBC)"},
        {64, 10, R"(Module="I/O Byte" 0x81,0xBF,0xBC,0x41,0x89,0xBC)"},
        {65, 10, R"(Module="I/O Byte" 0x81,0xBF,0xBC,0x41,0x89,0xBC,0x81,0x80,0xBC)"},
        {10, 64, R"(Module="I/O Byte" 0x81,0x89,0xBC,0x41,0xBF,0xBC)"},
        {128, 129, R"(Module="I/O Byte" 0x81,0xBF,0xBC,0x41,0xBF,0xBC,0x81,0xBF,0xBC,0x41,0xBF,0xBC,0x41,0x80,0xBC)"},
        {192, 130,
         R"(Module="I/O Byte" 0x81,0xBF,0xBC,0x41,0xBF,0xBC,0x81,0xBF,0xBC,0x81,0xBF,0xBC,0x41,0xBF,0xBC,0x41,0x81,0xBC)"},
        {10, 192, R"(Module="I/O Byte" 0x81,0x89,0xBC,0x41,0xBF,0xBC,0x41,0xBF,0xBC,0x41,0xBF,0xBC)"},
    };
    for (const ModuleCase& c : cases)
        EXPECT_EQ(ProfibusModuleLine(c.in, c.out), c.line) << c.in << "/" << c.out;
}

// The GSD file for 10 + 10 bytes, as a Profibus master reads it.
const char kGoldenGsd[] = "#Profibus_DP\r\n\r\n"
                          "GSD_Revision = 1\r\n\r\n"
                          "Vendor_Name = \"Zuna Srl\"\r\n\r\n"
                          "Model_Name = \"KXR 0001\"\r\n\r\n"
                          "Revision = \"1.0\"\r\n\r\n"
                          "Revision_Number = 0x01\r\n\r\n"
                          "Ident_Number = 0x0A1B\r\n\r\n"
                          "Protocol_Ident = 0\r\n\r\n"
                          "Station_Type = 0\r\n\r\n"
                          "Hardware_Release = \"V. 1.0\"\r\n\r\n"
                          "Software_Release = \"V. 1.0\"\r\n\r\n"
                          "9.6_supp   = 1\r\n"
                          "19.2_supp  = 1\r\n"
                          "93.75_supp = 1\r\n"
                          "187.5_supp = 1\r\n"
                          "500_supp   = 1\r\n"
                          "1.5M_supp  = 1\r\n"
                          "3M_supp    = 1\r\n"
                          "6M_supp    = 1\r\n"
                          "12M_supp   = 1\r\n\r\n"
                          "MaxTsdr_9.6   = 11\r\n"
                          "MaxTsdr_19.2  = 11\r\n"
                          "MaxTsdr_93.75 = 11\r\n"
                          "MaxTsdr_187.5 = 11\r\n"
                          "MaxTsdr_500   = 11\r\n"
                          "MaxTsdr_1.5M  = 11\r\n"
                          "MaxTsdr_3M    = 11\r\n"
                          "MaxTsdr_6M    = 25\r\n"
                          "MaxTsdr_12M   = 50\r\n\r\n"
                          "Repeater_Ctrl_Sig = 2\r\n\r\n"
                          "24V_Pins = 0\r\n\r\n"
                          "Slave_Family = 9\r\n\r\n"
                          "Freeze_Mode_supp = 0\r\n\r\n"
                          "Sync_Mode_supp = 0\r\n\r\n"
                          "Auto_Baud_supp = 1\r\n\r\n"
                          "Fail_Safe = 0\r\n\r\n"
                          "Set_Slave_Add_supp = 0\r\n\r\n"
                          "Min_Slave_Intervall = 1\r\n\r\n"
                          "Modular_Station = 0\r\n\r\n"
                          "Modul_Offset = 1\r\n\r\n"
                          "Max_Diag_Data_Len = 8\r\n\r\n"
                          "Max_User_Prm_Data_Len = 0\r\n\r\n"
                          "Module=\"I/O Byte\" 0x81,0x89,0xBC,0x41,0x89,0xBC\r\n"
                          "1\r\n"
                          "EndModule\r\n";

// Each test sets the three maker settings through Configure and reads files back through Read.
// TearDown writes empty strings to all three keys, the state the "none set" case treats as
// unconfigured, so no test inherits another's maker values.
class DeviceFiles : public ::testing::Test {
protected:
    // The defaults are a valid set, with the ident in hexadecimal and the vendor id in decimal.
    // They are the values the golden GSD expects as Ident_Number 0x0A1B and the EDS lines expect
    // as VendCode 1234. Empty strings count as not configured.
    void Configure(const char* ident = "0x0A1B", const char* vendorId = "1234", const char* vendor = "Zuna Srl")
    {
        ProgramSettings::SetValue(QStringLiteral("Device/ProfibusIdent"), QString::fromLatin1(ident));
        ProgramSettings::SetValue(QStringLiteral("Device/DeviceNetVendorId"), QString::fromLatin1(vendorId));
        ProgramSettings::SetValue(QStringLiteral("Device/VendorName"), QString::fromLatin1(vendor));
    }
    void TearDown() override { Configure("", "", ""); }
    // A file that cannot be opened reads as an empty array, so a missing file fails the later
    // comparison instead of stopping the test.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Records every dialog the code shows, in order, in shown. Each file chooser takes the next
    // path of fileAnswers, and with none left the chooser counts as cancelled.
    ScriptedUi m_ui;
};

TEST_F(DeviceFiles, GoldenGsdFile)
{
    Configure();
    const QString path = TestHome() + QStringLiteral("/golden.gsd");
    // ASSERT, not EXPECT: with no file written, the byte comparison below would only repeat the
    // failure.
    ASSERT_EQ(WriteProfibusFile(path, 10, 10), kDeviceFileWritten);
    const QByteArray bytes = Read(path);
    // A byte-for-byte comparison, so spacing, blank lines and CR LF endings are all part of what
    // is checked.
    EXPECT_EQ(bytes, QByteArray(kGoldenGsd));
    EXPECT_EQ(bytes.count("\r\n"), 71) << "68 template lines, the module line, 1, EndModule";
    EXPECT_EQ(bytes.count('\n'), 71) << "every line ends with CR LF";
}

// The EDS lines of variant 0 that the other variants change, and what they
// become: the description, the product code and name, both connections' sizes
// and the two commented-out parameters.
std::map<int, QString> DifferingLines(int n, int code)
{
    // The byte count as text; the product name pads it to three digits, so 8 gives 008 and 64
    // gives 064.
    const QString b = QString::number(n);
    // Twenty-four spaces between the size and its trailing $ comment, on both connection lines and
    // on both commented parameter sizes.
    const QString pad(24, QLatin1Char(' '));
    // Keys are zero-based indexes into the list DeviceNetFileLines returns. Worked:
    // DifferingLines(64, 3) maps index 30 to the product name ending in 064b, and 58 and 65 to the
    // 64-byte transfer line, the lines the 64-byte EDS write checks.
    return {
        {11, QStringLiteral("DescText    = \"KXR DeviceNet %1b\";").arg(b)},
        {27, QStringLiteral("ProdCode    = %1;                   $ Identity Object - Product Code").arg(code)},
        {30, QStringLiteral("ProdName    = \"ZUNA KXR %1b\";").arg(b.rightJustified(3, QLatin1Char('0')))},
        {58, QStringLiteral("        %1,%2$ %1 bytes are transfered").arg(b, pad)},
        {65, QStringLiteral("        %1,%2$ %1 bytes are transfered").arg(b, pad)},
        {97, QStringLiteral("$        %1,%2$ Data Size in bytes").arg(b, pad)},
        {98, QStringLiteral("$        \"First %1 Output byte\",     $ name").arg(b)},
        {100, QStringLiteral("$        \"Read and Write first %1 byte output\", $ help string").arg(b)},
        {110, QStringLiteral("$        %1,%2$ Data Size in bytes").arg(b, pad)},
        {111, QStringLiteral("$        \"First %1 Input byte\",      $ name").arg(b)},
        {113, QStringLiteral("$        \"Read first %1 byte input\", $ help string").arg(b)},
    };
}

// Variant 0 is the reference: its fixed lines are spot-checked, then its size lines must equal
// DifferingLines(8, 1), so variant 0 is the 8-byte file with product code 1.
TEST_F(DeviceFiles, EdsVariantsDifferInTheirSizeLines)
{
    const QStringList base = DeviceNetFileLines(kVendor, kVendorId, 0);
    // ASSERT, because the per-line loop below indexes 0..136 on every variant.
    ASSERT_EQ(base.size(), 137);
    EXPECT_EQ(base[0], QStringLiteral("$") + QString(58, QLatin1Char('*')));
    EXPECT_EQ(base[2], "$ EDS File for Zuna KXR");
    EXPECT_EQ(base[7], "[File]");
    EXPECT_TRUE(base[25].startsWith("VendCode    = 1234;")) << base[25].toStdString();
    EXPECT_TRUE(base[25].endsWith("$ Identity Object - Vendor ID"));
    EXPECT_EQ(base[31], "VendName    = \"Zuna Srl\";");
    EXPECT_EQ(base.last(), "$ End of File");
    for (const auto& [line, text] : DifferingLines(8, 1))
        EXPECT_EQ(base[line], text) << line;

    // The byte size of each variant by index: variant v is sizes[v] bytes with product code v + 1,
    // so variant 2 is 64 bytes with code 3.
    const int sizes[] = {8, 32, 64, 128};
    for (int v = 1; v < kEdsVariantCount; ++v) {
        const QStringList lines = DeviceNetFileLines(kVendor, kVendorId, v);
        ASSERT_EQ(lines.size(), 137) << v;
        const std::map<int, QString> differing = DifferingLines(sizes[v], v + 1);
        // Every line of a variant must equal variant 0 except at the indexes in its map, which
        // must equal the map's text, so a variant may change no other line.
        for (int i = 0; i < 137; ++i) {
            const auto changed = differing.find(i);
            EXPECT_EQ(lines[i], changed == differing.end() ? base[i] : changed->second) << "variant " << v << " line " << i;
        }
    }
    // Index 4 yields an empty list, not a fifth file.
    EXPECT_TRUE(DeviceNetFileLines(kVendor, kVendorId, 4).isEmpty());
}

TEST_F(DeviceFiles, EdsSixtyFourBytesWrittenWithCrLf)
{
    Configure();
    const QString path = TestHome() + QStringLiteral("/kxr64.eds");
    // Variant 2 is the 64-byte file: product code 3 and the name padded to 064.
    ASSERT_EQ(WriteTemplateFile(path, 2), kDeviceFileWritten);
    const QByteArray bytes = Read(path);
    // 137 CR LF pairs and 137 line feeds: one per list line, the last one included, with no bare
    // LF.
    EXPECT_EQ(bytes.count("\r\n"), 137);
    EXPECT_EQ(bytes.count('\n'), 137);
    EXPECT_TRUE(bytes.contains("ProdCode    = 3;"));
    EXPECT_TRUE(bytes.contains("ProdName    = \"ZUNA KXR 064b\";"));
    // Both connection size lines carry the 64, so the count is exactly 2.
    EXPECT_EQ(bytes.count("        64," + QByteArray(24, ' ') + "$ 64 bytes are transfered\r\n"), 2);
    EXPECT_TRUE(bytes.endsWith("$ End of File\r\n"));
}

TEST_F(DeviceFiles, CommandsAskForTheFileAndTellTheResult)
{
    Configure();
    const QString gsd = TestHome() + QStringLiteral("/cmd.gsd");
    const QString eds = TestHome() + QStringLiteral("/cmd.eds");
    // One answer per chooser, consumed in order: the GSD command takes the first, the EDS command
    // the second.
    m_ui.fileAnswers << gsd << eds;
    // 65 input bytes give the module line with the extra group, checked in the file's tail below.
    CreateGsdFileCommand(65, 10);
    CreateEdsFileCommand(3);
    // Each command shows its chooser and then its result message, so shown holds chooser, message,
    // chooser, message.
    ASSERT_EQ(m_ui.shown.size(), 4);
    const FileDialogRequest& gsdRequest = m_ui.shown[0].file;
    EXPECT_EQ(gsdRequest.title, "Create GSD File");
    EXPECT_EQ(gsdRequest.filter, "GSD Files|*.gsd");
    EXPECT_EQ(gsdRequest.defaultExt, "gsd");
    EXPECT_TRUE(gsdRequest.confirmOverwrite);
    const FileDialogRequest& edsRequest = m_ui.shown[2].file;
    EXPECT_EQ(edsRequest.title, "Create EDS File");
    EXPECT_EQ(edsRequest.filter, "EDS Files|*.eds");
    EXPECT_EQ(edsRequest.defaultExt, "eds");
    EXPECT_TRUE(edsRequest.confirmOverwrite);
    EXPECT_EQ(m_ui.Messages(), QStringList({"GSD file created succesfully!", "EDS file created succesfully!"}));
    EXPECT_EQ(m_ui.shown[1].caption, kCaptionMessage);
    EXPECT_EQ(m_ui.shown[1].icon, MsgIcon::Information);
    // The module line must be the last line before the 1 and EndModule lines, each ending in CR
    // LF.
    EXPECT_TRUE(Read(gsd).contains("0x81,0xBF,0xBC,0x41,0x89,0xBC,0x81,0x80,0xBC\r\n1\r\nEndModule\r\n"));
    EXPECT_TRUE(Read(eds).contains("ProdName    = \"ZUNA KXR 128b\";"));

    m_ui.shown.clear();
    // fileAnswers is used up, so the chooser returns no path and the command shows no message at
    // all.
    CreateGsdFileCommand(10, 10); // the chooser cancelled
    EXPECT_TRUE(m_ui.Messages().isEmpty());
}

TEST_F(DeviceFiles, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    Configure();
    // A file written before the failures, read back at the end to show it stays as it was.
    const QString kept = TestHome() + QStringLiteral("/locked/kxr.gsd");
    ASSERT_TRUE(QDir().mkpath(TestHome() + QStringLiteral("/locked")));
    {
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // Paths in a folder that does not exist: the chooser hands them over, but neither write can
    // create its file.
    m_ui.fileAnswers << TestHome() + QStringLiteral("/no-such-folder/kxr.gsd")
                     << TestHome() + QStringLiteral("/no-such-folder/kxr.eds");
    CreateGsdFileCommand(10, 10);
    CreateEdsFileCommand(0);
    EXPECT_EQ(m_ui.Messages(), QStringList({"Error creating GSD file!", "Error creating EDS file!"}));
    // shown[1] and shown[3] are the messages after each chooser; both failures use the error icon.
    EXPECT_EQ(m_ui.shown[1].icon, MsgIcon::Error);
    EXPECT_EQ(m_ui.shown[3].icon, MsgIcon::Error);

    // The target is a folder: nothing can replace it, and the file beside stays as it was.
    ASSERT_TRUE(QDir().mkpath(TestHome() + QStringLiteral("/locked/dir.gsd")));
    // Writing onto a directory returns kDeviceFileFailed directly, with no dialog involved.
    EXPECT_EQ(WriteProfibusFile(TestHome() + QStringLiteral("/locked/dir.gsd"), 10, 10), kDeviceFileFailed);
    EXPECT_EQ(Read(kept), "old");
}

struct SettingsCase {
    const char* name;
    const char* ident;
    const char* vendorId;
    const char* vendor;
    bool gsd, eds;
};

TEST_F(DeviceFiles, NothingIsWrittenWithoutTheMakersValues)
{
    // The two files depend on different keys: the GSD on the vendor name and the Profibus ident,
    // the EDS on the vendor name and the DeviceNet vendor id. So an ident above 0xFFFF refuses
    // only the GSD, and a vendor id that is not a number refuses only the EDS. A missing name, or
    // one holding a double quote, refuses both.
    const SettingsCase cases[] = {
        {"none set", "", "", "", false, false},
        {"all set", "0x0A1B", "1234", "Zuna Srl", true, true},
        {"no vendor name", "0x0A1B", "1234", "", false, false},
        {"a quote in the name", "0x0A1B", "1234", "Zuna \"Srl\"", false, false},
        {"ident beyond 16 bits", "0x10000", "1234", "Zuna", false, true},
        {"vendor id not a number", "0x0A1B", "12a4", "Zuna", true, false},
    };
    for (const SettingsCase& c : cases) {
        Configure(c.ident, c.vendorId, c.vendor);
        const QString gsd = TestHome() + QStringLiteral("/unset.gsd");
        const QString eds = TestHome() + QStringLiteral("/unset.eds");
        // Removes the previous case's files so the exists checks reflect only this case's writes.
        QFile::remove(gsd);
        QFile::remove(eds);
        EXPECT_EQ(WriteProfibusFile(gsd, 10, 10), c.gsd ? kDeviceFileWritten : kDeviceFileNotConfigured) << c.name;
        EXPECT_EQ(WriteTemplateFile(eds, 0), c.eds ? kDeviceFileWritten : kDeviceFileNotConfigured) << c.name;
        EXPECT_EQ(QFile::exists(gsd), c.gsd) << c.name;
        EXPECT_EQ(QFile::exists(eds), c.eds) << c.name;
    }

    // The command says so before it asks for a file.
    Configure("", "", "");
    m_ui.shown.clear();
    // With nothing set, the command shows one message and no file chooser.
    CreateGsdFileCommand(10, 10);
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown[0].kind, "message");
    EXPECT_TRUE(m_ui.shown[0].text.contains("not configured")) << m_ui.shown[0].text.toStdString();
    EXPECT_TRUE(m_ui.shown[0].text.contains("Device/ProfibusIdent"));
}

// The refusal names the settings file's full path, each key missing and the
// form of its value.
struct RefusalCase {
    const char* name;
    const char* ident;
    const char* vendorId;
    const char* vendor;
    bool gsd; // the GSD command, else the EDS one
    // The first sentence of the message; it names only the keys that are missing or invalid.
    const char* sentence;
    // Help lines that must appear in the message; absent holds those of keys that are fine, which
    // must not appear.
    QStringList lines;
    QStringList absent;
};

TEST_F(DeviceFiles, TheRefusalNamesFileKeysAndForms)
{
    // The help text for each key: the key with a sample value, then an indented line giving the
    // form the value must take.
    const QString nameLine = QStringLiteral("Device/VendorName = \"Your Company S.r.l.\"\n    (the maker's name as text "
                                            "in double quotes, without double quotes in it)");
    const QString identLine = QStringLiteral("Device/ProfibusIdent = 0x0B2E\n    (the maker's Profibus ident number: a "
                                             "number 0..0xFFFF, decimal, or hexadecimal after 0x)");
    const QString vendorIdLine = QStringLiteral("Device/DeviceNetVendorId = 1234\n    (the maker's DeviceNet vendor id: "
                                                "a number 0..0xFFFF, decimal, or hexadecimal after 0x)");
    // A key set to an invalid value counts as not configured, and its help line gains a line "The
    // file holds:" with the value as written, here 12a4.
    const RefusalCase cases[] = {
        {"GSD, nothing set", "", "", "", true,
         "The vendor name and the Profibus ident number are not configured: no GSD file was written.",
         {nameLine, identLine}, {vendorIdLine}},
        {"EDS, nothing set", "", "", "", false,
         "The vendor name and the DeviceNet vendor id are not configured: no EDS file was written.",
         {nameLine, vendorIdLine}, {identLine}},
        {"GSD, only the name missing", "0x0A1B", "1234", "", true,
         "The vendor name is not configured: no GSD file was written.", {nameLine}, {identLine}},
        {"EDS, vendor id not a number", "0x0A1B", "12a4", "Zuna", false,
         "The DeviceNet vendor id is not configured: no EDS file was written.",
         {vendorIdLine + QStringLiteral("\n    The file holds: 12a4")}, {nameLine}},
    };
    for (const RefusalCase& c : cases) {
        Configure(c.ident, c.vendorId, c.vendor);
        m_ui.shown.clear();
        if (c.gsd)
            CreateGsdFileCommand(10, 10);
        else
            CreateEdsFileCommand(0);
        // Exactly one message, so a refused command reports nothing else.
        ASSERT_EQ(m_ui.Messages().size(), 1) << c.name;
        const QString text = m_ui.Messages()[0];
        // The head of every refusal: the sentence, a blank line, then where to set the keys, with
        // the full path from ProgramSettings::FilePath.
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.sentence) +
                                    QStringLiteral("\n\nSet in the program settings file\n") +
                                    ProgramSettings::FilePath() +
                                    QStringLiteral("\nat its head, before any [Section] line:")))
            << c.name << ": " << text.toStdString();
        for (const QString& line : c.lines)
            EXPECT_TRUE(text.contains(line)) << c.name << ": " << text.toStdString();
        for (const QString& line : c.absent)
            EXPECT_FALSE(text.contains(line)) << c.name;
        // Each refusal uses the error icon, unlike the information icon of a written file.
        EXPECT_EQ(m_ui.shown[0].icon, MsgIcon::Error);
    }
}

} // namespace
