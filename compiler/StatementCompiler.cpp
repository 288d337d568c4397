#include "compiler/StatementCompiler.h"

#include "compiler/BoardTables.h"
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/NameIndex.h"
#include "compiler/NumberText.h"
#include "compiler/Opcodes.h"
#include "compiler/PassState.h"
#include "compiler/StatementTarget.h"
#include "compiler/Tokens.h"
#include "platform/ValueText.h"

#include <cstring>

namespace {

// How a place of the statement looks its operand up.
struct OperandUse {
    bool refuseLabels;
    int notFound; // the error when the token names nothing
};
constexpr OperandUse kArgument{true, ErrUndefinedName};
constexpr OperandUse kAnyOperand{false, ErrUndefinedName};
constexpr OperandUse kConditionOperand{false, ErrBadAssignment};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An argument that is not there: the line, or the list, ends.
bool Missing(int i)
{
    return Token(i)[0] == 0 || TokenIs(i, ";") || TokenIs(i, ")");
}

bool StartsNumber(std::string_view text)
{
    return !text.empty() && (IsDigit(text[0]) || text[0] == '-' || text[0] == '+');
}

void SetInteger(CodeRecord& record, int slot, int32_t value)
{
    SetSlot(record, slot, IntOperandKind(value), value);
}

void SetReal(CodeRecord& record, int slot, float value)
{
    SetSlot(record, slot, Treal, 0);
    record.Real[slot] = value;
}

// A token that names a STRING constant stands for its text. def: FindDef of
// the token as it is afterwards.
bool ReplaceStringAlias(int token, int& def)
{
    def = FindDef(Token(token));
    if (def == -1 || DefTable[size_t(def)].Type != TypeString)
        return true;
    if (!ReplaceToken(token, DefTable[size_t(def)].Text))
        return false;
    def = FindDef(Token(token));
    return true;
}

// An integer written in decimal or, with a trailing 'H', in hexadecimal; the
// whole token must be the number.
int IntegerInto(CodeRecord& record, int slot, std::string_view text, int junkError)
{
    int32_t value = 0;
    const bool ok = text.ends_with('H') ? ScanHex(text.substr(0, text.size() - 1), value) : ScanDecimal(text, value);
    if (!ok)
        return junkError;
    SetInteger(record, slot, value);
    return CompileOk;
}

// A number operand: hexadecimal, REAL or decimal; the whole token must be the
// number (12AB or -A is no number).
int NumberInto(CodeRecord& record, int slot, std::string_view text, int junkError)
{
    if (text.ends_with('H') || !IsRealLiteral(text))
        return IntegerInto(record, slot, text, junkError);
    float value = 0;
    if (!ScanReal(text, value))
        return junkError;
    SetReal(record, slot, value);
    return CompileOk;
}

// %MB, %MW, %MD or %MR and the hexadecimal address.
int MemoryAddressInto(CodeRecord& record, int slot, std::string_view text)
{
    static constexpr char kLetters[] = "BWDR";
    const char* letter = text.size() > 2 ? std::strchr(kLetters, text[2]) : nullptr;
    if (letter == nullptr || *letter == 0)
        return ErrSyntax;
    const std::string_view digits = text.substr(3);
    int32_t address = 0;
    if (digits.empty() || digits[0] == '+' || digits[0] == '-' || !ScanHex(digits, address))
        return ErrSyntax;
    SetSlot(record, slot, Tadrb + uint32_t(letter - kLetters), address);
    return CompileOk;
}

void ConstantInto(CodeRecord& record, int slot, int def)
{
    const DefRecord& constant = DefTable[size_t(def)];
    if (constant.Type == TypeReal)
        SetReal(record, slot, constant.RealValue);
    else
        SetInteger(record, slot, constant.IntValue);
}

// A symbolic argument (ON, ENABLE, "<=" ...) or an interrupt vector by name:
// false when the token is none.
bool SymbolInto(CodeRecord& record, int slot, int token)
{
    const int row = FindSystemDef(Token(token));
    if (row != -1)
        SetInteger(record, slot, SystemDefTable[size_t(row)].Value);
    return row != -1;
}

bool VectorInto(CodeRecord& record, int slot, int token)
{
    const int row = FindVector(Token(token));
    if (row != -1)
        SetInteger(record, slot, VectorTable[size_t(row)].Value);
    return row != -1;
}

int OperandInto(CodeRecord& record, int slot, int token, OperandUse use)
{
    int def = -1;
    if (!ReplaceStringAlias(token, def))
        return ErrSyntax;
    const std::string_view text = Token(token);
    if (text.starts_with("%M"))
        return MemoryAddressInto(record, slot, text);
    if (StartsNumber(text))
        return NumberInto(record, slot, text, use.notFound);

    const bool prefixed = !text.empty() && (text[0] == '#' || text[0] == '&');
    if (const int variable = FindVariable(prefixed ? text.substr(1) : text); variable != -1) {
        const uint32_t kind = !prefixed ? Tvar : text[0] == '#' ? Txvar : Tusnt;
        SetSlot(record, slot, kind, variable);
        return CompileOk;
    }
    if (const int object = FindSystemObject(text); object != -1) {
        SetSlot(record, slot, Tobj, object);
        return CompileOk;
    }
    if (use.refuseLabels && FindLabel(text) != -1)
        return ErrSyntax;
    if (def != -1) {
        ConstantInto(record, slot, def);
        return CompileOk;
    }
    return SymbolInto(record, slot, token) ? CompileOk : use.notFound;
}

// A label's code index into a slot.
int LabelInto(CodeRecord& record, int slot, int token)
{
    const int address = FindLabelAddress(Token(token));
    if (address == -1)
        return ErrUndefinedLabel;
    SetSlot(record, slot, Tjump, address);
    return CompileOk;
}

// The text of a string literal: after its opening quote (or "$'") up to the
// first quote not preceded by '$', the '$' characters kept.
std::string_view StringLiteralText(std::string_view token)
{
    if (token == ")")
        return {}; // an empty argument
    const size_t start = token.starts_with("$'") ? 2 : token.starts_with("'") ? 1 : 0;
    size_t end = start;
    while (end < token.size() && !(token[end] == '\'' && token[end - 1] != '$'))
        ++end;
    return token.substr(start, end - start);
}

int StringInto(StatementTarget& target, int slot, std::string_view text)
{
    const int32_t offset = target.AddStringOperand(text);
    if (offset < 0)
        return ErrNotEnoughMemory; // the string pool is full
    SetSlot(target.Record, slot, Tstrg, offset);
    return CompileOk;
}

int FirstArgument()
{
    return TokenIs(1, "(") ? 2 : 1;
}

// Slots from..to, one argument each from token first on, all required.
int ArgumentsInto(CodeRecord& record, int from, int to, int first)
{
    for (int slot = from; slot <= to; ++slot) {
        const int token = first + slot - from;
        if (Missing(token))
            return ErrSyntax;
        if (const int error = OperandInto(record, slot, token, kArgument); error != CompileOk)
            return error;
    }
    return CompileOk;
}

// CAL, ON_ERROR, JMP: one label.
int OneLabel(CodeRecord& record, int first)
{
    if (Missing(first))
        return ErrSyntax;
    SetSlot(record, 1, Tsnt, 0);
    return LabelInto(record, 0, first);
}

// LIST: one or two addresses, each a label or a decimal number.
int ListAddresses(CodeRecord& record, int first)
{
    for (int slot = 0; slot < 2; ++slot) {
        const int token = first + slot;
        if (slot == 1 && Missing(token))
            break; // only the second may be left out; a missing first is no label
        int32_t address = 0;
        if (IsDigit(Token(token)[0])) {
            if (!ScanDecimal(Token(token), address))
                return ErrUndefinedLabel;
            SetSlot(record, slot, Tjump, address);
        } else if (const int error = LabelInto(record, slot, token); error != CompileOk) {
            return error;
        }
    }
    return CompileOk;
}

// RESUME: an optional symbolic argument written without parentheses.
int Resume(CodeRecord& record)
{
    if (Token(1)[0] == 0 || TokenIs(1, ";")) {
        SetSlot(record, 0, Tsnt, 0);
        return CompileOk;
    }
    return SymbolInto(record, 0, 1) ? CompileOk : ErrSyntax;
}

// TRACE: a symbolic argument or a number.
int Trace(CodeRecord& record)
{
    if (StartsNumber(Token(2)))
        return IntegerInto(record, 0, Token(2), ErrUndefinedName);
    return SymbolInto(record, 0, 2) ? CompileOk : ErrUndefinedName;
}

// DEFINE_INT: a vector (name or number), then the label of its handler.
int DefineInt(CodeRecord& record)
{
    if (StartsNumber(Token(2))) {
        if (const int error = IntegerInto(record, 0, Token(2), ErrUndefinedName); error != CompileOk)
            return error;
    } else if (!VectorInto(record, 0, 2)) {
        return ErrUndefinedName;
    }
    return LabelInto(record, 1, 3);
}

// DEFINE_INT_VAR: a variable (or number), the value to match (a constant or a
// number, REAL allowed), the label of the handler.
int DefineIntVar(CodeRecord& record)
{
    if (StartsNumber(Token(2))) {
        if (const int error = IntegerInto(record, 0, Token(2), ErrUndefinedName); error != CompileOk)
            return error;
    } else if (const int variable = FindVariable(Token(2)); variable != -1) {
        SetSlot(record, 0, Tvar, variable);
    } else {
        return ErrUndefinedName;
    }
    if (StartsNumber(Token(3))) {
        if (const int error = NumberInto(record, 1, Token(3), ErrUndefinedName); error != CompileOk)
            return error;
    } else if (const int def = FindDef(Token(3)); def != -1) {
        ConstantInto(record, 1, def);
    } else {
        return ErrUndefinedName;
    }
    return LabelInto(record, 2, 4);
}

// SETUP: a number, then a string.
int Setup(StatementTarget& target)
{
    if (IsDigit(Token(2)[0])) {
        if (const int error = IntegerInto(target.Record, 0, Token(2), ErrUndefinedName); error != CompileOk)
            return error;
    }
    if (TokenBeginsWith(3, "'"))
        return StringInto(target, 1, StringLiteralText(Token(3)));
    return CompileOk;
}

// The first argument of INT and INT_VAR: a variable, a vector or a number.
int InterruptSourceInto(CodeRecord& record)
{
    if (const int variable = FindVariable(Token(2)); variable != -1) {
        SetSlot(record, 0, Tvar, variable);
        return CompileOk;
    }
    if (VectorInto(record, 0, 2))
        return CompileOk;
    return StartsNumber(Token(2)) ? IntegerInto(record, 0, Token(2), ErrUndefinedName) : ErrUndefinedName;
}

// INT, INT_VAR: a variable, vector or number; then ENABLE/DISABLE and the
// like, a variable or a system object (no number).
int IntEnable(CodeRecord& record)
{
    if (const int error = InterruptSourceInto(record); error != CompileOk)
        return error;
    if (SymbolInto(record, 1, 3))
        return CompileOk;
    if (const int variable = FindVariable(Token(3)); variable != -1)
        SetSlot(record, 1, Tvar, variable);
    else if (const int object = FindSystemObject(Token(3)); object != -1)
        SetSlot(record, 1, Tobj, object);
    else
        return ErrUndefinedName;
    return CompileOk;
}

// PRINT, PRINT_DISPLAY, PRINT_DISPLAY_MSG: a string or an operand, then an
// optional operand.
int Print(StatementTarget& target)
{
    CodeRecord& record = target.Record;
    const uint32_t opcode = record.Opcode;
    const bool string = TokenBeginsWith(2, "'") || TokenBeginsWith(2, "$'") || Token(2)[0] == 0 || TokenIs(2, ")");
    if (string) {
        if (opcode == OpPrintDisplayMsg)
            return ErrSyntax;
        if (const int error = StringInto(target, 0, StringLiteralText(Token(2))); error != CompileOk)
            return error;
    } else if (opcode == OpPrintDisplay) {
        const int object = FindSystemObject(Token(2));
        if (object == -1)
            return ErrSyntax;
        SetSlot(record, 0, Tobj, object);
    } else if (const int error = OperandInto(record, 0, 2, kAnyOperand); error != CompileOk) {
        return error;
    }
    if (Missing(3)) {
        SetSlot(record, 1, Tsnt, 0);
        return CompileOk;
    }
    return OperandInto(record, 1, 3, kArgument);
}

// ERROR, CLEAR_DISPLAY: one operand.
int OneOperand(CodeRecord& record)
{
    return OperandInto(record, 0, 2, kAnyOperand);
}

// The TaskTable record of a label's task, -1 when the label has none yet.
int TaskOfLabel(int label)
{
    for (int task = 0; task <= LastTask; ++task) {
        if (SameName(TaskTable[size_t(task)].Name, LabelTable[size_t(label)].Name))
            return task;
    }
    return -1;
}

// TASK_CREATE registers the label it starts as a task, and the task number
// (0..63) with it: also when the label already runs under another number.
int RegisterTask(int label, int32_t number)
{
    if (label == -1)
        return CompileOk;
    int task = TaskOfLabel(label);
    if (task == -1) {
        const StoreResult added = AddTask(label);
        if (!added.Ok())
            return ErrNotEnoughMemory;
        task = added.Index;
    }
    if (number >= 0 && number < kTaskSlotCount)
        TaskSlots[size_t(number)] = {1, uint32_t(task)};
    return CompileOk;
}

// The first argument of BREAKPOINT and TASK_CREATE: a symbolic argument, a
// constant or a number.
int TaskNumberInto(CodeRecord& record)
{
    if (SymbolInto(record, 0, 2))
        return CompileOk;
    if (const int def = FindDef(Token(2)); def != -1) {
        ConstantInto(record, 0, def);
        return CompileOk;
    }
    return StartsNumber(Token(2)) ? IntegerInto(record, 0, Token(2), ErrUndefinedName) : ErrUndefinedName;
}

// BREAKPOINT, TASK_CREATE: a symbolic argument, constant or number; then a
// label or a number.
int BreakpointOrTask(StatementTarget& target)
{
    CodeRecord& record = target.Record;
    if (const int error = TaskNumberInto(record); error != CompileOk)
        return error;

    const int label = FindLabel(Token(3));
    if (label != -1)
        SetSlot(record, 1, Tjump, LabelTable[size_t(label)].CodeIndex);
    else if (IsDigit(Token(3)[0]))
        return IntegerInto(record, 1, Token(3), ErrUndefinedLabel);
    else
        return ErrUndefinedLabel;

    if (record.Opcode != OpTaskCreate || !target.InProgram())
        return CompileOk;
    return RegisterTask(label, record.Value[0]);
}

// MOV, STOP, DIAGNO: the first argument required, the second optional.
int FirstRequired(CodeRecord& record, int first)
{
    if (const int error = ArgumentsInto(record, 0, 0, first); error != CompileOk)
        return error;
    if (Missing(first + 1)) {
        SetSlot(record, 1, Tsnt, 0);
        return CompileOk;
    }
    return OperandInto(record, 1, first + 1, kArgument);
}

// The instructions that take one operand per slot, all required except the
// last of WRITE_OBJ_CANOPEN and SEND_PDO_CANOPEN.
bool TakesPlainArguments(uint32_t opcode)
{
    switch (opcode) {
    case 44: case 53: case 54: case 60: case 61: case 62: case 63: case 67: case 68: case 70: case 72: case 74:
    case 80: case 82: case 84: case 85: case 86: case 88: case 89: case 92: case 96: case 97: case 98: case 100:
    case 102: case 103: case 105: case 106: case 107: case 108: case 109: case 110: case 113:
        return true;
    default:
        return false;
    }
}

int PlainArguments(CodeRecord& record, int first)
{
    const int last = InstructionTable[record.Opcode].OperandCount - 1;
    const bool lastOptional = record.Opcode == OpWriteObjCanopen || record.Opcode == OpSendPdoCanopen;
    if (!lastOptional)
        return ArgumentsInto(record, 0, last, first);
    if (const int error = ArgumentsInto(record, 0, last - 1, first); error != CompileOk)
        return error;
    if (Missing(first + last)) {
        SetSlot(record, last, Tsnt, 0);
        return CompileOk;
    }
    return ArgumentsInto(record, last, last, first + last);
}

} // namespace

