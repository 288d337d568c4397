// The code pass: every statement into CodeTable, with the blocks IF .. ELSE ..
// END_IF, WHILE .. END_WHILE, FOR .. END_FOR and EXIT. Jumps forward inside a
// block are patched when it closes; jumps to labels use the code indices the
// declarations pass gave them, which this pass checks: every statement must
// produce the records the declarations pass counted for it, and every label
// must fall where that pass placed it.
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/NameIndex.h"
#include "compiler/Opcodes.h"
#include "compiler/PassState.h"
#include "compiler/Passes.h"
#include "compiler/RecordCount.h"
#include "compiler/StatementTarget.h"
#include "compiler/SymbolTables.h"
#include "compiler/Tokens.h"

#include <cstring>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void CopySlot(CodeRecord& to, int toSlot, const CodeRecord& from, int fromSlot)
{
    to.Kind[toSlot] = from.Kind[fromSlot];
    to.Value[toSlot] = from.Value[fromSlot];
    to.Real[toSlot] = from.Real[fromSlot];
}

// A statement that ends with its keyword: only ';' or a comment may follow,
// so that nothing written there is dropped unseen.
int NothingAfter(int token)
{
    return TokenIsEndOrComment(token) || TokenBeginsWith(token, ";") ? CompileOk : ErrSyntax;
}

// The next code record with its line and opcode, empty slots.
CodeRecord* NewRecord(int32_t line, uint32_t opcode)
{
    const int32_t index = AddCodeRecord(line, opcode);
    return index < 0 ? nullptr : &CodeTable[size_t(index)];
}

// A jump whose target is set now or patched later.
CodeRecord* NewJump(int32_t line, int32_t target)
{
    CodeRecord* jump = NewRecord(line, OpJmp);
    if (jump != nullptr) {
        SetSlot(*jump, 0, Tjump, target);
        SetSlot(*jump, 1, Tsnt, 0);
    }
    return jump;
}

// Points the EXIT jumps of the loop that closes at the record after it.
void PatchExits(uint8_t kind, int loopIndex, int32_t target)
{
    while (!ExitFixups.Empty() && ExitFixups.Top().Kind == kind && ExitFixups.Top().LoopIndex == loopIndex) {
        CodeTable[size_t(ExitFixups.Top().Jump)].Value[0] = target;
        ExitFixups.Pop();
    }
}

class CodePass {
public:
    CodePass(const SourceLines& lines, const CompileProgressFn& progress) : m_lines(lines), m_progress(progress) {}

    int Run(int& errorLine);

private:
    int Line(int line, int keyword);
    int Statement(int line, int keyword, bool& label);
    int KeywordStatement(int keyword, int line);
    int Else(int line);
    int EndIf();
    int While(int keyword, int line);
    int EndWhile(int line);
    int For(int line);
    int ForLimits(CodeRecord& limit, int& afterDo);
    int EndFor(int line);
    int Exit(int line);
    int Assignment(int line, uint32_t kind, int32_t target);
    int AssignmentSource(CodeRecord& record);
    int InstructionStatement(int line);
    int CheckLabels(int& errorLine) const;

    const SourceLines& m_lines;
    const CompileProgressFn& m_progress;
    bool m_inBlock = false;
};

int CodePass::Run(int& errorLine)
{
    errorLine = 0;
    LastCode = -1;
    ResetBlockStacks();
    const int count = int(m_lines.size());
    for (int line = 0; line < count; ++line) {
        errorLine = line;
        if (m_progress && line % 32 == 0)
            m_progress(33 + line * 34 / count);
        if (TokenizeLine(m_lines, line) != kTokensReady)
            return ErrSyntax;
        const int keyword = FindKeyword(Token(0));
        if (m_inBlock) {
            m_inBlock = keyword != KwEndVar;
            continue;
        }
        if (keyword == KwVar) {
            m_inBlock = true;
            continue;
        }
        if (const int error = Line(line, keyword); error != CompileOk)
            return error;
    }
    errorLine = 0;
    return CheckLabels(errorLine);
}

