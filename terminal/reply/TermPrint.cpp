#include "terminal/reply/TermPrint.h"

#include "platform/Pump.h"

namespace {
TerminalOutput* g_output = nullptr;
int g_lineCounter = 0;
} // namespace

void SetTerminalOutput(TerminalOutput* output) { g_output = output; }

void PrintTerminalLine(const QString& text, TermColour colour)
{
    const QString line = QStringLiteral("%1 : ").arg(g_lineCounter, 4, 10, QLatin1Char('0')) + text;
    if (g_output)
        g_output->AppendTerminalLine(line, colour);
    ++g_lineCounter;
    ProcessMessages();
}

int TerminalLineCounter() { return g_lineCounter; }

void ResetTerminalLineCounter() { g_lineCounter = 0; }
