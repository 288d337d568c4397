#include "compiler/Tokens.h"

#include <algorithm>
#include <cstring>

char SrcLine[kSourceLineLength + 1];
char SrcLineUpper[kSourceLineLength + 1];
char Tokens[kTokenSlots][kTokenLength + 1];
char TokenSubscripts[kTokenSlots][kTokenLength + 1];

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Splits SrcLineUpper into Tokens, one character at a time. Every store is
// checked before it is made: a token keeps at most kTokenLength characters, and
// a seventeenth token is dropped when it ends the line (MissingSemicolon then
// sees that its ';' is missing), while anything further is a malformed line.
class LineSplitter {
public:
    int Run();

private:
    // The slot past the last one: what lands there is dropped.
    static constexpr int kDroppedSlot = kTokenSlots;

    void Store(int slot, int position, char c);
    void Append(char c);
    void Close();
    void Emit(char c);
    void Put(char c);
    void Join(char c);
    void NextSlot();

    void Operator(char c, bool joinsPrevious);
    int Blank(char c);
    int Quote(char previous);
    int OpenParen(char next);
    int CloseParen();
    int Sign(int i, char c, char previous, char next, bool justAfterAssign);
    int Colon(int& i, char next);
    int Semicolon();
    int Equals(char previous);

    int m_slot = 0;
    int m_position = 0;
    bool m_inToken = false;
    bool m_inString = false;
    bool m_parenOpen = false;
    bool m_assignSeen = false;       // a ":=" with a blank or a token before it
    bool m_justAfterAssign = false;  // no ordinary character since that ":="
    bool m_operatorSeen = false;     // an operator after the ":="
    bool m_malformed = false;
};

constexpr int kGoOn = -1;

void LineSplitter::Store(int slot, int position, char c)
{
    if (position >= kTokenLength || slot > kDroppedSlot) {
        m_malformed = true;
        return;
    }
    if (slot < kDroppedSlot)
        Tokens[slot][position] = c;
}

void LineSplitter::Append(char c)
{
    Store(m_slot, m_position, c);
    ++m_position;
}

void LineSplitter::NextSlot()
{
    ++m_slot;
    if (m_slot > kTokenSlots)
        m_malformed = true;
}

void LineSplitter::Close()
{
    m_position = 0;
    NextSlot();
    m_inToken = false;
}

void LineSplitter::Emit(char c)
{
    m_position = 0;
    if (m_inToken)
        ++m_slot;
    Store(m_slot, 0, c);
    NextSlot();
    m_inToken = false;
}

// A one-character token begun outside any token.
void LineSplitter::Put(char c)
{
    Store(m_slot, m_position, c);
    ++m_slot;
}

// Glues c onto the one-character token just written: "<=", ">=", "<>", "**".
void LineSplitter::Join(char c)
{
    if (m_slot > 0)
        Store(m_slot - 1, m_position + 1, c);
}

// '*', '/', '<', '>': a token of their own, glued to the one-character
// token just written when joinsPrevious ("**", "<>").
void LineSplitter::Operator(char c, bool joinsPrevious)
{
    if (!m_inToken) {
        if (joinsPrevious)
            Join(c);
        else
            Put(c);
    } else if (m_inString) {
        Append(c);
    } else {
        Emit(c);
    }
}

int LineSplitter::Blank(char c)
{
    if (!m_inToken)
        return kGoOn;
    if (m_inString)
        Append(c);
    else
        Close();
    return kGoOn;
}

int LineSplitter::Quote(char previous)
{
    Append('\'');
    if (!m_inString) {
        // A quote inside a token continues that token as a string.
        m_inToken = true;
        m_inString = true;
    } else if (previous != '$') {
        m_inToken = false;
        m_inString = false;
        m_position = 0;
        ++m_slot;
    }
    return kGoOn;
}

int LineSplitter::OpenParen(char next)
{
    if (m_inString) {
        Append('(');
        return kGoOn;
    }
    m_parenOpen = true;
    if (next == '*') {
        // The rest of the line is a comment.
        Store(m_slot, m_position, '(');
        Store(m_slot, m_position + 1, '*');
        return m_malformed ? kMalformedLine : kTokensReady;
    }
    Emit('(');
    return kGoOn;
}

int LineSplitter::CloseParen()
{
    if (m_inString) {
        Append(')');
        return kGoOn;
    }
    if (!m_parenOpen)
        return kMalformedLine;
    m_parenOpen = false;
    Emit(')');
    return kGoOn;
}

// '+' and '-' split off as the operator only after the first operand of an
// assignment and before any other operator; elsewhere they belong to a token.
int LineSplitter::Sign(int i, char c, char previous, char next, bool justAfterAssign)
{
    if (!m_assignSeen || justAfterAssign || m_operatorSeen) {
        m_inToken = true;
        Append(c);
    } else if (!m_inToken) {
        if (previous == ',' && IsDigit(next)) {
            m_inToken = true; // a signed number in an argument list
            Append(c);
        } else {
            Put(c);
            m_operatorSeen = true;
        }
    } else if (m_inString) {
        Append(c);
        m_operatorSeen = true;
    } else if (previous == 'E' && i >= 2 && IsDigit(SrcLineUpper[i - 2])) {
        Append(c); // the sign of an exponent
    } else {
        Emit(c);
        m_operatorSeen = true;
    }
    return kGoOn;
}

