#include "platform/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string ErrorText(int error) { return std::strerror(error); }

} // namespace

bool FileReplaceFlushes = true;

void SetFileStepFault(FileStepFault fault) { Fault() = std::move(fault); }

FileReplacement::FileReplacement(const std::string& path) : m_target(path)
{
    struct stat existing {};
    bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) { // the file the link names is replaced, not the link
        if (char resolved[PATH_MAX]; ::realpath(path.c_str(), resolved))
            m_target = resolved;
        exists = ::stat(m_target.c_str(), &existing) == 0;
    }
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
    std::vector<char> scratch(m_target.begin(), m_target.end());
    for (const char c : std::string_view(".XXXXXX"))
        scratch.push_back(c);
    scratch.push_back('\0');
    m_fd = ::mkstemp(scratch.data());
    if (m_fd < 0) {
        Fail(errno);
        return;
    }
    m_scratch = scratch.data();
    m_ok = true;
    if (::fchmod(m_fd, exists ? (existing.st_mode & 07777) : NewFileMode()) != 0)
        Fail(errno);
}

FileReplacement::~FileReplacement()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_scratch.empty())
        ::unlink(m_scratch.c_str());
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
    if (syncFolder && FileReplaceFlushes && !SyncFolderOf(m_target, &m_error))
        return Fail(EIO);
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

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error)
{
    FileReplacement file(path);
    const bool ok = file.Write(bytes) && file.Commit();
    if (!ok && error)
        *error = file.Error();
    return ok;
}
