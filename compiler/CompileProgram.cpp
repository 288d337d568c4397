#include "compiler/CompileProgram.h"

#include "app/Settings.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileStamp.h"
#include "compiler/CompilerErrors.h"
#include "compiler/Listing.h"
#include "compiler/ObjectImage.h"
#include "compiler/OutputPaths.h"
#include "compiler/PassState.h"
#include "compiler/SymbolTables.h"
#include "platform/Pump.h"
#include "platform/TextFile.h"

#include <QFileInfo>

namespace {

ProgramSourceProvider g_source;
CompileProgressView* g_view = nullptr;
CompilerPasses g_passes = RealCompilerPasses();
bool g_running = false;

class RunningFlag {
public:
    RunningFlag() { g_running = true; }
    ~RunningFlag() { g_running = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};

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
    OutputBasePath = CurrentFileName;
    if (g_view)
        g_view->ShowFileName(PathFileName(CurrentFileName));
    OutputBasePath = OutputBaseFor(OutputBasePath);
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
    ClearCompileTables();
    g_passes.Reset();
    if (const int error = g_passes.Declarations(lines, errorLine, progress); error != CompileOk)
        return error;
    LastCode = -1;
    if (const int error = g_passes.Code(lines, errorLine, progress); error != CompileOk)
        return error;
    KeepCompiledCounts();
    return CompileOk;
}

int WriteImage(const QString& imagePath, const CompileStamp& stamp, const CompileProgressFn& progress)
{
    const std::string comment = g_passes.Comment();
    const QByteArray sourceName = ToAnsi(PathFileName(OutputBasePath));
    ImageHeaderInfo header;
    header.Comment = comment;
    header.PwdFileValue = g_passes.PwdFile();
    header.SourceName = std::string_view(sourceName.constData(), size_t(sourceName.size()));
    header.Stamp = stamp;
    ScratchPath = imagePath;
    return MakeObjectImageFile(imagePath, header, BoardImageLimit(Settings.TargetBoard), progress);
}

int WriteOutputs(const SourceLines& lines, bool listingOnly, const CompileProgressFn& progress)
{
    // Both paths are fixed before the listing makes its folder the current directory.
    const QString listingPath = QFileInfo(ListingPathFor(OutputBasePath)).absoluteFilePath();
    const QString imagePath = QFileInfo(ImagePathFor(OutputBasePath)).absoluteFilePath();
    const CompileStamp stamp = TakeCompileStamp();
    ScratchPath = listingPath;
    if (const int error = WriteListing(lines, listingPath, stamp, progress); error != CompileOk)
        return error;
    if (listingOnly)
        return CompileOk;
    return WriteImage(imagePath, stamp, progress);
}

} // namespace

void SetProgramSource(ProgramSourceProvider provider) { g_source = std::move(provider); }

SourceLines ProgramSourceLines() { return g_source ? g_source() : SourceLines{}; }

void SetCompileProgressView(CompileProgressView* view) { g_view = view; }

CompileProgressView* CompileProgressViewInUse() { return g_view; }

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

bool CompileRunning() { return g_running; }

int CompileProgram(int& errorLine, bool checkOnly, bool listingOnly)
{
    errorLine = 0;
    if (g_running)
        return ErrCompilerBusy;
    const RunningFlag running;
    if (!checkOnly)
        TakeOutputBase();
    const SourceLines lines = ProgramSourceLines();
    const CompileProgressFn progress = checkOnly ? CompileProgressFn([](int) {}) : CompileProgressFn(ShowProgress);
    if (const int error = RunPasses(lines, errorLine, progress); error != CompileOk)
        return error;
    if (checkOnly)
        return CompileOk;
    if (const int error = g_passes.OpenBlocks(errorLine); error != CompileOk)
        return error;
    errorLine = 0;
    return WriteOutputs(lines, listingOnly, progress);
}
