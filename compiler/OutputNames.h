#pragma once
#include <string>
#include <string_view>

// Paths of the compiler's output files, as UTF-8 text.

// Where the file-name part of a path begins: after its last '/', '\\' or ':'
// (a path in Windows form, as files carried over from a Windows machine hold
// them, splits there too).
size_t FileNameStart(std::string_view path);
inline std::string_view FileNamePart(std::string_view path) { return path.substr(FileNameStart(path)); }

// The source path with the extension of its file name removed: from the last
// '.' of the file name on. A dot in a folder name is no extension, and a name
// without a dot stays as it is.
std::string OutputBaseOf(std::string_view sourcePath);

inline std::string ListingPathOf(std::string_view outputBase) { return std::string(outputBase) + ".LST"; }
inline std::string ImagePathOf(std::string_view outputBase) { return std::string(outputBase) + ".BOBJ"; }

// The path made absolute against the current directory, with "." and ".."
// parts and doubled separators taken out.
std::string AbsoluteCleanPath(std::string_view path);
// The folder part of an absolute path ("/" for a file in the root).
std::string FolderPart(std::string_view absolutePath);
