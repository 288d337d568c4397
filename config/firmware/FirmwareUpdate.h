#pragma once
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

// Writing a firmware image into the board's firmware flash (block-transfer
// area 0x01), and the check before it that the board is the one the file was
// made for. On the user-interface thread; the message loop runs between
// blocks (never inside an exchange) so that an Abort button can set
// FlashAbort. The caller opens the link before and closes it after: a baud
// switch leaves the serial port at 57600 until then.

// The check of the connected board against the file's board id.
enum class FirmwareBoardCheck {
    Ok,
    CannotReadBoardType,   // QMZ: the status or an identification text could not be read
    CannotReadBootVersion, // KXR family, XOL00CT: the boot identification could not be read
    WrongBoard,            // the board is of another family or model
};
// QMZ (targetBoard 1): a board in boot mode is compared by its boot text
// (0x4099) when the file's id is "QMZ02   " and not at all for the other id;
// a board running its firmware by its firmware name (0x4080); 5 characters
// each. The other boards: the boot text's first 3 characters.
FirmwareBoardCheck CheckFirmwareBoard(uint8_t unit, uint32_t targetBoard, std::string_view fileId);
// The box's text for a failed check.
QString FirmwareBoardCheckText(FirmwareBoardCheck check);

// Whether the erase command switches the link to 57600 baud: a serial link
// whose line does not run at 57600 already, for an id that does not keep the
// link's rate.
bool FirmwareSwitchesBaud(bool idKeepsBaud);
// The rate the boot code talks at during the update.
constexpr uint32_t kFirmwareBootBaud = 57600;

// The results of ProgramFirmware.
constexpr int kFirmwareDone = 0;      // written (or aborted: see the out flag)
constexpr int kFirmwareNotReady = 1;  // the firmware area was not ready after the erase
constexpr int kFirmwareLinkError = 2; // an exchange failed

// What ProgramFirmware shows while it runs.
struct FirmwareHooks {
    std::function<void(const QString&)> status;
    std::function<void(int)> gauge;                 // 0..100
    std::function<void(const QString&)> elapsed;   // "m:ss" since the erase began
};

// Probe (0x4063), image length into the offset registers, erase (0x0101; with
// the baud switch when FirmwareSwitchesBaud), 200 ms, status (the erase
// repeated once when not ready), block length 32 and offset 0, the blocks,
// the last one of length remaining / 2 (0 included), end (0x0100). FlashAbort
// stops it before the next block, without the end command: the result is then
// kFirmwareDone with *aborted set, and *abortDetail says before which block it
// stopped and what the board now holds.
int ProgramFirmware(uint8_t unit, const uint8_t* image, size_t length, bool idKeepsBaud, const FirmwareHooks& hooks,
                    bool* aborted = nullptr, QString* abortDetail = nullptr);

// Elapsed time as "%2d:%02d" (minutes, seconds).
QString FirmwareElapsedText(uint32_t ms);
