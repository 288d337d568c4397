/*
 * Turns one typed terminal line into the terminal command buffer. CompileTypedLine tokenizes the
 * line and clears the buffer's kinds and integers. A leading instruction mnemonic goes to the
 * instruction compiler; any other line is parsed here as an assignment. Operands land by slot in
 * TermCmdKinds, TermCmdInts and TermCmdReals, and the opcode lands in TermCmdOpcode; slot 0 of an
 * assignment holds its target. HandleTypedCommandLine adds the boot-mode refusal and the error
 * box, and hands a line that compiled to ExecTermCommand.
 */
#include "terminal/command/TypedCommand.h"

#include "compiler/BoardTables.h"
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/NumberText.h"
#include "compiler/Opcodes.h"
#include "compiler/StatementCompiler.h"
#include "compiler/Tokens.h"
#include "platform/ValueText.h"
#include "link/BoardState.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"
#include "terminal/command/ExecTermCommand.h"
#include "terminal/command/ProgramControl.h"
#include "terminal/TerminalState.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// STRING constants whose texts name further STRING constants are followed at
// most this far; a longer chain (a cycle) is no value.
constexpr int kMaxStringReplacements = 16;

// One operand of the command buffer.
struct Operand {
    // Type code of the operand (Tdint, Treal, Tvar, Tadrb and the like); only a Treal operand
    // carries its value in real, every other kind uses value.
    uint8_t kind = 0;
    int32_t value = 0;
    float real = 0;
};

// Which lookup order the value of an assignment follows.
enum class ValueRules { Simple, Operator };

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A name begins with a letter, or is '#' or '&' followed by one.
bool IsName(std::string_view text)
{
    // Empty text is no name, so callers that only reach text[0] after IsName held never read an
    // empty view.
    if (text.empty())
        return false;
    if (text[0] == '#' || text[0] == '&')
        return text.size() > 1 && IsLetter(text[1]);
    return IsLetter(text[0]);
}

// The STRING constant that text names, -1 when it names none.
int StringConstant(std::string_view text)
{
    const int def = FindDef(text);
    return def != -1 && DefTable[size_t(def)].Type == TypeString ? def : -1;
}

void Put(int slot, const Operand& op)
{
    TermCmdKinds[slot] = op.kind;
    TermCmdInts[slot] = op.value;
    TermCmdReals[slot] = op.real;
}

// %MB, %MW, %MD or %MR and a hexadecimal address that is the whole rest.
int MemoryAddress(std::string_view text, Operand& op)
{
    static constexpr char kLetters[] = "BWDR";
    if (text.size() < 4 || text[0] != '%' || text[1] != 'M')
        return ErrSyntax;
    // strchr also finds the terminating NUL when text[2] is 0, hence the *letter check; the
    // letter's position in "BWDR" then picks the kind, so %MW gives Tadrb + 1.
    const char* letter = std::strchr(kLetters, text[2]);
    if (letter == nullptr || *letter == 0)
        return ErrSyntax;
    const std::string_view digits = text.substr(3);
    int32_t address = 0;
    // The size check leaves at least one digit. A sign is refused before ScanHex sees it. Example:
    // "%MW1A0" gives digits "1A0", address 0x1A0 (416) and kind Tadrb + 1.
    if (digits[0] == '+' || digits[0] == '-' || !ScanHex(digits, address))
        return ErrSyntax;
    op = {uint8_t(Tadrb + (letter - kLetters)), address, 0};
    return CompileOk;
}

// A number or a memory address; text that is neither is no value.
int LiteralValue(std::string_view text, Operand& op)
{
    // The forms are tried in a fixed order: a '%' address, then a trailing H as hexadecimal ("10H"
    // is 16), then a real literal whose comma becomes a point, then plain decimal; any failed scan
    // refuses the line with ErrSyntax.
    if (!text.empty() && text[0] == '%')
        return MemoryAddress(text, op);
    int32_t integer = 0;
    if (text.ends_with('H')) {
        if (!ScanHex(text.substr(0, text.size() - 1), integer))
            return ErrSyntax;
        op = {Tdint, integer, 0};
        return CompileOk;
    }
    if (IsRealLiteral(text)) {
        float real = 0;
        if (!ScanReal(CommaToPoint(text), real))
            return ErrSyntax;
        op = {Treal, 0, real};
        return CompileOk;
    }
    if (!ScanDecimal(text, integer))
        return ErrSyntax;
    op = {Tdint, integer, 0};
    return CompileOk;
}

bool VariableValue(std::string_view text, Operand& op)
{
    // Callers pass only text that IsName accepted, so text[0] exists. '#' gives an indirect
    // variable (Txvar), '&' gives Tusnt and a bare name gives Tvar; the prefix is stripped before
    // the lookup.
    const bool prefixed = text[0] == '#' || text[0] == '&';
    const int variable = FindVariable(prefixed ? text.substr(1) : text);
    if (variable == -1)
        return false;
    const uint32_t kind = !prefixed ? Tvar : text[0] == '#' ? Txvar : Tusnt;
    op = {uint8_t(kind), variable, 0};
    return true;
}