// A line's statements: a label may precede the statement on its line.
// keyword: FindKeyword of the line's first token.
int CodePass::Line(int line, int keyword)
{
    for (;;) {
        if (TokenIsEndOrComment(0))
            return CompileOk;
        const int expected = KeywordRecordCount(keyword);
        if (LastCode + 1 + expected > kCodeCapacity)
            return ErrTooManyCommands;
        const int32_t before = LastCode;
        bool label = false;
        if (const int error = Statement(line, keyword, label); error != CompileOk)
            return error;
        if (!label) {
            // Both passes count with one function: a difference is this program's fault.
            return LastCode - before == expected ? CompileOk : ErrNotEnoughMemory;
        }
        if (TokenIsEndOrComment(1))
            return CompileOk;
        DropFirstToken();
        keyword = FindKeyword(Token(0));
    }
}

int CodePass::Statement(int line, int keyword, bool& label)
{
    if (keyword != -1)
        return KeywordStatement(keyword, line);

    if (const int def = FindDef(Token(0)); def != -1 && DefTable[size_t(def)].Type == TypeString) {
        if (!ReplaceToken(0, DefTable[size_t(def)].Text))
            return ErrSyntax;
    }
    const std::string_view first = Token(0);
    if (first.starts_with("%M"))
        return Assignment(line, 0, 0);
    const bool indirect = first.starts_with("#");
    if (const int variable = FindVariable(indirect ? first.substr(1) : first); variable != -1)
        return Assignment(line, indirect ? Txvar : Tvar, variable);
    if (const int object = FindSystemObject(first); object != -1)
        return Assignment(line, Tobj, object);

    // A label is written with its colon; a bare name is a statement, as the
    // declarations pass counted it.
    if (first.ends_with(':')) {
        if (const int record = FindLabel(first.substr(0, first.size() - 1)); record != -1) {
            SetCodePassLabelIndex(record, LastCode + 1);
            label = true;
            return CompileOk;
        }
    }
    return InstructionStatement(line);
}

int CodePass::KeywordStatement(int keyword, int line)
{
    switch (keyword) {
    case KwElse: return Else(line);
    case KwEndIf: return EndIf();
    case KwWhile:
    case KwWhileBitset:
    case KwWhileBitreset: return While(keyword, line);
    case KwEndWhile: return EndWhile(line);
    case KwFor: return For(line);
    case KwEndFor: return EndFor(line);
    case KwExit: return Exit(line);
    default: return CompileOk; // COMMENT, PWD_FILE and the declaration words
    }
}

int CodePass::InstructionStatement(int line)
{
    const int opcode = FindInstruction(Token(0));
    if (opcode == int(OpIf) || opcode == int(OpIfBitset) || opcode == int(OpIfBitreset)) {
        int then = 0;
        while (then < kTokenSlots && !TokenIs(then, "THEN") && !TokenIs(then, "DO"))
            ++then;
        if (then == kTokenSlots)
            return ErrSyntax;
        // A jump to labels is a statement of its own; a block opens without ';'.
        if (Token(then + 1)[0] != 0 && !TokenBeginsWith(then + 1, "(") && MissingSemicolon())
            return ErrMissingSemicolon;
    } else if (MissingSemicolon()) {
        return ErrMissingSemicolon;
    }
    if (opcode == -1)
        return ErrUnrecognizedCommand; // no instruction, once the line is complete
    if (NewRecord(line, uint32_t(opcode)) == nullptr)
        return ErrTooManyCommands;
    return CompileInstruction();
}

int CodePass::Assignment(int line, uint32_t kind, int32_t target)
{
    if (MissingSemicolon())
        return ErrMissingSemicolon;
    // Checked for every target: after a label the declarations pass does not.
    if (!SameName(Token(1), ":="))
        return ErrSyntax;
    CodeRecord* record = NewRecord(line, OpSet);
    if (record == nullptr)
        return ErrTooManyCommands;
    if (kind == 0) {
        // A memory address: its letter gives the kind.
        if (const int error = CompileOperand(LastCode, 0, 0); error != CompileOk)
            return error;
    } else {
        SetSlot(*record, 0, kind, target);
    }
    if (TokenIsEndOrComment(2))
        return ErrSyntax;
    return AssignmentSource(*record);
}

