#pragma once
#include <string>
#include <string_view>

// A file written through a temporary file beside it that is renamed over the
// target when all of it is written, so a failed write never leaves a
// half-written file and an older file stays as it was. A file that exists and
// may not be written is refused; a link is followed to the file it names.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path);
    ~FileReplacement(); // without Commit: the temporary file is removed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False once anything failed (then nothing more is written).
    bool Write(std::string_view bytes);
    // Puts the file in place: false when anything failed.
    bool Commit();

private:
    std::string m_target;
    std::string m_scratch;
    int m_fd = -1;
    size_t m_written = 0; // bytes written so far
    bool m_ok = false;
};

// Measurement switch: false leaves out the wait until the bytes are on the
// disk (and the early start of their writing), so that a benchmark can tell
// the making of a file from its flush. Always true in the program.
extern bool FileReplaceFlushes;

// The whole file at once. False on any failure.
bool ReplaceFile(const std::string& path, std::string_view bytes);
