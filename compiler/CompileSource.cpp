#include "compiler/CompileSource.h"

#include "compiler/AnsiText.h"
#include "compiler/CompileStamp.h"
#include "compiler/CompilerErrors.h"
#include "compiler/Listing.h"
#include "compiler/ObjectImage.h"
#include "compiler/OutputNames.h"
#include "compiler/PassState.h"
#include "compiler/SymbolTables.h"
#include "compiler/Tokens.h"

namespace {

CompilerPasses g_passes = RealCompilerPasses();

void KeepCompiledCounts()
{
    CompiledLastDef = LastDef;
    CompiledLastLabel = LastLabel;
    LastVarSum = (LastIntVar != -1 || LastRealVar != -1) ? 1 : 0;
    CompiledLastCode = LastCode;
}

int RunPasses(const SourceLines& lines, int& errorLine, const CompileProgressFn& progress)
{
    const TokenMemory tokens(lines); // the code pass reads the lines the declarations pass split
    ClearCompileTables();
    g_passes.Reset();
    if (const int error = g_passes.Declarations(lines, errorLine, progress); error != CompileOk)
        return error;
    PrepareCodeRecords(LastCode + 1);
    LastCode = -1;
    if (const int error = g_passes.Code(lines, errorLine, progress); error != CompileOk)
        return error;
    KeepCompiledCounts();
    return CompileOk;
}

int WriteImage(const std::string& imagePath, std::string_view outputBase, uint32_t board, const CompileStamp& stamp,
               const CompileProgressFn& progress)
{
    const std::string comment = g_passes.Comment();
    const std::string sourceName = AnsiFromUtf8(FileNamePart(outputBase));
    ImageHeaderInfo header;
    header.Comment = comment;
    header.PwdFileValue = g_passes.PwdFile();
    header.SourceName = sourceName;
    header.Stamp = stamp;
    return MakeObjectImageFile(imagePath, header, BoardImageLimit(board), progress);
}

// The listing, then (unless listing-only) the image; the outcome takes the
// last path tried and the image's size.
int WriteOutputs(const SourceLines& lines, const CompileJob& job, const CompileProgressFn& progress,
                 CompileOutcome& outcome)
{
    std::string& lastOutput = outcome.LastOutputPath;
    // Both paths are fixed before the listing makes its folder the current directory.
    const std::string listingPath = AbsoluteCleanPath(ListingPathOf(job.OutputBase));
    const std::string imagePath = AbsoluteCleanPath(ImagePathOf(job.OutputBase));
    const CompileStamp stamp = TakeCompileStamp();
    lastOutput = listingPath;
    if (const int error = WriteListing(lines, listingPath, stamp, progress); error != CompileOk)
        return error;
    if (job.ListingOnly)
        return CompileOk;
    lastOutput = imagePath;
    const int error = WriteImage(imagePath, job.OutputBase, job.Board, stamp, progress);
    outcome.ImageSize = ObjectImageLast;
    return error;
}

} // namespace

CompilerPasses RealCompilerPasses()
{
    CompilerPasses passes;
    passes.Reset = ResetPassState;
    passes.Declarations = RunDeclarationsPass;
    passes.Code = RunCodePass;
    passes.OpenBlocks = OpenBlockError;
    passes.Comment = [] { return std::string(ProgramCommentText()); };
    passes.PwdFile = ProgramPwdFileValue;
    return passes;
}

void SetCompilerPasses(CompilerPasses passes) { g_passes = std::move(passes); }

CompileOutcome CompileSource(const SourceLines& lines, const CompileJob& job)
{
    CompileOutcome outcome;
    const CompileProgressFn progress = job.Progress ? job.Progress : CompileProgressFn([](int) {});
    outcome.Error = RunPasses(lines, outcome.ErrorLine, progress);
    outcome.HasCode = LastCode != -1;
    if (outcome.Error != CompileOk || job.CheckOnly)
        return outcome;
    outcome.Error = g_passes.OpenBlocks(outcome.ErrorLine);
    if (outcome.Error != CompileOk)
        return outcome;
    outcome.ErrorLine = 0;
    outcome.Error = WriteOutputs(lines, job, progress, outcome);
    return outcome;
}
