// The declarations pass: VAR and VAR CONSTANT blocks, COMMENT, PWD_FILE, and
// every label with the code index its statement will get. It writes no code:
// it counts the records each statement will produce with the same function
// the code pass checks itself against.
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/NameIndex.h"
#include "compiler/NumberText.h"
#include "compiler/PassState.h"
#include "compiler/Passes.h"
#include "compiler/RecordCount.h"
#include "compiler/SymbolTables.h"
#include "compiler/Tokens.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text of SrcLine after its first quote, up to the closing quote: the next
// quote, or with dollarEscapes the next one not preceded by '$'.
std::string_view QuotedText(bool dollarEscapes)
{
    const std::string_view line(SrcLine);
    const size_t open = line.find('\'');
    if (open == std::string_view::npos)
        return {};
    size_t close = open + 1;
    while (close < line.size() && !(line[close] == '\'' && !(dollarEscapes && line[close - 1] == '$')))
        ++close;
    return line.substr(open + 1, close - open - 1);
}

class DeclarationsPass {
public:
    DeclarationsPass(const SourceLines& lines, const CompileProgressFn& progress)
        : m_lines(lines), m_progress(progress)
    {
    }

    int Run(int& errorLine);

private:
    int Line(int line);
    int BlockLine();
    int Declaration();
    int ArrayDeclaration(int typeToken);
    int InitialValue(int record, int type, int valueToken);
    int Comment();
    int Statement(int line, int keyword);
    int LabelDefinition(int line);
    int CountRecords(std::string_view firstWord);
    int AddRecords(int records);

    const SourceLines& m_lines;
    const CompileProgressFn& m_progress;
    bool m_inBlock = false;
    bool m_constants = false;
};

int DeclarationsPass::Run(int& errorLine)
{
    errorLine = 0;
    const int count = int(m_lines.size());
    for (int line = 0; line < count; ++line) {
        errorLine = line;
        if (m_progress && line % 32 == 0)
            m_progress(line * 33 / count);
        if (TokenizeLine(m_lines, line) != kTokensReady)
            return ErrSyntax;
        if (TokenIsEndOrComment(0))
            continue;
        if (const int error = m_inBlock ? BlockLine() : Line(line); error != CompileOk)
            return error;
    }
    if (m_inBlock) {
        errorLine = count; // one past the last line
        return ErrMissingEndVar;
    }
    errorLine = 0;
    return CompileOk;
}

int DeclarationsPass::Line(int line)
{
    const int keyword = FindKeyword(Token(0));
    switch (keyword) {
    case KwVar:
        if (Token(1)[0] != 0 && !TokenIs(1, "CONSTANT"))
            return ErrSyntax;
        m_inBlock = true;
        m_constants = Token(1)[0] != 0;
        return CompileOk;
    case KwComment:
        if (MissingSemicolon())
            return ErrMissingSemicolon;
        return Comment();
    case KwPwdFile:
        if (MissingSemicolon())
            return ErrMissingSemicolon;
        PwdFileValue = uint32_t(ParseLong(Token(1)));
        return CompileOk;
    case KwEndIf:
    case KwExit:
    case KwEndFor:
        if (MissingSemicolon())
            return ErrMissingSemicolon;
        return AddRecords(KeywordRecordCount(keyword));
    case KwElse:
    case KwEndWhile:
    case KwFor:
        return AddRecords(KeywordRecordCount(keyword));
    case KwWhile:
        ReplaceToken(0, "IF");
        return Statement(line, FindKeyword(Token(0)));
    case KwWhileBitset:
        ReplaceToken(0, "IF_BITSET");
        return Statement(line, FindKeyword(Token(0)));
    case KwWhileBitreset:
        ReplaceToken(0, "IF_BITRESET");
        return Statement(line, FindKeyword(Token(0)));
    default: // END_VAR, CONSTANT and OF outside a block are rejected there
        return Statement(line, keyword);
    }
}

int DeclarationsPass::Comment()
{
    if (!TokenBeginsWith(1, "'"))
        return ErrSyntax;
    // The header's field holds kCommentLength characters: a longer comment is cut.
    const std::string_view text = QuotedText(false).substr(0, kCommentLength);
    std::memset(CommentText, 0, sizeof CommentText);
    if (!text.empty())
        std::memcpy(CommentText, text.data(), text.size());
    return CompileOk;
}

int DeclarationsPass::CountRecords(std::string_view firstWord)
{
    return AddRecords(StatementRecordCount(firstWord));
}

int DeclarationsPass::AddRecords(int records)
{
    if (LastCode + 1 + records > kCodeCapacity)
        return ErrTooManyCommands;
    LastCode += records;
    return CompileOk;
}

// keyword: FindKeyword of the first token.
int DeclarationsPass::Statement(int line, int keyword)
{
    if (const int def = FindDef(Token(0)); def != -1) {
        // A STRING constant stands for its text; no other constant starts a statement.
        if (DefTable[size_t(def)].Type != TypeString || !ReplaceToken(0, DefTable[size_t(def)].Text))
            return ErrSyntax;
        keyword = FindKeyword(Token(0));
    }
    const std::string_view first = Token(0);
    if (FindInstruction(first) != -1)
        return AddRecords(KeywordRecordCount(keyword));

    bool target = false;
    if (first.starts_with("%M")) {
        if (first.size() < 3 || std::strchr("BWDR", first[2]) == nullptr)
            return ErrSyntax;
        target = true;
    } else {
        const std::string_view name = first[0] == '#' || first[0] == '&' ? first.substr(1) : first;
        target = FindVariable(name) != -1 || FindSystemObject(first) != -1;
    }
    if (target) {
        if (!TokenIs(1, ":="))
            return ErrSyntax;
        return AddRecords(KeywordRecordCount(keyword));
    }
    return LabelDefinition(line);
}