namespace {

bool IsThenOrDo(int i)
{
    return TokenIs(i, "THEN") || TokenIs(i, "DO");
}

// After the condition: a jump to labels, or an IF block (THEN) or a WHILE loop
// (DO) that the program opens.
int ConditionTargets(StatementTarget& target, int then)
{
    CodeRecord& record = target.Record;
    const int32_t next = target.Index + 1;
    const int label = then + 1;
    if (Token(label)[0] != 0 && !TokenIs(label, ";") && !TokenBeginsWith(label, "(")) {
        if (const int error = LabelInto(record, 3, label); error != CompileOk)
            return error;
        SetSlot(record, 4, Tjump, next);
        if (const int otherwise = FindLabelAddress(Token(label + 1)); otherwise != -1)
            SetSlot(record, 4, Tjump, otherwise); // a further token that is no label is ignored
        return CompileOk;
    }
    SetSlot(record, 3, Tjump, next);
    SetSlot(record, 4, Tjump, 0); // where the block ends, set when it closes
    if (!target.InProgram())
        return CompileOk;
    if (TokenIs(then, "THEN"))
        return IfStack.Push({target.Index, 0}) ? CompileOk : ErrTooDeeplyNested;
    if (WhileStack.TopIndex() + 1 >= kBlockStackDepth || LoopKindStack.TopIndex() + 1 >= kBlockStackDepth)
        return ErrTooDeeplyNested;
    WhileStack.Push({target.Index});
    LoopKindStack.Push(WhileLoopKind);
    return CompileOk;
}

// IF (a, cmp, b), IF a cmp b, IF (a), IF a; IF_BITSET and IF_BITRESET (a, bit).
int Condition(StatementTarget& target)
{
    CodeRecord& record = target.Record;
    const bool parenthesized = TokenIs(1, "(");
    int token = parenthesized ? 2 : 1;
    if (const int error = OperandInto(record, 0, token++, kConditionOperand); error != CompileOk)
        return error;
    if (record.Opcode != OpIf) {
        if (const int error = OperandInto(record, 1, token++, kConditionOperand); error != CompileOk)
            return error;
    } else if (parenthesized ? TokenIs(token, ")") : IsThenOrDo(token)) {
        SetSlot(record, 1, Tsnt, 1); // a <> 0
        SetSlot(record, 2, Tsnt, 0);
    } else {
        const int row = FindSystemDef(Token(token++));
        if (row == -1)
            return ErrSyntax;
        SetSlot(record, 1, Tsnt, SystemDefTable[size_t(row)].Value);
        if (const int error = OperandInto(record, 2, token++, kConditionOperand); error != CompileOk)
            return error;
    }
    if (parenthesized && !TokenIs(token++, ")"))
        return ErrSyntax;
    return ConditionTargets(target, token);
}

int ArgList(StatementTarget& target, int firstToken)
{
    CodeRecord& record = target.Record;
    const uint32_t op = record.Opcode;
    const bool function = (op >= 1 && op <= 19) || (op >= 45 && op <= 52) || op == 55 || op == 59 || op == 64 ||
                          op == 65 || op == 66 || op == 69 || op == 73 || op == 77 || op == 78 || op == 79 ||
                          op == 81 || op == 83 || op == 87 || op == 93 || op == 94 || op == 99 || op == 101 ||
                          op == 104 || op == 112;
    if (!function)
        return ErrSyntax;
    const int last = op == OpLimitHi || op == OpLimitLo ? 1 : InstructionTable[op].OperandCount - 1;
    int token = TokenIs(firstToken, "(") ? firstToken + 1 : firstToken;
    for (int slot = 1; slot <= last; ++slot, ++token) {
        while (token < kTokenSlots && FindInstruction(Token(token)) != -1)
            ++token; // the name of the infix form
        if (op == OpReadObjCanopen && slot == last && TokenIs(token, ")")) {
            SetSlot(record, slot, Tsnt, 0); // the last argument left out
            continue;
        }
        if (Token(token)[0] == 0)
            return ErrSyntax;
        if (const int error = OperandInto(record, slot, token, kArgument); error != CompileOk)
            return error;
    }
    return CompileOk;
}

int Instruction(StatementTarget& target)
{
    CodeRecord& record = target.Record;
    const uint32_t op = record.Opcode;
    const int first = FirstArgument();
    const bool parenthesized = TokenIs(1, "(");
    switch (op) {
    case OpRetInt:
    case OpRet:
    case OpBreak:
    case OpClear:
        return CompileOk;
    case OpCal:
    case OpOnError:
    case OpJmp:
        return OneLabel(record, first);
    case OpList:
        return ListAddresses(record, first);
    case OpResume:
        return Resume(record);
    case OpMov:
    case OpStop:
    case OpDiagno:
        return FirstRequired(record, first);
    case OpLimitHi:
    case OpLimitLo:
        return ArgumentsInto(record, 1, 2, first);
    case OpLimit:
    case OpSetArray:
    case OpCheckLimit:
        return ArgumentsInto(record, 0, 2, first);
    case OpIf:
    case OpIfBitset:
    case OpIfBitreset:
        return Condition(target);
    default:
        break;
    }
    if (TakesPlainArguments(op))
        return PlainArguments(record, first);

    // The rest want their arguments in parentheses.
    switch (op) {
    case OpTrace:
    case OpDefineInt:
    case OpDefineIntVar:
    case OpSetup:
    case OpInt:
    case OpIntVar:
    case OpPrint:
    case OpPrintDisplay:
    case OpPrintDisplayMsg:
    case OpError:
    case OpClearDisplay:
    case OpBreakpoint:
    case OpTaskCreate:
        if (!parenthesized)
            return ErrSyntax;
        break;
    default:
        return ErrUnrecognizedCommand; // operators, SET, XG, NEW and the function-only instructions
    }
    switch (op) {
    case OpTrace: return Trace(record);
    case OpDefineInt: return DefineInt(record);
    case OpDefineIntVar: return DefineIntVar(record);
    case OpSetup: return Setup(target);
    case OpInt:
    case OpIntVar: return IntEnable(record);
    case OpError:
    case OpClearDisplay: return OneOperand(record);
    case OpBreakpoint:
    case OpTaskCreate: return BreakpointOrTask(target);
    default: return Print(target);
    }
}

StatementTarget ProgramTarget()
{
    return {CodeTable[size_t(LastCode)], LastCode};
}

StatementTarget TypedTarget(TypedStatement& statement)
{
    return {statement.Record, 0, &statement};
}

bool IsProgramRecord(int record)
{
    return record >= 0 && record <= LastCode;
}

} // namespace

