/*
 * Holds the statement reference as constant tables, one per grid, and builds the text that
 * inserting a row produces. kGrids maps a 1-based grid number to its caption and rows, and
 * WizardEntries swaps in a board-specific CANopen table. WizardInsertText bounds-checks the row,
 * and WizardStatementText formats it. SkeletonInsertText reuses fixed rows of the comparison
 * table, so that table's order is part of the editor popup's behaviour. Nothing is mutable; every
 * function reads the same constexpr data.
 */
#include "ide/wizard/WizardTables.h"

#include "compiler/BoardTables.h"

namespace {

// Each tail is a line break followed by the closing line or lines. An inserted IF therefore reads
// as three lines: the statement with its comment, then ELSE, then END_IF;.
constexpr const char* kIfTail = "\r\r\nELSE\r\r\nEND_IF;";
// Loop tails close the loop on the line right after the statement.
constexpr const char* kWhileTail = "\r\r\nEND_WHILE;";
constexpr const char* kForTail = "\r\r\nEND_FOR;";

// One-line rows: row 0 becomes <Dest> := ABS (<Src>); (*Return the absolute value*).
constexpr WizardEntry kArithmetics[] = {
    {"<Dest> := ABS (<Src>)", "Return the absolute value"},
    {"<Dest> := <Src1> + <Src2>", "Addiction of two arguments"},
    {"<Dest> := <Src1> AND <Src2>", "Bitwise AND of two arguments"},
    {"<Dest> := <Src1> COM <Src2>", "Bitwise complement of two arguments"},
    {"COPYBIT (<Src>,<Bit#>,<Dest>,<Bit#>)", "Copy a source bit to a destination bit"},
    {"<Dest> := <Src1> / <Src2>", "Division of two arguments"},
    {"<Dest> := GETBIT (<Src>,<Bit#>)", "Return the value of the source bit #"},
    {"<Dest> := LININT_VALUE (<VX>,<VY>,<Points#>,<X>)", "Linear interpolation"},
    {"MOVEBIT (<Src>,<Bit#>,<Dest>,<Bit#>)", "Move a source bit to a destination bit"},
    {"<Dest> := <Src1> * <Src2>", "Multiplication of two arguments"},
    {"<Dest> := NEG (<Src>)", "Return the negated arguments"},
    {"<Dest> := NOT (<Src>)", "Return the logical negated arguments"},
    {"<Dest> := <Src1> OR <Src2>", "Bitwise OR of two arguments"},
    {"<Dest> := POLINT_ERROR (<VX>,<VY>,<Points#>,<X>)", "Estimated error of polynomial interpolation"},
    {"<Dest> := POLINT_VALUE (<VX>,<VY>,<Points#>,<X>)", "Polynomial interpolation"},
    // The instruction is RESETBIT: a row reading "RESEBIT" would insert a
    // statement that does not compile.
    {"RESETBIT (<Dest>,<Bit#>)", "Clear a bit of an argument"},
    {"SETBIT (<Dest>,<Bit#>)", "Set a bit of an argument"},
    {"<Dest> := <Src> SHL <Bit#>", "Logical shift to left"},
    {"<Dest> := <Src> SHR <Bit#>", "Logical shift to right"},
    {"<Dest> := <Src1> - <Src2>", "Subtraction of two arguments"},
    {"<Dest> := <Src1> XOR <Src2>", "Bitwise XOR of two arguments"},
};

// SkeletonInsertText reads rows 0 to 6 by index, so inserting or moving rows here changes what the
// popup's skeletons insert. EXIT; is the one row without a tail.
constexpr WizardEntry kComparisons[] = {
    {"IF (<Arg1> [=,<,>,<>,<=,>=] [<Arg2>]) THEN", "Compares two numerical arguments", kIfTail},
    {"IF_BITRESET (<Arg>,<Bit#>) THEN", "Test if a bit of an argument is clear", kIfTail},
    {"IF_BITSET (<Arg>,<Bit#>) THEN", "Test if a bit of an argument is set", kIfTail},
    {"WHILE (<Arg1> [=,<,>,<>] [<Arg2>]) DO", "Conditionally iterate statements until the comparision is true",
     kWhileTail},
    {"WHILE_BITRESET (<Arg>,<Bit#>) DO", "Conditionally iterate statements until the bit is clear", kWhileTail},
    // No "]" after "<Bit#>": with one the statement does not compile once its
    // arguments are filled in.
    {"WHILE_BITSET (<Arg>,<Bit#>) DO", "Conditionally iterate statements until the bit is set", kWhileTail},
    {"FOR <Arg1> := <Start> TO <End> BY <Incr> DO", "Iterative loop", kForTail},
    {"EXIT;", "Exit from FORs or WHILEs constructs"},
};

// WizardInsertText takes a 0-based index into this table, so the listed order is the index order.
constexpr WizardEntry kSettings[] = {
    {"<Dest> := GET_PTR_REAL (<Addr>)", "Return the REAL value stored in a memory address"},
    {"<Dest> := GET_PTR_VAL (<Addr>,<Len>)", "Return the value stored in a memory address"},
    {"EXPAND_TABLE (<Src>,<Elem#>,<Dest>,<Elem#>)", "Expand a table of DINT values in Morvan Array"},
    {"<Dest> := GET_ARRAY (<Idx>,<Type>)", "Retrieve a value from Morvan Array area"},
    {"<Dest> := <Src>", "Store a value"},
    {"SET_ARRAY (<Idx>,<Type>,<Value>)", "Store a value into Morvan Array area"},
    {"SET_PTR_REAL (<Addr>,<Value>)", "Store a REAL value in a memory address"},
    {"SET_PTR_VAL (<Addr>,<Len>,<Value>)", "Store a value in a memory address"},
};

// These rows take the same one-line form: each syntax gets "; " and its description as a comment.
constexpr WizardEntry kConversions[] = {
    {"<Dest> := CONV_DINT2REAL (<Src>)", "Returns the REAL value represented by DINT value"},
    {"<Dest> := CONV_HZ2RPM (<Hz>,<Mot_SPR>)", "Convert Hz value to RPM"},
    {"<Dest> := CONV_INT2DINT (<Src>)", "Convert signed INT value to DINT"},
    {"<Dest> := CONV_REAL2DINT (<Src>)", "Returns the DINT value of a REAL value"},
    {"<Dest> := CONV_RPM2HZ (<RPM>,<Mot_SPR>)", "Convert RPM value to Hz"},
    {"<Dest> := CONV_SINT2DINT (<Src>)", "Convert signed short INT value to DINT"},
    {"<Dest> := CONV_SWAP16 (<Src>)", "Swap bytes in a 16 bit value"},
    {"<Dest> := CONV_SWAP32 (<Src>)", "Swap bytes in a 32 bit value"},
    {"<Dest> := CONV_SWAPW32 (<Src>)", "Swap words in a 32 bit value"},
};

// RET and RET_INT have no parentheses but still get the separator, giving RET; (*Return from
// subroutine*).
constexpr WizardEntry kSubroutines[] = {
    {"CAL (<Line>)", "Call a subroutine"},
    {"DEFINE_INT (<Vector>,<Line>)", "Defines a interrupt"},
    {"DEFINE_INT_VAR (<Var>,<MatchVal>,<Line>)", "Defines a user variable interrupt"},
    {"INT (<Vector>,<Enable/Disable>)", "Enable/Disable a interrupt"},
    {"INT_VAR (<Vector>,<Enable/Enable_Match/Disable>)", "Enable/Disable a user variable interrupt"},
    {"JMP (<Line>)", "Jump to line"},
    {"RET", "Return from subroutine"},
    {"RET_INT", "Return from interrupt"},
};

// The brackets in the syntax are inserted as written; nothing strips them.
constexpr WizardEntry kDebug[] = {
    {"BREAKPOINT (<Enable/Disable>,<Line>)", "Set or clear a breakpoint"},
    {"ON_ERROR (<Line>)", "Set an error handler"},
    {"PRINT (<Arg>,[<Arg>])", "Print a value or a string"},
    {"RESUME [NEXT]", "Resume program execution from error handler"},
    {"SYSTEM_RESET (<Arg>)", "Restart KXR firmware or user application execution"},
};

// Grid 7 is served the same on every board.
constexpr WizardEntry kTrigonometrics[] = {
    {"<Dest> := COS (<Src>)", "Return the cosine in radiants"},
    {"<Dest> := EXPT (<Src>,<Pow>)", "Return Src raised at the power of Pow"},
    {"<Dest> := LOG (<Src>)", "Return the base 10 logarithm"},
    {"<Dest> := SIN (<Src>)", "Return the sine in radiants"},
    {"<Dest> := SQRT (<Src>)", "Return the square root"},
    {"<Dest> := TAN (<Src>)", "Return the tangent in radiants"},
};

// The default CANopen table, returned for grid 8 unless the board is kBoardQmz or kBoardXol. It
// has twelve rows, three more than the other two (the MOVE, STOP and SYNC_REMOTE_MOTOR rows), so
// row indexes 9 to 11 exist only here.
constexpr WizardEntry kCanopenKxr[] = {
    {"MOVE_REMOTE_MOTOR (<Mot#>,<TypeMov>,<Pos/Steps>,<Speed>)", "Send a MOV command to an ZUNA drive"},
    {"NMT_CANOPEN (<NodeId>,<Cmd>)", "Send a NMT command"},
    {"<Dest> := READ_OBJ_CANOPEN (<Idx>,<Sub>,<Ch#>)", "Read an object of internal CANopen Master dictionary"},
    {"<Dest> := READ_PDO_CANOPEN (<Ch#>,<Pdo#>,<Offset>,<Len>)", "Read data from KXR RX PDO"},
    {"<Dest> := READ_SDO_CANOPEN (<NodeId>,<Idx>,<Sub>,<Type>)", "Read an object of a CANopen slave device"},
    {"STOP_REMOTE_MOTOR (<Mot#>,<TypeStop>,<Pos/Steps>,<Speed>)", "Send a STOP command to an ZUNA drive"},
    {"WRITE_OBJ_CANOPEN (<Idx>,<Sub>,<Val>,<Ch#>)", "Write an object of internal CANopen Master dictionary"},
    {"WRITE_PDO_CANOPEN (<Ch#>,<Pdo#>,<Offset>,<Len>,<Val>)", "Write KXR TX PDO data"},
    {"WRITE_SDO_CANOPEN (<NodeId>,<Idx>,<Sub>,<Len>,<Val>)", "Write an object of a CANopen slave device"},
    {"SEND_PDO_CANOPEN (<Ch#>,<Pdo#>,<Imm. TX>)", "Transmit a KXR TX PDO"},
    {"SEND_SYNC_CANOPEN (<Ch#>)", "Transmit CANopen SYNC Message"},
    {"SYNC_REMOTE_MOTOR (<Ch#>)", "Send a MOTOR_SYNC command to ZUNA drives"},
};

// Returned for kBoardQmz; it has the same statements as kCanopenXol with different PDO
// descriptions.
constexpr WizardEntry kCanopenQmz[] = {
    {"NMT_CANOPEN (<NodeId>,<Cmd>)", "Send a NMT command"},
    {"<Dest> := READ_OBJ_CANOPEN (<Idx>,<Sub>,<Ch#>)", "Read an object of internal CANopen Master dictionary"},
    {"<Dest> := READ_PDO_CANOPEN (<Ch#>,<Pdo#>,<Offset>,<Len>)", "Read data from QMZ RX PDO"},
    {"<Dest> := READ_SDO_CANOPEN (<NodeId>,<Idx>,<Sub>,<Type>)", "Read an object of a CANopen slave device"},
    {"WRITE_OBJ_CANOPEN (<Idx>,<Sub>,<Val>,<Ch#>)", "Write an object of internal CANopen Master dictionary"},
    {"WRITE_PDO_CANOPEN (<Ch#>,<Pdo#>,<Offset>,<Len>,<Val>)", "Write QMZ TX PDO data"},
    {"WRITE_SDO_CANOPEN (<NodeId>,<Idx>,<Sub>,<Len>,<Val>)", "Write an object of a CANopen slave device"},
    {"SEND_PDO_CANOPEN (<Ch#>,<Pdo#>,<Imm. TX>)", "Transmit a QMZ TX PDO"},
    {"SEND_SYNC_CANOPEN (<Ch#>)", "Transmit CANopen SYNC Message"},
};

// Returned for kBoardXol: kCanopenKxr without its three remote-motor rows, with the descriptions
// unchanged.
constexpr WizardEntry kCanopenXol[] = {
    {"NMT_CANOPEN (<NodeId>,<Cmd>)", "Send a NMT command"},
    {"<Dest> := READ_OBJ_CANOPEN (<Idx>,<Sub>,<Ch#>)", "Read an object of internal CANopen Master dictionary"},
    {"<Dest> := READ_PDO_CANOPEN (<Ch#>,<Pdo#>,<Offset>,<Len>)", "Read data from KXR RX PDO"},
    {"<Dest> := READ_SDO_CANOPEN (<NodeId>,<Idx>,<Sub>,<Type>)", "Read an object of a CANopen slave device"},
    {"WRITE_OBJ_CANOPEN (<Idx>,<Sub>,<Val>,<Ch#>)", "Write an object of internal CANopen Master dictionary"},
    {"WRITE_PDO_CANOPEN (<Ch#>,<Pdo#>,<Offset>,<Len>,<Val>)", "Write KXR TX PDO data"},
    {"WRITE_SDO_CANOPEN (<NodeId>,<Idx>,<Sub>,<Len>,<Val>)", "Write an object of a CANopen slave device"},
    {"SEND_PDO_CANOPEN (<Ch#>,<Pdo#>,<Imm. TX>)", "Transmit a KXR TX PDO"},
    {"SEND_SYNC_CANOPEN (<Ch#>)", "Transmit CANopen SYNC Message"},
};

// The fieldbus grids are served on every board here; whether their pages show is decided by
// CalculatorBoardRules::FieldbusInstructionPages.
constexpr WizardEntry kProfibus[] = {
    {"<Dest> := READ_PROFI_IN (<Offset>,<Len>,<Swap>)", "Read data from Profibus DP/ProfiNET input area"},
    {"WRITE_PROFI_OUT (<Offset>,<Len>,<Swap>,<Val>)", "Write data to Profibus DP/ProfiNET output area"},
};

constexpr WizardEntry kDeviceNet[] = {
    {"<Dest> := READ_DNET_IN (<Offset>,<Len>,<Swap>)", "Read data from DeviceNET input area"},
    {"WRITE_DNET_OUT (<Offset>,<Len>,<Swap>,<Value>)", "Write data to DeviceNET output area"},
};

constexpr WizardEntry kModbus[] = {
    {"<Dest> := READ_MODBUS_REG (<Addr>,<StartReg>,<Reg#>,<Swap>)", "Read MODBUS registers from a slave. Function 03"},
    {"WRITE_MODBUS_REG (<Addr>,<StartReg>,<Reg#>,<Swap>,<Val>)", "Write MODBUS registers to a slave. Function 16"},
    {"WRITE_ONE_MODBUS_REG (<Addr>,<Reg>,<Val>)", "Write one MODBUS register to a slave. Function 06"},
};

// Grid 12, the last. TASK_PRIORITY's <0-10> is syntax text, not a checked range.
constexpr WizardEntry kMultitasking[] = {
    {"TASK_CREATE (<Task#>,<Line>)", "Start a new task"},
    {"TASK_KILL (<Task#>)", "Kill a task"},
    {"TASK_PERFORMANCE (<Task#>,<0,1>)", "Sample task performance"},
    {"TASK_PRIORITY (<Task#>,<0-10>)", "Set task priority"},
    {"TASK_SIGNAL (<Task#>)", "Send a signal to a task"},
    {"<Dest> := TASK_STATUS (<Task#>)", "Get the current status of a task"},
    {"TASK_WAIT (<Task#>,<Type>,<Timems>)", "Suspend a task for a time or signal"},
};

// Pairs a page caption with its rows. The span refers to a static constexpr table, so returning it
// by value is cheap and stays valid.
struct WizardGrid {
    const char* Caption;
    std::span<const WizardEntry> Entries;
};

// The index is grid - 1. The CANopen entry's span is only the default table (see kCanopenGrid).
constexpr WizardGrid kGrids[kWizardGridCount] = {
    {"Arithmetics/Logics", kArithmetics},
    {"Comparisions", kComparisons},
    {"Settings", kSettings},
    {"Conversions", kConversions},
    {"Subroutines/Interrupts", kSubroutines},
    {"Debug", kDebug},
    {"Trigonometrics", kTrigonometrics},
    {"CANopen", kCanopenKxr},
    {"Profibus", kProfibus},
    {"DeviceNET", kDeviceNet},
    {"Modbus", kModbus},
    {"Multitasking", kMultitasking},
};

// The 1-based number of the CANopen entry (index 7 in kGrids). It must track that entry's
// position, or WizardEntries switches tables for the wrong grid.
constexpr int kCanopenGrid = 8;

// Grid numbers are 1-based; rejecting 0 and 13 keeps grid - 1 inside kGrids.
bool ValidGrid(int grid) { return grid >= 1 && grid <= kWizardGridCount; }

} // namespace

