/*
 * Sends a compiled application image to the board's application area over the link and reports
 * each step to the user. TransmitApplication runs one Transmission. It opens the link, reads the
 * image file, probes the board and checks its boot mode and firmware. Only then does it erase the
 * area, write the blocks, write the variables' initial values and end the transfer.
 * ProgramApplication drives the same block transfer without the window, through caller hooks, and
 * returns a code. Both share the progress view, the status-panel sink and the running flag set up
 * by the Set functions and cleared by ResetDownload.
 */
#include "ide/download/Download.h"

#include "platform/settings/Settings.h"
#include "compiler/CompileContext.h"
#include "compiler/ObjectImage.h"
#include "compiler/OutputPaths.h"
#include "compiler/SymbolTables.h"
#include "link/LinkForCommand.h"
#include "link/BlockTransfer.h"
#include "link/BoardIdent.h"
#include "link/BoardRegisters.h"
#include "link/Exchange.h"
#include "platform/Pump.h"
#include "platform/UiService.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Optional progress window: every use checks it for null, so a download also runs without one.
TransmitView* g_view = nullptr;
// Status-bar sink set by SetDownloadStatusPanel; Panel skips it while it is empty.
std::function<void(const QString&)> g_panel;
// Set while a TransmitApplication or a ProgramApplication past its input check runs;
// TransmitApplication returns at once while it is set.
bool g_running = false;

// Variable i with an initial value goes to register 0x3100 + 2*i, so i = 3 gives 0x3106. A real
// goes to 0x3200 plus twice its index counted from kFirstRealVar.
constexpr uint16_t kRegIntVariables = 0x3100;
constexpr uint16_t kRegRealVariables = 0x3200;

const QString kSystemNotReady = QStringLiteral("ERROR: System not ready!");
const QString kCannotWriteFlash = QStringLiteral("ERROR: Cannot write FLASH!!");
const QString kFileOpenError = QStringLiteral("Error Opening File To Transmit!");
const QString kAreaIncomplete =
    QStringLiteral("The board's application area is now erased or incomplete: download the program again.");

