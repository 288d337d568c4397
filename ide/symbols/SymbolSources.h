#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// What the symbol pages of the main window and the editor's styler show, taken
// from the compiler's tables: the board's vocabulary (instructions, system
// objects, symbolic arguments, interrupt vectors) and what the last compile
// or check left of the program (variables, constants, tasks, labels). No
// windows here; the main window fills its lists from these.

// The names of the pages, in table order (the lists sort them). The Tasks and
// Labels pages and the filters share the pickers' lists and filter
// (ide/pickers/ResourcePicks.h).
QStringList InstructionNames();     // mnemonics of the instructions that are not hidden
QStringList SystemObjectNameList(); // names of the documented system objects
QStringList VariableNames();        // declared integer variables, then the REAL ones
// The program's constants, then (withSystemDefs) the board's symbolic arguments.
QStringList ConstantNames(bool withSystemDefs);

// The hints of a selected entry (empty when the name is not found).
QString InstructionHint(const QString& name); // the instruction's description
QString ObjectHint(const QString& name);      // type, colon and description
QString VariableHint(const QString& name);    // "# " and the variable number
// The value of a constant: a STRING's text, a REAL's value, an integer in
// decimal; else a symbolic argument's value; else the name itself.
QString ConstantValueText(const QString& name);

// The interrupt-vector names the editor colours for a board family.
QStringList BoardVectorNames(uint32_t targetBoard);

// The styler's word lists (entries 0..7; 1 and 2 stay empty), the
// word-completion list and the parameter-hint templates.
struct StylerWordLists {
    std::array<QStringList, 8> words;
    QStringList completion;
    QStringList hints;
};
StylerWordLists BuildStylerWordLists(uint32_t targetBoard);

// The styler entries that the lists fill.
constexpr int kStylerFilledEntries[] = {0, 3, 4, 5, 6, 7};
