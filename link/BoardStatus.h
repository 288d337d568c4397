#pragma once
#include <QString>
#include <cstdint>

// The board status line of the terminal.

// Reads the board status of unit (and, unless the board is in boot mode, its
// mailbox status and, while its program stands, the program counter of unit
// BoardNodeId), updates BoardStatusWord, BoardMailboxStatus and ProgramCounter
// and gives the status line for the terminal's status bar: 0 with the line in
// line, or 1 when a read failed (line is then left as it was, and so is the
// status bar).
int ShowBoardStatus(uint8_t unit, QString& line);

// The status line for a status word and mailbox status on a board type:
// "Board in Boot Mode", "PRG: %d EXE: %d", or on the KXR family "PRG: %d EXE: %d CAN: %d".
QString BoardStatusLine(uint16_t statusWord, uint32_t mailboxStatus, uint32_t targetBoard);
