#pragma once
#include <QString>
#include <cstdint>

// The board status line of the terminal.

// Where the status line goes: panel 2 of the terminal window's status bar. The
// terminal window implements it and installs itself; without one installed the
// text goes nowhere.
class BoardStatusSink {
public:
    virtual ~BoardStatusSink() = default;
    virtual void ShowBoardStatusText(const QString& text) = 0;
};
// Installs the sink; nullptr removes it. The caller keeps ownership.
void SetBoardStatusSink(BoardStatusSink* sink);
BoardStatusSink* TheBoardStatusSink();

// Reads the board status of unit (and, unless the board is in boot mode, its
// mailbox status and, while its program stands, the program counter of unit
// BoardNodeId), updates BoardStatusWord, BoardMailboxStatus and ProgramCounter
// and shows the status line: 0, or 1 when a read failed (the line then stays
// as it was).
int ShowBoardStatus(uint8_t unit);

// The status line for a status word and mailbox status on a board type:
// "Board in Boot Mode", "PRG: %d EXE: %d", or on the KXR family "PRG: %d EXE: %d CAN: %d".
QString BoardStatusLine(uint16_t statusWord, uint32_t mailboxStatus, uint32_t targetBoard);
