// The golden programs: the tables that compiling each one leaves (worked out
// by hand, in its ".records" file) go through the compile driver, and the
// listing and image it writes must equal the expected files byte for byte.
// The expected files come from make_expected.py, which encodes both formats
// on its own; the README says how each fixture's bytes follow.
#include "CompilerFixture.h"
#include "GoldenRecords.h"

#include "compiler/CompilerErrors.h"

namespace {

class Golden : public CompilerFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(Golden, TablesGiveTheExpectedListingAndImage)
{
    const QString name = QString::fromLatin1(GetParam());
    GoldenRecords records;
    std::string error;
    ASSERT_TRUE(PrepareGolden(name, records, source, error)) << error;

    CompilerPasses passes = RealCompilerPasses();
    passes.Reset = [] {};
    passes.Declarations = [&records](const SourceLines&, int&, const CompileProgressFn&) {
        return ApplyGoldenDeclarations(records);
    };
    passes.Code = [&records](const SourceLines&, int&, const CompileProgressFn&) { return ApplyGoldenCode(records); };
    passes.OpenBlocks = [](int&) { return 0; };
    passes.Comment = [&records] { return records.Comment; };
    passes.PwdFile = [&records] { return records.Pwd; };
    SetCompilerPasses(passes);

    CurrentFileName = Path(name + QStringLiteral(".mrv"));
    const ProgramCompile compile = CompileProgram(false, false);
    ASSERT_EQ(compile.Error, CompileOk) << "line " << compile.ErrorLine;
    ExpectGoldenOutputs(name, dir.path());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Golden, ::testing::Values("all_forms", "board0", "board1", "board2"));

} // namespace
