// The program's lines as the compiler reads them: split from a text in place, or
// built line by line.
#include "compiler/SourceLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies each view into a std::string so lines compare by content.
std::vector<std::string> Texts(const SourceLines& lines)
{
    std::vector<std::string> texts;
    for (const std::string_view line : lines)
        texts.emplace_back(line);
    return texts;
}

} // namespace

TEST(SourceLines, SplitEndsLinesAtLfAndCrLfAndKeepsALastLineWithoutAnEnd)
{
    // The blank line between END_VAR and BREAK; stays as an empty line.
    const std::string text = "VAR\r\nA : INT;\nEND_VAR\n\nBREAK;";
    const SourceLines lines = SourceLines::Split(text);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"VAR", "A : INT;", "END_VAR", "", "BREAK;"}));
}

TEST(SourceLines, SplitGivesNoLineAfterAFinalEndAndNoneForAnEmptyText)
{
    EXPECT_EQ(Texts(SourceLines::Split("BREAK;\n")), (std::vector<std::string>{"BREAK;"}));
    EXPECT_EQ(Texts(SourceLines::Split("\n")), (std::vector<std::string>{""}));
    EXPECT_TRUE(SourceLines::Split("").empty());
}

TEST(SourceLines, ACarriageReturnNotBeforeALineFeedStaysInTheLine)
{
    // Only a CR right before an LF is removed. "B\r\r\n" keeps one CR, and "C\r" keeps its CR
    // because no LF follows it.
    EXPECT_EQ(Texts(SourceLines::Split("A\rB\r\r\nC\r")), (std::vector<std::string>{"A\rB\r", "C\r"}));
}

TEST(SourceLines, SplitLinesPointIntoTheTextWithoutACopy)
{
    const std::string text = "X := 1;\nY := 2;";
    const SourceLines lines = SourceLines::Split(text);
    ASSERT_EQ(lines.size(), 2u);
    // Byte 8 is just past "X := 1;\n" in text itself, so text must outlive lines.
    EXPECT_EQ(lines[1].data(), text.data() + 8);
}

TEST(SourceLines, LinesAddedAfterASplitFollowTheSplitOnes)
{
    const std::string text = "A\nB";
    SourceLines lines = SourceLines::Split(text);
    lines.push_back("C");
    lines.emplace_back();
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"A", "B", "C", ""}));
}

TEST(SourceLines, BuiltLineByLineKeepEmptyLinesAndNulBytes)
{
    // The third line is given an explicit length of 3, so its NUL byte is kept instead of ending
    // the line after B.
    SourceLines lines{"A", "", std::string_view("B\0C", 3)};
    lines.resize(5, "D");
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"A", "", std::string("B\0C", 3), "D", "D"}));
    lines.resize(2);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"A", ""}));
    lines.pop_back();
    lines.assign(2, "E");
    EXPECT_EQ(lines, (SourceLines{"E", "E"}));
    EXPECT_EQ(SourceLines(3).back(), "");
}
