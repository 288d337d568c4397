#pragma once
// Shared by the statement compiler and the code pass: where one statement is
// compiled. Not for other callers (they use StatementCompiler.h).
#include "compiler/StatementCompiler.h"

#include <cstdint>

struct StatementTarget {
    CodeRecord& Record;
    int32_t Index;                 // the record's code index; the next record is Index + 1
    TypedStatement* Typed = nullptr; // a typed line; null: the program

    bool InProgram() const { return Typed == nullptr; }
    // Appends a string operand and its terminator: its offset, -1 when full.
    int32_t AddStringOperand(std::string_view text);
};

// Sets one operand slot (its REAL value 0).
inline void SetSlot(CodeRecord& record, int slot, uint32_t kind, int32_t value)
{
    record.Kind[slot] = kind;
    record.Value[slot] = value;
    record.Real[slot] = 0;
}

// The operand rule into a slot of any record, labels refused (the FOR limit is
// compiled before its record exists).
int CompileOperandInto(CodeRecord& record, int slot, int token);
int CompileArgListInto(StatementTarget& target, int firstToken);
int CompileInstructionInto(StatementTarget& target);
