/*
 * Moves the message table between MsgImage and the board through a BlockTransfer on area
 * kAreaMessages, and maps each failing transfer step to a MsgTransferResult that MsgTransferText
 * turns into the window's text. Both directions hold a LinkForCommand for their whole run and
 * build the same transfer options, whose per-block callback reports progress and runs the message
 * loop. A fetch reads the full image, checks it and only then unpacks it into MsgText. A send
 * probes the board, stops its program with BREAK, opens the area, writes the packed bytes and ends
 * the area, so PackMsgImage must have run before it.
 */
#include "terminal/msgtable/MsgTransfer.h"

#include "platform/settings/Settings.h"
#include "link/BlockTransfer.h"
#include "link/BoardState.h"
#include "link/LinkForCommand.h"
#include "platform/Pump.h"
#include "terminal/command/ExecTermCommand.h"
#include "terminal/msgtable/MsgTable.h"

namespace {

// Both directions use these options: the unit is the board node id from the settings, the probe
// reads the status register, and the last block has the Exact setting.
BlockTransferOptions MessageAreaOptions(const MsgBlockProgress& progress)
{
    BlockTransferOptions o;
    o.area = kAreaMessages;
    o.unit = uint8_t(Settings.BoardNodeId);
    o.probe = BtProbe::StatusRegister;
    o.lastBlock = BtLastBlock::Exact;
    // The lambda holds its own copy of progress, so it stays valid after this function returns.
    // ProcessMessages runs after every block even when there is no progress callback. Bytes done
    // become whole blocks: with 64-byte blocks, 640 bytes done report 10.
    o.afterBlock = [progress](size_t done, size_t) {
        if (progress)
            progress(int(done / kBtBlockBytes));
        ProcessMessages();
    };
    return o;
}

// A read failure is classified by the step that failed. The command step means a read-block
// command failed. The window and end steps mean the data failed. Any other step counts as no
// communication.
MsgTransferResult ReadFailure(BtStep step)
{
    switch (step) {
    case BtStep::Command: return MsgTransferResult::ReadCommand;
    case BtStep::Window:
    case BtStep::End: return MsgTransferResult::ReadData;
    default: return MsgTransferResult::NoCommunication;
    }
}

// The same mapping for a write: the window and end steps give WriteData, and the command step
// gives WriteCommand.
MsgTransferResult WriteFailure(BtStep step)
{
    switch (step) {
    case BtStep::Window:
    case BtStep::End: return MsgTransferResult::WriteData;
    case BtStep::Command: return MsgTransferResult::WriteCommand;
    default: return MsgTransferResult::NoCommunication;
    }
}

void StopBoardProgram(TerminalOutput& output)
{
    TermCmdOpcode = kBreakOpcode;
    ExecTermCommand(output);
}

} // namespace

// Done has two texts, chosen by direction. Every other result has one text whatever the direction.
// The empty return after the switch is reached only for a value outside the enum.
QString MsgTransferText(MsgTransferResult result, bool sending)
{
    switch (result) {
    case MsgTransferResult::Done:
        return sending ? QStringLiteral("New Board messages stored succesfully!")
                       : QStringLiteral("Messages read succesfully!");
    case MsgTransferResult::LinkNotOpened: return LinkOpenFailureText();
    case MsgTransferResult::NoCommunication: return QStringLiteral("Unable to communicate with the board!");
    case MsgTransferResult::ReadCommand: return QStringLiteral("Unable to read data the board!");
    case MsgTransferResult::ReadData: return QStringLiteral("Unable to read data from the board!");
    case MsgTransferResult::NotCompatible:
        return QStringLiteral("Messages stored in the board are not compatible with this release of MORVAN IDE!");
    case MsgTransferResult::Corrupted: return QStringLiteral("Messages stored in the board are corrupted!");
    case MsgTransferResult::NotCleared: return QStringLiteral("Unable to clear old messages in the board!");
    case MsgTransferResult::WriteData: return QStringLiteral("Unable to write data from the board!");
    case MsgTransferResult::WriteCommand: return QStringLiteral("Unable to write data the board!");
    }
    return {};
}

MsgTransferResult GetMsgTableFromBoard(const MsgBlockProgress& progress)
{
    const LinkForCommand link;
    if (!link.Ok())
        return MsgTransferResult::LinkNotOpened;
    BlockTransfer transfer(MessageAreaOptions(progress));
    // A failed read may leave MsgImage partly overwritten. MsgText stays untouched, because
    // unpacking happens only after the read and both checks succeed.
    if (transfer.Read(MsgImage, kMsgImageBytes) != BtResult::Done)
        return ReadFailure(transfer.FailedStep());
    if (const MsgTransferResult checked = CheckFetchedMsgImage(); checked != MsgTransferResult::Done)
        return checked;
    UnpackMsgImage();
    return MsgTransferResult::Done;
}

MsgTransferResult CheckFetchedMsgImage()
{
    // The signature is checked first, so an image in another format is reported as NotCompatible
    // rather than Corrupted.
    if (MsgImageSignature() != kMsgSignature)
        return MsgTransferResult::NotCompatible;
    if (MsgImageStoredChecksum() != MsgImageChecksum())
        return MsgTransferResult::Corrupted;
    return MsgTransferResult::Done;
}

MsgTransferResult SendMsgImageToBoard(TerminalOutput& output, const MsgBlockProgress& progress)
{
    const LinkForCommand link;
    if (!link.Ok())
        return MsgTransferResult::LinkNotOpened;
    BlockTransfer transfer(MessageAreaOptions(progress));
    // The probe runs before BREAK, so a board that cannot be reached is reported without the stop
    // command being sent.
    if (transfer.Probe() != BtResult::Done)
        return MsgTransferResult::NoCommunication;
    StopBoardProgram(output);
    // BREAK's outcome is not checked; its reply goes to output. A NotReady open is reported as
    // NotCleared. Any other failure of the open, or of the start, is reported as NoCommunication.
    const BtResult opened = transfer.Open();
    if (opened == BtResult::NotReady)
        return MsgTransferResult::NotCleared;
    if (opened != BtResult::Done || transfer.Start() != BtResult::Done)
        return MsgTransferResult::NoCommunication;
    // Clamping to the buffer keeps WriteBlocks inside MsgImage. After PackMsgImage the size is a
    // multiple of 128: a used part of 8300 bytes is sent as 8320.
    const size_t size = std::min<size_t>(MsgImageSize, kMsgImageBytes);
    if (transfer.WriteBlocks(MsgImage, size) != BtResult::Done || transfer.End() != BtResult::Done)
        return WriteFailure(transfer.FailedStep());
    return MsgTransferResult::Done;
}
