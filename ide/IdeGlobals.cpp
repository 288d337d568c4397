/*
 * Holds the hand-over globals and the installed program text. When the text has a line getter, it
 * also gives the compiler a snapshot provider. ResetIdeGlobals restores the start-up values,
 * including the compile context.
 */
#include "ide/IdeGlobals.h"

#include "compiler/CompileProgram.h"
#include "platform/TextFile.h"

#include <algorithm>

MemoView* ActiveEditor = nullptr;
QString CodeToInsert;

uint8_t Untitled = 1;
uint8_t FileOpened = 0;
uint8_t OpenFromCommandLine = 0;
uint8_t Loading = 1;

namespace {
ProgramTextSource g_programText;

// Copies each line through ToAnsi into 8-bit strings at the moment of the call, so the compiler
// reads a fixed copy. A negative count reserves nothing.
SourceLines ProgramSourceSnapshot()
{
    SourceLines lines;
    const int count = ProgramLineCount();
    lines.reserve(size_t(std::max(count, 0)));
    for (int n = 0; n < count; ++n)
        lines.push_back(ToAnsi(ProgramLine(n)).toStdString());
    return lines;
}
} // namespace

void ResetIdeGlobals()
{
    ActiveEditor = nullptr;
    CodeToInsert.clear();
    ResetCompileContext();
    Untitled = 1;
    FileOpened = 0;
    OpenFromCommandLine = 0;
    Loading = 1;
}

void SetProgramText(ProgramTextSource source)
{
    g_programText = std::move(source);
    // Without a line getter the compiler gets no provider, rather than a snapshot of empty lines.
    SetProgramSource(g_programText.line ? ProgramSourceProvider(ProgramSourceSnapshot) : nullptr);
}

int ProgramLineCount() { return g_programText.lineCount ? g_programText.lineCount() : 0; }

QString ProgramLine(int n)
{
    // Checked against the count, so a getter without a count yields only empty text.
    if (!g_programText.line || n < 0 || n >= ProgramLineCount())
        return QString();
    return g_programText.line(n);
}