int DeclarationsPass::LabelDefinition(int line)
{
    if (TokenIs(1, ":="))
        return ErrUndefinedName;
    std::string_view name = Token(0);
    if (!name.ends_with(':'))
        return ErrLabelColon;
    name.remove_suffix(1);
    if (name.empty())
        return ErrSyntax;
    if (FindLabelEntry(name) != -1)
        return ErrLabelExists;
    if (FindDef(name) != -1 || FindVariable(name) != -1 || FindSystemObject(name) != -1)
        return ErrNameExists;
    if (LastLabel + 1 >= kLabelCapacity)
        return ErrTooManyLabels;
    if (name.size() > size_t(kNameLength))
        return ErrNameTooLong;
    if (!AddLabel(name, DeclaredWord(SrcLine), line, LastCode + 1).Ok())
        return ErrSyntax;

    // A label waits for the next statement, or labels the rest of its line.
    if (TokenIsEndOrComment(1))
        return CompileOk;
    if (FindAnyName(Token(1)) == -1)
        return ErrSyntax;
    return CountRecords(Token(1));
}

int DeclarationsPass::BlockLine()
{
    if (FindKeyword(Token(0)) == KwEndVar) {
        m_inBlock = false;
        return CompileOk;
    }
    return Declaration();
}

// name : TYPE ;   name : TYPE := value ;   (the colon may be glued to the name)
int DeclarationsPass::Declaration()
{
    std::string_view name = Token(0);
    const bool glued = name.ends_with(':');
    if (glued)
        name.remove_suffix(1);
    if (FindAnyNameOrDef(name) != -1)
        return ErrNameExists;
    if (glued == TokenBeginsWith(1, ":"))
        return ErrSyntax;
    const int typeToken = glued ? 1 : 2;
    const int type = FindType(Token(typeToken));
    if (type == -1)
        return ErrBadDataType;
    if (type == TypeArray)
        return ArrayDeclaration(typeToken);

    const bool full = m_constants ? LastDef + 1 >= kDefCapacity
                                  : (type == TypeReal ? LastRealVar : LastIntVar) + 1 >= kVarsPerKind;
    if (full)
        return ErrTooManyVariables;
    if (name.size() > size_t(kNameLength))
        return ErrNameTooLong;
    const StoreResult added = m_constants ? AddDef(name, DeclaredWord(SrcLine), uint8_t(type))
                                          : AddVariable(name, DeclaredWord(SrcLine), uint8_t(type));
    if (!added.Ok())
        return ErrSyntax;

    const int valueToken = typeToken + 2;
    if (TokenBeginsWith(typeToken + 1, ";"))
        return CompileOk; // no initial value: the record's values stay 0
    if (!TokenIs(typeToken + 1, ":="))
        return ErrSyntax;
    if (const int error = InitialValue(added.Index, type, valueToken); error != CompileOk)
        return error;
    if (!TokenBeginsWith(valueToken + 1, ";"))
        return ErrMissingSemicolon;
    return CompileOk;
}

int DeclarationsPass::InitialValue(int record, int type, int valueToken)
{
    const std::string_view value = Token(valueToken);
    if (m_constants && type == TypeString && value.starts_with("'")) {
        // A text longer than the record's field is refused, not cut.
        return SetDefText(record, QuotedText(true)) == StoreError::None ? CompileOk : ErrSyntax;
    }
    if (!value.empty() && IsLetter(value[0]))
        return ErrBadAssignment;

    const bool real = type == TypeReal;
    int32_t integer = 0;
    float realValue = 0;
    if (value.ends_with('H')) {
        if (real)
            return ErrBadAssignment;
        integer = LeadingHex(value.substr(0, value.size() - 1));
    } else if (real) {
        realValue = LeadingReal(value);
    } else {
        integer = ParseLong(value); // "1.9" gives 1
    }

    if (m_constants) {
        DefRecord& def = DefTable[size_t(record)];
        def.IntValue = integer;
        def.RealValue = realValue;
    } else {
        SymbolRecord& variable = VarTable[size_t(record)];
        variable.HasInitial = 1;
        if (real)
            variable.RealInitialValue = realValue;
        else
            variable.InitialValue = integer;
    }
    return CompileOk;
}

// name : ARRAY[lo..hi] OF type. The bounds would come from the subscript slot
// of the ARRAY token, which must begin with '0' or '1'; the tokenizer never
// fills that slot, so every ARRAY declaration is refused here (and with error 4
// by the caller when the brackets are glued to ARRAY, which then is no type).
int DeclarationsPass::ArrayDeclaration(int typeToken)
{
    if (!TokenIs(typeToken + 1, "OF"))
        return ErrSyntax;
    if (FindType(Token(typeToken + 2)) == -1)
        return ErrBadDataType;
    return ErrSyntax; // TokenSubscripts[typeToken] is empty: no bounds
}

} // namespace

int RunDeclarationsPass(const SourceLines& lines, int& errorLine, const CompileProgressFn& progress)
{
    return DeclarationsPass(lines, progress).Run(errorLine);
}
