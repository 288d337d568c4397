/*
 * Numbers each terminal line from a counter kept in this file, hands the line to the output, then
 * runs the message loop once.
 */
#include "terminal/reply/TermPrint.h"

#include "platform/Pump.h"

namespace {
int g_lineCounter = 0;
} // namespace

void PrintTerminalLine(TerminalOutput& output, const QString& text, TermColour colour)
{
    const QString line = QStringLiteral("%1 : ").arg(g_lineCounter, 4, 10, QLatin1Char('0')) + text;
    output.AppendTerminalLine(line, colour);
    ++g_lineCounter;
    ProcessMessages();
}

int TerminalLineCounter() { return g_lineCounter; }

void ResetTerminalLineCounter() { g_lineCounter = 0; }
