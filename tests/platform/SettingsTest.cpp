/*
 * Tests the fixed-size binary settings record and its file. It covers each field's offset and
 * little-endian encoding, the defaults, and how the file is read, replaced when its size is wrong,
 * created when missing and saved. The tests share the global Settings record and the single file
 * at SettingsFilePath(), so each test sets the state it needs first, through DefaultSettings,
 * WriteFile or removing the file. ReadSettingsFile also changes the current directory to the
 * stored working folder, which two tests put back.
 */
#include "platform/settings/Settings.h"
#include "platform/Paths.h"
#include "platform/RecordLayout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// One field of the file: where it lies, a distinct value set through the record,
// and the bytes that value must give on disk.
struct FieldCase {
    const char* name;
    int offset;
    void (*set)(SettingsRecord&);
    QByteArray bytes;
};

// Four bytes, low first: 0x01020304 gives 04 03 02 01.
QByteArray Le32(uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

// Offsets leave no gaps. The 20-byte reserve ends at 0x50, where two single bytes and two padding
// bytes lead to AutoSaveMinutes at 0x54. Each path field and the reserve at 0x858 take 0x400 bytes
// of UTF-16 with a closing NUL, so '/wé' is stored as 2F 00 77 00 E9 00 00 00. The 8-bit IP text
// runs from 0xC59 up to TcpPort at 0xC70.
const FieldCase kFields[] = {
    {"ComPort", 0x000, [](SettingsRecord& r) { r.ComPort = 0x01020304; }, Le32(0x01020304)},
    {"TargetBoard", 0x004, [](SettingsRecord& r) { r.TargetBoard = 2; }, Le32(2)},
    {"CanHwType", 0x008, [](SettingsRecord& r) { r.CanHwType = 0xA1B2C3D4; }, Le32(0xA1B2C3D4)},
    {"Reserved0C", 0x00C, [](SettingsRecord& r) { r.Reserved0C = 77; }, Le32(77)},
    {"UseCanInterface", 0x010, [](SettingsRecord& r) { r.UseCanInterface = 9; }, Le32(9)},
    {"BoardNodeId", 0x014, [](SettingsRecord& r) { r.BoardNodeId = 127; }, Le32(127)},
    {"BaudIndex", 0x018, [](SettingsRecord& r) { r.BaudIndex = 4; }, Le32(4)},
    {"CanNodeId", 0x01C, [](SettingsRecord& r) { r.CanNodeId = 0x55; }, Le32(0x55)},
    {"Reserved20", 0x020, [](SettingsRecord& r) { r.Reserved20 = 0xDEAD; }, Le32(0xDEAD)},
    {"CanBaudIndex", 0x024, [](SettingsRecord& r) { r.CanBaudIndex = 3; }, Le32(3)},
    {"Reserved28", 0x028, [](SettingsRecord& r) { r.Reserved28 = 0xFFFFFFFF; }, Le32(0xFFFFFFFF)},
    {"FontSize", 0x02C, [](SettingsRecord& r) { r.FontSize = 24; }, Le32(24)},
    {"Rs422HalfDuplex", 0x030, [](SettingsRecord& r) { r.Rs422HalfDuplex = 1; }, Le32(1)},
    {"CheckUpdatesAtStart", 0x034, [](SettingsRecord& r) { r.CheckUpdatesAtStart = 1; }, Le32(1)},
    {"ServiceInterface", 0x038, [](SettingsRecord& r) { r.ServiceInterface = 0x100; }, Le32(0x100)},
    {"Reserved3C", 0x03C, [](SettingsRecord& r) { r.Reserved3C[0] = 0xAB; r.Reserved3C[19] = 0xCD; },
     QByteArray("\xAB", 1) + QByteArray(18, 0) + QByteArray("\xCD", 1)},
    {"SyntaxHighlight", 0x050, [](SettingsRecord& r) { r.SyntaxHighlight = 0x7E; }, QByteArray("\x7E", 1)},
    {"AutoSaveOn", 0x051, [](SettingsRecord& r) { r.AutoSaveOn = 1; }, QByteArray("\x01", 1)},
    {"Padding52", 0x052, [](SettingsRecord& r) { r.Padding52 = {0x11, 0x22}; }, QByteArray("\x11\x22", 2)},
    {"AutoSaveMinutes", 0x054, [](SettingsRecord& r) { r.AutoSaveMinutes = 25; }, Le32(25)},
    {"WorkingFolder", 0x058, [](SettingsRecord& r) { SetPathField(r.WorkingFolder, QString::fromUtf8("/w\xC3\xA9")); },
     QByteArray("/\0w\0\xE9\0\0\0", 8)},
    {"LastFile1", 0x458, [](SettingsRecord& r) { SetPathField(r.LastFile1, QStringLiteral("a.mrv")); },
     QByteArray("a\0.\0m\0r\0v\0\0\0", 12)},
    {"Reserved858", 0x858, [](SettingsRecord& r) { r.Reserved858[0] = 0x263A; }, QByteArray("\x3A\x26\0\0", 4)},
    {"LinkIsEthernet", 0xC58, [](SettingsRecord& r) { r.LinkIsEthernet = 1; }, QByteArray("\x01", 1)},
    {"IpAddress", 0xC59, [](SettingsRecord& r) { SetIpAddress(r, QStringLiteral("10.1.2.3")); },
     QByteArray("10.1.2.3\0", 9)},
    {"TcpPort", 0xC70, [](SettingsRecord& r) { r.TcpPort = 64738; }, Le32(64738)},
};

class SettingsFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SettingsFields, LandsAtItsOffsetAndReadsBack)
{
    const FieldCase& c = GetParam();
    const SettingsRecord zero = SettingsFromBytes({}); // zero in every field
    SettingsRecord record = zero;
    c.set(record);
    const auto bytes = SettingsToBytes(record);
    const auto zeroBytes = SettingsToBytes(zero);
    // Compares only the field's own bytes; the loop below requires every other byte to equal the
    // all-zero record's.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()) + c.offset, c.bytes.size()), c.bytes);
    // Nothing outside the field changed.
    for (int i = 0; i < kSettingsFileSize; ++i) {
        if (i < c.offset || i >= c.offset + c.bytes.size()) {
            ASSERT_EQ(bytes[i], zeroBytes[i]) << "byte " << i;
        }
    }
    // Reading the bytes back and writing them again must reproduce them exactly.
    EXPECT_EQ(SettingsToBytes(SettingsFromBytes(bytes)), bytes);
}

