// The editor's text as the compiler sees it: a snapshot of 8-bit lines.
#include "compiler/CompileProgram.h"
#include "ide/IdeGlobals.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

TEST(ProgramSource, TheInstalledTextIsTheCompilersSource)
{
    QStringList text = {QStringLiteral("COMMENT 'Caf\u00e9';"), QString(), QStringLiteral("BREAK;")};
    // SetProgramText takes two callables, a line count and a line getter. Both lambdas capture
    // text by reference, so any later call to them would see later edits.
    SetProgramText({[&text] { return int(text.size()); }, [&text](int n) { return text[n]; }});
    const SourceLines lines = ProgramSourceLines();
    text[2] = QStringLiteral("changed"); // the compile works on its snapshot
    ASSERT_EQ(lines.size(), 3u);
    // U+00E9 comes back as the single byte 0xE9, so each line reaches the compiler as 8-bit text.
    EXPECT_EQ(lines[0], "COMMENT 'Caf\xe9';");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "BREAK;");

    // An empty provider gives no lines at all, not an error.
    SetProgramText({});
    EXPECT_TRUE(ProgramSourceLines().empty());
}

TEST(ProgramSource, ResettingTheHandOverStateResetsTheSharedPaths)
{
    CurrentFileName = QStringLiteral("/a/prog.mrv");
    OutputBasePath = QStringLiteral("/a/prog");
    ScratchPath = QStringLiteral("/a/prog.LST");
    // Resetting puts the file name back to kNoNameFile and clears both paths.
    ResetIdeGlobals();
    EXPECT_EQ(CurrentFileName, kNoNameFile);
    EXPECT_TRUE(OutputBasePath.isEmpty());
    EXPECT_TRUE(ScratchPath.isEmpty());
}

} // namespace
