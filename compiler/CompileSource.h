#pragma once
#include "compiler/Passes.h"

#include <cstdint>
#include <functional>
#include <string>

// One compile of a program text, without the program around it: no windows,
// no message processing, paths as UTF-8 text. The board family is the job's,
// whose tables the caller loaded (LoadBoardTables); the tables it compiles
// into are the global ones (compiler/SymbolTables.h).

// The passes that a compile runs, in this order: Reset, Declarations, Code,
// then (unless check-only) OpenBlocks; Comment and PwdFile fill the image
// header. The real passes are the default; tests install stand-ins that fill
// the tables themselves.
struct CompilerPasses {
    std::function<void()> Reset;
    std::function<int(const SourceLines&, int&, const CompileProgressFn&)> Declarations;
    std::function<int(const SourceLines&, int&, const CompileProgressFn&)> Code;
    std::function<int(int&)> OpenBlocks;
    std::function<std::string()> Comment;
    std::function<uint32_t()> PwdFile;
};
CompilerPasses RealCompilerPasses();
void SetCompilerPasses(CompilerPasses passes);

struct CompileJob {
    // The board family (kBoardKxr, kBoardQmz, kBoardXol): its image size limit.
    uint32_t Board = 0;
    // The tables only: nothing is written.
    bool CheckOnly = false;
    // The tables and the listing, no board image.
    bool ListingOnly = false;
    // The source path without the extension of its file name; the listing and
    // the image are this path with ".LST" and ".BOBJ", made absolute against
    // the current directory. Not used when check-only.
    std::string OutputBase;
    // How far the compile has come, 0..100 (may be empty).
    CompileProgressFn Progress;
};

struct CompileOutcome {
    // 0 or an index of CompilerErrorText.
    int Error = 0;
    // The 0-based line of the error (0 for errors of the listing and the image).
    int ErrorLine = 0;
    // The last output file the compile wrote or tried to write (empty when none).
    std::string LastOutputPath;
    // With ErrOpenFile: why that file could not be written, as the system words it.
    std::string OutputError;
    // The outputs are in place, but their folder could not be synced to the
    // disk: the system's cause (empty when it was synced).
    std::string FolderSyncError;
    // The board image's size in bytes once the image pass ran (ObjectImageLast):
    // the written image's size, or with ErrImageTooBig the bytes the image needs;
    // 0 when the compile ended before it.
    int32_t ImageSize = 0;
    // Whether the code pass left an instruction (LastCode is not -1).
    bool HasCode = false;
};

// The first error ends the compile: nothing after it is written, and files of
// an earlier compile stay as they were. The listing's folder becomes the
// current directory when the listing is written.
CompileOutcome CompileSource(const SourceLines& lines, const CompileJob& job);
