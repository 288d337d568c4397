#include "compiler/BoardTables.h"
#include "terminal/command/ExecTermCommand.h"

#include "link/BoardState.h"
#include "link/TermCommand.h"
#include "platform/Pump.h"
#include "terminal/reply/TermPrint.h"
#include "terminal/reply/TermReply.h"

#include <cstring>

int ExecTermCommand(TerminalOutput& output)
{
    BuildTermCommand(TermCmdOpcode, InstructionOperandCount(TermCmdOpcode));
    // The echo line lets other handlers run, and one of them may send a
    // command of its own meanwhile: this command's frame is kept here and put
    // back before it goes out.
    char frame[kTermFrameCapacity];
    std::memcpy(frame, TermCmdFrame, sizeof frame);
    PrintTermMessage(output, true);
    std::memcpy(TermCmdFrame, frame, sizeof frame);
    const int result = SendTermCommand();
    switch (result) {
    case 0: break;
    case 1:
        PrintTerminalLine(output, QStringLiteral("<< SYSTEM NOT RESPONDING. COMMAND NOT EXECUTED"), TermColour::Red);
        break;
    case kTermFrameTooLong:
        PrintTerminalLine(output, QStringLiteral("<< COMMAND TOO LONG FOR THE BOARD. COMMAND NOT EXECUTED"), TermColour::Red);
        break;
    default:
        PrintTerminalLine(output, QStringLiteral("<< TRANSMISSION ERROR. COMMAND NOT EXECUTED"), TermColour::Red);
        break;
    }
    ProcessMessages();
    return result;
}
