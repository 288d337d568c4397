#pragma once
#include "compiler/CompileSource.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

// The compiler's entry point for the program around it: the editor's text, the
// paths of compiler/CompileContext.h, the progress window and message
// processing; the compile itself is CompileSource (compiler/CompileSource.h).

// The program text: a snapshot of the editor's lines (8-bit, as the file holds
// them), taken once when a compile starts. The main window registers the
// provider; tests register their own. Without one a compile sees no lines.
using ProgramSourceProvider = std::function<SourceLines()>;
void SetProgramSource(ProgramSourceProvider provider);
SourceLines ProgramSourceLines();

// What a compile shows while it runs: the progress window, or a test's record.
class CompileProgressView {
public:
    virtual ~CompileProgressView() = default;
    // The file-name part of the source being compiled.
    virtual void ShowFileName(const QString& name) = 0;
    // How far the compile has come, 0..100.
    virtual void SetProgress(int percent) = 0;
};
// nullptr: a compile shows nothing. The caller keeps ownership.
void SetCompileProgressView(CompileProgressView* view);
CompileProgressView* CompileProgressViewInUse();

// What a compile of the program gives back.
struct ProgramCompile {
    // 0 or an index of CompilerErrorText.
    int Error = 0;
    // The 0-based editor line of the error (0 for errors of the listing and the image).
    int ErrorLine = 0;
    // The board image's size in bytes once the image pass ran: the written
    // image's, or with ErrImageTooBig what the image needs (else 0).
    int32_t ImageSize = 0;
    // Whether the program holds an instruction.
    bool HasCode = false;
    // The files a compile without error wrote (empty when it wrote none):
    // OutputBasePath + ".LST" and, for a full compile, + ".BOBJ".
    QString ListingPath;
    QString ImagePath;
    // With ErrOpenFile: the output file that could not be written and the
    // system's cause.
    QString FailedFile;
    QString FailureCause;
};

// Compiles the program source for the board family in Settings.TargetBoard:
//   checkOnly: the tables only (the symbol lists); nothing is shown or written
//              and OutputBasePath stays as it is;
//   listingOnly: the tables and the listing;
//   neither: the tables, the listing and the board image.
// The first error ends the compile: nothing after it is written, and files of
// an earlier compile stay as they were. While the passes run, pending messages
// are processed every 32 lines (not in check-only mode), user input excepted;
// a compile asked for meanwhile is refused with ErrCompilerBusy. A compile
// whose outputs are in place but whose folder could not be synced tells it in
// a box.
ProgramCompile CompileProgram(bool checkOnly, bool listingOnly);

// Whether a compile is running (its message processing is on the stack).
bool CompileRunning();
