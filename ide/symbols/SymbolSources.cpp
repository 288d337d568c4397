/*
 * Turns the board tables and the symbol tables of the last compile into name lists for the symbol
 * pages and the editor's styler, and into the hint or value text shown for a selected name. The
 * board tables end at their first row without a name. The program's variables and constants are
 * bounded by their Last counters and capacities, labels by the first free record. Lookups convert
 * a name to ANSI bytes and go through the Find functions, returning empty text when nothing is
 * found, except for a constant, which falls back to its own name. BuildStylerWordLists gathers
 * everything for the styler in one pass, with the vector names depending on the target board.
 */
#include "ide/symbols/SymbolSources.h"

#include "compiler/BoardTables.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/SymbolTables.h"
#include "platform/ValueText.h"
#include "platform/TextFile.h"

#include <string>

namespace {

// Indices into StylerWordLists::words. They must match kStylerFilledEntries in the header, because
// the main window clears and fills only those entries.
enum StylerEntry : int {
    kInstructionWords = 0,
    kObjectWords = 3,
    kVariableWords = 4,
    kVectorWords = 5,
    kConstantWords = 6,
    kLabelWords = 7,
};

// Each board family's vector names, ending with a null entry.
const char* const kKxrVectorNames[] = {
    "Vector_NMM_CAN1", "Vector_NMM_CAN2", "Vector_Timer",
    "Vector_Rising_Edge_B0_Input", "Vector_Falling_Edge_B0_Input",
    "Vector_Rising_Edge_B1_Input", "Vector_Falling_Edge_B1_Input",
    "Vector_Rising_Edge_B2_Input", "Vector_Falling_Edge_B2_Input",
    "Vector_Rising_Edge_B3_Input", "Vector_Falling_Edge_B3_Input",
    nullptr,
};
// The KXR names followed by the motor vectors; BoardVectorNames uses it for every board other than
// kBoardKxr.
const char* const kMotorBoardVectorNames[] = {
    "Vector_NMM_CAN1", "Vector_NMM_CAN2", "Vector_Timer",
    "Vector_Rising_Edge_B0_Input", "Vector_Falling_Edge_B0_Input",
    "Vector_Rising_Edge_B1_Input", "Vector_Falling_Edge_B1_Input",
    "Vector_Rising_Edge_B2_Input", "Vector_Falling_Edge_B2_Input",
    "Vector_Rising_Edge_B3_Input", "Vector_Falling_Edge_B3_Input",
    "Vector_Motor_Running", "Vector_Motor_Stopped", "Vector_Motor_Busy_On", "Vector_Motor_Busy_Off",
    "Vector_Motor_Stand_By", "Vector_Motor_Impact_Error", "Vector_Motor_Feedback_Error",
    "Vector_Motor_Sensor_Error",
    nullptr,
};

// The clause words that no table holds.
const char* const kClauseWords[] = {"DO", "THEN", "BY", "OF", "TO"};

// A null pointer yields an empty string instead of a conversion from null.
QString Text(const char* text) { return text ? FromAnsi(QByteArray(text)) : QString(); }

// The lookup tables are keyed by the ANSI bytes of a name.
std::string Key(const QString& name) { return ToAnsi(name).toStdString(); }

// The array must end with nullptr; the loop stops only there.
QStringList NullEnded(const char* const* names)
{
    QStringList out;
    for (; *names; ++names)
        out << Text(*names);
    return out;
}

// A record's name as the user wrote it.
QString Declared(const SymbolRecord& record) { return Text(record.Declared); }

template <size_t N>
bool EndsTable(const std::array<SymbolRecord, N>& table, size_t i)
{
    // The bounds test comes first so that table[i] is never read past N; a table with no free
    // record ends after its last entry.
    return i >= N || table[i].Name[0] == 0;
}

// A REAL constant in the general form the watch list shows reals in: the
// figures of a single float, "1E-7" rather than C's "1e-07", the form the
// language itself reads.
QString RealText(float value) { return QString::fromStdString(GeneralReal(double(value), 7)); }

QString ConstantValue(const DefRecord& def)
{
    // Any type other than STRING or REAL is shown as an integer.
    switch (def.Type) {
    case TypeString: return Text(def.Text);
    case TypeReal: return RealText(def.RealValue);
    default: return QString::number(def.IntValue);
    }
}

QStringList SystemDefNames()
{
    QStringList out;
    for (const SystemDefInfo& row : SystemDefTable) {
        if (!row.Name)
            break;
        out << Text(row.Name);
    }
    return out;
}

} // namespace

