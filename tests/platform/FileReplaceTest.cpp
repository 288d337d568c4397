// Every file is replaced through a temporary file beside it: an older file
// stays byte for byte unless the new one is whole on the disk.
#include "platform/FileReplace.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

class FileReplace : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }
    static std::string Read(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
    }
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
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("p.LST")});
}

TEST_F(FileReplace, ALinkIsFollowedToTheFileItNamesAndStays)
{
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(Path("real"))));
    ASSERT_TRUE(ReplaceFile(Path("real/p.LST"), "old"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(Path("real/p.LST")), QString::fromStdString(Path("p.LST"))));
    ASSERT_TRUE(QFile::link(QString::fromStdString(Path("real")), QString::fromStdString(Path("folder"))));

    ASSERT_TRUE(ReplaceFile(Path("p.LST"), "through the link"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("p.LST"))).isSymLink());
    EXPECT_EQ(Read(Path("real/p.LST")), "through the link");

    ASSERT_TRUE(ReplaceFile(Path("folder/p.LST"), "through the folder's link"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("folder"))).isSymLink());
    EXPECT_EQ(Read(Path("real/p.LST")), "through the folder's link");
    EXPECT_EQ(QDir(QString::fromStdString(Path("real"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("p.LST")});
}

TEST_F(FileReplace, WhatIsNoPlainFileIsRefusedAndAnUncommittedFileLeavesNothing)
{
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(Path("p.LST"))));
    EXPECT_FALSE(ReplaceFile(Path("p.LST"), "text"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("p.LST"))).isDir());
    {
        FileReplacement file(Path("p.BOBJ"));
        ASSERT_TRUE(file.Write("never put in place"));
    }
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("p.LST")});
}

namespace {

struct StepFault {
    FileStep step;
    int error;
    const char* cause;
};

// Fails the step of every replacement with the error, as the system would.
void FailStep(FileStep step, int error)
{
    SetFileStepFault([step, error](FileStep s, const std::string&) { return s == step ? error : 0; });
}

} // namespace

TEST_F(FileReplace, AFailedStepKeepsTheOlderFileAndGivesTheCause)
{
    const StepFault faults[] = {
        {FileStep::Create, EACCES, "Permission denied"},
        {FileStep::Write, ENOSPC, "No space left on device"},
        {FileStep::Flush, ENOSPC, "No space left on device"},
        {FileStep::Flush, EIO, "Input/output error"},
        {FileStep::Size, EIO, "Input/output error"},
        {FileStep::Rename, EROFS, "Read-only file system"},
    };
    const std::string path = Path("prog.mrv");
    const std::string older(9258, 'o');
    ASSERT_TRUE(ReplaceFile(path, older));
    for (const StepFault& f : faults) {
        SCOPED_TRACE(f.cause);
        SCOPED_TRACE(int(f.step));
        FailStep(f.step, f.error);
        std::string error;
        EXPECT_FALSE(ReplaceFile(path, "one character more", &error));
        EXPECT_EQ(error, f.cause);
        EXPECT_EQ(Read(path), older);
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("prog.mrv")}) << "no temporary file stays";

        // The same through the Qt side, which every window's file goes through.
        QString qtError;
        EXPECT_FALSE(WriteFileAtomically(QString::fromStdString(path), "new", &qtError));
        EXPECT_EQ(qtError, QString::fromLatin1(f.cause));
        EXPECT_EQ(Read(path), older);
        SetFileStepFault(nullptr);
    }
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("prog.mrv")});
    ASSERT_TRUE(ReplaceFile(path, "whole"));
    EXPECT_EQ(Read(path), "whole");
}

TEST_F(FileReplace, AFolderThatCannotBeSyncedIsTold)
{
    FailStep(FileStep::FolderSync, EIO);
    std::string error;
    EXPECT_FALSE(ReplaceFile(Path("p.LST"), "text", &error));
    EXPECT_EQ(error, "Input/output error");
    SetFileStepFault(nullptr);
}

TEST_F(FileReplace, AWriteFailedHalfWayStopsTheFileAndTheRestIsRefused)
{
    const std::string path = Path("p.BOBJ");
    ASSERT_TRUE(ReplaceFile(path, "older"));
    int writes = 0;
    SetFileStepFault([&writes](FileStep s, const std::string&) { return s == FileStep::Write && ++writes == 2 ? ENOSPC : 0; });
    {
        FileReplacement file(path);
        EXPECT_TRUE(file.Write("first block"));
        EXPECT_FALSE(file.Write("second block"));
        EXPECT_FALSE(file.Write("third block"));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), "No space left on device");
    }
    SetFileStepFault(nullptr);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(Read(path), "older");
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("p.BOBJ")});
}

TEST_F(FileReplace, ARefusedTargetSaysWhy)
{
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(Path("folder"))));
    std::string error;
    EXPECT_FALSE(ReplaceFile(Path("folder"), "text", &error));
    EXPECT_EQ(error, std::strerror(EISDIR));
    EXPECT_FALSE(ReplaceFile(Path("no/such/p.LST"), "text", &error));
    EXPECT_EQ(error, std::strerror(ENOENT));
}
