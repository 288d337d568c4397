#pragma once
#include <string>
#include <string_view>

// Writes a whole file through a temporary file beside it that is renamed over
// the target, so a failed write never leaves a half-written file and an older
// file stays as it was. A file that exists and may not be written is refused;
// a link is followed to the file it names. False on any failure.
bool ReplaceFile(const std::string& path, std::string_view bytes);