QStringList InstructionNames()
{
    QStringList out;
    for (const InstructionInfo& row : InstructionTable) {
        // The table ends at its first row without a mnemonic; hidden rows are skipped but the scan
        // continues.
        if (!row.Mnemonic)
            break;
        if (!row.Hidden)
            out << Text(row.Mnemonic);
    }
    return out;
}

QStringList SystemObjectNameList()
{
    QStringList out;
    for (const SystemObjectInfo& row : SystemObjectInfoTable) {
        if (!row.Name)
            break;
        out << Text(row.Name);
    }
    return out;
}

QStringList VariableNames()
{
    QStringList out;
    // Integers start at VarTable[0], REALs at kFirstRealVar, each kind capped at kVarsPerKind; for
    // example, a LastIntVar of 2 gives entries 0 to 2, and -1 gives none.
    for (int i = 0; i <= LastIntVar && i < kVarsPerKind; ++i)
        out << Declared(VarTable[size_t(i)]);
    for (int i = 0; i <= LastRealVar && i < kVarsPerKind; ++i)
        out << Declared(VarTable[size_t(kFirstRealVar + i)]);
    return out;
}

QStringList ConstantNames(bool withSystemDefs)
{
    QStringList out;
    // Every program constant, whatever its type, comes before the board's symbolic names.
    for (int i = 0; i <= LastDef && i < kDefCapacity; ++i)
        out << Text(DefTable[size_t(i)].Declared);
    if (withSystemDefs)
        out << SystemDefNames();
    return out;
}

QString InstructionHint(const QString& name)
{
    const int opcode = FindInstruction(Key(name));
    // The index found serves directly as the InstructionTable row.
    return opcode < 0 ? QString() : Text(InstructionTable[size_t(opcode)].Description);
}

QString ObjectHint(const QString& name)
{
    const int row = FindSystemObjectInfo(Key(name));
    return row < 0 ? QString() : Text(SystemObjectInfoTable[size_t(row)].Text);
}

QString VariableHint(const QString& name)
{
    const int number = FindVariable(Key(name));
    // The variable number 5, for example, shows as "# 5".
    return number < 0 ? QString() : QStringLiteral("# ") + QString::number(number);
}

QString ConstantValueText(const QString& name)
{
    const std::string key = Key(name);
    // A program constant is looked up before the board's names, so it wins when both use the same
    // key.
    if (const int def = FindDef(key); def >= 0)
        return ConstantValue(DefTable[size_t(def)]);
    if (const int row = FindSystemDef(key); row >= 0)
        return QString::number(SystemDefTable[size_t(row)].Value);
    return name;
}

QStringList BoardVectorNames(uint32_t targetBoard)
{
    return NullEnded(targetBoard == kBoardKxr ? kKxrVectorNames : kMotorBoardVectorNames);
}

StylerWordLists BuildStylerWordLists(uint32_t targetBoard)
{
    StylerWordLists lists;
    auto& words = lists.words;
    words[kVariableWords] = VariableNames();
    for (const QString& name : SystemObjectNameList()) {
        words[kObjectWords] << name;
        lists.completion << name;
    }
    // Stops at the first free label record or at the table's end.
    for (size_t i = 0; !EndsTable(LabelTable, i); ++i)
        words[kLabelWords] << Declared(LabelTable[i]);
    for (const InstructionInfo& row : InstructionTable) {
        if (!row.Mnemonic)
            break;
        // Every mnemonic is coloured, hidden ones included, but only visible ones go into
        // completion and the parameter hints.
        words[kInstructionWords] << Text(row.Mnemonic);
        if (row.Hidden)
            continue;
        lists.completion << Text(row.Mnemonic);
        // Rows with a null or empty syntax add no hint.
        if (row.Syntax && row.Syntax[0])
            lists.hints << Text(row.Syntax);
    }
    for (const char* keyword : KeywordTable)
        words[kInstructionWords] << Text(keyword);
    // The symbolic names come first, then the program's constants up to the first free record
    // within capacity; the program constants are bounded by that free record, not by LastDef.
    words[kConstantWords] = SystemDefNames();
    for (size_t i = 0; i < size_t(kDefCapacity) && DefTable[i].Name[0] != 0; ++i)
        words[kConstantWords] << Text(DefTable[i].Declared);
    words[kVectorWords] = BoardVectorNames(targetBoard);
    for (const char* word : kClauseWords)
        words[kInstructionWords] << Text(word);
    for (const char* type : TypeNameTable)
        words[kInstructionWords] << Text(type);
    return lists;
}
