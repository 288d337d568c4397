#pragma once
#include <cstdint>
#include <string_view>

// What the compile driver needs of the passes' own state, besides the tables.

// The start of every compile: empties the block stacks (IF, WHILE, FOR, the
// loop kinds and the EXIT fix-ups), sets the PWD_FILE value and the work
// counters to 0 and empties the program comment.
void ResetPassState();

// After the code pass: the innermost block that is still open, as error 21
// (an IF, at the line of its IF record), else 24 (a WHILE, at the line of its
// test record), else 25 (a FOR, at the line of its FOR statement), with that
// 0-based line in errorLine; 0 when every block is closed.
int OpenBlockError(int& errorLine);

// The program comment of the last declarations pass (8-bit, without quotes).
std::string_view ProgramCommentText();
// The PWD_FILE value of the last declarations pass (0 without PWD_FILE).
uint32_t ProgramPwdFileValue();
