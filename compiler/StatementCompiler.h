#pragma once
#include "compiler/SymbolTables.h"

#include <string>
#include <string_view>

// The statement compiler: the operand rule, the argument list of the function
// forms of an assignment, and the operand rules of every instruction. Each
// reads the current Tokens and returns 0 or an error code.
//
// The program's code pass compiles into CodeTable (record LastCode); the
// terminal compiles a typed line into a TypedStatement of its own, which
// leaves the program's tables alone: its strings go into the statement, an IF
// or WHILE opens no block and TASK_CREATE registers no task. Label and symbol
// lookups read the tables of the last compile in both cases.

// The operand rule for one token into a slot of CodeTable[record] (labels are
// refused); the token itself is replaced when it names a STRING constant.
int CompileOperand(int record, int token, int slot);
// Slots 1 .. count - 1 of CodeTable[LastCode], whose opcode and slot 0 are
// set, from the tokens from firstToken on (a '(' there is passed over).
int CompileArgList(int firstToken);
// The operand slots of CodeTable[LastCode], whose opcode is set; opens IF and
// WHILE blocks and registers tasks.
int CompileInstruction();

// One typed statement, compiled as code index 0 (a condition's next record is
// index 1).
struct TypedStatement {
    CodeRecord Record{};  // the caller sets SourceLine, Opcode (and slot 0 for an assignment)
    std::string Strings;  // the string operands, each with its terminator, by offset
    // The first string of the statement (empty when it has none).
    std::string_view FirstString() const;
};

int CompileTypedOperand(TypedStatement& statement, int token, int slot);
int CompileTypedArgList(TypedStatement& statement, int firstToken);
int CompileTypedInstruction(TypedStatement& statement);
