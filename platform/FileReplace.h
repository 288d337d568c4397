#pragma once
#include <functional>
#include <string>
#include <string_view>

// The one way the program replaces a file, without Qt: the new bytes go to a
// temporary file beside the target, every write is checked, the bytes are
// flushed to the disk and the file's size is checked against them, and only
// then is the temporary file renamed over the target and the folder synced.
// Any failure removes the temporary file and leaves an older file byte for
// byte as it was; Error() then gives the cause as the system words it ("No
// space left on device"). A file that exists and may not be written is
// refused; a link (of links, relative to its folder) is followed to the file
// it names, which is made where its folder exists, and stays a link. A folder
// that cannot be synced after the rename leaves the file saved: its cause is
// FolderSyncError(). The temporary file is named after the target, with a
// marker of our own, and held locked while the save lives; a save removes
// what earlier saves of the same file left when they were stopped half-way.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path);
    ~FileReplacement(); // without Commit: the temporary file is removed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False once anything failed (then nothing more is written).
    [[nodiscard]] bool Write(std::string_view bytes);
    // Puts the file in place: false when anything failed. Without syncFolder
    // the folder is left for the caller's next file in it (SyncFolderOf).
    [[nodiscard]] bool Commit(bool syncFolder = true);
    // The cause of the first failure; empty while nothing failed.
    const std::string& Error() const { return m_error; }
    // After a Commit that put the file in place: the cause when its folder
    // could not be synced (the file may then not survive a power loss), else empty.
    const std::string& FolderSyncError() const { return m_folderSyncError; }

private:
    bool Fail(int error);
    bool CreateScratch();

    std::string m_target;
    std::string m_scratch;
    std::string m_error;
    std::string m_folderSyncError;
    int m_fd = -1;
    int m_lock = -1; // keeps the temporary file locked from its making to its rename
    size_t m_written = 0; // bytes written so far
    bool m_ok = false;
};

// Syncs the folder of path, so that a rename in it stays after a power loss;
// false with the cause in error when that fails.
[[nodiscard]] bool SyncFolderOf(const std::string& path, std::string* error = nullptr);

// Measurement switch: false leaves out the wait until the bytes are on the
// disk (and the early start of their writing), so that a benchmark can tell
// the making of a file from its flush. Always true in the program.
extern bool FileReplaceFlushes;

// The whole file at once. False on any failure, with the cause in error; true
// once the file is in place, with the cause of a failed folder sync (else
// empty) in folderSyncError.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                               std::string* folderSyncError = nullptr);

// The steps of a replacement that can fail.
enum class FileStep { Create, Write, Flush, Size, Rename, FolderSync };
// A test's seam: before each step the fault is asked with the step and the
// target's path; an error number other than 0 makes the step fail with it as
// the system would. An empty fault (the program's) lets every step run.
using FileStepFault = std::function<int(FileStep step, const std::string& target)>;
void SetFileStepFault(FileStepFault fault);