// Marks a download as running for its lifetime (nested ones keep the mark).
class RunningMark {
public:
    // The saved value is restored rather than false, so an inner mark ending cannot clear an outer
    // one.
    RunningMark() : m_was(g_running) { g_running = true; }
    ~RunningMark() { g_running = m_was; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    bool m_was;
};

void Panel(const QString& text)
{
    if (g_panel)
        g_panel(text);
}

// Text of the last link failure recorded, read right after the call that failed.
QString Cause() { return LinkFailureText(LastLinkFailure); }

// Only the low 16 bits are printed: 0x12345 gives "0x2345".
QString Hex4(uint32_t value) { return QString::asprintf("0x%04X", unsigned(value & 0xFFFF)); }

// Rounds up: a size one byte past a whole block counts one block more, and zero counts zero.
size_t BlockCount(size_t size) { return (size + kBtBlockBytes - 1) / kBtBlockBytes; }

// A line naming the step of a block transfer that failed, and why.
QString TransferFailureText(const BlockTransfer& transfer, BtResult result, size_t size)
{
    // The status the board should report is the area code moved into the high byte.
    const QString ready = Hex4(uint32_t(transfer.Options().area) << 8);
    // Counted from 1: the block being sent is the whole blocks already done plus one, out of the
    // rounded-up block count of the image.
    const QString block = QStringLiteral("Block %1 of %2").arg(transfer.BytesDone() / kBtBlockBytes + 1).arg(BlockCount(size));
    // On the status steps, NotReady means the board answered with another value; any other result
    // means the read itself failed.
    const bool notReady = result == BtResult::NotReady;
    switch (transfer.FailedStep()) {
    case BtStep::Probe: return QStringLiteral("The board does not answer: %1.").arg(Cause());
    case BtStep::OffsetBeforeOpen:
    case BtStep::Open: return QStringLiteral("The erase command of the application area failed: %1.").arg(Cause());
    case BtStep::Status:
        return notReady ? QStringLiteral("After the erase the board reports the status %1 instead of %2.")
                              .arg(Hex4(transfer.LastStatus()), ready)
                        : QStringLiteral("The status read after the erase failed: %1.").arg(Cause());
    case BtStep::BlockLength: return QStringLiteral("Setting the block length failed: %1.").arg(Cause());
    case BtStep::Offset: return QStringLiteral("Setting the offset failed: %1.").arg(Cause());
    case BtStep::Window: return QStringLiteral("%1: the write of the data window failed: %2.").arg(block, Cause());
    case BtStep::Command: return QStringLiteral("%1: the write command failed: %2.").arg(block, Cause());
    case BtStep::BlockStatus:
        return notReady ? QStringLiteral("%1: the board reports the status %2 instead of %3.").arg(block, Hex4(transfer.LastStatus()), ready)
                        : QStringLiteral("%1: the status read failed: %2.").arg(block, Cause());
    case BtStep::End: return QStringLiteral("The end command failed: %1.").arg(Cause());
    case BtStep::None: break;
    }
    return {};
}

// Whether the board's application area may have been changed when the step failed.
bool AreaTouched(const BlockTransfer& transfer)
{
    // A failure at the probe or at the offset set before the open, or no failure at all, leaves
    // the area as it was. A failure at any later step may have erased it or left it partly
    // written.
    const BtStep step = transfer.FailedStep();
    return step != BtStep::Probe && step != BtStep::OffsetBeforeOpen && step != BtStep::None;
}

// Settings shared by both download paths: the application area of the given unit, with the last
// block padded with zeros.
BlockTransferOptions ApplicationAreaOptions(uint8_t unit)
{
    BlockTransferOptions o;
    o.area = kAreaApplication;
    o.unit = unit;
    o.lastBlock = BtLastBlock::ZeroPadded;
    return o;
}

// Fills a zero-filled buffer of the full capacity with the file. The outputs are cleared first, so
// every failing return leaves them empty. A length of zero gives Empty, a length over capacity
// gives TooBig and a short read gives ReadFailed. On success size holds the file length, while the
// vector keeps the full capacity.
ImageLoadError ReadApplicationImage(QFile& file, std::vector<uint8_t>& image, size_t& size)
{
    image.clear();
    size = 0;
    const qint64 length = file.size();
    if (length <= 0)
        return ImageLoadError::Empty;
    if (length > qint64(kApplicationImageCapacity))
        return ImageLoadError::TooBig;
    std::vector<uint8_t> bytes(kApplicationImageCapacity, 0);
    if (file.read(reinterpret_cast<char*>(bytes.data()), length) != length)
        return ImageLoadError::ReadFailed;
    image = std::move(bytes);
    size = size_t(length);
    return ImageLoadError::None;
}

// One run of TransmitApplication, step by step. Every step that fails has
// told the user and closed the link.
class Transmission {
public:
    // The unit and the target are read from Settings once. The initial values are collected from
    // VarTable here, before any step runs.
    explicit Transmission(const QString& imagePath)
        : m_imagePath(imagePath),
          m_unit(uint8_t(Settings.BoardNodeId)),
          m_target(Settings.TargetBoard),
          m_values(InitialValueWrites()),
          m_transfer(ProgressOptions(m_unit))
    {
    }

    // The && chain stops at the first step that returns false. The image is read before the board
    // is probed, and the boot and firmware checks come before the erase, so a missing file or a
    // wrong board never leads to an erase.
    void Run()
    {
        if (OpenLink() && LoadImage() && Probe() && NotOldBoot() && FirmwareFits() && EraseArea() && SendImage()
            && SendInitialValues() && Finish())
            Succeed();
    }

private:
    // The application area with the status read after each block, the
    // progress window moved and the messages let run after it.
    static BlockTransferOptions ProgressOptions(uint8_t unit)
    {
        BlockTransferOptions o = ApplicationAreaOptions(unit);
        o.probe = BtProbe::StatusRegister;
        o.statusAfterEachBlock = true;
        // Progress is shown in whole blocks. Letting messages run after each block keeps the
        // window repainting during the transfer.
        o.afterBlock = [](size_t done, size_t) {
            if (g_view)
                g_view->SetProgress(int(BlockCount(done)));
            ProcessMessages();
        };
        return o;
    }

