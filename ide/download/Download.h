#pragma once
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The application download: a board image goes into the board's application
// flash (block-transfer area 0x02) in 64-byte blocks, each one's status
// checked, and then the initial values of the program's variables go into the
// board's variable registers (integer variable i at 0x3100 + 2i, REAL variable
// i at 0x3200 + 2(i - 128), two registers each, high word first).
//
// TransmitApplication sends the image that the last compile wrote for the
// current source file; ProgramApplication sends an image file that the user
// picked (the download-by-file window), without initial values. Both run on
// the user-interface thread and let the message loop run between blocks,
// never inside an exchange. Each sends its own copy of the image, taken
// before the first message is pumped, so nothing done meanwhile (a compile,
// an edit) changes what goes to the board. Nothing here shows a window: the
// progress window and the status bar are reached through the hooks below,
// message boxes through the UI service. The main window keeps the commands
// that would compile or change the program disabled while a download runs.

// The progress window of TransmitApplication.
class TransmitView {
public:
    virtual ~TransmitView() = default;
    // The link ("Ethernet" / "COM n"), the baud rate and the node id.
    virtual void ShowLink(const QString& link, const QString& baud, const QString& node) = 0;
    // The image file's name, without folder.
    virtual void ShowFileName(const QString& name) = 0;
    virtual void ShowState(const QString& state) = 0;
    virtual void SetProgressMaximum(int maximum) = 0;
    virtual void SetProgress(int position) = 0;
    // Shows the window on top of the others; while it is shown the user can
    // start nothing else.
    virtual void Open() = 0;
    virtual void Close() = 0;
};
// nullptr: the download shows no progress. The caller keeps ownership.
void SetTransmitView(TransmitView* view);
// Where the download's texts for the main window's status bar (its panel 6) go.
void SetDownloadStatusPanel(std::function<void(const QString&)> panel);
// Puts a text there (the download-by-file window's link message).
void ShowDownloadStatus(const QString& text);

// Opens the link, reads the image file at imagePath, the one the compile
// before it wrote (ProgramCompile::ImagePath; OutputBasePath := that path
// without ".BOBJ"), checks the board (ready, not an old boot, its firmware
// made for Settings.TargetBoard), erases the application area, sends the
// image with the status read after each block,
// writes the initial values (not in boot mode), sends the end command and
// closes the link. Every outcome is told in a box and in the status panel;
// the link is closed whatever happens. A call while a download runs does nothing.
void TransmitApplication(const QString& imagePath);
// Whether a download (either kind) is running now.
bool DownloadRunning();

// The largest image a board takes.
constexpr size_t kApplicationImageCapacity = 512 * 1024;

// Whether a firmware identification text fits the selected board family: for
// board 0 it begins with "KXR", "UQJ", "XQF", "YZK" or "ZDT", for board 1 with
// "QMZ", for board 2 with "XOL00"; any other board number accepts every text.
bool FirmwareMatchesTarget(std::string_view identification, uint32_t targetBoard);

// One initial value for the board: variable number, its first register and
// the 32 bits to write (an i32, or the bits of the REAL).
struct VariableWrite {
    int variable = 0;
    uint16_t reg = 0;
    uint32_t value = 0;
};
// The variables of VarTable that declare an initial value, in order.
std::vector<VariableWrite> InitialValueWrites();

// Reading an image file.
enum class ImageLoadError { None, CannotOpen, Empty, TooBig, ReadFailed };
// Fills image with the file's bytes, zero-padded to kApplicationImageCapacity,
// and size with the file's size. On an error image and size are left empty.
ImageLoadError LoadApplicationImage(const QString& path, std::vector<uint8_t>& image, size_t& size);
// A line saying what is wrong with the file.
QString ImageLoadErrorText(ImageLoadError error, const QString& path);

// The results of ProgramApplication.
constexpr int kProgramDone = 0;
constexpr int kProgramNotReady = 1;  // the board's application area was not ready
constexpr int kProgramLinkError = 2; // an exchange failed
constexpr int kProgramAborted = 3;   // FlashAbort stopped it before a block
constexpr int kProgramEmpty = 4;     // no image: nothing was sent

// What ProgramApplication tells its window while it runs.
struct ProgramHooks {
    std::function<void(const QString&)> status;
    // 0..100 after each block.
    std::function<void(int percent)> progress;
};

// Sends size bytes of image into area 0x02 of unit: probe (0x4063), open
// (erase; repeated once when the area is not ready), block length 32, offset
// 0, whole 64-byte blocks (the last one zero-padded) each followed by a
// status read, end command. Before each block FlashAbort is tested; when it
// is 1 the transfer stops at once (no end command). The message loop runs
// after each step and block. failure (when given) gets a line naming what
// failed. The caller opens and closes the link.
int ProgramApplication(uint8_t unit, const uint8_t* image, size_t size, const ProgramHooks& hooks,
                       QString* failure = nullptr);

// Back to the start-up state (tests).
void ResetDownload();
