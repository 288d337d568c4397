/*
 * Tests the file and platform helpers. These cover reading lines ended by CRLF or LF and writing
 * them with CRLF, conversion through a single-byte ANSI code page, and atomic writes. They also
 * cover a replaceable clock and the UI service's filter conversion and headless answers. Each file
 * test works in its own QTemporaryDir, which is removed when the test ends.
 */
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(TextFile, ReadsCrLfAndLfAndWritesCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A lone LF, a byte above 0x7F, an empty line and a last line with no line end.
    f.write("one\r\ntwo\nthree \x80\r\n\r\nlast");
    f.close();
    QStringList lines;
    ASSERT_TRUE(ReadTextLines(path, lines));
    EXPECT_EQ(lines, (QStringList{"one", "two", QStringLiteral("three \u20AC"), "", "last"}));

    ASSERT_TRUE(WriteTextLines(path, lines));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every line, the last one included, ends in CRLF, and the high byte comes back unchanged.
    EXPECT_EQ(f.readAll(), QByteArray("one\r\ntwo\r\nthree \x80\r\n\r\nlast\r\n"));
    EXPECT_FALSE(ReadTextLines(dir.filePath(QStringLiteral("missing")), lines));
}

TEST(TextFile, AtomicWriteLeavesNoTemporaryAndKeepsOldFileOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray("first")));
    ASSERT_TRUE(WriteFileAtomically(path, QByteArray("second")));
    // Only the target is listed, so nothing written beside it during the atomic write is left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.bin"});
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, QByteArray("second"));
    EXPECT_FALSE(WriteFileAtomically(dir.filePath(QStringLiteral("no/such/folder/x")), QByteArray("x")));
}

TEST(Clock, FakeClockSkipsWaits)
{
    FakeClock fake(0);
    // SetClock swaps the process-wide clock; it is reset with nullptr below so that later tests
    // get the default clock.
    SetClock(&fake);
    const uint32_t start = TheClock().TickMs();
    TheClock().Sleep(3000);
    // Sleep on the fake clock advances its tick count instead of waiting, so 3000 ms pass at once.
    EXPECT_EQ(TheClock().TickMs() - start, 3000u);
    EXPECT_EQ(fake.SleptMs(), 3000u);
    SetClock(nullptr);
    EXPECT_NE(&TheClock(), &fake);
}

TEST(UiService, FilterPairsBecomeQtFilters)
{
    EXPECT_EQ(QtFilterFromPairs(QStringLiteral("MORVAN Source Files|*.mrv")),
              QStringLiteral("MORVAN Source Files (*.mrv)"));
    // Pairs alternate a description and its patterns; semicolons between patterns become spaces
    // and the pairs are joined with ;;.
    EXPECT_EQ(QtFilterFromPairs(QStringLiteral("Images|*.bobj;*.BOBJ|All|*")),
              QStringLiteral("Images (*.bobj *.BOBJ);;All (*)"));
}

TEST(UiService, HeadlessDefaultsAnswerNo)
{
    // With nullptr the headless service is used, which answers No and returns an input box's
    // default text.
    SetUi(nullptr);
    EXPECT_FALSE(AskYesNo(QStringLiteral("?"), kCaptionRequest, MsgIcon::Warning));
    EXPECT_EQ(Ui().InputBox(QStringLiteral("c"), QStringLiteral("p"), QStringLiteral("d")), QStringLiteral("d"));
}

} // namespace

namespace {

TEST(TextFile, AnsiCodecMapsEveryByteAndRefusesOtherCharacters)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = FromAnsi(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    // Bytes the code page leaves undefined map to the code point with the same number.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text[undefined].unicode(), undefined);
    QByteArray back;
    // -1 means every character fit, so all 256 bytes round-trip.
    EXPECT_EQ(ToAnsiChecked(text, back), -1);
    EXPECT_EQ(back, all);
    EXPECT_EQ(ToAnsi(text), all);

    // 2 is the index of the first character the code page lacks; ToAnsi puts a ? in its place.
    EXPECT_EQ(ToAnsiChecked(QStringLiteral("ab\u0100c"), back), 2);
    EXPECT_EQ(ToAnsi(QStringLiteral("ab\u0100c")), QByteArray("ab?c"));
}

} // namespace