QString WizardPageCaption(int grid)
{
    return ValidGrid(grid) ? QString::fromLatin1(kGrids[grid - 1].Caption) : QString();
}

std::span<const WizardEntry> WizardEntries(int grid, uint32_t targetBoard)
{
    if (!ValidGrid(grid))
        return {};
    // Only grid 8 depends on the board; for every other grid targetBoard is ignored.
    if (grid == kCanopenGrid) {
        if (targetBoard == kBoardQmz)
            return kCanopenQmz;
        if (targetBoard == kBoardXol)
            return kCanopenXol;
    }
    // Any board other than the two checked gets kCanopenKxr from here.
    return kGrids[grid - 1].Entries;
}

// Comparison row 6 gives FOR <Arg1> := <Start> TO <End> BY <Incr> DO (*Iterative loop*) then CR CR
// LF and END_FOR;. Block rows get one space before the comment and no ';' of their own; the tail's
// closing line ends with one.
QString WizardStatementText(const WizardEntry& entry)
{
    const QString syntax = QString::fromLatin1(entry.Syntax);
    // The description is wrapped with no inner spaces: (*Iterative loop*).
    const QString comment = QStringLiteral("(*") + QString::fromLatin1(entry.Description) + QStringLiteral("*)");
    if (entry.BlockTail)
        return syntax + QLatin1Char(' ') + comment + QString::fromLatin1(entry.BlockTail);
    // Every one-line row gets its ';', EXIT; too (EXIT;; compiles as EXIT;).
    return syntax + QStringLiteral("; ") + comment;
}

