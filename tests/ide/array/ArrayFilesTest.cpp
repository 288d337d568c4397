// The array data file and the PELDO-4 cam point import: round trips, the
// files that are refused, and what a refused file leaves behind.
#include "ide/array/ArrayData.h"
#include "ide/array/ArrayFiles.h"
#include "platform/TextFile.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// ArrayBuffer, ArrayStart, ArrayCount and ArrayCapacity are globals, so they are reset before and
// after each test. Files go into a temporary directory, and m_ui collects every message box in
// m_ui.shown so the tests can inspect it.
class ArrayFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetArrayData();
        // An ASSERT in SetUp aborts the test when no temporary directory could be made.
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { ResetArrayData(); }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Writes the bytes with WriteFileAtomically and returns the path; a failed write is reported
    // without stopping the test.
    QString Write(const char* name, const QByteArray& bytes) const
    {
        const QString path = Path(name);
        EXPECT_TRUE(WriteFileAtomically(path, bytes));
        return path;
    }
    // Fills the buffer with a pattern, to see what a refused file leaves.
    static void Pattern()
    {
        // Each element gets 0xA5 in its top byte and its own index below, so a stray write at any
        // index is caught.
        for (int k = 0; k < kArrayBufferSize; ++k)
            ArrayBuffer[size_t(k)] = 0xA5000000u | uint32_t(k);
        ArrayStart = 7;
        ArrayCount = 9;
    }
    // Checks every element against Pattern's formula, then start 7 and count 9.
    static bool PatternIntact()
    {
        for (int k = 0; k < kArrayBufferSize; ++k)
            if (ArrayBuffer[size_t(k)] != (0xA5000000u | uint32_t(k)))
                return false;
        return ArrayStart == 7 && ArrayCount == 9;
    }

    QTemporaryDir m_dir;
    ScriptedUi m_ui;
};

// The saved file has a header line, the start, the count, then one element per line as a signed
// 32-bit decimal (0xFFFFFFFF is written as -1), each line ending in CRLF.
TEST_F(ArrayFiles, SaveWritesHeaderStartCountAndSignedValuesWithCrLf)
{
    ArrayStart = 10;
    ArrayCount = 3;
    ArrayBuffer[10] = 1;
    ArrayBuffer[11] = 0xFFFFFFFF;
    ArrayBuffer[12] = 70000;
    const QString path = Path("a.kxrdat");
    ASSERT_EQ(SaveArrayFile(path), 0);
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, QByteArray("KXR ARRAY DATA V1\r\n10\r\n3\r\n1\r\n-1\r\n70000\r\n"));
}

TEST_F(ArrayFiles, RoundTrip)
{
    ArrayStart = 49000;
    ArrayCount = 152;
    // The wrapping products give varied 32-bit words, many with the top bit set, so the signed
    // save and load are exercised. 49000+152 reaches exactly the 49152-element end.
    for (int i = 0; i < ArrayCount; ++i)
        ArrayBuffer[size_t(ArrayStart + i)] = uint32_t(i * 2654435761u);
    // The whole buffer is copied, so elements outside the saved range are also compared after the
    // reload.
    const auto saved = ArrayBuffer;
    const QString path = Path("r.kxrdat");
    ASSERT_EQ(SaveArrayFile(path), 0);
    ResetArrayData();
    ASSERT_EQ(LoadArrayFile(path), 0);
    EXPECT_EQ(ArrayStart, 49000);
    EXPECT_EQ(ArrayCount, 152);
    EXPECT_EQ(ArrayBuffer, saved);
    // A successful load shows no message box.
    EXPECT_TRUE(m_ui.shown.isEmpty());
}

TEST_F(ArrayFiles, SaveToAFolderThatDoesNotExistFails)
{
    // A save that cannot create its file returns 1.
    EXPECT_EQ(SaveArrayFile(Path("missing/a.kxrdat")), 1);
}