// target := a;   target := F(args);   target := a OP b;   target := a F b;
int CodePass::AssignmentSource(CodeRecord& record)
{
    const char form = Token(3)[0];
    if (form == 0 || form == ';' || form == '(') {
        if (const int function = FindInstruction(Token(2)); function != -1) {
            record.Opcode = uint32_t(function);
            return CompileArgList(4);
        }
        if (const int error = CompileOperand(LastCode, 2, 1); error != CompileOk)
            return error;
        const bool storage = record.Kind[0] == Tvar || record.Kind[0] == Txvar || record.Kind[0] >= Tadrb;
        const char start = Token(2)[0];
        const bool literal = TokenBeginsWith(2, "%M") || IsDigit(start) || start == '-' || start == '+';
        if (storage && literal && form != ';')
            return ErrMissingSemicolon;
        return CompileOk;
    }
    if (std::strchr("+-*/&", form) != nullptr) {
        if (const int error = CompileOperand(LastCode, 2, 1); error != CompileOk)
            return error;
        if (TokenIsEndOrComment(4))
            return ErrSyntax;
        if (const int error = CompileOperand(LastCode, 4, 2); error != CompileOk)
            return error;
        if (!TokenIsEndOrComment(5) && !TokenBeginsWith(5, ";"))
            return ErrBadAssignment;
        switch (form) {
        case '+': record.Opcode = OpAdd; break;
        case '-': record.Opcode = OpSub; break;
        case '*': record.Opcode = TokenIs(3, "**") ? OpExpt : OpMul; break;
        case '/': record.Opcode = OpDiv; break;
        default: record.Opcode = OpAnd; break;
        }
        return CompileOk;
    }
    const int function = FindInstruction(Token(3));
    if (function == -1)
        return ErrSyntax;
    record.Opcode = uint32_t(function);
    return CompileArgList(2);
}

int CodePass::Else(int line)
{
    if (IfStack.Empty() || IfStack.Top().ElseJump != 0)
        return ErrElseWithoutIf; // also a second ELSE in one IF
    if (const int error = NothingAfter(1); error != CompileOk)
        return error;
    if (NewJump(line, 0) == nullptr)
        return ErrTooManyCommands;
    IfStack.Top().ElseJump = LastCode;
    CodeTable[size_t(IfStack.Top().IfRecord)].Value[4] = LastCode + 1;
    return CompileOk;
}

int CodePass::EndIf()
{
    if (IfStack.Empty())
        return ErrEndIfWithoutIf;
    if (const int error = NothingAfter(1); error != CompileOk)
        return error;
    const IfBlock& block = IfStack.Top();
    if (block.ElseJump != 0)
        CodeTable[size_t(block.ElseJump)].Value[0] = LastCode + 1;
    else
        CodeTable[size_t(block.IfRecord)].Value[4] = LastCode + 1;
    IfStack.Pop();
    return CompileOk;
}

int CodePass::While(int keyword, int line)
{
    for (int i = 0; i < kTokenSlots; ++i) {
        if (TokenIs(i, "THEN"))
            return ErrSyntax;
    }
    ReplaceToken(0, keyword == KwWhile ? "IF" : keyword == KwWhileBitset ? "IF_BITSET" : "IF_BITRESET");
    return InstructionStatement(line);
}

int CodePass::EndWhile(int line)
{
    // The innermost loop must be a WHILE: closing a FOR would leave its EXITs unpatched.
    if (WhileStack.Empty() || LoopKindStack.Top() != WhileLoopKind)
        return ErrEndWhileWithoutWhile;
    if (const int error = NothingAfter(1); error != CompileOk)
        return error;
    const int32_t test = WhileStack.Top().TestRecord;
    if (NewJump(line, test) == nullptr)
        return ErrTooManyCommands;
    CodeTable[size_t(test)].Value[4] = LastCode + 1;
    PatchExits(WhileLoopKind, WhileStack.TopIndex(), LastCode + 1);
    WhileStack.Pop();
    LoopKindStack.Pop();
    return CompileOk;
}

// FOR v := a TO b [BY s] DO: SET v, a; IF v > b leave the loop.
int CodePass::For(int line)
{
    if (ForStack.TopIndex() + 1 >= kBlockStackDepth || LoopKindStack.TopIndex() + 1 >= kBlockStackDepth)
        return ErrTooDeeplyNested;
    LoopKindStack.Push(ForLoopKind);
    ForStack.Push({0, Tsnt, 1, 0, line});
    CodeRecord* set = NewRecord(line, OpSet);
    if (set == nullptr)
        return ErrTooManyCommands;
    CodeRecord limit{};
    int afterDo = 0;
    if (const int error = ForLimits(limit, afterDo); error != CompileOk)
        return error;
    if (const int error = NothingAfter(afterDo); error != CompileOk)
        return error;

    CodeRecord* test = NewRecord(-1, OpIf);
    if (test == nullptr)
        return ErrTooManyCommands;
    CopySlot(*test, 0, *set, 0);
    SetSlot(*test, 1, Tsnt, 3); // ">"
    CopySlot(*test, 2, limit, 2);
    SetSlot(*test, 3, Tjump, 0); // after the loop, set at END_FOR
    SetSlot(*test, 4, Tjump, LastCode + 1);
    ForLoop& loop = ForStack.Top();
    loop.TestRecord = LastCode;
    if (TokenIs(6, "BY")) {
        loop.StepKind = set->Kind[2];
        loop.StepValue = set->Value[2];
        loop.StepReal = set->Real[2];
    }
    return CompileOk;
}

