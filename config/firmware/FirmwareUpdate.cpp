/*
 * Checks that the connected board suits a firmware file's id, then writes the image into the
 * firmware area through a BlockTransfer set up for flash. ProgramFirmware runs probe, open (the
 * erase, optionally switching to the boot code's rate), start, blocks and end in that order. It
 * stops at the first result other than Done and maps that result through FlashResultCode. Status,
 * gauge and elapsed time go out through the FirmwareHooks callbacks, each followed by a pass of
 * the message loop so the window repaints and Abort can be pressed.
 */
#include "config/firmware/FirmwareUpdate.h"

#include "platform/settings/Settings.h"
#include "link/BlockTransfer.h"
#include "link/BoardIdent.h"
#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "link/Exchange.h"
#include "platform/Clock.h"
#include "platform/Pump.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr uint32_t kBaudSwitchWaitMs = 100;
constexpr uint32_t kEraseSettleMs = 200;
constexpr std::string_view kQmzBootCompared = "QMZ02   ";
const QString kFirmwareAreaIncomplete =
    QStringLiteral("The board's firmware area is now erased or incomplete: only its boot code runs; update the "
                   "firmware again.");

// Whether the first n characters of the text in the 8 registers at reg are
// the id's: 1 yes, 0 no, -1 the read failed.
int TextMatches(uint8_t unit, uint16_t reg, std::string_view id, size_t n)
{
    // The 8 registers of 2 bytes each fill the 16 bytes.
    uint8_t wire[16] = {};
    if (ReadRegsTo(unit, reg, 8, wire) != 0)
        return -1;
    const std::string text = RegisterText(wire, 16);
    // Both the text and the id need at least n characters; with n 5 only the first five characters
    // of each are compared.
    return text.size() >= n && id.size() >= n && std::string_view(text).substr(0, n) == id.substr(0, n) ? 1 : 0;
}

FirmwareBoardCheck QmzCheck(uint8_t unit, std::string_view fileId)
{
    uint32_t status = 0;
    if (ReadRegValue(unit, kRegBoardStatus, 2, status) != 0)
        return FirmwareBoardCheck::CannotReadBoardType;
    int match = 1;
    // In boot mode only the "QMZ02   " id is compared, by the boot text; any other id keeps match
    // at 1 and passes.
    if (status == kBootModeStatus) {
        if (fileId == kQmzBootCompared)
            match = TextMatches(unit, kRegBootIdent, fileId, 5);
    } else {
        match = TextMatches(unit, kRegFirmwareName, fileId, 5);
    }
    if (match < 0)
        return FirmwareBoardCheck::CannotReadBoardType;
    return match ? FirmwareBoardCheck::Ok : FirmwareBoardCheck::WrongBoard;
}

uint32_t LineBaud()
{
    // Service interface 1 always uses entry 4; otherwise the baud index is capped at 6.
    const uint32_t index = Settings.ServiceInterface == 1 ? 4 : std::min<uint32_t>(Settings.BaudIndex, 6);
    return BaudRates[index];
}

// The erase command without waiting for its reply, then the port reopened at
// the boot code's rate with both queues emptied.
int SendEraseAndSwitch(uint8_t unit, uint16_t command)
{
    WriteRegsNoWait(unit, kRegBtCommand, 1, &command);
    // The pause falls between sending the command at the old rate and reopening the port at 57600.
    TheClock().Sleep(kBaudSwitchWaitMs);
    return ReopenSerialPort(kFirmwareBootBaud);
}

// Counts the progress thresholds that the offset passes: one gauge step per
// hundredth of the image.
class FirmwareProgress {
public:
    // m_next starts one step in: for a 1000-byte image the step is 10, so offsets 10, 20 and so on
    // each raise the gauge by one.
    FirmwareProgress(size_t length, const FirmwareHooks& hooks, uint32_t startTick)
        : m_step(length / 100), m_next(length / 100), m_hooks(hooks), m_start(startTick)
    {
    }
    void After(size_t offset)
    {
        if (offset < m_next)
            return;
        // One offset can pass several thresholds at once. For example, with step 10 and m_next 10,
        // offset 35 raises the gauge three times and leaves m_next at 40. Under 100 bytes the step
        // is 0, so each call raises the gauge once.
        do {
            // The gauge never goes past 100, however many steps are counted.
            m_gauge = std::min(m_gauge + 1, 100);
            m_next += m_step;
        } while (m_step > 0 && offset >= m_next);
        if (m_hooks.gauge)
            m_hooks.gauge(m_gauge);
        if (m_hooks.status)
            m_hooks.status(QStringLiteral("Programming FLASH"));
        if (m_hooks.elapsed)
            m_hooks.elapsed(FirmwareElapsedText(TheClock().TickMs() - m_start));
        ProcessMessages();
    }

private:
    size_t m_step;
    size_t m_next;
    // This is held by reference, so the hooks must outlive the object; in ProgramFirmware both
    // live in the same frame.
    const FirmwareHooks& m_hooks;
    uint32_t m_start;
    int m_gauge = 0;
};

} // namespace

