/*
 * Derives output paths as plain text: the start of the file name bounds where an extension may be
 * cut, and absolute paths are rebuilt from a stack of their '/'-separated parts.
 */
#include "compiler/OutputNames.h"

#include <filesystem>
#include <vector>

size_t FileNameStart(std::string_view path)
{
    const size_t last = path.find_last_of("/\\:");
    return last == std::string_view::npos ? 0 : last + 1;
}

std::string OutputBaseOf(std::string_view sourcePath)
{
    const size_t dot = sourcePath.rfind('.');
    // A dot before the file name's start lies in a folder name: for "a.b/c" the dot is at 1 and
    // the name starts at 4, so the path is kept whole.
    if (dot == std::string_view::npos || dot < FileNameStart(sourcePath))
        return std::string(sourcePath);
    return std::string(sourcePath.substr(0, dot));
}

std::string AbsoluteCleanPath(std::string_view path)
{
    std::string full;
    // If the current directory cannot be read, the returned path is empty, so the text is resolved
    // from the root.
    if (path.empty() || path.front() != '/') {
        std::error_code error;
        full = std::filesystem::current_path(error).string();
        full += '/';
    }
    full += path;
    std::vector<std::string_view> parts;
    std::string_view rest(full);
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        // At the root there is no part to drop, so "/../a" gives "/a".
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string clean;
    for (const std::string_view part : parts) {
        clean += '/';
        clean += part;
    }
    // With every part dropped, nothing is left to join and the root stands.
    return clean.empty() ? std::string("/") : clean;
}

std::string FolderPart(std::string_view absolutePath)
{
    const size_t slash = absolutePath.rfind('/');
    // A slash at 0 means a file in the root: "/x" gives "/".
    if (slash == std::string_view::npos || slash == 0)
        return "/";
    return std::string(absolutePath.substr(0, slash));
}
