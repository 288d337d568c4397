// The compile driver: its modes, the order of its steps, what it leaves for
// the other windows, its error texts and lines, its progress and its files.
// Stand-in passes fill the tables as the real ones would.
#include "CompilerFixture.h"
#include "TableBuilders.h"

#include "compiler/CompilerErrors.h"
#include "platform/FileReplace.h"
#include "compiler/Listing.h"
#include "compiler/OutputPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A progress window that records what it was shown.
class RecordingView : public CompileProgressView {
public:
    // Records each name in the order the driver shows it.
    void ShowFileName(const QString& name) override { names << name; }
    // Keeps every percent value, so the exact sequence can be compared.
    void SetProgress(int percent) override { positions.push_back(percent); }
    QStringList names;
    std::vector<int> positions;
};

class CompileProgramTest : public CompilerFixture {
protected:
    // The stub passes fill the tables the way the real passes would, and they count their runs, so
    // tests can see which passes ran.
    void SetUp() override
    {
        CompilerFixture::SetUp();
        CurrentFileName = Path(QStringLiteral("prog.mrv"));
        source = {"VAR", "X : INT := 3;", "END_VAR", "X := 1;", "BREAK;"};
        passes = RealCompilerPasses();
        passes.Declarations = [this](const SourceLines& lines, int& line, const CompileProgressFn& progress) {
            ++declarationRuns;
            for (size_t i = 0; i < lines.size(); i += 32)
                progress(int(i * 33 / lines.size()));
            if (declarationError) {
                line = 4;
                return declarationError;
            }
            AddIntVar("X", TypeInt, 3);
            return int(CompileOk);
        };
        // Adds records SET records, two by default, each with two operands. It reports no
        // progress.
        passes.Code = [this](const SourceLines&, int&, const CompileProgressFn&) {
            ++codeRuns;
            for (int i = 0; i < records; ++i)
                AddCode(3, "SET", {Int(Tvar, 0), Int(Tsnt, 1)});
            return int(CompileOk);
        };
        // Reads both members at call time, so a test can change them without calling Install
        // again.
        passes.OpenBlocks = [this](int& line) {
            line = openBlockLine;
            return openBlockError;
        };
        // The comment text and the password number end up in the image header, where the full
        // compile test checks them.
        passes.Comment = [] { return std::string("Sorter"); };
        passes.PwdFile = [] { return uint32_t(77); };
        Install();
    }
    // Needed after a test replaces a lambda in passes, because the driver only knows the set
    // handed to it here.
    void Install() { SetCompilerPasses(passes); }

    // Keeps the whole result and its error line in members, for checks on paths, sizes and
    // failures.
    int Compile(bool checkOnly, bool listingOnly)
    {
        result = CompileProgram(checkOnly, listingOnly);
        line = result.ErrorLine;
        return result.Error;
    }
    QString Listing() const { return Path(QStringLiteral("prog.LST")); }
    QString Image() const { return Path(QStringLiteral("prog.BOBJ")); }
    void WritePreviousFiles()
    {
        ASSERT_TRUE(WriteFileAtomically(Listing(), "old listing"));
        ASSERT_TRUE(WriteFileAtomically(Image(), "old image"));
    }

    CompilerPasses passes;
    ProgramCompile result;
    int line = 0;
    int declarationRuns = 0;
    int codeRuns = 0;
    int declarationError = 0;
    int records = 2;
    int openBlockError = 0;
    int openBlockLine = 0;
};

