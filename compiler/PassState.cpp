#include "compiler/PassState.h"

#include "compiler/CompilerErrors.h"

#include <cstring>

BlockStack<IfBlock> IfStack;
BlockStack<WhileLoop> WhileStack;
BlockStack<ForLoop> ForStack;
BlockStack<uint8_t> LoopKindStack;
BlockStack<ExitFixup> ExitFixups;

uint32_t PwdFileValue = 0;
char CommentText[kCommentLength + 1] = {};

std::array<int32_t, kLabelCapacity> CodePassLabelIndex = [] {
    std::array<int32_t, kLabelCapacity> unset;
    unset.fill(-1);
    return unset;
}();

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
    CodePassLabelIndex.fill(-1);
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
        errorLine = CodeTable[size_t(IfStack.Top().IfRecord)].SourceLine;
        return ErrMissingEndIf;
    }
    if (!WhileStack.Empty()) {
        errorLine = CodeTable[size_t(WhileStack.Top().TestRecord)].SourceLine;
        return ErrWhileWithoutEndWhile;
    }
    if (!ForStack.Empty()) {
        errorLine = ForStack.Top().Line;
        return ErrForWithoutEndFor;
    }
    return 0;
}
