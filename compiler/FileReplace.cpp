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

bool ReplaceFile(const std::string& path, std::string_view bytes)
{
    std::string target = path;
    if (char resolved[PATH_MAX]; ::realpath(path.c_str(), resolved))
        target = resolved;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return false;
    std::vector<char> scratch(target.begin(), target.end());
    for (const char c : std::string_view(".XXXXXX"))
        scratch.push_back(c);
    scratch.push_back('\0');
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, exists ? (existing.st_mode & 07777) : NewFileMode()) == 0 && WriteAll(fd, bytes)
              && ::fdatasync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(scratch.data(), target.c_str()) == 0;
    if (!ok)
        ::unlink(scratch.data());
    return ok;
}