// Every code below kCompilerErrorCount must keep its exact text, spelling included.
TEST(CompilerErrorTexts, AreTheThirtyMessagesOfTheCompiler)
{
    const char* const expected[kCompilerErrorCount] = {
        "No error", "Not enough memory", "Name already exists", "Max variables number reached",
        "Not valid data type", "Syntax error", "Not valid assignement", "Label already exist",
        ": Missing on label name", "Too many labels", "Too many commands", "Not defined variable or object",
        "Not defined label", "IF without THEN", "Unrecognized command", "Open file error",
        "Compiler not found!", "Missing ; at end of line", "Missing END_VAR pragma", "ELSE without IF",
        "Too much nested IF/WHILE/FOR", "Missing END_IF", "END_IF without IF", "END_WHILE without WHILE",
        "WHILE without END_WHILE", "FOR without END_FOR", "END_FOR without FOR", "EXIT not allowed here",
        "Object file too BIG!!", "Name too long (max 40 characters)!!",
    };
    for (int code = 0; code < kCompilerErrorCount; ++code)
        EXPECT_STREQ(CompilerErrorText[code], expected[code]) << code;
    // These two named codes reuse texts that are already in the table.
    EXPECT_STREQ(CompilerErrorText[ErrImageTooBig], "Object file too BIG!!");
    EXPECT_STREQ(CompilerErrorText[ErrCompilerBusy], "Compiler not found!");
}

TEST(OutputPaths, TheExtensionOfTheFileNameIsRemoved)
{
    const struct {
        const char* source;
        const char* base;
    } cases[] = {
        {"/a/prog.mrv", "/a/prog"},
        {"/a/b.c/prog", "/a/b.c/prog"},       // a dot in a folder name is no extension
        {"/a/b.c/prog.mrv", "/a/b.c/prog"},
        {"/a/prog.tar.mrv", "/a/prog.tar"},   // only the last extension
        {"/a/prog", "/a/prog"},
        {"prog", "prog"},
        {"NoName00.MRV", "NoName00"},
        {"C:\\work.d\\prog", "C:\\work.d\\prog"},
        {"C:\\work\\prog.MRV", "C:\\work\\prog"},
        {"/a/prog.", "/a/prog"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutputBaseFor(QString::fromUtf8(c.source)), QString::fromUtf8(c.base)) << c.source;
    }
    // The output extensions are upper case and are added to the base path without a dot check.
    EXPECT_EQ(ListingPathFor(QStringLiteral("/a/prog")), QStringLiteral("/a/prog.LST"));
    EXPECT_EQ(ImagePathFor(QStringLiteral("/a/prog")), QStringLiteral("/a/prog.BOBJ"));
    EXPECT_EQ(PathFileName(QStringLiteral("/a/b.c/prog.mrv")), QStringLiteral("prog.mrv"));
    // A drive letter without a slash also ends the folder part.
    EXPECT_EQ(PathFileName(QStringLiteral("C:prog.mrv")), QStringLiteral("prog.mrv"));
}

TEST_F(CompileProgramTest, AFullCompileWritesListingAndImageBesideTheSource)
{
    ASSERT_EQ(Compile(false, false), CompileOk);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(OutputBasePath, Path(QStringLiteral("prog")));
    EXPECT_EQ(result.ListingPath, Listing());
    EXPECT_EQ(result.ImagePath, Image());
    EXPECT_TRUE(result.HasCode);
    // The listing opens with a banner of spaces and asterisks and names its own full path in the
    // local 8-bit encoding, ending in CRLF.
    EXPECT_TRUE(Bytes(Listing()).startsWith("                       ****"));
    EXPECT_TRUE(Bytes(Listing()).contains("       FILE: " + Listing().toLocal8Bit() + "\r\n"));
    const QByteArray image = Bytes(Image());
    // The file on disk always has the fixed ObjectFileSize, while ObjectImageLast counts only the
    // part the program uses.
    ASSERT_EQ(image.size(), ObjectFileSize);
    // The header size plus what the two SET records and their operands need.
    EXPECT_EQ(ObjectImageLast, 0x114 + 2 * 8 + 2 * 2 * 5);
    EXPECT_EQ(result.ImageSize, ObjectImageLast);
    // The comment text is followed by its terminating zero, so 7 bytes are compared.
    EXPECT_EQ(image.mid(2, 7), QByteArray("Sorter", 7));
    EXPECT_EQ(image.mid(0x82, 45), QByteArray("prog.MRV Date: 05-03-2024 Time: 14:07:09 Ck:", 45));
    EXPECT_EQ(uint8_t(image[0x106]), 77);
}

