#include "ide/IdeGlobals.h"

MemoView* ActiveEditor = nullptr;
QString CodeToInsert;
QString CurrentFileName = kNoNameFile;
QString OutputBasePath;
QString ScratchPath;

uint8_t Untitled = 1;
uint8_t FileOpened = 0;
uint8_t OpenFromCommandLine = 0;
uint8_t Loading = 1;

namespace {
ProgramTextSource g_programText;
}

void ResetIdeGlobals()
{
    ActiveEditor = nullptr;
    CodeToInsert.clear();
    CurrentFileName = kNoNameFile;
    OutputBasePath.clear();
    ScratchPath.clear();
    Untitled = 1;
    FileOpened = 0;
    OpenFromCommandLine = 0;
    Loading = 1;
}

void SetProgramText(ProgramTextSource source) { g_programText = std::move(source); }

int ProgramLineCount() { return g_programText.lineCount ? g_programText.lineCount() : 0; }

QString ProgramLine(int n)
{
    if (!g_programText.line || n < 0 || n >= ProgramLineCount())
        return QString();
    return g_programText.line(n);
}
