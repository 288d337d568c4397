#pragma once
// The tables a compile leaves for a small program, filled directly: the
// pickers read only the tables.
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/SymbolTables.h"

#include <gtest/gtest.h>

constexpr uint8_t kIntType = 2;
constexpr uint8_t kRealType = 5;
constexpr uint8_t kStringType = 9;

// VAR Speed : INT; Gain : REAL; VAR CONSTANT Limit := 10; Greeting := 'Hi';
// labels Start (line 4), Loop (line 9) and Worker (line 20); with a task, Worker
// is the entry label of task 1.
inline void DeclareSampleProgram(bool withTask)
{
    Settings.TargetBoard = kBoardKxr;
    LoadBoardTables(Settings.TargetBoard);
    ResetSymbolTables();
    ASSERT_TRUE(AddVariable("SPEED", "Speed", kIntType).Ok());
    ASSERT_TRUE(AddVariable("GAIN", "Gain", kRealType).Ok());
    ASSERT_TRUE(AddDef("LIMIT", "Limit", kIntType).Ok());
    const StoreResult greeting = AddDef("GREETING", "Greeting", kStringType);
    ASSERT_TRUE(greeting.Ok());
    ASSERT_EQ(SetDefText(greeting.Index, "Hi"), StoreError::None);
    ASSERT_TRUE(AddLabel("START", "Start", 4, 0).Ok());
    ASSERT_TRUE(AddLabel("LOOP", "Loop", 9, 3).Ok());
    const StoreResult worker = AddLabel("WORKER", "Worker", 20, 8);
    ASSERT_TRUE(worker.Ok());
    if (withTask)
        ASSERT_TRUE(AddTask(worker.Index).Ok());
}