TEST_F(CompileProgramTest, WithoutTheWaitForTheDiskTheSameFilesAreWritten)
{
    ASSERT_EQ(Compile(false, false), CompileOk);
    const QByteArray listing = Bytes(Listing());
    const QByteArray image = Bytes(Image());
    ASSERT_TRUE(QFile::remove(Listing()));
    // The flag is restored before the assertion, so a failing compile cannot leave it off for
    // later tests.
    FileReplaceFlushes = false;
    const int code = Compile(false, false);
    FileReplaceFlushes = true;
    ASSERT_EQ(code, CompileOk);
    EXPECT_EQ(Bytes(Listing()), listing);
    EXPECT_EQ(Bytes(Image()), image);
}

TEST_F(CompileProgramTest, CheckOnlyBuildsTheTablesAndTouchesNoFile)
{
    // A base set beforehand shows that check-only leaves OutputBasePath alone.
    OutputBasePath = QStringLiteral("/earlier/base");
    RecordingView view;
    SetCompileProgressView(&view);
    int pumps = 0;
    SetProcessMessagesHook([&pumps] { ++pumps; });
    // With 100 lines the stub reports progress four times, yet in check-only mode none of it
    // reaches the view or the pump.
    source.resize(100, "BREAK;");
    ASSERT_EQ(Compile(true, false), CompileOk);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(OutputBasePath, QStringLiteral("/earlier/base"));
    EXPECT_FALSE(QFile::exists(Listing()));
    EXPECT_FALSE(QFile::exists(Image()));
    EXPECT_TRUE(result.ListingPath.isEmpty());
    EXPECT_TRUE(result.ImagePath.isEmpty());
    EXPECT_TRUE(result.HasCode);
    EXPECT_EQ(pumps, 0);
    EXPECT_TRUE(view.names.isEmpty());
    EXPECT_TRUE(view.positions.empty());
    // Two SET records give a last index of 1, and one variable gives a sum of 1.
    EXPECT_EQ(CompiledLastCode, 1);
    EXPECT_EQ(LastVarSum, 1);
}

TEST_F(CompileProgramTest, ListingOnlyLeavesThePreviousImageAlone)
{
    WritePreviousFiles();
    ASSERT_EQ(Compile(false, true), CompileOk);
    EXPECT_NE(Bytes(Listing()), "old listing");
    EXPECT_EQ(Bytes(Image()), "old image");
    EXPECT_EQ(result.ListingPath, Listing());
    EXPECT_TRUE(result.ImagePath.isEmpty()); // no image was written
}

TEST_F(CompileProgramTest, CountsAreKeptForTheSymbolListsAndTheTerminal)
{
    passes.Declarations = [](const SourceLines&, int&, const CompileProgressFn&) {
        AddDef("K1", "K1", TypeInt);
        AddDef("K2", "K2", TypeInt);
        AddLabel("L1", "L1", 0, 0);
        return int(CompileOk);
    };
    Install();
    ASSERT_EQ(Compile(true, false), CompileOk);
    EXPECT_EQ(CompiledLastCode, 1);
    // The Compiled counts are last indexes: two constants give 1, one label gives 0.
    EXPECT_EQ(CompiledLastDef, 1);
    EXPECT_EQ(CompiledLastLabel, 0);
    EXPECT_EQ(LastVarSum, 0); // constants and labels are no variables

    passes.Declarations = [](const SourceLines&, int&, const CompileProgressFn&) {
        AddRealVar("R", 1.0f);
        return int(CompileOk);
    };
    passes.Code = [](const SourceLines&, int&, const CompileProgressFn&) { return int(CompileOk); };
    Install();
    ASSERT_EQ(Compile(false, false), CompileOk);
    // With no records the last index is -1, and the image holds only its header.
    EXPECT_EQ(CompiledLastCode, -1);
    EXPECT_FALSE(result.HasCode);
    EXPECT_EQ(LastVarSum, 1);
    EXPECT_TRUE(QFile::exists(Listing())); // a program without code still gets both files
    EXPECT_EQ(ObjectImageLast, kImageHeaderSize);
    EXPECT_EQ(result.ImageSize, kImageHeaderSize);
}

