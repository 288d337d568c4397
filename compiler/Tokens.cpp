#include "compiler/Tokens.h"

#include "compiler/MemoryPages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

char SrcLine[kSourceLineLength + 1];
char SrcLineUpper[kSourceLineLength + 1];
char Tokens[kTokenSlots][kTokenLength + 1];
char TokenSubscripts[kTokenSlots][kTokenLength + 1];

namespace {

// How many bytes at the start of each slot of Tokens may be other than 0 (the
// rest of the slot is 0), the first slot from which on all are 0, and the
// length of the line in SrcLine and SrcLineUpper (the rest of both is 0).
uint8_t s_tokenBytes[kTokenSlots] = {};
int s_tokenSlots = 0;
size_t s_lineLength = 0;

void NoteTokenBytes(int slot, size_t bytes)
{
    if (s_tokenBytes[slot] < bytes)
        s_tokenBytes[slot] = uint8_t(bytes);
    s_tokenSlots = std::max(s_tokenSlots, slot + 1);
}

// Empties the slots of Tokens: as ClearTokens, writing only what may be set
// (in whole blocks of 16 bytes or the whole slot).
void ClearWrittenTokens()
{
    for (int slot = 0; slot < s_tokenSlots; ++slot) {
        char* token = Tokens[slot];
        const size_t bytes = s_tokenBytes[slot];
        if (bytes == 0)
            continue;
        if (bytes <= 16)
            std::memset(token, 0, 16);
        else if (bytes <= 32)
            std::memset(token, 0, 32);
        else
            std::memset(token, 0, kTokenLength + 1);
        s_tokenBytes[slot] = 0;
    }
    s_tokenSlots = 0;
}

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
    bool AppendPlainRun(int& i);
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
    if (slot < kDroppedSlot) {
        Tokens[slot][position] = c;
        NoteTokenBytes(slot, size_t(position) + 1);
    }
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

// The characters that Run passes to the default case: they only extend a token.
constexpr std::array<bool, 256> kPlainCharacters = [] {
    std::array<bool, 256> plain{};
    plain.fill(true);
    for (const char c : std::string_view(" \t'()*/+-,:;<>=\0", 16))
        plain[uint8_t(c)] = false;
    return plain;
}();

// Outside a string, the run of plain characters from i on at once, as the
// default case would add them one by one, when all of it fits the token (else
// false, and nothing is done). i moves to the last character of the run.
bool LineSplitter::AppendPlainRun(int& i)
{
    int end = i + 1;
    while (kPlainCharacters[uint8_t(SrcLineUpper[end])])
        ++end;
    const int run = end - i;
    if (m_slot > kDroppedSlot || m_position + run > kTokenLength)
        return false;
    if (m_slot < kDroppedSlot) {
        std::memcpy(Tokens[m_slot] + m_position, SrcLineUpper + i, size_t(run));
        NoteTokenBytes(m_slot, size_t(m_position + run));
    }
    m_position += run;
    m_inToken = true;
    i = end - 1;
    return true;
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
        case '\t':
            result = Blank(c);
            while (!m_inToken && (SrcLineUpper[i + 1] == ' ' || SrcLineUpper[i + 1] == '\t'))
                ++i; // blanks between tokens change nothing
            break;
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
            if (!m_inString && AppendPlainRun(i))
                break;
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

// The line as the compiler reads it: cut to 255 characters, up to a NUL.
std::string_view ReadablePart(std::string_view text)
{
    text = text.substr(0, size_t(kSourceLineLength));
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

// A readable part into SrcLine and SrcLineUpper.
void StoreReadable(std::string_view text)
{
    const size_t length = text.size();
    if (length > 0)
        std::memcpy(SrcLine, text.data(), length);
    // Without a branch per character, so that the loop runs many at a time.
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = uint8_t(SrcLine[i]);
        SrcLineUpper[i] = char(c - (uint8_t(c - 'a') < 26 ? 'a' - 'A' : 0));
    }
    if (s_lineLength > length) {
        std::memset(SrcLine + length, 0, s_lineLength - length);
        std::memset(SrcLineUpper + length, 0, s_lineLength - length);
    }
    s_lineLength = length;
}

void StoreLine(std::string_view text)
{
    StoreReadable(ReadablePart(text));
}

int SplitCurrentLine()
{
    ClearWrittenTokens();
    return LineSplitter().Run();
}

} // namespace

void ClearTokens()
{
    std::memset(Tokens, 0, sizeof Tokens);
    std::memset(TokenSubscripts, 0, sizeof TokenSubscripts);
    std::fill(std::begin(s_tokenBytes), std::end(s_tokenBytes), uint8_t(0));
    s_tokenSlots = 0;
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

namespace {

// The tokens kept while a compile runs its passes (TokenMemory), in a block
// of one large page: first per line the offset of its entry plus one (0 = not
// kept), then the entries, each the length of the line's readable part, the
// number of slots written, then each slot's written bytes with their count. A
// line whose entry no longer fits is not kept: it is split again when it is
// read again.
alignas(kLargePageSize) char s_keptStorage[kLargePageSize];

struct KeptTokens {
    const SourceLines* lines = nullptr;
    uint32_t* at = nullptr; // one per line
    size_t lineCount = 0;
    char* entries = nullptr; // after the offsets
    size_t used = 0;         // bytes of the entries in use
    size_t room = 0;         // bytes for the entries
    size_t mapped = 0;       // bytes of the storage mapped at the start (all of it on a large page)
} s_kept;

void KeepTokens(int n)
{
    size_t size = 2;
    for (int slot = 0; slot < s_tokenSlots; ++slot)
        size += 1 + size_t(s_tokenBytes[slot]);
    if (size > s_kept.room - s_kept.used)
        return;
    char* entry = s_kept.entries + s_kept.used;
    *entry++ = char(uint8_t(s_lineLength));
    *entry++ = char(s_tokenSlots);
    for (int slot = 0; slot < s_tokenSlots; ++slot) {
        const size_t bytes = s_tokenBytes[slot];
        *entry++ = char(bytes);
        std::memcpy(entry, Tokens[slot], bytes);
        entry += bytes;
    }
    s_kept.at[size_t(n)] = uint32_t(s_kept.used + 1);
    s_kept.used += size;
}

void TakeKeptTokens(std::string_view line, const char* entry)
{
    StoreReadable(line.substr(0, uint8_t(*entry++)));
    ClearWrittenTokens();
    s_tokenSlots = uint8_t(*entry++);
    for (int slot = 0; slot < s_tokenSlots; ++slot) {
        const size_t bytes = uint8_t(*entry++);
        std::memcpy(Tokens[slot], entry, bytes);
        s_tokenBytes[slot] = uint8_t(bytes);
        entry += bytes;
    }
}

} // namespace

TokenMemory::TokenMemory(const SourceLines& lines)
{
    s_kept = KeptTokens();
    const size_t index = lines.size() * sizeof(uint32_t);
    if (index >= sizeof s_keptStorage)
        return; // nothing is kept: every line is split each time it is read
    // Some five tokens a line, 24 bytes: a big program is worth the large page.
    const size_t expected = std::min(index + lines.size() * 24, sizeof s_keptStorage);
    const bool large = expected >= kBytesWorthALargePage;
    if (large)
        AskForLargePages(s_keptStorage, sizeof s_keptStorage);
    MapPagesForWriting(s_keptStorage, expected);
    s_kept.mapped = large ? sizeof s_keptStorage : expected;
    s_kept.lines = &lines;
    s_kept.at = reinterpret_cast<uint32_t*>(s_keptStorage);
    s_kept.lineCount = lines.size();
    std::fill_n(s_kept.at, s_kept.lineCount, 0u);
    s_kept.entries = s_keptStorage + index;
    s_kept.room = sizeof s_keptStorage - index;
}

TokenMemory::~TokenMemory()
{
    // Back to the system: the pages mapped at the start and those the entries filled.
    const size_t touched =
        s_kept.entries ? std::max(s_kept.mapped, size_t(s_kept.entries - s_keptStorage) + s_kept.used) : 0;
    s_kept = KeptTokens();
    ReleasePages(s_keptStorage, touched);
}

int TokenizeLine(const SourceLines& lines, int n)
{
    const bool kept = &lines == s_kept.lines && n >= 0 && size_t(n) < s_kept.lineCount;
    if (kept && s_kept.at[size_t(n)] != 0) {
        TakeKeptTokens(lines[size_t(n)], s_kept.entries + (s_kept.at[size_t(n)] - 1));
        return kTokensReady;
    }
    ReadSourceLine(lines, n);
    const int result = SplitCurrentLine();
    if (kept && result == kTokensReady)
        KeepTokens(n);
    return result;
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

bool ReplaceToken(int i, std::string_view text)
{
    if (i < 0 || i >= kTokenSlots || text.size() > size_t(kTokenLength))
        return false;
    char copy[kTokenLength + 1] = {};
    if (!text.empty())
        std::memcpy(copy, text.data(), text.size());
    std::memcpy(Tokens[i], copy, sizeof copy);
    s_tokenBytes[i] = uint8_t(text.size());
    s_tokenSlots = std::max(s_tokenSlots, i + 1);
    return true;
}

void DropFirstToken()
{
    std::memmove(Tokens[0], Tokens[1], sizeof Tokens - sizeof Tokens[0]);
    std::memset(Tokens[kTokenSlots - 1], 0, sizeof Tokens[0]);
    std::memmove(s_tokenBytes, s_tokenBytes + 1, sizeof s_tokenBytes - sizeof s_tokenBytes[0]);
    s_tokenBytes[kTokenSlots - 1] = 0;
    s_tokenSlots = std::max(s_tokenSlots - 1, 0);
}
