#pragma once
// The name indexes behind the lookups. The board ones are rebuilt by
// LoadBoardTables, the per-compile ones kept up to date by the Add functions of
// the symbol tables. Used by the lookups only.
#include "compiler/NameIndex.h"

extern NameIndex InstructionIndex;
extern NameIndex VectorIndex;
extern NameIndex SystemDefIndex;
extern NameIndex SystemObjectIndex;
extern NameIndex SystemObjectInfoIndex;

extern NameIndex LabelIndex;
extern NameIndex TaskIndex;
extern NameIndex DefIndex;
extern NameIndex VariableIndex;
