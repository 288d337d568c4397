#include "platform/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

FileStepFault& Fault()
{
    static FileStepFault fault;
    return fault;
}

// The error number a test makes the step fail with, else 0.
int Injected(FileStep step, const std::string& target)
{
    const FileStepFault& fault = Fault();
    return fault ? fault(step, target) : 0;
}

// 0, or the error number of the failed write.
int WriteAll(int fd, std::string_view bytes, const std::string& target)
{
    while (!bytes.empty()) {
        if (const int injected = Injected(FileStep::Write, target))
            return injected;
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC; // a write that takes nothing and says no more
        bytes.remove_prefix(size_t(written));
    }
    return 0;
}

// The mode a new file gets: read and write for all, less the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ErrorText(int error) { return std::strerror(error); }

// How many links a path may pass through before it counts as a loop, as the
// system counts them.
constexpr int kMostLinks = 40;

// The file a save of path writes: each link followed to what it names (a
// relative target taken from the link's folder), whether that exists yet or
// not. 0, or the error number (ELOOP for links that lead round in a circle).
int FollowLinks(std::string& path)
{
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return 0; // no link: what is not there yet is made, other failures are the next step's
        std::vector<char> target(size_t(std::max<off_t>(entry.st_size, PATH_MAX)) + 1);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return errno;
        if (length == 0 || size_t(length) >= target.size())
            return ENOENT;
        const std::string next(target.data(), size_t(length));
        path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
    }
    return ELOOP;
}

// The temporary files of a save are the target's name, this marker and six
// random letters and digits: a name no user file has, by which the next save
// of the same file knows what an earlier one left when it was stopped.
constexpr std::string_view kScratchMarker = ".morvan-save.";
constexpr size_t kScratchRandom = 6;

bool IsScratchName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kScratchRandom || !name.starts_with(prefix))
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A save holds its temporary file locked while it lives; the system lets the
// lock go when the save's program ends, however it ends. True also where the
// file system keeps no locks (nothing is swept there).
bool LockScratch(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    return errno != EWOULDBLOCK && errno != EINTR;
}

// Removes the temporary file name of folder when it is a plain file that no
// live save holds.
void RemoveIfAbandoned(int folder, const char* name)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat file {};
    if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

// Removes what earlier saves of target left when they were stopped half-way:
// only temporary files of our own pattern for this target, and only those no
// live save holds.
void SweepLeftovers(const std::string& target)
{
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (!folder)
        return;
    const std::string prefix = FileNameOf(target) + std::string(kScratchMarker);
    while (const dirent* entry = ::readdir(folder))
        if (IsScratchName(entry->d_name, prefix))
            RemoveIfAbandoned(::dirfd(folder), entry->d_name);
    ::closedir(folder);
}

} // namespace

bool FileReplaceFlushes = true;

void SetFileStepFault(FileStepFault fault) { Fault() = std::move(fault); }

FileReplacement::FileReplacement(const std::string& path) : m_target(path)
{
    if (const int error = FollowLinks(m_target)) {
        Fail(error);
        return;
    }
    struct stat existing {};
    const bool exists = ::stat(m_target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        Fail(S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
        return;
    }
    if (exists && ::access(m_target.c_str(), W_OK) != 0) {
        Fail(errno);
        return;
    }
    if (const int injected = Injected(FileStep::Create, m_target)) {
        Fail(injected);
        return;
    }
    SweepLeftovers(m_target);
    if (!CreateScratch())
        return;
    m_ok = true;
    if (::fchmod(m_fd, exists ? (existing.st_mode & 07777) : NewFileMode()) != 0)
        Fail(errno);
}

bool FileReplacement::CreateScratch()
{
    // Another save's sweep may take a file in the moment before it is locked: then another one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string scratch = m_target + std::string(kScratchMarker) + std::string(kScratchRandom, 'X');
        const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
        if (fd < 0)
            return Fail(errno);
        struct stat made {};
        if (LockScratch(fd) && ::fstat(fd, &made) == 0 && made.st_nlink > 0) {
            m_fd = fd;
            // The lock stays with this second handle until the rename, after the file is closed.
            m_lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            m_scratch = scratch;
            return true;
        }
        ::close(fd);
    }
    return Fail(EEXIST);
}

FileReplacement::~FileReplacement()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_scratch.empty())
        ::unlink(m_scratch.c_str());
    if (m_lock >= 0)
        ::close(m_lock);
}

bool FileReplacement::Fail(int error)
{
    if (m_error.empty())
        m_error = ErrorText(error);
    m_ok = false;
    return false;
}

bool FileReplacement::Write(std::string_view bytes)
{
    if (!m_ok)
        return false;
    if (const int error = WriteAll(m_fd, bytes, m_target))
        return Fail(error);
#if defined(SYNC_FILE_RANGE_WRITE)
    // The disk starts on these bytes now, while the rest is being made: the
    // wait in Commit is then only for what is still on its way.
    if (!bytes.empty() && FileReplaceFlushes)
        ::sync_file_range(m_fd, off_t(m_written), off_t(bytes.size()), SYNC_FILE_RANGE_WRITE);
#endif
    m_written += bytes.size();
    return true;
}

bool FileReplacement::Commit(bool syncFolder)
{
    if (m_fd < 0)
        return Fail(EBADF);
    if (m_ok && FileReplaceFlushes) {
        // A full disk may take the writes and refuse the blocks only here.
        if (const int injected = Injected(FileStep::Flush, m_target))
            Fail(injected);
        else if (::fdatasync(m_fd) != 0)
            Fail(errno);
    }
    if (m_ok) {
        struct stat written {};
        const int injected = Injected(FileStep::Size, m_target);
        if (injected)
            Fail(injected);
        else if (::fstat(m_fd, &written) != 0)
            Fail(errno);
        else if (size_t(written.st_size) != m_written)
            Fail(EIO);
    }
    if (::close(m_fd) != 0)
        Fail(errno);
    m_fd = -1;
    if (!m_ok)
        return false;
    if (const int injected = Injected(FileStep::Rename, m_target))
        return Fail(injected);
    if (::rename(m_scratch.c_str(), m_target.c_str()) != 0)
        return Fail(errno);
    m_scratch.clear();
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
    // The file is in place: a folder that cannot be synced is told beside it.
    if (syncFolder && FileReplaceFlushes)
        static_cast<void>(SyncFolderOf(m_target, &m_folderSyncError));
    return true;
}

bool SyncFolderOf(const std::string& path, std::string* error)
{
    int failure = Injected(FileStep::FolderSync, path);
    if (failure == 0) {
        const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            failure = errno;
        } else {
            if (::fsync(folder) != 0)
                failure = errno;
            ::close(folder);
        }
    }
    if (failure != 0 && error && error->empty())
        *error = ErrorText(failure);
    return failure == 0;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error, std::string* folderSyncError)
{
    FileReplacement file(path);
    const bool ok = file.Write(bytes) && file.Commit();
    if (!ok && error)
        *error = file.Error();
    if (folderSyncError)
        *folderSyncError = file.FolderSyncError();
    return ok;
}
