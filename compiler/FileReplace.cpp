#include "compiler/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

// The mode a new file gets: read and write for all, less the umask.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool FileReplaceFlushes = true;

FileReplacement::FileReplacement(const std::string& path) : m_target(path)
{
    struct stat existing {};
    bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) { // the file the link names is replaced, not the link
        if (char resolved[PATH_MAX]; ::realpath(path.c_str(), resolved))
            m_target = resolved;
        exists = ::stat(m_target.c_str(), &existing) == 0;
    }
    if (exists && (!S_ISREG(existing.st_mode) || ::access(m_target.c_str(), W_OK) != 0))
        return;
    std::vector<char> scratch(m_target.begin(), m_target.end());
    for (const char c : std::string_view(".XXXXXX"))
        scratch.push_back(c);
    scratch.push_back('\0');
    m_fd = ::mkstemp(scratch.data());
    if (m_fd < 0)
        return;
    m_scratch = scratch.data();
    m_ok = ::fchmod(m_fd, exists ? (existing.st_mode & 07777) : NewFileMode()) == 0;
}

FileReplacement::~FileReplacement()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_scratch.empty())
        ::unlink(m_scratch.c_str());
}

bool FileReplacement::Write(std::string_view bytes)
{
    m_ok = m_ok && WriteAll(m_fd, bytes);
#if defined(SYNC_FILE_RANGE_WRITE)
    // The disk starts on these bytes now, while the rest is being made: the
    // wait in Commit is then only for what is still on its way.
    if (m_ok && !bytes.empty() && FileReplaceFlushes)
        ::sync_file_range(m_fd, off_t(m_written), off_t(bytes.size()), SYNC_FILE_RANGE_WRITE);
#endif
    m_written += bytes.size();
    return m_ok;
}

bool FileReplacement::Commit()
{
    if (m_fd < 0)
        return false;
    m_ok = m_ok && (!FileReplaceFlushes || ::fdatasync(m_fd) == 0);
    m_ok = ::close(m_fd) == 0 && m_ok;
    m_fd = -1;
    m_ok = m_ok && ::rename(m_scratch.c_str(), m_target.c_str()) == 0;
    if (m_ok)
        m_scratch.clear();
    return m_ok;
}

bool ReplaceFile(const std::string& path, std::string_view bytes)
{
    FileReplacement file(path);
    return file.Write(bytes) && file.Commit();
}