// The tokens FOR v := a TO b DO, or FOR v := a TO b BY s DO, into the SET
// record (the step into its slot 2) and the limit into limit's slot 2.
int CodePass::ForLimits(CodeRecord& limit, int& afterDo)
{
    const int32_t setIndex = LastCode;
    if (const int error = CompileOperand(setIndex, 1, 0); error != CompileOk)
        return error;
    if (!TokenIs(2, ":="))
        return ErrSyntax;
    if (const int error = CompileOperand(setIndex, 3, 1); error != CompileOk)
        return error;
    if (!TokenIs(4, "TO"))
        return ErrSyntax;
    if (const int error = CompileOperandInto(limit, 2, 5); error != CompileOk)
        return error;
    if (TokenIs(6, "DO")) {
        afterDo = 7;
        return CompileOk;
    }
    if (!TokenIs(6, "BY"))
        return ErrSyntax;
    if (const int error = CompileOperand(setIndex, 7, 2); error != CompileOk)
        return error;
    if (!TokenIs(8, "DO"))
        return ErrSyntax;
    afterDo = 9;
    return CompileOk;
}

// v := v + s; jump back to the test.
int CodePass::EndFor(int line)
{
    if (ForStack.Empty() || LoopKindStack.Top() != ForLoopKind)
        return ErrEndForWithoutFor; // also a WHILE still open inside
    if (const int error = NothingAfter(1); error != CompileOk)
        return error;
    const ForLoop loop = ForStack.Top();
    CodeRecord* add = NewRecord(line, OpAdd);
    if (add == nullptr)
        return ErrTooManyCommands;
    const CodeRecord& test = CodeTable[size_t(loop.TestRecord)];
    CopySlot(*add, 0, test, 0);
    CopySlot(*add, 1, test, 0);
    SetSlot(*add, 2, loop.StepKind, loop.StepValue);
    add->Real[2] = loop.StepKind == Treal ? loop.StepReal : 0;
    if (NewJump(-1, loop.TestRecord) == nullptr)
        return ErrTooManyCommands;
    CodeTable[size_t(loop.TestRecord)].Value[3] = LastCode + 1;
    PatchExits(ForLoopKind, ForStack.TopIndex(), LastCode + 1);
    ForStack.Pop();
    LoopKindStack.Pop();
    return CompileOk;
}

int CodePass::Exit(int line)
{
    if (LoopKindStack.Empty())
        return ErrExitNotAllowed;
    if (const int error = NothingAfter(1); error != CompileOk)
        return error;
    if (ExitFixups.TopIndex() + 1 >= kBlockStackDepth)
        return ErrTooDeeplyNested;
    const uint8_t kind = LoopKindStack.Top();
    const int loopIndex = kind == WhileLoopKind ? WhileStack.TopIndex() : ForStack.TopIndex();
    if (NewJump(line, 0) == nullptr)
        return ErrTooManyCommands;
    ExitFixups.Push({LastCode, kind, loopIndex});
    return CompileOk;
}

// Every label must stand where the declarations pass placed it; an image
// with a jump to the wrong record is never written.
int CodePass::CheckLabels(int& errorLine) const
{
    for (int label = 0; label <= LastLabel; ++label) {
        if (CodePassLabelIndex[size_t(label)] != LabelTable[size_t(label)].CodeIndex) {
            errorLine = LabelTable[size_t(label)].SourceLine;
            return ErrNotEnoughMemory;
        }
    }
    return CompileOk;
}

} // namespace

int RunCodePass(const SourceLines& lines, int& errorLine, const CompileProgressFn& progress)
{
    return CodePass(lines, progress).Run(errorLine);
}