TEST_F(CompileProgramTest, EveryCompileStartsFromClearedTables)
{
    ASSERT_EQ(Compile(false, false), CompileOk);
    ASSERT_EQ(Compile(false, false), CompileOk);
    // Without the clearing, a second compile would leave LastCode at 3 and LastIntVar at 1.
    EXPECT_EQ(LastCode, 1);
    EXPECT_EQ(LastIntVar, 0);
}

TEST_F(CompileProgramTest, APassErrorEndsTheCompileAtItsLineAndWritesNothing)
{
    WritePreviousFiles();
    declarationError = ErrUndefinedName;
    Install();
    EXPECT_EQ(Compile(false, false), ErrUndefinedName);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(codeRuns, 0);
    EXPECT_EQ(Bytes(Listing()), "old listing");
    EXPECT_EQ(Bytes(Image()), "old image");
    EXPECT_TRUE(result.ListingPath.isEmpty());
    EXPECT_TRUE(result.ImagePath.isEmpty());
    EXPECT_EQ(CompiledLastCode, -1); // not copied from a failed compile
}

TEST_F(CompileProgramTest, UnclosedBlocksAreAnErrorOnlyWhenFilesAreWanted)
{
    WritePreviousFiles();
    openBlockError = ErrMissingEndIf;
    openBlockLine = 3;
    // Check-only ignores the open IF. Both file modes report it at the line the stub gives.
    ASSERT_EQ(Compile(true, false), CompileOk);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(Compile(false, false), ErrMissingEndIf);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(Compile(false, true), ErrMissingEndIf);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(Bytes(Listing()), "old listing");
    EXPECT_EQ(Bytes(Image()), "old image");
}

TEST_F(CompileProgramTest, TheImageLimitFollowsTheBoardFamily)
{
    // 7680 IF records of five double-word operands: 300 KiB and 276 bytes.
    passes.Code = [](const SourceLines&, int&, const CompileProgressFn&) {
        // 7680 records of 40 bytes are 307200 bytes, and adding the 276-byte header gives the
        // expected size.
        for (int i = 0; i < 7680; ++i)
            AddCode(0, "IF", {Int(Tdint, 1 << 20), Int(Tdint, 1 << 20), Int(Tdint, 1 << 20), Int(Tdint, 1 << 20),
                              Int(Tdint, 1 << 20)});
        return int(CompileOk);
    };
    Install();
    UseBoard(kBoardQmz);
    ASSERT_EQ(Compile(false, false), CompileOk);
    EXPECT_EQ(ObjectImageLast, 300 * 1024 + 276);
    const QByteArray qmzImage = Bytes(Image());

    // The same program is too big for this board. The size it needs is still reported, and the
    // earlier image stays.
    UseBoard(kBoardKxr);
    EXPECT_EQ(Compile(false, false), ErrImageTooBig);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(ObjectImageLast, 300 * 1024 + 276); // what the program would need
    EXPECT_EQ(result.ImageSize, 300 * 1024 + 276);
    EXPECT_TRUE(result.ImagePath.isEmpty());
    EXPECT_EQ(Bytes(Image()), qmzImage);
}