// Each instance is named after its field, so a failure shows which field moved.
INSTANTIATE_TEST_SUITE_P(Record, SettingsFields, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, DefaultsAreTheRecordsDefaults)
{
    // Resets the global Settings, whatever an earlier test left in it.
    DefaultSettings();
    EXPECT_EQ(Settings.ComPort, 1u);
    EXPECT_EQ(Settings.TargetBoard, 0u);
    EXPECT_EQ(Settings.CanHwType, 5u);
    EXPECT_EQ(Settings.Reserved0C, 1u);
    EXPECT_EQ(Settings.BoardNodeId, 1u);
    EXPECT_EQ(Settings.BaudIndex, 3u);
    EXPECT_EQ(Settings.CanBaudIndex, 6u);
    EXPECT_EQ(Settings.FontSize, 10u);
    EXPECT_EQ(Settings.SyntaxHighlight, 1);
    EXPECT_EQ(Settings.AutoSaveOn, 0);
    EXPECT_EQ(Settings.AutoSaveMinutes, 10u);
    EXPECT_EQ(Settings.TcpPort, 502u);
    EXPECT_EQ(IpAddressText(Settings), QString::fromLatin1(kDefaultIpAddress));
    EXPECT_EQ(PathFieldText(Settings.WorkingFolder), DefaultWorkingFolder());
    EXPECT_TRUE(PathFieldText(Settings.LastFile1).isEmpty());
    EXPECT_TRUE(QFileInfo(DefaultWorkingFolder()).isDir());
}