FirmwareBoardCheck CheckFirmwareBoard(uint8_t unit, uint32_t targetBoard, std::string_view fileId)
{
    // Board type 1 is checked through its status register first; every other type compares 3
    // characters of the boot text.
    if (targetBoard == 1)
        return QmzCheck(unit, fileId);
    const int match = TextMatches(unit, kRegBootIdent, fileId, 3);
    if (match < 0)
        return FirmwareBoardCheck::CannotReadBootVersion;
    return match ? FirmwareBoardCheck::Ok : FirmwareBoardCheck::WrongBoard;
}

QString FirmwareBoardCheckText(FirmwareBoardCheck check)
{
    switch (check) {
    case FirmwareBoardCheck::Ok: return {};
    case FirmwareBoardCheck::CannotReadBoardType: return QStringLiteral("Cannot read board type!");
    case FirmwareBoardCheck::CannotReadBootVersion: return QStringLiteral("Cannot read boot version!");
    case FirmwareBoardCheck::WrongBoard:
        return QStringLiteral("The new firmware has not been designed for the target board!");
    }
    return {};
}

bool FirmwareSwitchesBaud(bool idKeepsBaud)
{
    // Ethernet links, ids that keep the rate, and a line already at 57600 never switch.
    return Settings.LinkIsEthernet != 1 && !idKeepsBaud && LineBaud() != kFirmwareBootBaud;
}

int ProgramFirmware(uint8_t unit, const uint8_t* image, size_t length, bool idKeepsBaud, const FirmwareHooks& hooks,
                    bool* aborted, QString* abortDetail)
{
    if (aborted)
        *aborted = false;
    if (abortDetail)
        abortDetail->clear();
    const auto status = [&](const QString& text) {
        if (hooks.status)
            hooks.status(text);
        ProcessMessages();
    };
    // A null or empty image returns the link error before any exchange.
    if (!image || length == 0)
        return kFirmwareLinkError;

    BlockTransferOptions o;
    o.area = kAreaFirmware;
    o.unit = unit;
    o.probe = BtProbe::CommandRegister;
    o.offsetBeforeOpen = BtOffsetBeforeOpen::ImageLength;
    // Without the switch, sendOpen stays unset and the transfer sends the erase itself.
    if (FirmwareSwitchesBaud(idKeepsBaud))
        o.sendOpen = [unit](uint16_t command) { return SendEraseAndSwitch(unit, command); };
    o.settleAfterOpenMs = kEraseSettleMs;
    o.retryOpen = true;
    o.sendEmptyLastBlock = true;
    o.stopOnFlashAbort = true;

    // The last block is followed by the end command at once: nothing runs between them.
    std::optional<FirmwareProgress> progress;
    // Nothing moves the gauge before progress is set after the probe. The done < size check keeps
    // the final report from running, so End follows the last block directly.
    o.afterBlock = [&](size_t done, size_t size) {
        if (progress && done < size)
            progress->After(done);
    };
    BlockTransfer transfer(o);
    status(QStringLiteral("Connecting to Device"));
    if (transfer.Probe() != BtResult::Done)
        return kFirmwareLinkError;
    // The clock starts here, so elapsed time counts from the erase, not from the probe.
    progress.emplace(length, hooks, TheClock().TickMs());
    status(QStringLiteral("Clearing FLASH"));
    BtResult r = transfer.Open(length);
    if (r == BtResult::Done)
        r = transfer.Start();
    if (r == BtResult::Done)
        r = transfer.WriteBlocks(image, length);
    if (r == BtResult::Done)
        r = transfer.End();
    if (r == BtResult::Aborted) {
        if (aborted)
            *aborted = true;
        // Abort is looked at once the area is erased, before each block.
        if (abortDetail)
            *abortDetail = QStringLiteral("Stopped before block %1 of %2.\n%3")
                               .arg(transfer.BytesDone() / kBtBlockBytes + 1)
                               .arg((length + kBtBlockBytes - 1) / kBtBlockBytes)
                               .arg(kFirmwareAreaIncomplete);
    }
    return FlashResultCode(r);
}

QString FirmwareElapsedText(uint32_t ms)
{
    const uint32_t seconds = ms / 1000;
    // For example, 65000 ms gives " 1:05": minutes are padded to width 2 and seconds to two
    // digits.
    return QString::asprintf("%2d:%02d", int(seconds / 60), int(seconds % 60));
}
