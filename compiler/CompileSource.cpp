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

// The outcome takes why an output could not be put in place, or why its
// folder could not be synced.
void NoteCommit(const FileReplacement& file, CompileOutcome& outcome)
{
    outcome.OutputError = file.Error();
    outcome.FolderSyncError = file.FolderSyncError();
}

int CommitOutput(FileReplacement& file, bool syncFolder, CompileOutcome& outcome)
{
    const bool placed = file.Commit(syncFolder);
    NoteCommit(file, outcome);
    return placed ? CompileOk : ErrOpenFile;
}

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

// The listing, then (unless listing-only) the image; the outcome takes the
// last path tried and the image's size. The image is built and written while
// the listing is on its way to the disk, and each is put in place once its
// bytes are there: the listing first, as before, and a listing that cannot be
// put in place leaves the older image too.
int WriteOutputs(const SourceLines& lines, const CompileJob& job, const CompileProgressFn& progress,
                 CompileOutcome& outcome)
{
    std::string& lastOutput = outcome.LastOutputPath;
    // Both paths are fixed before the listing makes its folder the current directory.
    const std::string listingPath = AbsoluteCleanPath(ListingPathOf(job.OutputBase));
    const std::string imagePath = AbsoluteCleanPath(ImagePathOf(job.OutputBase));
    const CompileStamp stamp = TakeCompileStamp();
    lastOutput = listingPath;
    std::optional<FileReplacement> listing;
    if (const int error = WriteListingFile(lines, listingPath, stamp, progress, listing, &outcome.OutputError);
        error != CompileOk)
        return error;
    if (job.ListingOnly)
        return CommitOutput(*listing, true, outcome);
    lastOutput = imagePath;
    const std::string comment = g_passes.Comment();
    const std::string sourceName = AnsiFromUtf8(FileNamePart(job.OutputBase));
    ImageHeaderInfo header;
    header.Comment = comment;
    header.PwdFileValue = g_passes.PwdFile();
    header.SourceName = sourceName;
    header.Stamp = stamp;
    int error = BuildObjectImage(header, BoardImageLimit(job.Board), progress);
    std::optional<FileReplacement> image;
    std::string imageError;
    if (error == CompileOk)
        error = WriteObjectImageFile(imagePath, image, &imageError);
    // Both are in one folder: the image's commit syncs it for the listing too.
    const bool imageFollows = error == CompileOk;
    if (CommitOutput(*listing, !imageFollows, outcome) != CompileOk) {
        lastOutput = listingPath;
        return ErrOpenFile;
    }
    outcome.OutputError = imageError;
    if (imageFollows) {
        error = CommitObjectImage(*image);
        NoteCommit(*image, outcome);
        if (error != CompileOk)
            static_cast<void>(SyncFolderOf(listingPath)); // the compile has failed already
    }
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
