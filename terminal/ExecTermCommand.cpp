/*
 * Builds and echoes the current terminal command, then sends it, printing a red line that names
 * the reason when sending fails.
 */
#include "terminal/ExecTermCommand.h"

#include "link/BoardState.h"
#include "link/TermCommand.h"
#include "platform/Pump.h"
#include "terminal/TermPrint.h"
#include "terminal/TermReply.h"

int ExecTermCommand()
{
    BuildTermCommand(TermCmdOpcode);
    PrintTermMessage(true);
    const int result = SendTermCommand();
    // 0 means sent and 1 means no reply; any other code except kTermFrameTooLong counts as a
    // transmission error. The result is passed back unchanged.
    switch (result) {
    case 0: break;
    case 1:
        PrintTerminalLine(QStringLiteral("<< SYSTEM NOT RESPONDING. COMMAND NOT EXECUTED"), TermColour::Red);
        break;
    case kTermFrameTooLong:
        PrintTerminalLine(QStringLiteral("<< COMMAND TOO LONG FOR THE BOARD. COMMAND NOT EXECUTED"), TermColour::Red);
        break;
    default:
        PrintTerminalLine(QStringLiteral("<< TRANSMISSION ERROR. COMMAND NOT EXECUTED"), TermColour::Red);
        break;
    }
    // Pending events are processed before returning, whatever the result.
    ProcessMessages();
    return result;
}
