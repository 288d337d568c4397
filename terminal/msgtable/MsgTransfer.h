#pragma once
#include <QString>

#include <functional>

class TerminalOutput;

// The message table between the program and the board (unit BoardNodeId),
// through the block-transfer registers of area 0x10. The link is opened for
// the transfer when it was closed (and closed again at its end), used and left
// open when it was open. Nothing is shown here: the result names the failure
// and MsgTransferText gives the window's text for it.

enum class MsgTransferResult {
    Done,
    LinkNotOpened,    // the link could not be opened: nothing was sent
    NoCommunication,  // the probe, the block length, the offset, the open's exchanges
    ReadCommand,      // a read-block command failed
    ReadData,         // a data-window read, or the end command of a read, failed
    NotCompatible,    // the image's signature is not 1912
    Corrupted,        // its checksum does not match
    NotCleared,       // the status after the open is not 0x1000
    WriteData,        // a data-window write, or the end command of a write, failed
    WriteCommand,     // a write-block command failed
};

// The message box text for a result (Done: the success text of the direction).
QString MsgTransferText(MsgTransferResult result, bool sending);

// blocks: the 64-byte blocks done so far; called after every block, after
// which the message loop runs once.
using MsgBlockProgress = std::function<void(int blocks)>;

// Reads the whole 65536-byte image into MsgImage (1024 blocks), ends the area,
// checks the signature and the checksum and only then unpacks it into MsgText.
MsgTransferResult GetMsgTableFromBoard(const MsgBlockProgress& progress = {});

// The checks of a fetched image: NotCompatible when its signature is not
// 1912, Corrupted when its stored checksum differs from its words' sum, else Done.
MsgTransferResult CheckFetchedMsgImage();

// Sends MsgImage up to MsgImageSize (PackMsgImage ran): probes the status,
// stops the board's program (the terminal's BREAK, printed to output, its
// outcome ignored), opens and clears the area, writes the blocks and ends the area.
MsgTransferResult SendMsgImageToBoard(TerminalOutput& output, const MsgBlockProgress& progress = {});

// The BREAK command's opcode.
constexpr unsigned kBreakOpcode = 37;
