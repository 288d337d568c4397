/*
 * Builds the terminal's status line and refreshes BoardStatusWord, BoardMailboxStatus and
 * ProgramCounter from the board's registers.
 */
#include "link/BoardStatus.h"

#include "platform/settings/Settings.h"
#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "link/Exchange.h"

QString BoardStatusLine(uint16_t statusWord, uint32_t mailboxStatus, uint32_t targetBoard)
{
    if (statusWord & kStatusBootMode)
        return QStringLiteral("Board in Boot Mode");
    const int prg = (statusWord & kStatusProgram) ? 1 : 0;
    const int exe = (statusWord & kStatusExecuting) ? 1 : 0;
    if (targetBoard != 0)
        return QStringLiteral("PRG: %1 EXE: %2").arg(prg).arg(exe);
    // The CAN field is 1 while kMailboxCanStopped is clear. It appears only when targetBoard is 0.
    const int can = (mailboxStatus & kMailboxCanStopped) ? 0 : 1;
    return QStringLiteral("PRG: %1 EXE: %2 CAN: %3").arg(prg).arg(exe).arg(can);
}

int ShowBoardStatus(uint8_t unit, QString& line)
{
    uint32_t status = 0;
    if (ReadRegValue(unit, kRegBoardStatus, 2, status) != 0)
        return 1;
    BoardStatusWord = uint16_t(status);
    // The low half is cleared first, so in boot mode, where the mailbox is not read, it no longer
    // holds an old value.
    BoardMailboxStatus &= 0xFFFF0000u;
    const bool boot = BoardStatusWord & kStatusBootMode;
    if (!boot) {
        uint32_t mailbox = 0;
        if (ReadRegValue(unit, kRegMailboxStatus, 2, mailbox) != 0)
            return 1;
        BoardMailboxStatus = mailbox;
    }
    const QString read = BoardStatusLine(BoardStatusWord, BoardMailboxStatus, Settings.TargetBoard);
    if (!boot && !(BoardStatusWord & kStatusExecuting)) {
        uint32_t counter = 0;
        // The counter is read from unit BoardNodeId, not from unit, and only while the program is
        // not executing.
        if (ReadRegValue(uint8_t(Settings.BoardNodeId), kRegProgramCounter, 1, counter) != 0)
            return 1;
        ProgramCounter = counter;
    }
    // line is set only at the end, so a failed read leaves it unchanged, even though the globals
    // set before the failure stay updated.
    line = read;
    return 0;
}