bool ObjectValue(std::string_view text, Operand& op)
{
    const int object = FindSystemObject(text);
    if (object != -1)
        op = {Tobj, object, 0};
    return object != -1;
}

bool SymbolValue(std::string_view text, Operand& op)
{
    const int row = FindSystemDef(text);
    // A system symbol becomes a plain Tdint holding the table's value, not a reference to the
    // symbol.
    if (row != -1)
        op = {Tdint, SystemDefTable[size_t(row)].Value, 0};
    return row != -1;
}

// A numeric constant; a STRING constant is not a value.
int ConstantValue(std::string_view text, Operand& op)
{
    const int def = FindDef(text);
    if (def == -1)
        return ErrUndefinedName;
    const DefRecord& constant = DefTable[size_t(def)];
    // A STRING constant ends the search with ErrSyntax rather than ErrUndefinedName, so NameValue
    // tries no later table for that name.
    if (constant.Type == TypeString)
        return ErrSyntax;
    // A REAL constant puts its value in real; every other constant type code is copied as the
    // operand kind with its integer value.
    if (constant.Type == TypeReal)
        op = {Treal, 0, constant.RealValue};
    else
        op = {constant.Type, constant.IntValue, 0};
    return CompileOk;
}

int NameValue(std::string_view text, ValueRules rules, Operand& op)
{
    // Lookup order is variables first. A simple assignment then tries objects, constants and
    // symbols, while an operator assignment tries symbols, constants and objects. A name found in
    // two tables takes the first one in that order.
    if (VariableValue(text, op))
        return CompileOk;
    if (text[0] == '#' || text[0] == '&')
        return ErrUndefinedName; // only a variable takes these
    const bool simple = rules == ValueRules::Simple;
    if (simple ? ObjectValue(text, op) : SymbolValue(text, op))
        return CompileOk;
    // Only ErrUndefinedName lets the search go on; success, or ErrSyntax for a STRING constant,
    // returns at once.
    if (const int error = ConstantValue(text, op); error != ErrUndefinedName)
        return error;
    if (simple ? SymbolValue(text, op) : ObjectValue(text, op))
        return CompileOk;
    return ErrUndefinedName;
}

// The value of one token of an assignment. A name of a STRING constant stands
// for its text: once in a simple assignment, along a chain of them in an
// operator assignment.
int TokenValue(int token, ValueRules rules, Operand& op)
{
    std::string text = Token(token);
    // Example: with STRING A = 'B' and STRING B = '7', an operator assignment follows A to B to 7
    // and reads a literal 7. A simple assignment stops at B and looks B up as a name. A cycle of
    // STRING constants fails at the seventeenth replacement.
    for (int replaced = 0; IsName(text);) {
        const int def = StringConstant(text);
        if (def == -1)
            break;
        if (++replaced > kMaxStringReplacements)
            return ErrSyntax;
        text = DefTable[size_t(def)].Text;
        if (rules == ValueRules::Simple)
            break;
    }
    // Text that is not a name, including text produced by a replacement, must parse as a literal
    // or the line is refused.
    return IsName(text) ? NameValue(text, rules, op) : LiteralValue(text, op);
}

// Operand 0 of an assignment: a variable, an indirect variable, a system
// object or a memory location.
int AssignmentTarget(Operand& op)
{
    std::string text = Token(0);
    // The target gets at most one STRING replacement. It is then tried as a variable, a '#'
    // indirect variable, a system object, and a memory address; '&' names and numbers are never
    // targets.
    if (const int def = StringConstant(text); def != -1)
        text = DefTable[size_t(def)].Text;
    if (const int variable = FindVariable(text); variable != -1) {
        op = {Tvar, variable, 0};
        return CompileOk;
    }
    if (!text.empty() && text[0] == '#') {
        const int variable = FindVariable(std::string_view(text).substr(1));
        // A '#' name without such a variable refuses the line as an unrecognized command, not as
        // an undefined name.
        if (variable == -1)
            return ErrUnrecognizedCommand;
        op = {Txvar, variable, 0};
        return CompileOk;
    }
    if (ObjectValue(text, op))
        return CompileOk;
    if (!text.empty() && text[0] == '%')
        return MemoryAddress(text, op);
    return ErrUnrecognizedCommand;
}

// Slots first .. 4 of a compiled statement into the buffer.
void CopyOperands(const TypedStatement& statement, int first)
{
    const CodeRecord& record = statement.Record;
    for (int slot = first; slot < kOperandSlots; ++slot)
        Put(slot, {uint8_t(record.Kind[slot]), record.Value[slot], record.Real[slot]});
}

void CopyString(std::string_view text)
{
    // Longer text is cut to kTermStringSize - 1 bytes, so the terminating zero always fits in the
    // buffer.
    const size_t n = std::min(text.size(), size_t(kTermStringSize - 1));
    std::memcpy(TermCmdString, text.data(), n);
    TermCmdString[n] = 0;
}

