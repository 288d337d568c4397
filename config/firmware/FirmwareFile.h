#pragma once
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A firmware file (".ebi"): the image that goes to the board byte for byte,
// followed by a 10-byte trailer: the checksum (u16, little-endian; only shown
// to the user) and the board id, 8 characters padded with blanks. The image is
// opaque to the program.

constexpr size_t kFirmwareMaxFileSize = 1024 * 1024; // the image buffer
constexpr size_t kFirmwareTrailerSize = 10;
constexpr size_t kFirmwareIdLength = 8;

struct FirmwareFile {
    std::vector<uint8_t> bytes; // the whole file
    uint16_t checksum = 0;
    std::string boardId;        // the trailer's 8 characters, as they stand

    // The image without its trailer.
    size_t ImageLength() const { return bytes.size() - kFirmwareTrailerSize; }
    const uint8_t* Image() const { return bytes.data(); }
};

enum class FirmwareFileError {
    None,
    CannotOpen, // the file cannot be opened
    BadSize,    // more than 1 MiB, or 10 bytes or fewer: no room or no trailer
    ReadFailed, // it could not be read to its end
};

// Takes a file's bytes apart: the trailer read, the bytes kept. BadSize for a
// size outside 11 .. 1 MiB (out then stays untouched).
FirmwareFileError ParseFirmwareFile(std::vector<uint8_t> bytes, FirmwareFile& out);
// Reads and parses the file at path; out stays untouched on an error.
FirmwareFileError ReadFirmwareFile(const QString& path, FirmwareFile& out);

// The board ids a firmware file may carry, per board type, and what each one
// asks of the update: whether the serial link keeps its baud rate through the
// erase (otherwise the board's boot code switches to 57600) and whether the
// new firmware needs an activation wait after the board's reset.
struct FirmwareIdRule {
    const char* id;        // 8 characters
    uint32_t targetBoard;  // Settings.TargetBoard that takes it
    bool keepsBaud;
    bool waitsForActivation;
};
// The rule of id for that board type, or null when the board does not take it
// (the id is compared over all 8 characters).
const FirmwareIdRule* FindFirmwareIdRule(std::string_view id, uint32_t targetBoard);
// Every rule, in table order.
const std::vector<FirmwareIdRule>& FirmwareIdRules();

// The checksum as the window shows it: 4 upper-case hexadecimal digits.
QString FirmwareChecksumText(uint16_t checksum);
