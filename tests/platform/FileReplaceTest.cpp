// Every file is replaced through a temporary file beside it: an older file
// stays byte for byte unless the new one is whole on the disk.
#include "platform/FileReplace.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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
    QStringList SortedEntries() const
    {
        QStringList names = Entries();
        names.sort();
        return names;
    }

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

namespace {

struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links; // link, what it names (as written in it)
    const char* save;    // the path saved to
    const char* written; // the file the bytes go to; nullptr: the save fails
    int error;           // with this error
};

} // namespace

// A link to a file not made yet: the file it names is made where its folder
// exists, the link stays a link; a folder that does not exist and a loop are
// failures that change nothing.
TEST_F(FileReplace, ALinkToAFileNotMadeYetMakesThatFileAndStays)
{
    const LinkCase cases[] = {
        {"to a missing file", {{"p.LST", "real/p.LST"}}, "p.LST", "real/p.LST", 0},
        {"absolute", {{"p.LST", "@/real/p.LST"}}, "p.LST", "real/p.LST", 0},
        {"relative to the link's folder", {{"links/p.LST", "../real/p.LST"}}, "links/p.LST", "real/p.LST", 0},
        {"of links", {{"p.LST", "links/q.LST"}, {"links/q.LST", "../real/r.LST"}}, "p.LST", "real/r.LST", 0},
        {"through a linked folder", {{"folder", "real"}, {"real/p.LST", "q.LST"}}, "folder/p.LST", "real/q.LST", 0},
        {"into a missing folder", {{"p.LST", "gone/p.LST"}}, "p.LST", nullptr, ENOENT},
        {"in a loop", {{"p.LST", "links/q.LST"}, {"links/q.LST", "../p.LST"}}, "p.LST", nullptr, ELOOP},
        {"to itself", {{"p.LST", "p.LST"}}, "p.LST", nullptr, ELOOP},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const auto at = [&root](const char* name) { return root.filePath(QString::fromUtf8(name)); };
        ASSERT_TRUE(QDir().mkpath(at("real")));
        ASSERT_TRUE(QDir().mkpath(at("links")));
        for (const auto& [link, target] : c.links) {
            const QString named = target[0] == '@' ? at(target + 2) : QString::fromUtf8(target);
            ASSERT_EQ(::symlink(QFile::encodeName(named).constData(), QFile::encodeName(at(link)).constData()), 0);
        }
        std::string error;
        const bool saved = ReplaceFile(at(c.save).toStdString(), "through the link", &error);
        for (const auto& [link, target] : c.links)
            EXPECT_TRUE(QFileInfo(at(link)).isSymLink()) << link << " is a link still";
        if (c.written) {
            EXPECT_TRUE(saved) << error;
            EXPECT_EQ(Read(at(c.written).toStdString()), "through the link");
            EXPECT_TRUE(QFileInfo(at(c.written)).isFile() && !QFileInfo(at(c.written)).isSymLink());
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(error, std::strerror(c.error));
        }
        EXPECT_EQ(QDir(at("real")).entryList({QStringLiteral("*.*.*")}, QDir::Files | QDir::Hidden), QStringList())
            << "no temporary file stays";
    }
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

// The rename has put the file in place: it is saved, and the folder's
// failed sync is told beside it, never as a failed save.
TEST_F(FileReplace, AFolderThatCannotBeSyncedLeavesTheFileSavedAndIsTold)
{
    ASSERT_TRUE(ReplaceFile(Path("p.LST"), "older"));
    FailStep(FileStep::FolderSync, EIO);
    std::string error;
    std::string notSynced;
    EXPECT_TRUE(ReplaceFile(Path("p.LST"), "newer", &error, &notSynced));
    EXPECT_EQ(error, "");
    EXPECT_EQ(notSynced, "Input/output error");
    EXPECT_EQ(Read(Path("p.LST")), "newer");

    QString qtError;
    QString qtNotSynced;
    EXPECT_TRUE(WriteFileAtomically(QString::fromStdString(Path("p.LST")), "newest", &qtError, &qtNotSynced));
    EXPECT_EQ(qtNotSynced, QStringLiteral("Input/output error"));
    EXPECT_EQ(Read(Path("p.LST")), "newest");
    SetFileStepFault(nullptr);

    EXPECT_TRUE(ReplaceFile(Path("p.LST"), "synced", &error, &notSynced));
    EXPECT_EQ(notSynced, "");
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("p.LST")});
}

namespace {

// Starts a save of path in a child process and kills it half-way, as a user's
// kill or a crash would: its temporary file stays behind.
void KillASaveHalfWay(const std::string& path)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileReplacement file(path);
        static_cast<void>(file.Write(std::string(100000, 'h')));
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

} // namespace

// A save that was stopped half-way leaves its temporary file; the next save
// of the same file removes it, and nothing else: not a temporary file that a
// live save of the same file is writing, not another file's, not the user's.
TEST_F(FileReplace, TheNextSaveRemovesWhatAKilledSaveOfTheSameFileLeft)
{
    const std::string path = Path("comp.LST");
    ASSERT_TRUE(ReplaceFile(path, "older"));
    KillASaveHalfWay(path);
    KillASaveHalfWay(Path("other.LST"));
    const QStringList left = Entries();
    ASSERT_EQ(left.size(), 3) << left.join(u' ').toStdString();
    QString otherLeftover;
    for (const QString& name : left)
        if (name.startsWith(QStringLiteral("other.LST.")))
            otherLeftover = name;
    ASSERT_FALSE(otherLeftover.isEmpty());

    const QStringList users = {QStringLiteral("comp.LST.backup"), QStringLiteral("comp.LST.xPa8rD"),
                               QStringLiteral("comp.LST.old.LST"), QStringLiteral("comp.LST2")};
    for (const QString& name : users)
        ASSERT_TRUE(ReplaceFile(dir.filePath(name).toStdString(), "the user's"));

    {
        FileReplacement live(path); // another save of the same file, still writing
        ASSERT_TRUE(live.Write("live"));
        const QStringList during = Entries();
        ASSERT_TRUE(ReplaceFile(path, "newer"));
        EXPECT_EQ(Read(path), "newer");
        QStringList expected = users;
        expected << QStringLiteral("comp.LST") << otherLeftover;
        for (const QString& name : during)
            if (name.startsWith(QStringLiteral("comp.LST.")) && !users.contains(name) && !left.contains(name))
                expected << name; // the live save's file
        expected.sort();
        EXPECT_EQ(SortedEntries(), expected) << "the killed save's file is gone, the live one's stays";
        ASSERT_TRUE(live.Commit());
    }
    EXPECT_EQ(Read(path), "live");
    QStringList expected = users;
    expected << QStringLiteral("comp.LST") << otherLeftover;
    expected.sort();
    EXPECT_EQ(SortedEntries(), expected);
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
