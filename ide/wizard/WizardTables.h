#pragma once
#include <QString>

#include <cstdint>
#include <span>

// The code wizard's reference of the language's statements: twelve pages of
// (syntax, description) rows, and the statement text that inserting a row
// hands to the insert routine. The program-flow rows also serve the editor
// popup's Insert skeletons.

struct WizardEntry {
    const char* Syntax;
    const char* Description;
    // Block rows: what follows the statement's comment, the body and closing
    // lines (line break CR CR LF); null for a one-line statement.
    const char* BlockTail = nullptr;
};

constexpr int kWizardGridCount = 12;

// The caption of grid g's page, g = 1..12 (empty outside).
QString WizardPageCaption(int grid);
// The rows of grid g (1..12) in table order; the CANopen grid (8) has a table
// per board family (any other family gets the KXR table). Empty outside.
std::span<const WizardEntry> WizardEntries(int grid, uint32_t targetBoard);

// The text to insert for a row: the syntax, the description as a comment and,
// for a block row, its skeleton; a one-line row gets "; " before the comment,
// even EXIT; (which then reads EXIT;;). The insert routine adds the final line
// end.
QString WizardStatementText(const WizardEntry& entry);
// The same for row `entry` (0-based) of grid g; empty when there is no such row.
QString WizardInsertText(int grid, int entry, uint32_t targetBoard);

// The editor popup's Insert skeletons.
enum class Skeleton {
    IfThenElse,
    IfBitsetThenElse,
    IfBitresetThenElse,
    WhileDo,
    WhileBitsetDo,
    WhileBitresetDo,
    ForToBy,
};
QString SkeletonInsertText(Skeleton skeleton);
