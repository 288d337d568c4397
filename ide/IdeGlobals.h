#pragma once
#include "compiler/CompileContext.h"

#include <QString>

#include <cstdint>
#include <functional>

class MemoView;

// The hand-over state of the development environment: the editor view that
// receives insertions, the text handed to the insert routine, the current
// source file and the paths shared with the compiler, and the document flags.
// All of it lives for the whole run, on the user-interface thread.

// The view that last got the focus or a click: where insertions, cursor moves
// and compile-error positions go. Editor1 at start and after "Single".
extern MemoView* ActiveEditor;
// Text that the code wizard, the pickers, the terminal and the Insert popup
// hand to the insert routine.
extern QString CodeToInsert;
// CurrentFileName, OutputBasePath and ScratchPath, which the compiler shares,
// live in compiler/CompileContext.h.

// Document flags.
extern uint8_t Untitled;            // 1: no file name yet, Save acts as Save As
extern uint8_t FileOpened;          // 1: the editor holds a file opened from disk
extern uint8_t OpenFromCommandLine; // 1: the first showing loads the command-line file
extern uint8_t Loading;             // 1 until the main window was first shown

// Back to the start-up values (tests).
void ResetIdeGlobals();

// The editor's program text as the compiler and the terminal read it, line by
// line. The main window installs its shared text; tests install their own.
// Installing one also makes it the compiler's program source (a snapshot of
// the lines as 8-bit text, taken when a compile starts).
struct ProgramTextSource {
    std::function<int()> lineCount;
    std::function<QString(int)> line;
};
void SetProgramText(ProgramTextSource source);
int ProgramLineCount();
// Line n (0-based) without its line end; empty outside the text.
QString ProgramLine(int n);