TEST_F(CompileProgramTest, AnOutputFolderThatCannotBeCreatedIsAnOpenError)
{
    // Creating a plain file named file makes the output folder below it impossible to create.
    QFile blocker(Path(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CurrentFileName = Path(QStringLiteral("file/prog.mrv")); // a folder below a plain file
    EXPECT_EQ(Compile(false, false), ErrOpenFile);
    EXPECT_EQ(line, 0);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("file/prog.LST"))));
}

// An output that cannot be written (a folder stands where it goes): a
// listing that fails leaves the older image as it was, an image that fails
// comes after the new listing is in place.
TEST_F(CompileProgramTest, AnOutputThatCannotBeWrittenKeepsTheOrderOfTheOutputs)
{
    for (const bool listingFails : {true, false}) {
        SCOPED_TRACE(listingFails ? "listing" : "image");
        // Clears the folder made in the previous round, which would otherwise block writing the
        // older files.
        QDir(Listing()).removeRecursively();
        QDir(Image()).removeRecursively();
        WritePreviousFiles();
        const QString blocked = listingFails ? Listing() : Image();
        ASSERT_TRUE(QFile::remove(blocked));
        ASSERT_TRUE(QDir().mkdir(blocked));
        EXPECT_EQ(Compile(false, false), ErrOpenFile);
        EXPECT_EQ(line, 0);
        EXPECT_TRUE(QFileInfo(blocked).isDir());
        if (listingFails)
            EXPECT_EQ(Bytes(Image()), "old image");
        else
            EXPECT_TRUE(Bytes(Listing()).contains("prog.LST")) << "the new listing, which names its file";
        // Temporary outputs match prog.*.*, and none may remain after a failure.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("prog.*.*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList())
            << "no temporary file is left";
    }
}

// A full disk at any step of either output: a listing that fails leaves both
// older files, an image that fails leaves the older image after the new listing.
TEST_F(CompileProgramTest, AFailedWriteFlushOrRenameKeepsTheOlderOutput)
{
    for (const FileStep step : {FileStep::Write, FileStep::Flush, FileStep::Rename})
        for (const bool listingFails : {true, false}) {
            SCOPED_TRACE(int(step));
            SCOPED_TRACE(listingFails ? "listing" : "image");
            WritePreviousFiles();
            const std::string failing = (listingFails ? Listing() : Image()).toStdString();
            // Fails only the chosen step of the chosen file, with ENOSPC.
            SetFileStepFault([&](FileStep s, const std::string& target) { return s == step && target == failing ? ENOSPC : 0; });
            const int code = Compile(false, false);
            // Cleared before the checks, so a failed expectation cannot leave the fault in place.
            SetFileStepFault(nullptr);
            EXPECT_EQ(code, ErrOpenFile);
            EXPECT_EQ(result.FailedFile.toStdString(), failing) << "the file and the cause are told";
            // FailureCause is the system text for ENOSPC.
            EXPECT_EQ(result.FailureCause, QStringLiteral("No space left on device"));
            EXPECT_EQ(Bytes(Image()), "old image");
            if (listingFails)
                EXPECT_EQ(Bytes(Listing()), "old listing");
            else
                EXPECT_TRUE(Bytes(Listing()).contains("prog.LST"));
            EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("prog.*.*")}, QDir::AllEntries | QDir::Hidden),
                      QStringList());
        }
}

// The outputs are in place when only their folder's sync fails: the compile
// has succeeded.
TEST_F(CompileProgramTest, AFolderThatCannotBeSyncedLeavesACompiledProgram)
{
    for (const bool listingOnly : {true, false}) {
        SCOPED_TRACE(listingOnly ? "listing" : "listing and image");
        WritePreviousFiles();
        SetFileStepFault([](FileStep s, const std::string&) { return s == FileStep::FolderSync ? EIO : 0; });
        const int code = Compile(false, listingOnly);
        SetFileStepFault(nullptr);
        EXPECT_EQ(code, CompileOk);
        EXPECT_TRUE(result.FailedFile.isEmpty());
        EXPECT_TRUE(Bytes(Listing()).contains("prog.LST"));
        // When only the listing is written, the older image must stay. Otherwise it is replaced.
        EXPECT_EQ(Bytes(Image()) == "old image", listingOnly);
    }
}