// LF-only line ends are read too; -7 lands as 0xFFFFFFF9, and elements 4 and 7, just outside start
// 5 and count 2, keep their pattern.
TEST_F(ArrayFiles, LoadReadsLfOnlyFilesAndLeavesOtherElementsAlone)
{
    Pattern();
    ASSERT_EQ(LoadArrayFile(Write("lf.kxrdat", "KXR ARRAY DATA V1\n5\n2\n-7\n8\n")), 0);
    EXPECT_EQ(ArrayStart, 5);
    EXPECT_EQ(ArrayCount, 2);
    EXPECT_EQ(ArrayBuffer[5], 0xFFFFFFF9u);
    EXPECT_EQ(ArrayBuffer[6], 8u);
    EXPECT_EQ(ArrayBuffer[4], 0xA5000004u);
    EXPECT_EQ(ArrayBuffer[7], 0xA5000007u);
}

// capacity is put into ArrayCapacity before the case loads, so the same bytes can be judged
// against either board.
struct RefusedFile {
    const char* name;
    const char* bytes;
    int capacity;
    const char* message;
};

// The header must be exactly the V1 line, and the start and count must be readable, with a
// non-negative start. 65000+600 = 65600 passes the 65536-element buffer, so it is corrupt even on
// the larger board. Fewer value lines than the count, an unreadable value, and 4294967296 (2^32)
// are refused. 65000+536 = 65536 fits the buffer but not 49152, and that gets its own message
// naming the capacity.
const RefusedFile kRefusedFiles[] = {
    {"BadHeader", "KXR ARRAY DATA V2\r\n0\r\n1\r\n5\r\n", 49152, "Not recognized data file!"},
    {"Empty", "", 49152, "Not recognized data file!"},
    {"NegativeStart", "KXR ARRAY DATA V1\r\n-1\r\n1\r\n5\r\n", 49152, "Data file corrupted!"},
    {"NoCount", "KXR ARRAY DATA V1\r\n0\r\n", 49152, "Data file corrupted!"},
    {"CountNotANumber", "KXR ARRAY DATA V1\r\n0\r\nten\r\n", 49152, "Data file corrupted!"},
    {"PastTheBuffer", "KXR ARRAY DATA V1\r\n65000\r\n600\r\n", 65536, "Data file corrupted!"},
    {"MissingValueLine", "KXR ARRAY DATA V1\r\n0\r\n3\r\n1\r\n2\r\n", 49152, "Data file corrupted!"},
    {"ValueNotANumber", "KXR ARRAY DATA V1\r\n0\r\n2\r\n1\r\nx\r\n", 49152, "Data file corrupted!"},
    {"ValueBeyond32Bits", "KXR ARRAY DATA V1\r\n0\r\n1\r\n4294967296\r\n", 49152, "Data file corrupted!"},
    {"OverTheBoardsCapacity", "KXR ARRAY DATA V1\r\n65000\r\n536\r\n", 49152,
     "Data file does not fit the board's array memory of 49152 elements!"},
};

TEST_F(ArrayFiles, RefusedFilesSayWhyAndLeaveTheBufferAsItWas)
{
    for (const RefusedFile& c : kRefusedFiles) {
        Pattern();
        ArrayCapacity = c.capacity;
        m_ui.shown.clear();
        // Every case reuses the same file name; Write replaces the earlier bytes.
        EXPECT_EQ(LoadArrayFile(Write("bad.kxrdat", c.bytes)), 1) << c.name;
        // ASSERT, because shown[0] is indexed next.
        ASSERT_EQ(m_ui.shown.size(), 1) << c.name;
        EXPECT_EQ(m_ui.shown[0].text, QString::fromLatin1(c.message)) << c.name;
        EXPECT_EQ(m_ui.shown[0].caption, kCaptionMessage) << c.name;
        EXPECT_EQ(m_ui.shown[0].icon, MsgIcon::Error) << c.name;
        // A refused file must leave buffer, start and count exactly as Pattern set them, so no
        // partly loaded file is ever visible.
        EXPECT_TRUE(PatternIntact()) << c.name;
    }
}

