// Programs compiled from their source through the real passes: the golden
// programs must give their expected listing and image, and blocks left open
// must be reported where they open.
#include "CompilerFixture.h"
#include "GoldenRecords.h"

#include "compiler/CompilerErrors.h"

namespace {

class FromSource : public CompilerFixture {
protected:
    void SetUp() override
    {
        CompilerFixture::SetUp();
        CurrentFileName = Path(QStringLiteral("prog.mrv"));
    }
};

// Runs once for each golden name in the instantiation below, and GetParam gives that name.
class GoldenFromSource : public FromSource, public ::testing::WithParamInterface<const char*> {};

TEST_P(GoldenFromSource, GivesTheExpectedTablesListingAndImage)
{
    const QString name = QString::fromLatin1(GetParam());
    GoldenRecords records;
    std::string error;
    // PrepareGolden fills both the expected records and the fixture's source, so the compile reads
    // the golden program itself.
    ASSERT_TRUE(PrepareGolden(name, records, source, error)) << error;
    // The outputs are named after the source, so the listing and image carry the golden name.
    CurrentFileName = Path(name + QStringLiteral(".mrv"));
    const ProgramCompile compile = CompileProgram(false, false);
    // ErrorLine counts from 0, and the failure message shows it counted from 1.
    ASSERT_EQ(compile.Error, CompileOk) << "line " << compile.ErrorLine + 1;
    // LastCode is the index of the last code record, so the record count is one more.
    ASSERT_EQ(LastCode + 1, int(records.Codes.size()));
    for (size_t i = 0; i < records.Codes.size(); ++i) {
        const GoldenRecords::Code& code = records.Codes[i];
        SCOPED_TRACE("code record " + std::to_string(i));
        EXPECT_EQ(CodeTable[i].SourceLine, code.Line);
        for (size_t slot = 0; slot < code.Slots.size(); ++slot)
            EXPECT_EQ(CodeTable[i].Kind[slot], code.Slots[slot].Kind) << "slot " << slot;
    }
    ExpectGoldenOutputs(name, dir.path());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenFromSource, ::testing::Values("all_forms", "board0", "board1", "board2"));

struct OpenBlockCase {
    const char* name;
    SourceLines lines;
    int error;
    int line; // 0-based
};

TEST_F(FromSource, BlocksLeftOpenAreReportedWhereTheyOpen)
{
    const SourceLines head = {"VAR", "A : INT;", "END_VAR"};
    const OpenBlockCase cases[] = {
        {"IF", {"IF (A) THEN", "  BREAK;"}, ErrMissingEndIf, 3},
        {"WHILE", {"WHILE (A, <, 3) DO", "  A := A + 1;"}, ErrWhileWithoutEndWhile, 3},
        {"FOR", {"BREAK;", "FOR A := 1 TO 3 DO", "  BREAK;"}, ErrForWithoutEndFor, 4},
        {"IF inside WHILE", {"WHILE (A) DO", "  IF (A) THEN", "  BREAK;"}, ErrMissingEndIf, 4},
        {"closed IF inside WHILE", {"WHILE (A) DO", "  IF (A) THEN", "  END_IF;"}, ErrWhileWithoutEndWhile, 3},
    };
    for (const OpenBlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        source = head;
        for (const std::string_view added : c.lines)
            source.push_back(added);
        const ProgramCompile check = CompileProgram(true, false);
        EXPECT_EQ(check.Error, CompileOk);
        EXPECT_EQ(check.ErrorLine, 0);
        // Writing only the listing must report the same error and line as writing both files.
        for (const bool listingOnly : {false, true}) {
            const ProgramCompile compile = CompileProgram(false, listingOnly);
            EXPECT_EQ(compile.Error, c.error) << "listing only " << listingOnly;
            EXPECT_EQ(compile.ErrorLine, c.line) << "listing only " << listingOnly;
        }
    }
}

TEST_F(FromSource, AnEmptyProgramGetsAListingWithoutVariablesOrCode)
{
    source = {};
    const ProgramCompile compile = CompileProgram(false, false);
    ASSERT_EQ(compile.Error, CompileOk);
    EXPECT_FALSE(compile.HasCode);
    EXPECT_EQ(CompiledLastCode, -1);
    const QByteArray listing = Bytes(Path(QStringLiteral("prog.LST")));
    EXPECT_TRUE(listing.contains("- NO VARIABLE DECLARED\r\n"));
    // No line of the listing may begin with an asterisk.
    EXPECT_FALSE(listing.contains("\r\n*"));
}

} // namespace
