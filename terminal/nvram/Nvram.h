#pragma once
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

// The NVRAM utility's logic (the window: Nvramutility1.h, TNVRAMUtility).
// The QMZ board's non-volatile RAM: board memory 0x210000..0x211FEF, 2044
// 32-bit words, moved word by word through the memory window (width 4) of
// unit BoardNodeId, and the board's commands that copy it into its internal
// flash and back. NVRAM files ("*.nvram") are the 8176 bytes exactly, the
// words in ascending address order, each low byte first, no header.
//
// Each command opens the link when it was closed (and closes it again at its
// end) and uses it, leaving it open, when it was open. Nothing is shown here.

constexpr uint32_t kNvramAddress = 0x210000;
constexpr int kNvramWords = 2044;
constexpr size_t kNvramBytes = 4 * size_t(kNvramWords); // 8176
constexpr int kNvramWordsPerStep = 32; // status text and message loop between them
constexpr uint16_t kNvramStoreRegister = 0x2300;   // 0x2300-0x2301, high half first
constexpr uint16_t kNvramRestoreRegister = 0x2302; // 0x2302-0x2303
constexpr uint32_t kNvramFlashCommand = 4;

// The last content read from the board or loaded from a file.
extern uint8_t NvramImage[kNvramBytes];

enum class NvramResult {
    Done,
    LinkNotOpened, // the link could not be opened
    Failed,        // a word access or the flash command failed
};

// What a word loop tells its window: the words done after each word, and
// after every 32 words the status text ("Wait Please", then with ".", "..",
// "..." in turn), after which the message loop runs once.
struct NvramProgress {
    std::function<void(int words)> words;
    std::function<void(const QString& text)> status;
};

// The status text of the n-th 32-word step (0, 1, 2, ...).
QString NvramWaitText(int step);

// The board's NVRAM into NvramImage (partly filled when a read fails).
NvramResult ReadNvramFromBoard(const NvramProgress& progress = {});
// NvramImage onto the board (the words written before a failure stay written).
NvramResult WriteNvramToBoard(const NvramProgress& progress = {});
// The board copies its NVRAM into its internal flash / back from it.
NvramResult StoreNvramToFlash();
NvramResult RestoreNvramFromFlash();

// NvramImage to a file (atomically): false when it cannot be written.
bool SaveNvramFile(const QString& path);
enum class NvramFileResult { Loaded, CannotOpen, WrongSize };
// A file of exactly 8176 bytes into NvramImage; otherwise NvramImage stays as it was.
NvramFileResult LoadNvramFile(const QString& path);
// The same for a file's bytes already read.
NvramFileResult TakeNvramBytes(const QByteArray& bytes);

// Zeros in NvramImage (start-up state, for tests).
void ResetNvramImage();
