// The outputs' files are replaced through a temporary file beside them.
#include "compiler/FileReplace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

namespace {

// Each test gets a fresh temporary folder that QTemporaryDir removes at the end, and Path names
// files inside it.
class FileReplace : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    static std::string Read(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
    }
    // Hidden entries are listed too, so a leftover temporary file shows even if its name starts
    // with a dot.
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FileReplace, ANewFileAndAnOlderOneReplacedLeaveNoTemporaryFile)
{
    ASSERT_TRUE(ReplaceFile(Path("p.LST"), "first"));
    EXPECT_EQ(Read(Path("p.LST")), "first");
    ASSERT_TRUE(ReplaceFile(Path("p.LST"), "second"));
    EXPECT_EQ(Read(Path("p.LST")), "second");
    // Only p.LST is left, so neither replacement leaves a temporary file behind.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("p.LST")});
}

TEST_F(FileReplace, ALinkIsFollowedToTheFileItNamesAndStays)
{
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(Path("real"))));
    ASSERT_TRUE(ReplaceFile(Path("real/p.LST"), "old"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(Path("real/p.LST")), QString::fromStdString(Path("p.LST"))));
    // A second link points at the folder itself, to replace a file through a linked folder.
    ASSERT_TRUE(QFile::link(QString::fromStdString(Path("real")), QString::fromStdString(Path("folder"))));

    ASSERT_TRUE(ReplaceFile(Path("p.LST"), "through the link"));
    // The link stays a link, and the new text lands in the file it names.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("p.LST"))).isSymLink());
    EXPECT_EQ(Read(Path("real/p.LST")), "through the link");

    ASSERT_TRUE(ReplaceFile(Path("folder/p.LST"), "through the folder's link"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("folder"))).isSymLink());
    EXPECT_EQ(Read(Path("real/p.LST")), "through the folder's link");
    // Only p.LST is in the real folder, so the temporary file made beside the target did not stay.
    EXPECT_EQ(QDir(QString::fromStdString(Path("real"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("p.LST")});
}

TEST_F(FileReplace, WhatIsNoPlainFileIsRefusedAndAnUncommittedFileLeavesNothing)
{
    // A folder named p.LST is not a plain file, so replacing it must fail and leave the folder.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(Path("p.LST"))));
    EXPECT_FALSE(ReplaceFile(Path("p.LST"), "text"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("p.LST"))).isDir());
    {
        FileReplacement file(Path("p.BOBJ"));
        // The replacement is dropped at the end of the block without being committed.
        ASSERT_TRUE(file.Write("never put in place"));
    }
    // Neither p.BOBJ nor a temporary file remains from the uncommitted replacement.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("p.LST")});
}
