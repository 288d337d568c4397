#pragma once
// Shared by the compiler tests: the board tables of one board family and
// empty per-compile tables, and programs written as one text.
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/PassState.h"
#include "compiler/SourceLines.h"
#include "compiler/SymbolTables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

// What a compile step returned: an error code and the line it names.
struct Outcome {
    int error;
    int line;
    bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "error " << o.error << " at line " << o.line;
}

// The lines of a program written with '\n' between them.
inline SourceLines ProgramLines(std::string_view text)
{
    SourceLines lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

// Fresh tables, as a compile starts with them, for the board family given.
inline void StartCompile(uint32_t board = kBoardKxr)
{
    if (Settings.TargetBoard != board || LoadedBoardTableCounts().Instructions == 0) {
        Settings.TargetBoard = board;
        LoadBoardTables(Settings.TargetBoard);
    }
    ClearCompileTables();
    ResetPassState();
}

class CompilerTest : public ::testing::Test {
protected:
    void SetUp() override { StartCompile(); }
    void TearDown() override
    {
        ResetSymbolTables();
        ResetPassState();
    }
};
