#pragma once
#include "compiler/SourceLines.h"

#include <string_view>

// The compiler reads the program one line at a time: every statement,
// declaration and label fits on one line. The current line is held twice, as
// written (SrcLine: names, comments and string values keep their case; the
// listing prints it) and with a-z turned into A-Z (SrcLineUpper, which the
// tokenizer reads). The terminal tokenizes its typed command line the same way.
// Only the functions below write SrcLine and SrcLineUpper; bytes after the
// line are 0.

constexpr int kSourceLineLength = 255; // characters of a line; longer ones are cut

extern char SrcLine[kSourceLineLength + 1];
extern char SrcLineUpper[kSourceLineLength + 1];

// The tokens of the current line: 16 slots, slot 0 first, each holding one
// token of at most 64 characters without separators and its terminator, 0
// after it. An empty slot (first byte 0) means no token. Tokens is written only
// by the tokenizer, ClearTokens, ReplaceToken, DropFirstToken and
// StripTokenSemicolon (compiler/Lookups.h), which know which bytes they
// wrote: a line is tokenized by clearing only those. Nothing fills
// TokenSubscripts (the tokenizer never writes into it): its slots stay empty.
constexpr int kTokenSlots = 16;
constexpr int kTokenLength = 64;

extern char Tokens[kTokenSlots][kTokenLength + 1];
extern char TokenSubscripts[kTokenSlots][kTokenLength + 1];

// Empties every slot of both.
void ClearTokens();

// Turns a-z into A-Z in place (other bytes stay).
void UpperCaseText(char* text);

// Line n (0-based) of the program into SrcLine and SrcLineUpper, cut to its
// first 255 characters (a line that does not exist reads as empty).
void ReadSourceLine(const SourceLines& lines, int n);

// Results of the tokenizer.
constexpr int kTokensReady = 0;
constexpr int kMalformedLine = 1;

// Reads line n of the program (ReadSourceLine) and splits it into Tokens:
// kTokensReady, or kMalformedLine (an unclosed string or parenthesis, a ')'
// without '(', a token of more than 64 characters, more tokens than slots).
int TokenizeLine(const SourceLines& lines, int n);
// While one exists, TokenizeLine keeps the tokens of each line of these lines
// that it splits and gives them back when the line is read again, instead of
// splitting it again: the code pass reads the tokens the declarations pass
// split. Only for a program text that does not change while it exists (one
// compile of CompileSource).
class TokenMemory {
public:
    explicit TokenMemory(const SourceLines& lines);
    ~TokenMemory();
    TokenMemory(const TokenMemory&) = delete;
    TokenMemory& operator=(const TokenMemory&) = delete;
};

// The same for the terminal's typed command text (at most 255 characters are
// used, like an editor line).
int TokenizeTerminalLine(std::string_view commandText);

// 1 when no token slot begins with ';', else 0.
int MissingSemicolon();

// Token i, or an empty text for an index outside the slots.
inline const char* Token(int i)
{
    return i >= 0 && i < kTokenSlots ? Tokens[i] : "";
}

// Whether token i begins with text (an empty token begins with nothing).
inline bool TokenBeginsWith(int i, std::string_view text)
{
    const char* token = Token(i);
    for (size_t k = 0; k < text.size(); ++k) {
        if (token[k] == 0 || token[k] != text[k])
            return false;
    }
    return !text.empty();
}

// Whether token i is exactly text.
inline bool TokenIs(int i, std::string_view text)
{
    const char* token = Token(i);
    for (size_t k = 0; k < text.size(); ++k) {
        if (token[k] == 0 || token[k] != text[k])
            return false;
    }
    return token[text.size()] == 0;
}

// Whether token i is empty or begins a comment "(*".
inline bool TokenIsEndOrComment(int i)
{
    const char* token = Token(i);
    return token[0] == 0 || (token[0] == '(' && token[1] == '*');
}
// Replaces token i by text: false (the token unchanged) when text does not
// fit a slot.
bool ReplaceToken(int i, std::string_view text);
// Moves the tokens after slot 0 one slot towards the front (slot 0 is lost,
// the last slot becomes empty).
void DropFirstToken();