// 65000+536 ends exactly at index 65535, which gets the last value, 535. The same file is refused
// once the capacity is set back to 49152.
TEST_F(ArrayFiles, TheLastElementsOfTheQmzBoardLoadThereOnly)
{
    QByteArray bytes = "KXR ARRAY DATA V1\r\n65000\r\n536\r\n";
    for (int i = 0; i < 536; ++i)
        bytes += QByteArray::number(i) + "\r\n";
    const QString path = Write("end.kxrdat", bytes);
    ArrayCapacity = CapacityForBoard(1);
    ASSERT_EQ(LoadArrayFile(path), 0);
    EXPECT_EQ(ArrayBuffer[65535], 535u);
    ArrayCapacity = CapacityForBoard(0);
    EXPECT_EQ(LoadArrayFile(path), 1);
}

TEST_F(ArrayFiles, AFileThatCannotBeOpenedFailsWithoutABox)
{
    // Neither loader shows a box for a path that cannot be opened; they only return 1.
    EXPECT_EQ(LoadArrayFile(Path("none.kxrdat")), 1);
    EXPECT_EQ(ImportCamFile(Path("none.asc"), 0), 1);
    EXPECT_TRUE(m_ui.shown.isEmpty());
}

// Builds a cam point file: header, version 2.2, the scale line, the point count line, name and
// units, the CamPoints marker, then the values. Each argument but the values is given without its
// line end.
QByteArray CamFile(const QByteArray& scale, const QByteArray& points, const QByteArray& values)
{
    return "Header=PELDO-4 Importfile\r\nVersion=2.2\r\n" + scale + "\r\n" + points
           + "\r\nName=Cam 1\r\nUnits=mm\r\nCamPoints\r\n" + values;
}

// With scale 10, 1.25 becomes 12.5, truncated to 12, and -3.99 becomes -39.9, truncated to -39, so
// truncation is toward zero. Three points fill four elements because the last is repeated once.
// Only the low 16 bits are written, so the upper halves and element 104 keep their words.
TEST_F(ArrayFiles, ImportScalesTruncatesAndRepeatsTheLastPoint)
{
    ArrayBuffer[100] = 0x00010000;
    ArrayBuffer[103] = 0xABCD0000;
    ArrayBuffer[104] = 0x12345678;
    ASSERT_EQ(ImportCamFile(Write("c.asc", CamFile("10", "3", "1.25\r\n2.5\r\n-3.99\r\n")), 100), 0);
    EXPECT_EQ(ArrayStart, 100);
    EXPECT_EQ(ArrayCount, 4);
    EXPECT_EQ(int16_t(ArrayBuffer[100] & 0xFFFF), 12);
    EXPECT_EQ(int16_t(ArrayBuffer[101] & 0xFFFF), 25);
    EXPECT_EQ(int16_t(ArrayBuffer[102] & 0xFFFF), -39);
    EXPECT_EQ(int16_t(ArrayBuffer[103] & 0xFFFF), -39);
    EXPECT_EQ(ArrayBuffer[100] >> 16, 0x0001u) << "upper halves keep what they held";
    EXPECT_EQ(ArrayBuffer[103] >> 16, 0xABCDu);
    EXPECT_EQ(ArrayBuffer[104], 0x12345678u);
    EXPECT_TRUE(m_ui.shown.isEmpty());
}

TEST_F(ArrayFiles, ImportReadsLfOnlyFiles)
{
    // 3.5 times scale 2 gives 7, and element 1 holds the repeated last point.
    QByteArray bytes = CamFile("2", "1", "3.5\n");
    bytes.replace("\r\n", "\n");
    ASSERT_EQ(ImportCamFile(Write("lf.asc", bytes), 0), 0);
    EXPECT_EQ(ArrayBuffer[0] & 0xFFFF, 7u);
    EXPECT_EQ(ArrayBuffer[1] & 0xFFFF, 7u);
}