    bool OpenLink();
    bool LoadImage();
    bool Probe();
    bool NotOldBoot();
    bool FirmwareFits();
    bool EraseArea();
    bool SendImage();
    bool SendInitialValues();
    bool Finish();
    void Succeed();
    bool Fail(const QString& text, const QString& detail = {}, const QString& panel = {});
    bool TransferFailed(BtResult result);
    void State(const QString& state);

    QString m_imagePath;
    uint8_t m_unit;
    uint32_t m_target;
    std::vector<VariableWrite> m_values;
    BlockTransfer m_transfer;
    std::vector<uint8_t> m_image;
    size_t m_size = 0;
    // Set only once LoadImage has opened the window, so Fail and Succeed close it only then.
    bool m_windowOpen = false;
};

// Closes the window and the link, then puts panel (or text when panel is empty) on the status bar.
// The box shows text, then a blank line and the detail when there is one. It always returns false,
// so each step can return it directly.
bool Transmission::Fail(const QString& text, const QString& detail, const QString& panel)
{
    if (m_windowOpen && g_view)
        g_view->Close();
    m_windowOpen = false;
    CloseComm();
    Panel(panel.isEmpty() ? text : panel);
    ShowMessage(detail.isEmpty() ? text : text + QStringLiteral("\n\n") + detail, kCaptionMessage, MsgIcon::Error);
    return false;
}

// NotReady reports that flash cannot be written, and any other result reports that the system is
// not ready. The detail names the failed step and adds the warning that the area is incomplete
// when the area may have been touched.
bool Transmission::TransferFailed(BtResult result)
{
    QString detail = TransferFailureText(m_transfer, result, m_size);
    if (AreaTouched(m_transfer))
        detail += QLatin1Char('\n') + kAreaIncomplete;
    return Fail(result == BtResult::NotReady ? kCannotWriteFlash : kSystemNotReady, detail);
}

// Letting messages run repaints the state before the long step that follows.
void Transmission::State(const QString& state)
{
    if (g_view)
        g_view->ShowState(state);
    ProcessMessages();
}

bool Transmission::OpenLink()
{
    // A nonzero result from OpenComm is a failure; its text comes from LinkOpenFailureText.
    if (OpenComm() != 0)
        return Fail(LinkOpenFailureText());
    if (g_view) {
        g_view->ShowLink(LinkInterfaceText(), LinkBaudText(), QString::number(Settings.BoardNodeId));
        g_view->ShowState(QStringLiteral("Connecting..."));
    }
    return true;
}

bool Transmission::LoadImage()
{
    OutputBasePath = OutputBaseFor(m_imagePath);
    const QString& path = m_imagePath;
    if (g_view)
        g_view->ShowFileName(PathFileName(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(kFileOpenError, ImageLoadErrorText(ImageLoadError::CannotOpen, path));
    // Read before any message is let run: this copy is what goes to the board,
    // whatever happens to the file or to the compiler's image meanwhile.
    const ImageLoadError error = ReadApplicationImage(file, m_image, m_size);
    file.close();
    // The window opens even when the read failed, so the Fail calls below close it again.
    if (g_view) {
        g_view->SetProgress(0);
        g_view->Open();
    }
    m_windowOpen = true;
    ProcessMessages();
    const QString nothingSent = QStringLiteral("Nothing was sent to the board.");
    switch (error) {
    case ImageLoadError::None: break;
    case ImageLoadError::TooBig:
        return Fail(QStringLiteral("ERROR: The MORVAN Application file is too big to download!"),
                    ImageLoadErrorText(error, path) + QLatin1Char('\n') + nothingSent);
    case ImageLoadError::Empty:
        return Fail(QStringLiteral("ERROR: The MORVAN Application file is empty!"),
                    ImageLoadErrorText(error, path) + QLatin1Char('\n') + nothingSent);
    case ImageLoadError::CannotOpen:
    case ImageLoadError::ReadFailed: return Fail(kFileOpenError, ImageLoadErrorText(error, path));
    }
    PlaceObjectImage(m_image.data(), m_size);
    // The maximum is set in blocks, the same unit afterBlock reports.
    if (g_view)
        g_view->SetProgressMaximum(int(BlockCount(m_size)));
    return true;
}

bool Transmission::Probe()
{
    if (m_transfer.Probe() == BtResult::Done)
        return true;
    return Fail(kSystemNotReady, TransferFailureText(m_transfer, BtResult::LinkError, m_size));
}

bool Transmission::NotOldBoot()
{
    if (!IsOldBoot(m_unit))
        return true;
    return Fail(QStringLiteral("ERROR: Unable to download a new MORVAN Application while is in boot mode and boot "
                               "version < 2.0.\nEither update your board Boot or start the board Firmware!!"),
                QStringLiteral("Nothing was sent to the board."),
                QStringLiteral("ERROR: Unable to download a new MORVAN Application while is in boot mode!!"));
}

bool Transmission::FirmwareFits()
{
    // Mode 1 means the mode could not be read. Mode 2 skips the firmware check, and any other mode
    // reads the firmware identification.
    const int mode = GetBootMode(m_unit);
    if (mode == 1)
        return Fail(kSystemNotReady,
                    QStringLiteral("The board status (boot mode) could not be read: %1.\nNothing was sent to the board.")
                        .arg(Cause()));
    if (mode == 2)
        return true;
    // Two bytes for each identification register.
    uint8_t wire[2 * kFirmwareIdentRegisters] = {};
    if (ReadRegsTo(m_unit, kRegFirmwareIdent, kFirmwareIdentRegisters, wire) != 0)
        return Fail(QStringLiteral("ERROR: The Board Firmware is not compatible with the MORVAN Compiler in use.\n"
                                   "Either update your Board Firmware or use an older MORVAN Compiler!!"),
                    QStringLiteral("The firmware identification could not be read: %1.").arg(Cause()),
                    QStringLiteral("ERROR: Board Firmware not compatible with the MORVAN Compiler in use!!"));
    const std::string ident = RegisterText(wire, 2 * kFirmwareIdentRegisters);
    // The identification text is matched by prefix against the family of the target chosen in
    // Settings.
    if (FirmwareMatchesTarget(ident, m_target))
        return true;
    return Fail(QStringLiteral("ERROR: The connected Target Board is different than the one selected in the MORVAN "
                               "Compiler Setup.\nChange the Target Device from MORVAN Compiler Setup!!"),
                QStringLiteral("The board says: \"%1\".").arg(QString::fromLatin1(ident.data(), qsizetype(ident.size()))),
                QStringLiteral("ERROR: Wrong Target Board!!"));
}

bool Transmission::EraseArea()
{
    State(QStringLiteral("Clearing FLASH"));
    // Open and then Start erase the area. Both come after the probe, so a failure here always adds
    // the incomplete-area warning.
    if (const BtResult r = m_transfer.Open(); r != BtResult::Done)
        return TransferFailed(r);
    if (const BtResult r = m_transfer.Start(); r != BtResult::Done)
        return TransferFailed(r);
    State(QStringLiteral("Programming FLASH"));
    return true;
}

bool Transmission::SendImage()
{
    const BtResult r = m_transfer.WriteBlocks(m_image.data(), m_size);
    // True when every block went; otherwise TransferFailed reports the block and returns false.
    return r == BtResult::Done || TransferFailed(r);
}

bool Transmission::SendInitialValues()
{
    // The same mode test as FirmwareFits: mode 2 writes no initial values, and mode 1 fails.
    const int mode = GetBootMode(m_unit);
    if (mode == 2)
        return true;
    if (mode == 1)
        return Fail(kSystemNotReady,
                    QStringLiteral("The board status could not be read after the image was written: %1.\n"
                                   "The variables did not get their initial values; download the program again.")
                        .arg(Cause()));
    // Each value takes two registers and goes in table order. The first write that fails stops the
    // loop, so the values after it are not sent.
    for (const VariableWrite& v : m_values)
        if (WriteRegs(m_unit, v.reg, 2, &v.value) != 0)
            return Fail(kSystemNotReady,
                        QStringLiteral("The initial value of variable %1 (register %2) could not be written: %3.\n"
                                       "Download the program again.")
                            .arg(v.variable)
                            .arg(Hex4(v.reg), Cause()));
    return true;
}

bool Transmission::Finish()
{
    // The end command comes after the initial values, so a failed value write leaves the transfer
    // unended.
    if (const BtResult r = m_transfer.End(); r != BtResult::Done)
        return TransferFailed(r);
    return true;
}

void Transmission::Succeed()
{
    if (g_view) {
        // The bar is set to the full block count before the window closes.
        g_view->SetProgress(int(BlockCount(m_size)));
        g_view->Close();
    }
    m_windowOpen = false;
    CloseComm();
    const QString done = QStringLiteral("File downloaded succesfully");
    Panel(done);
    ShowMessage(done, kCaptionMessage, MsgIcon::Information);
}

} // namespace

void SetTransmitView(TransmitView* view) { g_view = view; }

void SetDownloadStatusPanel(std::function<void(const QString&)> panel) { g_panel = std::move(panel); }

void ShowDownloadStatus(const QString& text) { Panel(text); }

bool DownloadRunning() { return g_running; }

void TransmitApplication(const QString& imagePath)
{
    // A second call while a download runs returns without a message.
    if (g_running)
        return;
    RunningMark running;
    Transmission(imagePath).Run();
}

// Prefix test of the board's identification by target: 0 takes the KXR family list, 1 takes QMZ
// and 2 takes XOL00, and any other target accepts every identification. Shorter text fails: "KX"
// against "KXR" compares "KX" with "KXR".
bool FirmwareMatchesTarget(std::string_view identification, uint32_t targetBoard)
{
    static constexpr std::string_view kKxrFamily[] = {"KXR", "UQJ", "XQF", "YZK", "ZDT"};
    static constexpr std::string_view kQmz[] = {"QMZ"};
    static constexpr std::string_view kXol[] = {"XOL00"};
    const auto startsWithOne = [&](const auto& prefixes) {
        return std::any_of(std::begin(prefixes), std::end(prefixes),
                           [&](std::string_view p) { return identification.substr(0, p.size()) == p; });
    };
    switch (targetBoard) {
    case 0: return startsWithOne(kKxrFamily);
    case 1: return startsWithOne(kQmz);
    case 2: return startsWithOne(kXol);
    default: return true;
    }
}

// Walks VarTable up to kVarCapacity in index order and keeps only the entries with an initial
// value. An integer value is cast to 32 bits.
std::vector<VariableWrite> InitialValueWrites()
{
    std::vector<VariableWrite> writes;
    for (int i = 0; i < kVarCapacity; ++i) {
        const SymbolRecord& var = VarTable[size_t(i)];
        if (!var.HasInitial)
            continue;
        VariableWrite w;
        w.variable = i;
        if (i < kFirstRealVar) {
            w.reg = uint16_t(kRegIntVariables + 2 * i);
            w.value = uint32_t(var.InitialValue);
        } else {
            w.reg = uint16_t(kRegRealVariables + 2 * (i - kFirstRealVar));
            // The real's bytes are copied unchanged, with no numeric conversion.
            std::memcpy(&w.value, &var.RealInitialValue, sizeof w.value);
        }
        writes.push_back(w);
    }
    return writes;
}

// Same read as a download performs but with no window; a file that cannot be opened clears the
// outputs like the other failures.
ImageLoadError LoadApplicationImage(const QString& path, std::vector<uint8_t>& image, size_t& size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        image.clear();
        size = 0;
        return ImageLoadError::CannotOpen;
    }
    return ReadApplicationImage(file, image, size);
}

// CannotOpen and ReadFailed show the full path, while Empty and TooBig show the file name only.
// TooBig reads the file size again at the time of the call.
QString ImageLoadErrorText(ImageLoadError error, const QString& path)
{
    const QString name = PathFileName(path);
    switch (error) {
    case ImageLoadError::None: return {};
    case ImageLoadError::CannotOpen: return QStringLiteral("The file %1 cannot be opened.").arg(path);
    case ImageLoadError::Empty: return QStringLiteral("The file %1 is empty.").arg(name);
    case ImageLoadError::TooBig: {
        const qint64 length = QFile(path).size();
        return QStringLiteral("The file %1 holds %2 bytes; a board image holds at most %3 bytes (512 KiB).")
            .arg(name)
            .arg(length)
            .arg(kApplicationImageCapacity);
    }
    case ImageLoadError::ReadFailed: return QStringLiteral("The file %1 could not be read to its end.").arg(path);
    }
    return {};
}

// Unlike Transmission, this probes through the command register, retries the open and stops on a
// flash abort. Both hooks and failure may be empty. Each failure returns its code and, when
// failure is given, the text.
int ProgramApplication(uint8_t unit, const uint8_t* image, size_t size, const ProgramHooks& hooks, QString* failure)
{
    const auto status = [&](const QString& text) {
        if (hooks.status)
            hooks.status(text);
        ProcessMessages();
    };
    const auto progress = [&](int percent) {
        if (hooks.progress)
            hooks.progress(percent);
    };
    const auto fail = [&](int code, const QString& text) {
        if (failure)
            *failure = text;
        return code;
    };
    // A null, empty or oversized image fails before the running mark is set and before anything is
    // sent.
    if (!image || size == 0 || size > kApplicationImageCapacity)
        return fail(kProgramEmpty, QStringLiteral("There is no application image to send; nothing was sent."));
    RunningMark running;

    // Each block goes with its write command alone: no status read between blocks.
    BlockTransferOptions o = ApplicationAreaOptions(unit);
    o.probe = BtProbe::CommandRegister;
    o.retryOpen = true;
    o.stopOnFlashAbort = true;
    o.afterBlock = [&](size_t done, size_t total) {
        // Integer percent of the bytes done: 3072 of 4096 gives 75.
        progress(int(done * 100 / total));
        status(QStringLiteral("Programming FLASH"));
    };
    BlockTransfer transfer(o);
    const auto failed = [&](BtResult r) {
        // A stop gets its own code and names the block it stopped before, always with the
        // incomplete-area warning.
        if (r == BtResult::Aborted)
            return fail(kProgramAborted, QStringLiteral("Stopped before block %1 of %2.\n%3")
                                             .arg(transfer.BytesDone() / kBtBlockBytes + 1)
                                             .arg(BlockCount(size))
                                             .arg(kAreaIncomplete));
        QString text = TransferFailureText(transfer, r, size);
        if (AreaTouched(transfer))
            text += QLatin1Char('\n') + kAreaIncomplete;
        return fail(r == BtResult::NotReady ? kProgramNotReady : kProgramLinkError, text);
    };

    status(QStringLiteral("Connecting..."));
    if (const BtResult r = transfer.Probe(); r != BtResult::Done)
        return failed(r);
    // Zero is reported only once the board has answered the probe.
    progress(0);
    status(QStringLiteral("Clearing FLASH"));
    if (const BtResult r = transfer.Open(); r != BtResult::Done)
        return failed(r);
    if (const BtResult r = transfer.Start(); r != BtResult::Done)
        return failed(r);
    if (const BtResult r = transfer.WriteBlocks(image, size); r != BtResult::Done)
        return failed(r);
    if (const BtResult r = transfer.End(); r != BtResult::Done)
        return failed(r);
    progress(100);
    return kProgramDone;
}

// Clears the view, the sink and the flag; a RunningMark still alive restores its saved value when
// it ends.
void ResetDownload()
{
    g_view = nullptr;
    g_panel = nullptr;
    g_running = false;
}
