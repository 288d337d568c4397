#pragma once
// The watch list's two lists without a window, and a small program's tables
// as a compile leaves them.
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/SymbolTables.h"
#include "terminal/TerminalState.h"
#include "terminal/watch/WatchList.h"

#include <gtest/gtest.h>

#include <QStringList>

class FakeWatchLists : public WatchListView {
public:
    int WatchLineCount() const override { return int(lines.size()); }
    QString WatchName(int i) const override { return names.value(i); }
    QString WatchLine(int i) const override { return lines.value(i); }
    void SetWatchLine(int i, const QString& line) override
    {
        lines[i] = line;
        ++changes;
    }
    // Both lists := these names, each line " := ???", and the table rebuilt.
    void Show(const QStringList& shown)
    {
        names = shown;
        lines.clear();
        for (const QString& name : shown)
            lines << name + kUnknownWatchValue;
        RebuildWatchTable(*this);
    }

    QStringList names;
    QStringList lines;
    int changes = 0;
};

constexpr uint8_t kWatchIntType = 2;
constexpr uint8_t kWatchRealType = 5;
constexpr uint8_t kWatchStringType = 9;

// VAR Speed, V1, V2, V3 : INT; Gain : REAL; VAR CONSTANT Limit := 10 and the
// STRING constants MemWord := '%MW1A0', MemByte := '%MB10', MemDouble :=
// '%MD20', MemReal := '%MR30', BadMem := '%MX10', Alias := 'SPEED', ObjAlias
// := 'TIME', Nothing := 'NOWHERE'.
inline void DeclareWatchProgram()
{
    Settings.TargetBoard = kBoardKxr;
    LoadBoardTables(Settings.TargetBoard);
    ResetSymbolTables();
    for (const char* name : {"SPEED", "V1", "V2", "V3"})
        ASSERT_TRUE(AddVariable(name, name, kWatchIntType).Ok());
    ASSERT_TRUE(AddVariable("GAIN", "Gain", kWatchRealType).Ok());
    ASSERT_TRUE(AddDef("LIMIT", "Limit", kWatchIntType).Ok());
    const std::pair<const char*, const char*> texts[] = {
        {"MEMWORD", "%MW1A0"}, {"MEMBYTE", "%MB10"}, {"MEMDOUBLE", "%MD20"}, {"MEMREAL", "%MR30"},
        {"BADMEM", "%MX10"},   {"ALIAS", "SPEED"},  {"OBJALIAS", "TIME"},   {"NOTHING", "NOWHERE"},
    };
    for (const auto& [name, text] : texts) {
        const StoreResult def = AddDef(name, name, kWatchStringType);
        ASSERT_TRUE(def.Ok());
        ASSERT_EQ(SetDefText(def.Index, text), StoreError::None);
    }
    CompiledLastCode = 0;
    LastVarSum = 1;
}

// A watch-list test's start: the program declared, the terminal's flags and
// the list as the program starts them; and its end, everything cleared again.
inline void StartWatchTest()
{
    DeclareWatchProgram();
    ResetTerminalState();
    ResetWatchList();
}
inline void EndWatchTest()
{
    ResetWatchList();
    ResetTerminalState();
    ResetSymbolTables();
}

class WatchTables : public ::testing::Test {
protected:
    void SetUp() override { StartWatchTest(); }
    void TearDown() override { EndWatchTest(); }
    FakeWatchLists m_lists;
};
