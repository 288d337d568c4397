#include "compiler/PassState.h"

// Placeholders until the passes are written: no blocks, no comment, no
// PWD_FILE value.
void ResetPassState() {}

int OpenBlockError(int& errorLine)
{
    errorLine = 0;
    return 0;
}

std::string_view ProgramCommentText() { return {}; }

uint32_t ProgramPwdFileValue() { return 0; }
