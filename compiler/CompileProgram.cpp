/*
 * Runs a compile of the program source for the board chosen in the settings and turns its outcome
 * into a ProgramCompile for the user interface. The source lines come from a provider registered
 * with SetProgramSource, and progress goes to a view registered with SetCompileProgressView; both
 * are optional, and with no provider the source is empty. A flag held for the length of
 * CompileProgram makes a nested call, such as one reached while messages are pumped during
 * progress, fail with ErrCompilerBusy.
 */
#include "compiler/CompileProgram.h"

#include "platform/settings/SettingsRecord.h"
#include "compiler/CompileContext.h"
#include "compiler/CompilerErrors.h"
#include "compiler/OutputPaths.h"
#include "platform/Pump.h"
#include "platform/TextFile.h"

namespace {

ProgramSourceProvider g_source;
CompileProgressView* g_view = nullptr;
bool g_running = false;

// Sets g_running for its lifetime and clears it on every way out of the scope, early returns
// included.
class RunningFlag {
public:
    RunningFlag() { g_running = true; }
    ~RunningFlag() { g_running = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

QString FromLocal(const std::string& text) { return QString::fromLocal8Bit(text.data(), qsizetype(text.size())); }

// Moves the progress bar and lets the window repaint.
void ShowProgress(int percent)
{
    if (g_view)
        g_view->SetProgress(percent);
    ProcessMessagesExceptInput();
}

// The source file's output base, and its name in the progress window.
void TakeOutputBase()
{
    // The file name is shown from the full source path before OutputBasePath is replaced by its
    // output base.
    OutputBasePath = CurrentFileName;
    if (g_view)
        g_view->ShowFileName(PathFileName(CurrentFileName));
    OutputBasePath = OutputBaseFor(OutputBasePath);
}

} // namespace

void SetProgramSource(ProgramSourceProvider provider) { g_source = std::move(provider); }

SourceLines ProgramSourceLines() { return g_source ? g_source() : SourceLines{}; }

void SetCompileProgressView(CompileProgressView* view) { g_view = view; }

CompileProgressView* CompileProgressViewInUse() { return g_view; }

bool CompileRunning() { return g_running; }

ProgramCompile CompileProgram(bool checkOnly, bool listingOnly)
{
    ProgramCompile result;
    if (g_running) {
        result.Error = ErrCompilerBusy;
        return result;
    }
    const RunningFlag running;
    CompileJob job;
    job.Board = Settings.TargetBoard;
    job.CheckOnly = checkOnly;
    job.ListingOnly = listingOnly;
    // A check-only compile gets no output base and no progress callback, and leaves OutputBasePath
    // unchanged.
    if (!checkOnly) {
        TakeOutputBase();
        job.OutputBase = OutputBasePath.toStdString();
        job.Progress = ShowProgress;
    }
    const CompileOutcome outcome = CompileSource(ProgramSourceLines(), job);
    result.Error = outcome.Error;
    result.ErrorLine = outcome.ErrorLine;
    result.ImageSize = outcome.ImageSize;
    result.HasCode = outcome.HasCode;
    if (outcome.Error == CompileOk && !checkOnly) {
        result.ListingPath = ListingPathFor(OutputBasePath);
        if (!listingOnly)
            result.ImagePath = ImagePathFor(OutputBasePath);
    }
    // Only a failure to open an output file reports which file failed and the cause.
    if (outcome.Error == ErrOpenFile) {
        result.FailedFile = QString::fromStdString(outcome.LastOutputPath);
        result.FailureCause = FromLocal(outcome.OutputError);
    }
    if (outcome.Error == CompileOk) // the last output's commit synced the folder of both
        TellFolderNotSynced(QString::fromStdString(outcome.LastOutputPath), FromLocal(outcome.FolderSyncError));
    return result;
}