QString WizardInsertText(int grid, int entry, uint32_t targetBoard)
{
    const std::span<const WizardEntry> entries = WizardEntries(grid, targetBoard);
    // A negative entry, or one at or past the table's end, yields an empty string. An invalid grid
    // gives an empty span, so it also lands here.
    if (entry < 0 || entry >= int(entries.size()))
        return QString();
    return WizardStatementText(entries[entry]);
}

QString SkeletonInsertText(Skeleton skeleton)
{
    // The rows of the comparison grid that each skeleton repeats.
    int row = 0;
    // The enum order differs from the table order (IfBitsetThenElse is enum value 1 but row 2), so
    // the mapping is explicit rather than a cast.
    switch (skeleton) {
    case Skeleton::IfThenElse: row = 0; break;
    case Skeleton::IfBitresetThenElse: row = 1; break;
    case Skeleton::IfBitsetThenElse: row = 2; break;
    case Skeleton::WhileDo: row = 3; break;
    case Skeleton::WhileBitresetDo: row = 4; break;
    case Skeleton::WhileBitsetDo: row = 5; break;
    case Skeleton::ForToBy: row = 6; break;
    }
    // A value outside the enum keeps row 0 and inserts the IF skeleton.
    return WizardStatementText(kComparisons[row]);
}
