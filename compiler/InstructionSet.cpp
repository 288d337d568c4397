/*
 * Keeps one built-in table of every opcode, with the boards that carry it, and turns it into each
 * board's working instruction rows and mnemonic index. RowOf is the only place that decides what a
 * board sees for an opcode. An opcode the board lacks becomes a hidden "---" row with no operands,
 * and the QMZ board takes its own description where the table gives one. CopyInstructions copies
 * RowOf's rows into a caller's table, and InstructionIndexSlots builds the index from Mnemonics
 * views that read names through RowOf too. So the copied rows and the index always agree on which
 * names exist on a board.
 */
#include "compiler/BuiltinTables.h"

namespace {

// Board number n is bit 1 << n of a row's Boards field; the board numbers must stay below 8 for
// the bit to fit this uint8_t.
constexpr uint8_t kKxr = 1 << kBoardKxr;
constexpr uint8_t kQmz = 1 << kBoardQmz;
constexpr uint8_t kXol = 1 << kBoardXol;
// Most rows carry this mask; the others name only some boards, such as MOV and STOP, which exist
// on QMZ and XOL but not on KXR.
constexpr uint8_t kAllBoards = kKxr | kQmz | kXol;

// One opcode: the boards on which it is a real instruction, and the QMZ board's
// own description where it differs from the others'.
struct BuiltinInstruction {
    // The bit set built from kKxr, kQmz and kXol; a board whose bit is clear gets the "---"
    // placeholder row for this opcode.
    uint8_t Boards;
    // The name that the mnemonic index and the working table receive on every board that carries
    // the row.
    const char* Mnemonic;
    // Copied unchanged into InstructionInfo; a placeholder row gets 0 instead.
    int32_t OperandCount;
    // 1 for rows the editor does not offer and for opcode 0; every placeholder row is 1 as well,
    // whatever the table says.
    uint32_t Hidden;
    // May be nullptr, as for XG, LIST and other hidden rows, and is then copied as nullptr.
    const char* Description;
    // nullptr where the table gives no call form, for example ADD through XOR; shared by all
    // boards.
    const char* Syntax;
    // Set only for opcodes 59, 60 and 68; every other row leaves the QMZ board with the shared
    // Description.
    const char* QmzDescription;
};

// Index = opcode. Hidden rows are real instructions that the editor does not
// offer; the operators 1-4 come from assignments.
constexpr BuiltinInstruction kInstructions[kOpcodeCount] = {
    {0, "---", 0, 1, nullptr, nullptr, nullptr}, // 0
    {kAllBoards, "ADD", 3, 1, "Addiction of two arguments", nullptr, nullptr}, // 1
    {kAllBoards, "SUB", 3, 1, "Subtraction of two arguments", nullptr, nullptr}, // 2
    {kAllBoards, "MUL", 3, 1, "Multiplication of two arguments", nullptr, nullptr}, // 3
    {kAllBoards, "DIV", 3, 1, "Division of two arguments", nullptr, nullptr}, // 4
    {kAllBoards, "AND", 3, 0, "Bitwise AND of two arguments", nullptr, nullptr}, // 5
    {kAllBoards, "OR", 3, 0, "Bitwise OR of two arguments", nullptr, nullptr}, // 6
    {kAllBoards, "XOR", 3, 0, "Bitwise XOR of two arguments", nullptr, nullptr}, // 7
    {kAllBoards, "NOT", 2, 0, "Return the logical negated arguments", nullptr, nullptr}, // 8
    {kAllBoards, "COM", 2, 0, "Bitwise complement of two arguments", nullptr, nullptr}, // 9
    {kAllBoards, "SHL", 3, 0, "Logical shift to left", nullptr, nullptr}, // 10
    {kAllBoards, "SHR", 3, 0, "Logical shift to right", nullptr, nullptr}, // 11
    {kAllBoards, "ROL", 3, 1, "Not implemented", nullptr, nullptr}, // 12
    {kAllBoards, "ROR", 3, 1, "Not implemented", nullptr, nullptr}, // 13
    {kAllBoards, "COS", 2, 0, "Return the cosine in radiants", "COS(<Src : radiant>)", nullptr}, // 14
    {kAllBoards, "LOG", 2, 0, "Return the base 10 logarithm", "LOG(<Src>)", nullptr}, // 15
    {kAllBoards, "EXPT", 3, 0, "Return Src raised at the power of Pow", "EXPT(<Src>,<Pow>)", nullptr}, // 16
    {kAllBoards, "SIN", 2, 0, "Return the sine in radiants", "SIN(<Src : radiant>)", nullptr}, // 17
    {kAllBoards, "SQRT", 2, 0, "Return the square root", "SQRT(<Src>)", nullptr}, // 18
    {kAllBoards, "TAN", 2, 0, "Return the tangent in radiants", "TAN(<Src : radiant>)", nullptr}, // 19
    {kAllBoards, "IF", 5, 0, "Compares two numerical arguments",
     "IF(<Arg1>,<Comparison type>,<Arg2>)", nullptr}, // 20
    {kAllBoards, "SET", 2, 1, "Store a value", nullptr, nullptr}, // 21
    {kAllBoards, "XG", 2, 1, nullptr, nullptr, nullptr}, // 22
    {kQmz | kXol, "MOV", 2, 0, "Move motor", "MOV(<Movement Type>,<Steps or Target Position>", nullptr}, // 23
    {kQmz | kXol, "STOP", 2, 0, "Stop motor", "STOP(<Stop Type>,<Steps>", nullptr}, // 24
    {kAllBoards, "INT", 2, 0, "Enable/Disable a interrupt", "INT(<Vector>,<Enable/Disable>)", nullptr}, // 25
    {kAllBoards, "RET_INT", 0, 0, "Return from interrupt", nullptr, nullptr}, // 26
    {kAllBoards, "CAL", 1, 0, "Call a subroutine", "CAL(<Label>)", nullptr}, // 27
    {kAllBoards, "RET", 0, 0, "Return from subroutine", nullptr, nullptr}, // 28
    {kAllBoards, "PRINT", 2, 0, "Print a value or a string", "PRINT(<Arg0>,[<Arg1>])", nullptr}, // 29
    {kAllBoards, "LIST", 2, 1, nullptr, nullptr, nullptr}, // 30
    {kAllBoards, "LIMIT", 3, 0, "Change the limit values for user variable",
     "LIMIT(<User Var>,<Min Value>,<Max Value>)", nullptr}, // 31
    {kAllBoards, "ON_ERROR", 1, 0, "Activates the error management of the user program",
     "ON_ERROR(<Label>)", nullptr}, // 32
    {kAllBoards, "RESUME", 1, 0, "Returns from error management routine", nullptr, nullptr}, // 33
    {kAllBoards, "BREAKPOINT", 2, 1, nullptr, nullptr, nullptr}, // 34
    {kAllBoards, "TRACE", 1, 1, nullptr, nullptr, nullptr}, // 35
    {kAllBoards, "JMP", 2, 0, "Jump to a program line", "JMP(<Label>)", nullptr}, // 36
    {kAllBoards, "BREAK", 0, 0, "interrupts the execution of the user program", nullptr, nullptr}, // 37
    {kAllBoards, "NEW", 1, 1, nullptr, nullptr, nullptr}, // 38
    {kAllBoards, "ERROR", 1, 1, nullptr, nullptr, nullptr}, // 39
    {kAllBoards, "DEFINE_INT", 2, 0, "Defines a interrupt", "DEFINE_INT(<Vector>,<Label>)", nullptr}, // 40
    {kAllBoards, "DEFINE_INT_VAR", 3, 0, "Defines a user variable interrupt",
     "DEFINE_INT_VAR(<Var>,<MatchVal>,<Label>)", nullptr}, // 41
    {kAllBoards, "SETUP", 2, 1, nullptr, nullptr, nullptr}, // 42
    {kAllBoards, "INT_VAR", 2, 0, "Enable/Disable a user variable interrupt",
     "INT_VAR(<Var>,<Enable/Enable_Match/Disable>)", nullptr}, // 43
    {kAllBoards, "EXPAND_TABLE", 4, 0, "Expand a table of DINT values in Morvan Array",
     "EXPAND_TABLE(<Src Array Idx>,<Src Elem #>,<Dest Array Idx>,<Dest Elem #>)", nullptr}, // 44
    {kAllBoards, "CONV_SINT2DINT", 2, 0, "Convert signed short INT value to DINT",
     "CONV_SINT2DINT(SINT <Src>)", nullptr}, // 45
    {kAllBoards, "CONV_INT2DINT", 2, 0, "Convert signed INT value to DINT",
     "CONV_INT2DINT(INT <Src>)", nullptr}, // 46
    {kAllBoards, "LIMIT_HI", 3, 0, "Change the maximum value for user variable",
     "LIMIT_HI(<User Var>,<Max Value>)", nullptr}, // 47
    {kAllBoards, "LIMIT_LO", 3, 0, "Change the minimum value for user variable",
     "LIMIT_LO(<User Var>,<Min Value>)", nullptr}, // 48
    {kAllBoards, "NEG", 2, 0, "Return the negated argument", "NEG(<Src>)", nullptr}, // 49
    {kAllBoards, "ABS", 2, 0, "Return the absolute value", "ABS(<Src>)", nullptr}, // 50
    {kAllBoards, "CONV_DINT2REAL", 2, 0, "Convert a DINT value to REAL",
     "CONV_DINT2REAL(DINT <Src>)", nullptr}, // 51
    {kAllBoards, "CONV_REAL2DINT", 2, 0, "Convert a REAL value to DINT",
     "CONV_REAL2DINT(REAL <Src>)", nullptr}, // 52
    {kAllBoards, "CLOCKOUT_PAR", 5, 1, nullptr, nullptr, nullptr}, // 53
    {kAllBoards, "CLOCKOUT", 3, 1, nullptr, nullptr, nullptr}, // 54
    {kAllBoards, "GET_ARRAY", 3, 0, "Retrieve a value from Morvan Array area",
     "GET_ARRAY(<Idx>,<Type>)", nullptr}, // 55
    {kAllBoards, "SET_ARRAY", 3, 0, "Store a value into Morvan Array area",
     "SET_ARRAY(<Idx>,<Type>,<Value>)", nullptr}, // 56
    {kAllBoards, "DIAGNO", 1, 1, nullptr, nullptr, nullptr}, // 57
    {kAllBoards, "CLEAR", 0, 0, "Erase all the user variables, MORVAN array and the error buffer",
     nullptr, nullptr}, // 58
    {kKxr | kQmz, "READ_PDO_CANOPEN", 5, 0, "Read data from KXR RX PDO",
     "READ_PDO_CANOPEN(<Ch #>,<Pdo #>,<Offset>,<Length>)", "Read data from RX PDO"}, // 59
    {kKxr | kQmz, "WRITE_PDO_CANOPEN", 5, 0, "Write KXR TX PDO data",
     "WRITE_PDO_CANOPEN(<Ch #>,<Pdo #>,<Offset>,<Length>,<Value>)", "Write TX PDO data"}, // 60
    {kKxr, "MOVE_REMOTE_MOTOR", 4, 0, "Send a MOV command to an ZUNA drive",
     "MOVE_REMOTE_MOTOR(<Motor #>,<Mov Type>,<Position/Steps #>,<Speed>)", nullptr}, // 61
    {kKxr, "STOP_REMOTE_MOTOR", 4, 0, "Send a STOP command to an ZUNA drive",
     "STOP_REMOTE_MOTOR(<Motor #>,<Stop Type>,<Position/Steps #>,<Speed>)", nullptr}, // 62
    {kAllBoards, "TOGGLEBIT", 2, 0, "Toggle bit state", "TOGGLEBIT(<Dest>,<Bit #>)", nullptr}, // 63
    {kAllBoards, "CONV_SWAP16", 2, 0, "Swap bytes in a 16 bit value",
     "CONV_SWAP16(UINT <Src>)", nullptr}, // 64
    {kAllBoards, "CONV_SWAP32", 2, 0, "Swap bytes in a 32 bit value",
     "CONV_SWAP32(DINT <Src>)", nullptr}, // 65
    {kAllBoards, "READ_OBJ_CANOPEN", 4, 0, "Read an object of internal CANopen Master dictionary",
     "READ_OBJ_CANOPEN(<Index>,<Subindex>,<Ch #>)", nullptr}, // 66
    {kAllBoards, "WRITE_OBJ_CANOPEN", 4, 0, "Write an object of internal CANopen Master dictionary",
     "WRITE_OBJ_CANOPEN(<Index>,<Subindex>,<Value>,<Ch #>)", nullptr}, // 67
    {kAllBoards, "SEND_PDO_CANOPEN", 3, 0, "Transmit a KXR TX PDO",
     "SEND_PDO_CANOPEN(<Ch #>,<Pdo #>,<Immediate TX>)", "Transmit a TX PDO"}, // 68
    {kAllBoards, "READ_SDO_CANOPEN", 5, 0, "Read an object of a CANopen slave device",
     "READ_SDO_CANOPEN(<NodeId>,<Index>,<Subindex>,<Type[0=Integer/1=Real]>)", nullptr}, // 69
    {kAllBoards, "WRITE_SDO_CANOPEN", 5, 0, "Write an object of a CANopen slave device",
     "WRITE_SDO_CANOPEN(<NodeId>,<Index>,<Subindex>,<Length>,<Value>)", nullptr}, // 70
    {kAllBoards, "CHECK_LIMIT", 3, 0, "Check User Variabile limit",
     "CHECK_LIMIT(<User Var>,<Control Type>,<Default Value>)", nullptr}, // 71
    {kAllBoards, "NMT_CANOPEN", 2, 0, "Send a NMT command", "NMT_CANOPEN(<NodeId>,<Command>)", nullptr}, // 72
    {kKxr, "READ_PROFI_IN", 4, 0, "Read data from Profibus DP/ProfiNET input area",
     "READ_PROFI_IN(<Offset>,<Length>,<Swap[0=No 1=Yes]>)", nullptr}, // 73
    {kKxr, "WRITE_PROFI_OUT", 4, 0, "Write data to Profibus DP/ProfiNET output area",
     "WRITE_PROFI_OUT(<Offset>,<Length>,<Swap[0=No 1=Yes]>,<Value>)", nullptr}, // 74
    {kQmz, "PRINT_DISPLAY", 2, 0, "Print on display", "PRINT_DISPLAY(STRING <Format>,<Value>", nullptr}, // 75
    {kQmz, "CLEAR_DISPLAY", 1, 0, "Clear display", "CLEAR_DISPLAY(<Num Chars>)", nullptr}, // 76
    {kAllBoards, "POLINT_VALUE", 5, 0, "Polynomial interpolation",
     "POLINT_VALUE(<VX>,<VY>,<Points #>,<X>)", nullptr}, // 77
    {kAllBoards, "POLINT_ERROR", 5, 0, "Estimated error of polynomial interpolation",
     "POLINT_ERROR(<VX>,<VY>,<Points #>,<X>)", nullptr}, // 78
    {kAllBoards, "LININT_VALUE", 5, 0, "Linear interpolation",
     "LININT_VALUE(<VX>,<VY>,<Points #>,<X>)", nullptr}, // 79
    {kQmz, "KV_MODULATION_PROFILE", 3, 0, "KV Modulation Profile",
     "KV_MODULATION_PROFILE(<Array Vector VX>,<Array Vector VY>,<Points #>)", nullptr}, // 80
    {kKxr, "READ_DNET_IN", 4, 0, "Read data from DeviceNET input area",
     "READ_DNET_IN(<Offset>,<Length>,<Swap[0=No 1=Yes]>)", nullptr}, // 81
    {kKxr, "WRITE_DNET_OUT", 4, 0, "Write data to DeviceNET output area",
     "WRITE_DNET_OUT(<Offset>,<Length>,<Swap[0=No 1=Yes>,<Value>)", nullptr}, // 82
    {kKxr | kXol, "READ_MODBUS_REG", 5, 0, "Read MODBUS registers from a slave. Function 03",
     "READ_MODBUS_REG(<Device Address>,<Start Register>,<Registers #>,<Swap[0=No 1=Yes]>)", nullptr}, // 83
    {kKxr | kXol, "WRITE_MODBUS_REG", 5, 0, "Write MODBUS registers to a slave. Function 16",
     "WRITE_MODBUS_REG(<Device Address>,<Start Register>,<Registers #>,<Swap[0=No 1=Yes]>,<Value>)", nullptr}, // 84
    {kAllBoards, "SETBIT", 2, 0, "Set a bit of an argument", "SETBIT(<Dest>,<Bit #>)", nullptr}, // 85
    {kAllBoards, "RESETBIT", 2, 0, "Clear a bit of an argument", "RESETBIT(<Dest>,<Bit #>)", nullptr}, // 86
    {kAllBoards, "GETBIT", 3, 0, "Return the value of the source bit #",
     "GETBIT(<Src>,<Bit #>)", nullptr}, // 87
    {kAllBoards, "COPYBIT", 4, 0, "Copy a source bit to a destination bit",
     "COPYBIT(<Src>,<Bit #>,<Dest>,<Bit #>)", nullptr}, // 88
    {kAllBoards, "MOVEBIT", 4, 0, "Move a source bit to a destination bit",
     "MOVEBIT(<Src>,<Bit #>,<Dest>,<Bit #>)", nullptr}, // 89
    {kAllBoards, "IF_BITSET", 5, 0, "Test if a bit of an argument is set",
     "IF_BITSET(<Arg>,<Bit #>)", nullptr}, // 90
    {kAllBoards, "IF_BITRESET", 5, 0, "Test if a bit of an argument is clear",
     "IF_BITRESET(<Arg>,<Bit #>)", nullptr}, // 91
    {kAllBoards, "SYSTEM_RESET", 1, 0, "Restart KXR firmware or user application execution",
     "SYSTEM_RESET(<Arg[0=KXR 1=User]>)", nullptr}, // 92
    {kAllBoards, "CONV_RPM2HZ", 3, 0, "Convert RPM value to Hz",
     "CONV_RPM2HZ(<RPM>,<Motor steps per rev>)", nullptr}, // 93
    {kAllBoards, "CONV_HZ2RPM", 3, 0, "Convert Hz value to RPM",
     "CONV_HZ2RPM(<Hz>,<Motor steps per rev>)", nullptr}, // 94
    {kAllBoards, "TASK_CREATE", 2, 0, "Start a new task", "TASK_CREATE(<Task #>,<Label>)", nullptr}, // 95
    {kAllBoards, "TASK_KILL", 1, 0, "Kill a task", "TASK_KILL(<Task #>)", nullptr}, // 96
    {kAllBoards, "TASK_WAIT", 3, 0, "Suspend a task for a time or signal",
     "TASK_WAIT(<Task #>,<Type wait>,<Time ms>)", nullptr}, // 97
    {kAllBoards, "TASK_SIGNAL", 1, 0, "Send a signal to a task", "TASK_SIGNAL(<Task #>)", nullptr}, // 98
    {kAllBoards, "TASK_STATUS", 2, 0, "Get the current status of a task",
     "TASK_STATUS(<Task #>)", nullptr}, // 99
    {kAllBoards, "SEND_SYNC_CANOPEN", 1, 0, "Transmit CANopen SYNC Message",
     "SEND_SYNC_CANOPEN(<Ch #>)", nullptr}, // 100
    {kAllBoards, "GET_PTR_VAL", 3, 0, "Return the value stored in a memory address",
     "GET_PTR_VAL(<Memory Address>,<Length>)", nullptr}, // 101
    {kAllBoards, "SET_PTR_VAL", 3, 0, "Store a value in a memory address",
     "SET_PTR_VAL(<Memory Address>,<Length>,<Value>)", nullptr}, // 102
    {kKxr, "SYNC_REMOTE_MOTOR", 1, 0, "Send a MOTOR_SYNC command to ZUNA drives",
     "SYNC_REMOTE_MOTOR(<Ch #>)", nullptr}, // 103
    {kAllBoards, "CONV_SWAPW32", 2, 0, "Swap words in a 32 bit value",
     "CONV_SWAPW32 (DINT <Src>)", nullptr}, // 104
    {kAllBoards, "DATA_STACK_ALLOC", 1, 0, "Allocate Data Stack",
     "DATA_STACK_ALLOC(Elements #[1-32])", nullptr}, // 105
    {kAllBoards, "DATA_STACK_FREE", 1, 0, "Free Data Stack",
     "DATA_STACK_FREE(Elements #[1-32])", nullptr}, // 106
    {kAllBoards, "TASK_PRIORITY", 2, 0, "Set task priority",
     "TASK_PRIORITY(<Task #>,<Priority[0-10>])", nullptr}, // 107
    {kAllBoards, "TASK_PERFORMANCE", 2, 0, "Sample task performance",
     "TASK_PERFORMANCE(<Task #>,<0 Start 1=Store>)", nullptr}, // 108
    {kKxr, "WRITE_ONE_MODBUS_REG", 3, 0, "Write one MODBUS register to a slave. Function 06",
     "WRITE_ONE_MODBUS_REG(<Device Address>,<Register>,<Value>)", nullptr}, // 109
    {kQmz, "HISTORY_ADD", 1, 0, "Add Event to History", "HISTORY_ADD(<Event Code>)", nullptr}, // 110
    {kQmz, "PRINT_DISPLAY_MSG", 2, 0, "Print Message on display",
     "PRINT_DISPLAY_MSG(<Msg #>,[<Value>])", nullptr}, // 111
    {kAllBoards, "GET_PTR_REAL", 2, 0, "Return the REAL value stored in a memory address",
     "GET_PTR_REAL(<Memory Address>)", nullptr}, // 112
    {kAllBoards, "SET_PTR_REAL", 2, 0, "Store a REAL value in a memory address",
     "SET_PTR_REAL(<Memory Address>,REAL <Value>)", nullptr}, // 113
};

// The working table's row of an opcode on a board.
constexpr InstructionInfo RowOf(uint32_t board, int op)
{
    // op indexes the table directly, so it must lie in 0..kOpcodeCount-1; both callers loop over
    // exactly that range.
    const BuiltinInstruction& row = kInstructions[op];
    // Example: MOV is opcode 23 with Boards kQmz | kXol. For kBoardKxr its bit is clear, so KXR
    // gets {1, "---", 0, nullptr, nullptr}, the same row that opcode 0 yields on every board, and
    // the index sees "---" in that slot.
    if ((row.Boards & (1u << board)) == 0)
        return {1, "---", 0, nullptr, nullptr};
    // READ_PDO_CANOPEN (59) therefore reads "Read data from RX PDO" on QMZ but "Read data from KXR
    // RX PDO" on KXR and XOL; a nullptr QmzDescription falls back to Description.
    const char* description =
        (board == kBoardQmz && row.QmzDescription != nullptr) ? row.QmzDescription : row.Description;
    // The values follow InstructionInfo's order: hidden flag, mnemonic, operand count,
    // description, syntax. Boards and QmzDescription stay in this file.
    return {row.Hidden, row.Mnemonic, row.OperandCount, description, row.Syntax};
}

// A board's mnemonics as the instruction index reads them.
template <uint32_t Board>
struct Mnemonics {
    // Every board's view spans all kOpcodeCount opcodes, placeholders included, so an opcode keeps
    // the same position in each board's index.
    constexpr int Count() const { return kOpcodeCount; }
    // Goes through RowOf, so an opcode missing on Board reads as "---", exactly as
    // CopyInstructions would copy it for that board.
    constexpr const char* NameOf(int op) const { return RowOf(Board, op).Mnemonic; }
};

// One view per board; each is a constexpr object so that it can be passed as a template argument
// of BoardIndex.
constexpr Mnemonics<kBoardKxr> kKxrMnemonics;
constexpr Mnemonics<kBoardQmz> kQmzMnemonics;
constexpr Mnemonics<kBoardXol> kXolMnemonics;

} // namespace

// Fills out with the board's row for each opcode and returns how many rows it wrote.
int CopyInstructions(uint32_t board, std::span<InstructionInfo> out)
{
    // A board value above kBoardXol copies nothing, returns 0 and leaves out as it was.
    if (board > kBoardXol)
        return 0;
    // out needs at least kOpcodeCount elements, because indexing a span does not check its size;
    // entry op always holds opcode op.
    for (int op = 0; op < kOpcodeCount; ++op)
        out[op] = RowOf(board, op);
    // On success the count is always kOpcodeCount, whatever the board, since absent opcodes still
    // take a placeholder row.
    return kOpcodeCount;
}

// Returns the mnemonic index slots that the given board's instruction lookup uses.
PrebuiltSlots InstructionIndexSlots(uint32_t board)
{
    // BoardIndex receives all three board views and a slot count of twice kInstructionTableSize.
    // The board argument selects which board's slots come back.
    return BoardIndex<2 * kInstructionTableSize, kKxrMnemonics, kQmzMnemonics, kXolMnemonics>(board);
}