TEST_F(CompileProgramTest, AReadOnlyFolderKeepsThePreviousFiles)
{
    WritePreviousFiles();
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // Some processes, such as one run as root, can still write here. The skip comes after the
    // permissions are restored, so the temporary folder can still be removed.
    const bool stillWritable = access(dir.path().toLocal8Bit().constData(), W_OK) == 0;
    const int result = Compile(false, false);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (stillWritable)
        GTEST_SKIP() << "this process may write into read-only folders";
    EXPECT_EQ(result, ErrOpenFile);
    EXPECT_EQ(Bytes(Listing()), "old listing");
    EXPECT_EQ(Bytes(Image()), "old image");
}

TEST_F(CompileProgramTest, ProgressShowsTheFileAndPumpsEvery32Lines)
{
    RecordingView view;
    SetCompileProgressView(&view);
    int pumps = 0;
    SetProcessMessagesHook([&pumps] { ++pumps; });
    source.resize(65, "BREAK;");
    // The stub reports 0, 16 and 32. The later steps add 67 and 80, and each report also pumps
    // messages once.
    records = 1; // one record: the listing and image steps must not divide by zero
    ASSERT_EQ(Compile(false, false), CompileOk);
    EXPECT_EQ(view.names, QStringList{QStringLiteral("prog.mrv")});
    EXPECT_EQ(view.positions, (std::vector<int>{0, 16, 32, 67, 80}));
    EXPECT_EQ(pumps, 5);
    EXPECT_TRUE(QFile::exists(Listing()));
    EXPECT_TRUE(QFile::exists(Image()));
}

TEST_F(CompileProgramTest, ACompileAskedForWhileOneRunsIsRefused)
{
    int inner = -1;
    int innerLine = -1;
    bool runningSeen = false;
    // The pump runs inside the outer compile, so the nested call sees a compile already running.
    SetProcessMessagesHook([&] {
        runningSeen = CompileRunning();
        const ProgramCompile refused = CompileProgram(true, false);
        inner = refused.Error;
        innerLine = refused.ErrorLine;
    });
    ASSERT_EQ(Compile(false, false), CompileOk);
    EXPECT_TRUE(runningSeen);
    EXPECT_EQ(inner, ErrCompilerBusy);
    EXPECT_EQ(innerLine, 0);
    // The refused call ran no pass and cleared no table, so the outer compile's results stand.
    EXPECT_EQ(declarationRuns, 1);
    EXPECT_FALSE(CompileRunning());
    EXPECT_EQ(LastCode, 1); // the refused compile cleared nothing
}

TEST_F(CompileProgramTest, AnUntitledProgramCompilesIntoTheCurrentFolder)
{
    // The untitled name has no folder, so the relative outputs land in the current folder, which
    // TearDown restores.
    ResetCompileContext(); // "NoName00.MRV"
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_EQ(Compile(false, false), CompileOk);
    EXPECT_EQ(OutputBasePath, QStringLiteral("NoName00"));
    EXPECT_EQ(result.ImagePath, QStringLiteral("NoName00.BOBJ")); // the download opens it as named here
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("NoName00.LST"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("NoName00.BOBJ"))));
}

TEST_F(CompileProgramTest, WithoutAProgramSourceThereAreNoLines)
{
    SetProgramSource(nullptr);
    // Starts at 99 so that a pass that never ran cannot pass the check.
    size_t seen = 99;
    passes.Declarations = [&seen](const SourceLines& lines, int&, const CompileProgressFn&) {
        seen = lines.size();
        return int(CompileOk);
    };
    Install();
    ASSERT_EQ(Compile(true, false), CompileOk);
    EXPECT_EQ(seen, 0u);
}

} // namespace