int32_t StatementTarget::AddStringOperand(std::string_view text)
{
    if (Typed == nullptr)
        return AddString(text);
    std::string& strings = Typed->Strings;
    if (strings.size() + text.size() + 1 > size_t(kStringPoolCapacity))
        return -1;
    const int32_t offset = int32_t(strings.size());
    strings.append(text);
    strings.push_back('\0');
    return offset;
}

int CompileOperandInto(CodeRecord& record, int slot, int token)
{
    if (slot < 0 || slot >= kOperandSlots)
        return ErrSyntax;
    return OperandInto(record, slot, token, kArgument);
}

int CompileArgListInto(StatementTarget& target, int firstToken)
{
    return ArgList(target, firstToken);
}

int CompileInstructionInto(StatementTarget& target)
{
    if (target.Record.Opcode >= uint32_t(kInstructionTableSize))
        return ErrUnrecognizedCommand;
    return Instruction(target);
}

int CompileOperand(int record, int token, int slot)
{
    if (!IsProgramRecord(record))
        return ErrSyntax;
    return CompileOperandInto(CodeTable[size_t(record)], slot, token);
}

int CompileArgList(int firstToken)
{
    if (!IsProgramRecord(LastCode))
        return ErrSyntax;
    StatementTarget target = ProgramTarget();
    return CompileArgListInto(target, firstToken);
}

int CompileInstruction()
{
    if (!IsProgramRecord(LastCode))
        return ErrSyntax;
    StatementTarget target = ProgramTarget();
    return CompileInstructionInto(target);
}

std::string_view TypedStatement::FirstString() const
{
    return std::string_view(Strings.c_str());
}

int CompileTypedOperand(TypedStatement& statement, int token, int slot)
{
    return CompileOperandInto(statement.Record, slot, token);
}

int CompileTypedArgList(TypedStatement& statement, int firstToken)
{
    StatementTarget target = TypedTarget(statement);
    return CompileArgListInto(target, firstToken);
}

int CompileTypedInstruction(TypedStatement& statement)
{
    StatementTarget target = TypedTarget(statement);
    return CompileInstructionInto(target);
}