QByteArray FileBytes()
{
    QFile f(SettingsFilePath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void WriteFile(const QByteArray& bytes)
{
    QDir().mkpath(SettingsFolder());
    QFile f(SettingsFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray StoredRecord(uint32_t comPort)
{
    SettingsRecord r;
    r.ComPort = comPort;
    // An existing folder, so a read of this record can make it current.
    SetPathField(r.WorkingFolder, QDir::tempPath());
    const auto bytes = SettingsToBytes(r);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), kSettingsFileSize);
}

// A file of any other size than the record is replaced by the defaults.
class SettingsFileSize : public ::testing::TestWithParam<int> {};

TEST_P(SettingsFileSize, OnlyTheExactSizeIsRead)
{
    const int size = GetParam();
    QByteArray bytes = StoredRecord(42);
    // A larger size pads with 0x7F and a smaller one cuts the record; 0 leaves an empty file.
    bytes.resize(size, '\x7F');
    WriteFile(bytes);
    // 99 is neither the stored 42 nor the default 1, so the value after the read shows which path
    // was taken.
    Settings.ComPort = 99;
    ReadSettingsFile();
    if (size == kSettingsFileSize) {
        EXPECT_EQ(Settings.ComPort, 42u);
        EXPECT_EQ(FileBytes(), bytes) << "a good file is left as it was";
    } else {
        EXPECT_EQ(Settings.ComPort, 1u);
        // A file of the wrong size is overwritten with the default record, not left as it was.
        const auto defaults = SettingsToBytes(Settings);
        EXPECT_EQ(FileBytes(), QByteArray(reinterpret_cast<const char*>(defaults.data()), kSettingsFileSize));
    }
}

// 3188 is where TcpPort, the last field at 0xC70, ends. The other sizes lie one byte either side
// of it, plus an empty file.
INSTANTIATE_TEST_SUITE_P(Sizes, SettingsFileSize, ::testing::Values(3187, 3188, 3189, 0));

TEST(SettingsFile, MissingFileIsCreatedWithDefaults)
{
    QFile::remove(SettingsFilePath());
    ReadSettingsFile();
    EXPECT_EQ(FileBytes().size(), kSettingsFileSize);
    EXPECT_EQ(Settings.TcpPort, 502u);
}

TEST(SettingsFile, ReadMakesTheWorkingFolderCurrent)
{
    const QString before = QDir::currentPath();
    WriteFile(StoredRecord(3));
    ReadSettingsFile();
    // Compared in canonical form, so a temp path reached through a link still matches.
    EXPECT_EQ(QDir::currentPath(), QDir(QDir::tempPath()).canonicalPath());
    QDir::setCurrent(before);
}

TEST(SettingsFile, SaveWritesTheRecordWhole)
{
    DefaultSettings();
    Settings.TargetBoard = 1;
    SetPathField(Settings.LastFile1, QStringLiteral("/tmp/x.mrv"));
    EXPECT_TRUE(SaveSettings());
    const QByteArray bytes = FileBytes();
    ASSERT_EQ(bytes.size(), kSettingsFileSize);
    EXPECT_EQ(bytes.mid(4, 4), Le32(1));
    // Clearing the record first shows that the path comes back from the file, not from memory.
    Settings = SettingsRecord{};
    ReadSettingsFile();
    EXPECT_EQ(PathFieldText(Settings.LastFile1), QStringLiteral("/tmp/x.mrv"));
}

TEST(SettingsFile, LoadThenSaveKeepsEveryByte)
{
    ASSERT_TRUE(SettingsLayout().IsSound()) << SettingsLayout().Problem().toStdString();
    QByteArray bytes(kSettingsFileSize, 0);
    // Adding i >> 8 makes blocks 256 bytes apart differ. Every byte, reserved and padding ones
    // included, must survive a read and a save.
    for (int i = 0; i < kSettingsFileSize; ++i)
        bytes[i] = char(i * 7 + 3 + (i >> 8));
    WriteFile(bytes);
    const QString before = QDir::currentPath();
    ReadSettingsFile();
    // ReadSettingsFile made the stored working folder current; the previous folder is put back.
    QDir::setCurrent(before);
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(FileBytes(), bytes);
}

TEST(SettingsFile, AnUnwritableFolderIsSilentAtStartAndASaveSaysWhy)
{
    QFile::remove(SettingsFilePath());
    QDir(SettingsFolder()).removeRecursively();
    QDir().mkpath(LocalAppDataDir());
    // A plain file where the folder should be: nothing can be created; the
    // start goes on silently, a save says why it failed.
    QFile blocker(SettingsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ReadSettingsFile();
    QString error;
    EXPECT_FALSE(SaveSettings(&error));
    // The system's message for a path whose folder part is a plain file.
    EXPECT_EQ(error, QStringLiteral("Not a directory"));
    // The failed read left the defaults in place, so ComPort is 1.
    EXPECT_EQ(Settings.ComPort, 1u);
    QFile::remove(SettingsFolder());
}

TEST(SettingsFields, PathFieldKeepsItsNul)
{
    SettingsRecord r;
    // 600 characters exceed the 512-unit field, which keeps 511 and ends with a NUL.
    SetPathField(r.WorkingFolder, QString(600, QLatin1Char('x')));
    EXPECT_EQ(PathFieldText(r.WorkingFolder).size(), 511);
    EXPECT_EQ(r.WorkingFolder[511], 0);
    // The IP field spans 0xC59 to 0xC6F, 23 bytes, so 22 digits fit before its NUL.
    SetIpAddress(r, QString(40, QLatin1Char('9')));
    EXPECT_EQ(IpAddressText(r).size(), 22);
}

} // namespace
