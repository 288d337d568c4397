/*
 * Moves the board's NVRAM between NvramImage and the board word by word through the memory window.
 * It asks the board to copy its NVRAM to or from flash by writing a command to a register pair,
 * and saves or loads NvramImage as a raw file. Each board operation holds a LinkForCommand for its
 * whole duration. The word loops report every word to an NvramProgress. Every 32 words they also
 * report a status text and run the message loop once.
 */
#include "terminal/nvram/Nvram.h"
#include "platform/LittleEndian.h"

#include "platform/settings/Settings.h"
#include "link/BoardMemory.h"
#include "link/Exchange.h"
#include "link/LinkForCommand.h"
#include "platform/Pump.h"
#include "platform/TextFile.h"

#include <QByteArray>

#include <cstring>

uint8_t NvramImage[kNvramBytes];

namespace {

uint8_t BoardUnit()
{
    return uint8_t(Settings.BoardNodeId);
}

// After word number done (1..2044): progress, and every 32 words the status text and the message loop.
void AfterWord(const NvramProgress& progress, int done)
{
    if (progress.words)
        progress.words(done);
    // Only multiples of 32 go further. Word 32 is step 0, "Wait Please", and word 64 is step 1,
    // with one dot. Of the 2044 words, the last multiple is 2016, so there are 63 steps.
    if (done % kNvramWordsPerStep != 0)
        return;
    if (progress.status)
        progress.status(NvramWaitText(done / kNvramWordsPerStep - 1));
    ProcessMessages();
}

NvramResult FlashCommand(uint16_t reg)
{
    const LinkForCommand link;
    if (!link.Ok())
        return NvramResult::LinkNotOpened;
    const uint32_t command = kNvramFlashCommand;
    // One 32-bit value, the command 4, fills the two registers. Only a zero return from WriteRegs
    // counts as success.
    return WriteRegs(BoardUnit(), reg, 2, &command) == 0 ? NvramResult::Done : NvramResult::Failed;
}

} // namespace

QString NvramWaitText(int step)
{
    // The dots cycle through 0, 1, 2 and 3 as the step grows, so step 5 gives "Wait Please.".
    return QStringLiteral("Wait Please") + QString(step % 4, QLatin1Char('.'));
}

NvramResult ReadNvramFromBoard(const NvramProgress& progress)
{
    const LinkForCommand link;
    if (!link.Ok())
        return NvramResult::LinkNotOpened;
    // Read into a scratch copy: a read that fails half-way leaves the image as it was.
    uint8_t read[kNvramBytes];
    int done = 0;
    // The callback runs once per word and counts up, so progress goes from 1 to 2044. Any non-zero
    // return fails the whole read.
    if (ReadBoardMemBlock(BoardUnit(), kNvramAddress, 4, read, kNvramBytes, [&] { AfterWord(progress, ++done); }) != 0)
        return NvramResult::Failed;
    std::memcpy(NvramImage, read, kNvramBytes);
    return NvramResult::Done;
}

NvramResult WriteNvramToBoard(const NvramProgress& progress)
{
    const LinkForCommand link;
    if (!link.Ok())
        return NvramResult::LinkNotOpened;
    for (int i = 0; i < kNvramWords; ++i) {
        // Each word is read little-endian from the image, the same low-byte-first order the file
        // uses. It goes to its own address, 4*i past the base. The first failure stops the loop,
        // and the words before it stay written.
        const uint32_t word = le::GetU32(NvramImage + 4 * size_t(i));
        if (WriteBoardMem(BoardUnit(), kNvramAddress + 4 * uint32_t(i), 4, &word) != 0)
            return NvramResult::Failed;
        AfterWord(progress, i + 1);
    }
    return NvramResult::Done;
}

NvramResult StoreNvramToFlash()
{
    return FlashCommand(kNvramStoreRegister);
}

NvramResult RestoreNvramFromFlash()
{
    return FlashCommand(kNvramRestoreRegister);
}

bool SaveNvramFile(const QString& path)
{
    return WriteFileAtomically(path, QByteArray(reinterpret_cast<const char*>(NvramImage), qsizetype(kNvramBytes)));
}

NvramFileResult LoadNvramFile(const QString& path)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return NvramFileResult::CannotOpen;
    return TakeNvramBytes(bytes);
}

NvramFileResult TakeNvramBytes(const QByteArray& bytes)
{
    // Only the length is checked; the contents are taken as they are.
    if (bytes.size() != qsizetype(kNvramBytes))
        return NvramFileResult::WrongSize;
    std::memcpy(NvramImage, bytes.constData(), kNvramBytes);
    return NvramFileResult::Loaded;
}

void ResetNvramImage()
{
    std::memset(NvramImage, 0, sizeof NvramImage);
}