int LineSplitter::Colon(int& i, char next)
{
    if (!m_inToken) {
        m_inToken = true;
        Append(':');
    } else if (m_inString || next != '=') {
        Append(':'); // LOOP1:
    } else {
        // "NAME:=": the name ends and ":=" is a token of its own, but does not
        // count as an assignment for the operator rule.
        Close();
        Store(m_slot, 0, ':');
        Store(m_slot, 1, '=');
        ++i;
        m_position = 0;
        NextSlot();
        m_inToken = false;
    }
    return kGoOn;
}

int LineSplitter::Semicolon()
{
    if (m_inString) {
        Append(';');
        return kGoOn;
    }
    // The rest of the line is not tokenized.
    if (m_parenOpen)
        return kMalformedLine;
    if (!m_inToken) {
        Put(';');
    } else {
        Close();
        Store(m_slot, 0, ';');
    }
    return m_malformed ? kMalformedLine : kTokensReady;
}

int LineSplitter::Equals(char previous)
{
    if (!m_inToken) {
        if (previous == '<' || previous == '>')
            Join('=');
        else
            Put('=');
        return kGoOn;
    }
    if (m_inString) {
        Append('=');
        return kGoOn;
    }
    if (previous == ':') {
        m_assignSeen = true;
        m_justAfterAssign = true;
        Store(m_slot, m_position, '=');
    } else {
        Close();
        Store(m_slot, 0, '=');
    }
    m_position = 0;
    NextSlot();
    m_inToken = false;
    return kGoOn;
}

int LineSplitter::Run()
{
    for (int i = 0; SrcLineUpper[i] != 0; ++i) {
        const char c = SrcLineUpper[i];
        const char previous = i > 0 ? SrcLineUpper[i - 1] : 0;
        const char next = SrcLineUpper[i + 1];
        const bool justAfterAssign = m_justAfterAssign;
        if (c != ' ' && c != '\t')
            m_justAfterAssign = false;

        int result = kGoOn;
        switch (c) {
        case ' ':
        case '\t': result = Blank(c); break;
        case '\'': result = Quote(previous); break;
        case '(': result = OpenParen(next); break;
        case ')': result = CloseParen(); break;
        case '*':
        case '/':
            if (m_assignSeen)
                m_operatorSeen = true;
            Operator(c, c == '*' && previous == '*');
            break;
        case '+':
        case '-': result = Sign(i, c, previous, next, justAfterAssign); break;
        case ',':
            if (m_inString)
                Append(',');
            else if (m_inToken)
                Close(); // a comma separates like a blank
            break;
        case ':': result = Colon(i, next); break;
        case ';': result = Semicolon(); break;
        case '<':
        case '>': Operator(c, c == '>' && previous == '<'); break;
        case '=': result = Equals(previous); break;
        default:
            // Letters, digits and the rest; a string keeps the case it was written in.
            m_inToken = true;
            Append(m_inString ? SrcLine[i] : c);
            break;
        }
        if (result != kGoOn)
            return result;
        if (m_malformed)
            return kMalformedLine;
    }
    return m_parenOpen || m_inString ? kMalformedLine : kTokensReady;
}

void StoreLine(std::string_view text)
{
    text = text.substr(0, std::min(text.find('\0'), size_t(kSourceLineLength)));
    std::memset(SrcLine, 0, sizeof SrcLine);
    if (!text.empty())
        std::memcpy(SrcLine, text.data(), text.size());
    std::memcpy(SrcLineUpper, SrcLine, sizeof SrcLine);
    UpperCaseText(SrcLineUpper);
}

int SplitCurrentLine()
{
    ClearTokens();
    return LineSplitter().Run();
}

} // namespace

void ClearTokens()
{
    std::memset(Tokens, 0, sizeof Tokens);
    std::memset(TokenSubscripts, 0, sizeof TokenSubscripts);
}

void UpperCaseText(char* text)
{
    for (; *text != 0; ++text) {
        if (*text >= 'a' && *text <= 'z')
            *text = char(*text - 'a' + 'A');
    }
}

void ReadSourceLine(const SourceLines& lines, int n)
{
    StoreLine(n >= 0 && size_t(n) < lines.size() ? std::string_view(lines[size_t(n)]) : std::string_view());
}

int TokenizeLine(const SourceLines& lines, int n)
{
    ReadSourceLine(lines, n);
    return SplitCurrentLine();
}

int TokenizeTerminalLine(std::string_view commandText)
{
    StoreLine(commandText);
    return SplitCurrentLine();
}

int MissingSemicolon()
{
    for (const auto& token : Tokens) {
        if (token[0] == ';')
            return 0;
    }
    return 1;
}

const char* Token(int i)
{
    return i >= 0 && i < kTokenSlots ? Tokens[i] : "";
}

bool TokenIs(int i, std::string_view text)
{
    return Token(i) == text;
}

bool TokenBeginsWith(int i, std::string_view text)
{
    return !text.empty() && std::string_view(Token(i)).starts_with(text);
}

bool TokenIsEndOrComment(int i)
{
    return Token(i)[0] == 0 || TokenBeginsWith(i, "(*");
}

bool ReplaceToken(int i, std::string_view text)
{
    if (i < 0 || i >= kTokenSlots || text.size() > size_t(kTokenLength))
        return false;
    char copy[kTokenLength + 1] = {};
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    std::memcpy(Tokens[i], copy, sizeof copy);
    return true;
}

void DropFirstToken()
{
    std::memmove(Tokens[0], Tokens[1], sizeof Tokens - sizeof Tokens[0]);
    std::memset(Tokens[kTokenSlots - 1], 0, sizeof Tokens[0]);
}
