/*
 * Tests how source files turn into editor lines and back, how backup and autosave names are built,
 * and which paths count as writable. Reading splits the bytes into a list of lines, and writing
 * joins them again with a CRLF after each one. A save that meets a character outside the code page
 * fails with its line and column, and the file on disk stays as it was. BackUpFile copies the
 * current file aside before the next WriteSourceFile, so the backup always holds the text from the
 * save before.
 */
#include "ide/main/SourceFiles.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns whatever ReadFileBytes left in the buffer and ignores its result.
QByteArray FileBytes(const QString& path)
{
    QByteArray bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

TEST(SourceFiles, CompanionNames)
{
    struct Case {
        const char* name;
        QString current;
        QString backup;
        QString autosave;
    };
    // Untitled names are relative, so their companion files resolve against the current directory.
    // Those expected values are built from it at run time.
    const QString cwd = QDir::currentPath();
    const Case cases[] = {
        {"named file", "/plant/line2/prog.mrv", "/plant/line2/Backup_of_prog.mrv", "/plant/line2/AutoSave_of_prog.mrv"},
        {"untitled lands in the current directory", "NoName00.MRV", cwd + "/Backup_of_NoName00.MRV",
         cwd + "/AutoSave_of_NoName00.MRV"},
        {"name with blanks", "/a b/My Prog.MRV", "/a b/Backup_of_My Prog.MRV", "/a b/AutoSave_of_My Prog.MRV"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackupPathFor(c.current), c.backup) << c.name;
        EXPECT_EQ(AutoSavePathFor(c.current), c.autosave) << c.name;
    }
    EXPECT_EQ(PathFileName(QStringLiteral("/plant/line2/prog.mrv")), QStringLiteral("prog.mrv"));
}

TEST(SourceFiles, EveryByteOfALineSurvivesAReadAndAWrite)
{
    // Every byte value except the line ends and NUL, the five bytes that
    // Windows-1252 leaves undefined included.
    QByteArray line;
    // Gives 253 bytes: the values 1 to 255 minus CR and LF.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            line.append(char(b));
    // The empty third line checks that blank lines in the middle are kept. The final CRLF ends the
    // last line and does not start a fifth.
    const QByteArray file = line + "\r\nsecond\r\n\r\nlast\r\n";
    const QStringList lines = SourceLinesFromBytes(file);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].size(), line.size());
    // Byte 0 is skipped, and so are the CR (0x0D) and LF (0x0A) below 0x80. Byte 0x80 therefore
    // sits at index 0x80 - 1 - 2 = 125.
    EXPECT_EQ(lines[0][0x80 - 1 - 2], QChar(0x20AC)); // 0x80 is the euro sign
    QByteArray back;
    QString error;
    ASSERT_TRUE(SourceBytesFromLines(lines, back, error)) << error.toStdString();
    // The round trip must give back the file exactly, so even the undefined bytes must encode back
    // to the same byte.
    EXPECT_EQ(back, file);
}

TEST(SourceFiles, LfOnlyFilesAreReadAndWrittenWithCrLf)
{
    QByteArray bytes;
    QString error;
    // The last line has no line end, yet it still counts as a line and gets a CRLF when written.
    ASSERT_TRUE(SourceBytesFromLines(SourceLinesFromBytes("VAR\nEND_VAR\nlast"), bytes, error));
    EXPECT_EQ(bytes, QByteArray("VAR\r\nEND_VAR\r\nlast\r\n"));
    // An empty list writes no bytes, not a lone CRLF.
    ASSERT_TRUE(SourceBytesFromLines({}, bytes, error));
    EXPECT_TRUE(bytes.isEmpty());
}

// A file of one empty line is the editor's empty document: it saves as the
// empty file, which reads back as that document.
TEST(SourceFiles, AFileOfOneEmptyLineIsTheEmptyDocument)
{
    for (const QByteArray& file : {QByteArray("\n"), QByteArray("\r\n")}) {
        const QStringList lines = SourceLinesFromBytes(file);
        EXPECT_EQ(lines, QStringList{QString()});
        QByteArray bytes;
        QString error;
        ASSERT_TRUE(SourceBytesFromLines(lines, bytes, error));
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_TRUE(SourceLinesFromBytes(bytes).isEmpty());
    }
}

TEST(SourceFiles, ACharacterOutsideTheCodePageIsReportedNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.mrv"));
    ASSERT_TRUE(WriteFileAtomically(path, "old\r\n"));
    QString error;
    // "x := 1; (* " is 11 characters, so U+4E2D is at column 12 when counting from one.
    EXPECT_FALSE(WriteSourceFile(path, {QStringLiteral("ok"), QStringLiteral("x := 1; (* \u4E2D *)")}, error));
    EXPECT_TRUE(error.contains(QStringLiteral("Line 2, column 12"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("U+4E2D"))) << error.toStdString();
    // The failed save leaves the old contents unchanged, byte for byte.
    EXPECT_EQ(FileBytes(path), QByteArray("old\r\n"));
}

TEST(SourceFiles, TwoBackupsLeaveOneHoldingTheTextBeforeTheSecondSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.mrv"));
    const QString backup = BackupPathFor(path);
    QString error;
    // Backing up a file that does not exist still succeeds and creates no backup.
    EXPECT_TRUE(BackUpFile(path, backup)); // nothing to back up yet
    EXPECT_FALSE(QFile::exists(backup));
    ASSERT_TRUE(WriteSourceFile(path, {QStringLiteral("first")}, error));
    EXPECT_TRUE(BackUpFile(path, backup));
    ASSERT_TRUE(WriteSourceFile(path, {QStringLiteral("second")}, error));
    EXPECT_TRUE(BackUpFile(path, backup));
    ASSERT_TRUE(WriteSourceFile(path, {QStringLiteral("third")}, error));
    // Each backup replaces the one before it. After the third save the backup holds "second", and
    // only one backup file exists.
    EXPECT_EQ(FileBytes(backup), QByteArray("second\r\n"));
    EXPECT_EQ(FileBytes(path), QByteArray("third\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Backup_of_p.mrv", "p.mrv"}));
}

TEST(SourceFiles, ReadOnlyAndMissingFilesAreNotWritable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.mrv"));
    EXPECT_FALSE(IsWritableSourceFile(path));
    ASSERT_TRUE(WriteFileAtomically(path, "x\r\n"));
    EXPECT_TRUE(IsWritableSourceFile(path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_FALSE(IsWritableSourceFile(path));
    // A directory is not a writable source file.
    EXPECT_FALSE(IsWritableSourceFile(dir.path()));
}

TEST(SourceFiles, InputNumbersAndBookmarkTexts)
{
    EXPECT_EQ(ReadDecimal(QStringLiteral("12")), 12);
    EXPECT_EQ(ReadDecimal(QStringLiteral(" 7 ")), 7);
    // Input that is not a number, and empty input, both read as 0. Blanks around the digits are
    // accepted.
    EXPECT_EQ(ReadDecimal(QStringLiteral("abc")), 0);
    EXPECT_EQ(ReadDecimal(QString()), 0);
    EXPECT_EQ(BookmarkEntryText(5, 11), QStringLiteral("5: Line 12"));
    EXPECT_EQ(BookmarkEntryText(9, -1), QStringLiteral("9: Unassigned"));
}

} // namespace