struct RefusedCam {
    const char* name;
    QByteArray bytes;
    int start;
    int capacity;
    const char* message;
};

TEST_F(ArrayFiles, RefusedCamFilesSayWhyAndLeaveTheBufferAsItWas)
{
    // The header and version 2.2 must match, and the marker line must read exactly CamPoints. Zero
    // points, too few values, an unreadable value and 5e12 (beyond 32 bits) are refused. Start
    // 65534 with 2 points plus the repeat needs 3 elements, past 65536. A count near the 64-bit
    // limit must be refused without the end sum going wrong, and so must 65536 points from 0.
    // 49150+3 passes 49152 and gets the capacity message.
    const RefusedCam cases[] = {
        {"BadHeader", "Header=PELDO-3 Importfile\r\nVersion=2.2\r\n", 0, 49152, "Not recognized PELDO-4 file!"},
        {"BadVersion", "Header=PELDO-4 Importfile\r\nVersion=2.1\r\n1\r\n1\r\nCamPoints\r\n1\r\n", 0, 49152,
         "Not supported PELDO-4 file version!"},
        {"NoCamPointsLine", "Header=PELDO-4 Importfile\r\nVersion=2.2\r\n1\r\n2\r\nCam Points\r\n1\r\n2\r\n", 0,
         49152, "PELDO-4 file corrupted!"},
        {"NoPoints", CamFile("1", "0", ""), 0, 49152, "PELDO-4 file corrupted!"},
        {"PointsMissing", CamFile("1", "3", "1\r\n2\r\n"), 0, 49152, "PELDO-4 file corrupted!"},
        {"PointNotANumber", CamFile("1", "2", "1\r\nabc\r\n"), 0, 49152, "PELDO-4 file corrupted!"},
        {"ScaledBeyond32Bits", CamFile("1e12", "1", "5\r\n"), 0, 49152, "PELDO-4 file corrupted!"},
        {"PastTheBuffer", CamFile("1", "2", "1\r\n2\r\n"), 65534, 65536, "PELDO-4 file corrupted!"},
        {"PointCountNearThe64BitLimit", CamFile("1", "9223372036854775807", ""), 1, 49152, "PELDO-4 file corrupted!"},
        {"PointCountPastTheBufferAlone", CamFile("1", "65536", "1\r\n"), 0, 65536, "PELDO-4 file corrupted!"},
        {"OverTheBoardsCapacity", CamFile("1", "2", "1\r\n2\r\n"), 49150, 49152,
         "PELDO-4 cam points do not fit the board's array memory of 49152 elements!"},
    };
    for (const RefusedCam& c : cases) {
        Pattern();
        ArrayCapacity = c.capacity;
        m_ui.shown.clear();
        EXPECT_EQ(ImportCamFile(Write("bad.asc", c.bytes), c.start), 1) << c.name;
        ASSERT_EQ(m_ui.shown.size(), 1) << c.name;
        EXPECT_EQ(m_ui.shown[0].text, QString::fromLatin1(c.message)) << c.name;
        EXPECT_EQ(m_ui.shown[0].icon, MsgIcon::Error) << c.name;
        // As with data files, a refused import leaves buffer, start and count untouched.
        EXPECT_TRUE(PatternIntact()) << c.name;
    }
}

TEST_F(ArrayFiles, ImportFillsTheLastElementOfTheQmzBoard)
{
    ArrayCapacity = CapacityForBoard(1);
    // Start 65533 with 2 points plus the repeat fills 65533 to 65535, so the last element holds
    // the repeated 5.
    ASSERT_EQ(ImportCamFile(Write("end.asc", CamFile("1", "2", "4\r\n5\r\n")), 65533), 0);
    EXPECT_EQ(ArrayBuffer[65535] & 0xFFFF, 5u);
}

} // namespace
