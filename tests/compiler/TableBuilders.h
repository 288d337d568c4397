/*
 * Helpers that write records straight into the compile tables, as the passes would, so a test can
 * build code and initialised variables without compiling a source. Each helper reports a failed
 * store as a gtest failure without stopping the test.
 */
#pragma once
// Short ways to put records into the tables, as the passes would.
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/SymbolTables.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// One operand slot: its kind, integer value and real value. Int leaves Real at 0, and Real sets
// the kind Treal with Value 0.
struct SlotSpec {
    uint32_t Kind = Tsnt;
    int32_t Value = 0;
    float Real = 0;
};
inline SlotSpec Int(uint32_t kind, int32_t value) { return {kind, value, 0}; }
inline SlotSpec Real(float value) { return {Treal, 0, value}; }

// The next code record: the instruction's opcode, its line and its operands.
inline int32_t AddCode(int32_t line, const char* mnemonic, std::initializer_list<SlotSpec> operands = {})
{
    const int opcode = FindInstruction(mnemonic);
    EXPECT_GE(opcode, 0) << mnemonic;
    const int32_t index = AddCodeRecord(line, uint32_t(opcode));
    EXPECT_GE(index, 0);
    if (index < 0)
        return index;
    // Operands fill slots 0, 1 and so on in list order; slots past the list are not touched here.
    int slot = 0;
    for (const SlotSpec& spec : operands) {
        CodeTable[size_t(index)].Kind[slot] = spec.Kind;
        CodeTable[size_t(index)].Value[slot] = spec.Value;
        CodeTable[size_t(index)].Real[slot] = spec.Real;
        ++slot;
    }
    return index;
}

inline int AddIntVar(const std::string& name, uint8_t type, int32_t value, bool hasValue = true)
{
    const StoreResult added = AddVariable(name, name, type);
    EXPECT_TRUE(added.Ok()) << name;
    // Without a value, the initial value is stored as 0 and the value argument is ignored.
    VarTable[size_t(added.Index)].HasInitial = hasValue ? 1 : 0;
    VarTable[size_t(added.Index)].InitialValue = hasValue ? value : 0;
    return added.Index;
}

inline int AddRealVar(const std::string& name, float value, bool hasValue = true)
{
    const StoreResult added = AddVariable(name, name, TypeReal);
    EXPECT_TRUE(added.Ok()) << name;
    VarTable[size_t(added.Index)].HasInitial = hasValue ? 1 : 0;
    VarTable[size_t(added.Index)].RealInitialValue = hasValue ? value : 0.0f;
    return added.Index;
}
