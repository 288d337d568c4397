/*
 * Holds the pass state and resets it. CodePassLabelIndex is reset lazily: a high-water mark means
 * only the entries that SetCodePassLabelIndex reached are refilled with -1. OpenBlockError checks
 * the stacks in the order IF, WHILE, FOR.
 */
#include "compiler/PassState.h"

#include "compiler/CompilerErrors.h"

#include <algorithm>
#include <cstring>

BlockStack<IfBlock> IfStack;
BlockStack<WhileLoop> WhileStack;
BlockStack<ForLoop> ForStack;
BlockStack<uint8_t> LoopKindStack;
BlockStack<ExitFixup> ExitFixups;

uint32_t PwdFileValue = 0;
char CommentText[kCommentLength + 1] = {};

// Starts all -1, the state that a reset leaves, which matches s_labelIndexUsed being 0.
std::array<int32_t, kLabelCapacity> CodePassLabelIndex = [] {
    std::array<int32_t, kLabelCapacity> unset;
    unset.fill(-1);
    return unset;
}();

namespace {
// How many leading entries of CodePassLabelIndex may be other than -1: a reset
// writes only those, so that a small program does not pay for every label's.
size_t s_labelIndexUsed = 0;
} // namespace

void SetCodePassLabelIndex(int label, int32_t codeIndex)
{
    CodePassLabelIndex[size_t(label)] = codeIndex;
    s_labelIndexUsed = std::max(s_labelIndexUsed, size_t(label) + 1);
}

std::string_view ProgramCommentText()
{
    return CommentText;
}

uint32_t ProgramPwdFileValue()
{
    return PwdFileValue;
}

void ResetBlockStacks()
{
    IfStack.Clear();
    WhileStack.Clear();
    ForStack.Clear();
    LoopKindStack.Clear();
    ExitFixups.Clear();
    // Entries past the mark have not been set since the last reset, so they still hold -1.
    std::fill_n(CodePassLabelIndex.begin(), s_labelIndexUsed, -1);
    s_labelIndexUsed = 0;
}

void ResetPassState()
{
    ResetBlockStacks();
    PwdFileValue = 0;
    std::memset(CommentText, 0, sizeof CommentText);
}

int OpenBlockError(int& errorLine)
{
    if (!IfStack.Empty()) {
        // IF is checked first, so an open IF is reported even when a loop is also open.
        errorLine = CodeTable[size_t(IfStack.Top().IfRecord)].SourceLine;
        return ErrMissingEndIf;
    }
    if (!WhileStack.Empty()) {
        errorLine = CodeTable[size_t(WhileStack.Top().TestRecord)].SourceLine;
        return ErrWhileWithoutEndWhile;
    }
    if (!ForStack.Empty()) {
        // A FOR keeps its own line because its test record is the IF after the SET, not the FOR
        // statement.
        errorLine = ForStack.Top().Line;
        return ErrForWithoutEndFor;
    }
    return 0;
}