int InstructionForm(int opcode)
{
    TypedStatement statement;
    statement.Record.SourceLine = -1;
    statement.Record.Opcode = uint32_t(opcode);
    // The operands and the string are copied and the opcode is set whatever the compile returns;
    // HandleTypedCommandLine sends nothing when the error is nonzero.
    const int error = CompileTypedInstruction(statement);
    CopyOperands(statement, 0);
    CopyString(statement.FirstString());
    TermCmdOpcode = uint32_t(opcode);
    return error;
}

// The target and the arguments of a function (X := ABS (Y)) or infix
// (X := Y MOD 3) form.
int InstructionAssignment(int opcode, const Operand& target, int firstToken)
{
    TypedStatement statement;
    statement.Record.SourceLine = -1;
    statement.Record.Opcode = uint32_t(opcode);
    statement.Record.Kind[0] = target.kind;
    statement.Record.Value[0] = target.value;
    // The target stays in record slot 0, which AssignmentForm already put in buffer slot 0, so
    // only slots from 1 on are copied; the argument list compiles from firstToken.
    const int error = CompileTypedArgList(statement, firstToken);
    CopyOperands(statement, 1);
    TermCmdOpcode = uint32_t(opcode);
    return error;
}

int OperatorOpcode(char c)
{
    switch (c) {
    case '+': return OpAdd;
    case '-': return OpSub;
    case '*': return OpMul;
    case '/': return OpDiv;
    case '&': return OpAnd;
    default: return -1;
    }
}

int AssignmentForm()
{
    // Token layout: 0 the target, 1 ':=', 2 the first value or a function mnemonic, 3 the end, an
    // operator or an infix mnemonic, 4 the right operand.
    if (!TokenIs(1, ":="))
        return ErrUnrecognizedCommand;
    Operand target;
    if (const int error = AssignmentTarget(target); error != CompileOk)
        return error;
    Put(0, target);
    if (Token(2)[0] == 0)
        return ErrSyntax;
    // A mnemonic right after ':=' is the function form: in X := ABS (Y) the arguments compile from
    // token 3.
    if (const int opcode = FindCommandOpcode(Token(2)); opcode != -1)
        return InstructionAssignment(opcode, target, 3);

    const char next = Token(3)[0];
    // Only the first character of token 3 is tested, both for the end of the line (nothing or ';')
    // and for the operator.
    if (next == 0 || next == ';') {
        Operand value;
        if (const int error = TokenValue(2, ValueRules::Simple, value); error != CompileOk)
            return error;
        Put(1, value);
        TermCmdOpcode = OpSet;
        return CompileOk;
    }
    if (const int opcode = OperatorOpcode(next); opcode != -1) {
        Operand left, right;
        if (const int error = TokenValue(2, ValueRules::Operator, left); error != CompileOk)
            return error;
        if (Token(4)[0] == 0)
            return ErrSyntax;
        if (const int error = TokenValue(4, ValueRules::Operator, right); error != CompileOk)
            return error;
        Put(1, left);
        Put(2, right);
        TermCmdOpcode = uint32_t(opcode);
        return CompileOk;
    }
    // Any other line needs an infix mnemonic in token 3, as in X := Y MOD 3, and the argument list
    // is compiled from token 2, the left operand.
    const int opcode = FindCommandOpcode(Token(3));
    if (opcode == -1)
        return ErrSyntax;
    return InstructionAssignment(opcode, target, 2);
}

} // namespace

int FindCommandOpcode(std::string_view name)
{
    // Row 0 is never matched. The scan stops at the first row without a mnemonic or at
    // kInstructionTableSize.
    for (int opcode = 1; opcode < kInstructionTableSize && InstructionTable[size_t(opcode)].Mnemonic; ++opcode) {
        if (name == InstructionTable[size_t(opcode)].Mnemonic)
            return opcode;
    }
    return -1;
}

int CompileTypedLine(std::string_view text)
{
    if (TokenizeTerminalLine(text) != kTokensReady)
        return ErrSyntax;
    // Slots that a form leaves unset then carry kind 0 and integer 0.
    std::fill(std::begin(TermCmdKinds), std::end(TermCmdKinds), uint8_t(0));
    std::fill(std::begin(TermCmdInts), std::end(TermCmdInts), 0);
    const int opcode = FindCommandOpcode(Token(0));
    // The flag is set before compiling, so a SYSTEM_RESET line whose operands then fail to compile
    // still sets it.
    if (opcode == OpSystemReset)
        BreakpointsChanged = 1;
    return opcode != -1 ? InstructionForm(opcode) : AssignmentForm();
}

void HandleTypedCommandLine(const QString& line, TerminalOutput& output)
{
    if (RefusedInBootMode())
        return;
    const int error = CompileTypedLine(ToAnsi(line).toStdString());
    if (error != CompileOk) {
        // Codes outside 1..kCompilerErrorCount-1 have no text in CompilerErrorText and are shown
        // as the syntax error.
        const int code = error > 0 && error < kCompilerErrorCount ? error : int(ErrSyntax);
        ShowMessage(QString::fromLatin1(CompilerErrorText[code]), kCaptionError, MsgIcon::Error);
        return;
    }
    ExecTermCommand(output);
}
