#pragma once
#include "compiler/Passes.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// The tables that compiling a golden program leaves, as its ".records" file
// writes them (one item a line):
//   board <n>                     the board family it is compiled for
//   comment <text>                the program comment
//   pwd <n>                       the PWD_FILE value
//   var <name> <type> [<value>]   the next variable of its kind
//   label <name> <line> <index>   a label with its source line and code index
//   string <text>                 the next string of the string pool
//   code <line> <mnemonic> [<kind> <value>]...   the next code record, one
//                                 kind and value per operand slot
// Lines starting with '#' are remarks.
struct GoldenRecords {
    struct Var {
        std::string Name;
        std::string Type;
        bool HasValue = false;
        std::string Value;
    };
    struct Label {
        std::string Name;
        int Line = 0;
        int CodeIndex = 0;
    };
    struct Slot {
        uint32_t Kind = 0;
        std::string Value;
    };
    struct Code {
        int Line = 0;
        std::string Mnemonic;
        std::vector<Slot> Slots;
    };

    uint32_t Board = 0;
    std::string Comment;
    uint32_t Pwd = 0;
    std::vector<Var> Vars;
    std::vector<Label> Labels;
    std::vector<std::string> Strings;
    std::vector<Code> Codes;
};

// The folder of the golden programs.
QString GoldenDir();
QString GoldenPath(const QString& name, const char* extension);

// Reads a ".records" file; false with the reason in error.
bool ReadGoldenRecords(const QString& path, GoldenRecords& records, std::string& error);
// Reads the records and the source of the golden program name and loads the
// board tables of its board family.
bool PrepareGolden(const QString& name, GoldenRecords& records, SourceLines& source, std::string& error);

// Reads a source file as the editor's lines.
SourceLines ReadGoldenSource(const QString& path);

// Fill the tables as the declarations pass (variables and labels) and the
// code pass (strings and code records) would; 0, or 5 for a record that the
// tables refuse.
int ApplyGoldenDeclarations(const GoldenRecords& records);
int ApplyGoldenCode(const GoldenRecords& records);

// Compares the listing and image that a compile wrote into folder with the
// expected files of the golden program name (the FILE line of the listing
// names the folder it was written to; the expected one names /morvan/golden).
void ExpectGoldenOutputs(const QString& name, const QString& folder);
