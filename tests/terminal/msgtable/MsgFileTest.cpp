// The ".msg" text files of the message table.
#include "terminal/msgtable/MsgFile.h"

#include "platform/TextFile.h"
#include "terminal/msgtable/MsgTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace {

// Each test fills the table through SetMsgText, as the program does, with the length passed
// explicitly rather than found from a NUL.
void Put(int language, int message, const std::string& text)
{
    SetMsgText(language, message, text.data(), text.size());
}

// Reads the slot as a C string, so the result stops at the first NUL the table holds there.
std::string Text(int language, int message)
{
    return MsgText[language][message];
}

// Every test starts and ends with ResetMsgTable, so no test sees texts left in the global table by
// another; files go into a temporary folder that QTemporaryDir removes with the fixture.
class MsgFileTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMsgTable(); }
    void TearDown() override { ResetMsgTable(); }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(MsgFileTest, AnEmptyTableIs4096PrefixLinesWithCrLf)
{
    const QByteArray bytes = MsgFileBytes();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4097); // the last split is the empty rest after the final line end
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], QByteArray("Msg 0000: L0: \r"));
    EXPECT_EQ(lines[7], QByteArray("Msg 0000: L7: \r"));
    EXPECT_EQ(lines[4095], QByteArray("Msg 0511: L7: \r"));
    // 15 bytes is the 14-character prefix "Msg 0000: L0: " plus the '\r' left over after splitting
    // on '\n'.
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(lines[i].size(), 15) << i;
}

// Texts where (m + l) % 3 is 0 stay empty, the rest carry high bytes and 0 to 19 trailing 'z's;
// for example m = 1, l = 0 gives "T8 ", the bytes, " z", the line checked below.
TEST_F(MsgFileTest, SaveThenLoadGivesTheSameTable)
{
    for (int m = 0; m < kMsgCount; ++m)
        for (int l = 0; l < kMsgLanguages; ++l)
            if ((m + l) % 3 != 0)
                Put(l, m, "T" + std::to_string(m * 8 + l) + " \xE0\xE8\x80 " + std::string(size_t(m % 20), 'z'));
    Put(7, 511, std::string(32, 'E')); // the last line, full length
    // The whole array is compared byte for byte, not only the texts, so clearing and loading must
    // leave the same bytes everywhere.
    char before[sizeof MsgText];
    std::memcpy(before, MsgText, sizeof MsgText);
    const QString path = Path("table.msg");
    ASSERT_TRUE(SaveMsgFile(path));
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    // Both counts at 4096 mean every line ends in CRLF and no bare LF appears anywhere, not even
    // inside a text.
    EXPECT_EQ(bytes.count('\n'), 4096);
    EXPECT_EQ(bytes.count("\r\n"), 4096);
    EXPECT_TRUE(bytes.contains("Msg 0001: L0: T8 \xE0\xE8\x80 z\r\n"));

    // Clearing first makes a load that wrote nothing fail the comparison.
    ClearMsgText();
    ASSERT_TRUE(LoadMsgFile(path));
    EXPECT_EQ(std::memcmp(before, MsgText, sizeof MsgText), 0);
}

struct LineCase {
    const char* name;
    QByteArray file;
    int language;
    int message;
    std::string expected;
};

class MsgFileLines : public MsgFileTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(MsgFileLines, EachLineIsReadWhole)
{
    const LineCase& c = GetParam();
    // TakeMsgFileBytes parses the bytes directly, so these cases need no file on disk.
    TakeMsgFileBytes(c.file);
    EXPECT_EQ(Text(c.language, c.message), c.expected);
}

// The slot follows from the line's position, not its prefix: in NinthLineIsMessage1 eight bare "x"
// lines fill message 0's languages 0 to 7, so the ninth is message 1 language 0; "short" as the
// second line gives language 1 an empty text; a 150-character line still counts as one line.
INSTANTIATE_TEST_SUITE_P(Files, MsgFileLines,
    ::testing::Values(
        LineCase{"CrLf", "Msg 0000: L0: Start\r\nMsg 0000: L1: Avvio\r\n", 1, 0, "Avvio"},
        LineCase{"LfOnly", "Msg 0000: L0: Start\nMsg 0000: L1: Avvio\n", 1, 0, "Avvio"},
        LineCase{"LastLineWithoutEndKeepsItsLastCharacter", "Msg 0000: L0: Start\r\nMsg 0000: L1: Avvio", 1, 0,
                 "Avvio"},
        LineCase{"TextCutTo32", "Msg 0000: L0: " + QByteArray(40, 'k') + "\r\n", 0, 0, std::string(32, 'k')},
        LineCase{"LongLineDoesNotShiftTheNext",
                 "Msg 0000: L0: " + QByteArray(150, 'k') + "\r\nMsg 0000: L1: next\r\nMsg 0000: L2: third\r\n", 2, 0,
                 "third"},
        LineCase{"ShortLineGivesAnEmptyText", "Msg 0000: L0: A\r\nshort\r\nMsg 0000: L2: C\r\n", 1, 0, ""},
        LineCase{"NinthLineIsMessage1", QByteArray("x\n").repeated(8) + "Msg 0001: L0: one\n", 0, 1, "one"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only slots whose lines the file has are written: the second line clears language 1 with its
// empty text, and language 2, with no line, keeps "old2".
TEST_F(MsgFileTest, AShortFileChangesOnlyTheTextsItHas)
{
    Put(0, 0, "old0");
    Put(1, 0, "old1");
    Put(2, 0, "old2");
    TakeMsgFileBytes("Msg 0000: L0: new0\r\nMsg 0000: L1: \r\n");
    EXPECT_EQ(Text(0, 0), "new0");
    EXPECT_EQ(Text(1, 0), "");
    EXPECT_EQ(Text(2, 0), "old2");
}

// The failed save must not have created any part of the missing folder path.
TEST_F(MsgFileTest, FailedFileOperationsLeaveTheTableAlone)
{
    Put(4, 4, "kept");
    EXPECT_FALSE(LoadMsgFile(Path("missing.msg")));
    EXPECT_EQ(Text(4, 4), "kept");
    EXPECT_FALSE(SaveMsgFile(Path("no/such/folder/table.msg")));
    EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("no")));
}

} // namespace
