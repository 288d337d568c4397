// Splitting a line into tokens: separators, operators, strings, comments, and
// the limits of the token slots.
#include "compiler/Tokens.h"

#include "PassFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string Repeat(int count, char c)
{
    return std::string(size_t(count), c);
}

// "A1 A2 ... An", each a separate token.
std::string Words(int count)
{
    std::string line;
    for (int i = 1; i <= count; ++i)
        line += (i > 1 ? " A" : "A") + std::to_string(i);
    return line;
}

// The tokens that Words(count) splits into: A1 to Acount.
std::vector<std::string> WordTokens(int count)
{
    std::vector<std::string> tokens;
    for (int i = 1; i <= count; ++i)
        tokens.push_back("A" + std::to_string(i));
    return tokens;
}

std::vector<std::string> With(std::vector<std::string> tokens, const std::vector<std::string>& more)
{
    tokens.insert(tokens.end(), more.begin(), more.end());
    return tokens;
}

// Reads the slots in order up to the first empty one or kTokenSlots, so it gives exactly the
// tokens a line stored.
std::vector<std::string> StoredTokens()
{
    std::vector<std::string> tokens;
    for (int i = 0; i < kTokenSlots && Tokens[i][0] != 0; ++i)
        tokens.emplace_back(Tokens[i]);
    return tokens;
}

// result is what the tokenizer returns; tokens is compared only when result is kTokensReady.
struct TokenCase {
    const char* name;
    std::string line;
    int result;
    std::vector<std::string> tokens; // what the slots hold, in order
};

// Lets gtest print a parameter by its case name.
void PrintTo(const TokenCase& c, std::ostream* out)
{
    *out << c.name;
}

// Commas separate and are dropped, and comparisons split even when glued. A sign glued to a number
// stays on it after :=, an operator or a bare comma, but after a comma and a blank it becomes an
// operator. Strings stay one token with their case, blanks and $' kept, while other text is
// upper-cased. (* ends the line and is kept, and text after ; is ignored. Parentheses nest one
// level, tokens hold 64 characters and there are 16 slots; a seventeenth token passes only if it
// ends the line, and it is then dropped.
const TokenCase kTokenCases[] = {
    {"CommasInCondition", "IF (A, >=, B) THEN", kTokensReady, {"IF", "(", "A", ">=", "B", ")", "THEN"}},
    {"OperatorInCondition", "IF (A >= B) THEN", kTokensReady, {"IF", "(", "A", ">=", "B", ")", "THEN"}},
    {"ComparisonGlued", "IF A<=B THEN", kTokensReady, {"IF", "A", "<=", "B", "THEN"}},
    {"NotEqual", "IF A <> B THEN", kTokensReady, {"IF", "A", "<>", "B", "THEN"}},
    {"Exponent", "X := 1.5E-3;", kTokensReady, {"X", ":=", "1.5E-3", ";"}},
    {"ExponentPlus", "X := 2E+5;", kTokensReady, {"X", ":=", "2E+5", ";"}},
    {"SignedArgument", "X := F(A,-5);", kTokensReady, {"X", ":=", "F", "(", "A", "-5", ")", ";"}},
    {"SpacedSignIsOperator", "X := F(A, -5);", kTokensReady, {"X", ":=", "F", "(", "A", "-", "5", ")", ";"}},
    {"StringWithDollarQuote", "PRINT('It$'s');", kTokensReady, {"PRINT", "(", "'It$'s'", ")", ";"}},
    {"StringKeepsCaseAndBlanks", "print('Hello, World (1)');", kTokensReady,
     {"PRINT", "(", "'Hello, World (1)'", ")", ";"}},
    {"SemicolonInString", "PRINT('a;b');", kTokensReady, {"PRINT", "(", "'a;b'", ")", ";"}},
    {"QuoteContinuesToken", "X := AB'c d';", kTokensReady, {"X", ":=", "AB'c d'", ";"}},
    {"Label", "LOOP1: JMP(LOOP2);", kTokensReady, {"LOOP1:", "JMP", "(", "LOOP2", ")", ";"}},
    {"LowerCaseIsUpperCased", "loop1: jmp(loop2);", kTokensReady, {"LOOP1:", "JMP", "(", "LOOP2", ")", ";"}},
    {"BlanksOnly", "   \t  ", kTokensReady, {}},
    {"EmptyLine", "", kTokensReady, {}},
    {"Tabs", "X\t:=\tA\t;", kTokensReady, {"X", ":=", "A", ";"}},
    {"CommentHidesSemicolon", "X := 5 (* five", kTokensReady, {"X", ":=", "5", "(*"}},
    {"CommentGluedToToken", "X := 5(* five;", kTokensReady, {"X", ":=", "5(*"}},
    {"CommentLine", "(* a comment; with ) and '", kTokensReady, {"(*"}},
    {"TextAfterSemicolonIgnored", "X := 1; junk ' ( ))", kTokensReady, {"X", ":=", "1", ";"}},
    {"SemicolonGluedToToken", "END_IF;", kTokensReady, {"END_IF", ";"}},
    {"OperatorSplit", "X := A + B;", kTokensReady, {"X", ":=", "A", "+", "B", ";"}},
    {"NegativeLiteral", "X := -5;", kTokensReady, {"X", ":=", "-5", ";"}},
    {"NegativeAfterOperator", "X := A * -5;", kTokensReady, {"X", ":=", "A", "*", "-5", ";"}},
    {"GluedAssignKeepsExpression", "X:=A+B;", kTokensReady, {"X", ":=", "A+B", ";"}},
    {"GluedAssignSpacedOperands", "X:= A + B;", kTokensReady, {"X", ":=", "A", "+", "B", ";"}},
    {"OperatorGluedToOperand", "X := A+B;", kTokensReady, {"X", ":=", "A", "+", "B", ";"}},
    // Only the first operator after ":=" is split off: a '-' after it belongs
    // to the next token, here a token of its own because of the blanks.
    {"OneOperatorPerLine", "X := A + B - C;", kTokensReady, {"X", ":=", "A", "+", "B", "-", "C", ";"}},
    {"SecondOperatorGlued", "X := A + B-C;", kTokensReady, {"X", ":=", "A", "+", "B-C", ";"}},
    {"Power", "X := A ** 2;", kTokensReady, {"X", ":=", "A", "**", "2", ";"}},
    {"PowerGlued", "X := A**2;", kTokensReady, {"X", ":=", "A", "**", "2", ";"}},
    {"Divide", "X := A/B;", kTokensReady, {"X", ":=", "A", "/", "B", ";"}},
    {"CommaSeparates", "SETBIT(X,3);", kTokensReady, {"SETBIT", "(", "X", "3", ")", ";"}},
    {"Declaration", "Count : INT := 5;", kTokensReady, {"COUNT", ":", "INT", ":=", "5", ";"}},
    {"DeclarationGluedColon", "Count: INT;", kTokensReady, {"COUNT:", "INT", ";"}},
    {"MemoryTarget", "%MW1A := 5;", kTokensReady, {"%MW1A", ":=", "5", ";"}},
    {"UnclosedString", "PRINT('abc);", kMalformedLine, {}},
    {"UnclosedParenthesis", "JMP(L1", kMalformedLine, {}},
    {"UnclosedParenthesisBeforeSemicolon", "JMP(L1;", kMalformedLine, {}},
    {"CloseWithoutOpen", "JMP L1);", kMalformedLine, {}},
    {"OneLevelOfParentheses", "X := ((A));", kMalformedLine, {}},
    {"TokenOf64Characters", Repeat(64, 'N') + " := 1;", kTokensReady, {Repeat(64, 'N'), ":=", "1", ";"}},
    {"TokenOf65Characters", Repeat(65, 'N') + " := 1;", kMalformedLine, {}},
    {"StringOf64Characters", "PRINT('" + Repeat(62, 's') + "');", kTokensReady,
     {"PRINT", "(", "'" + Repeat(62, 's') + "'", ")", ";"}},
    {"StringOf65Characters", "PRINT('" + Repeat(63, 's') + "');", kMalformedLine, {}},
    {"CommentMarkerFillsToken", Repeat(62, 'C') + "(*", kTokensReady, {Repeat(62, 'C') + "(*"}},
    {"CommentMarkerOverflowsToken", Repeat(63, 'C') + "(*", kMalformedLine, {}},
    {"SixteenTokens", Words(15) + ";", kTokensReady, With(WordTokens(15), {";"})},
    // The seventeenth token is the final ';': not stored, so it counts as missing.
    {"SemicolonAsSeventeenthToken", Words(16) + ";", kTokensReady, WordTokens(16)},
    {"SemicolonAfterBlankAsSeventeenthToken", Words(16) + " ;", kTokensReady, WordTokens(16)},
    {"SeventeenthTokenEndsLine", Words(17), kTokensReady, WordTokens(16)},
    {"SeventeenthOperatorEndsLine", Words(16) + " <=", kTokensReady, WordTokens(16)},
    {"CommentAsSeventeenthToken", Words(16) + " (* note", kTokensReady, WordTokens(16)},
    {"SeventeenTokensAndSemicolon", Words(17) + ";", kMalformedLine, {}},
    {"EighteenTokens", Words(18), kMalformedLine, {}},
    {"ManyOperators", Words(15) + " < < < < <", kMalformedLine, {}},
    {"ManyParentheses", Words(15) + " ()()()", kMalformedLine, {}},
};

// Each case runs through both readers: a source line chosen by index, and a typed terminal line.
class Tokenizer : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokenizer, SplitsTheLine)
{
    const TokenCase& c = GetParam();
    ASSERT_EQ(TokenizeLine({c.line}, 0), c.result) << c.line;
    if (c.result == kTokensReady) {
        EXPECT_EQ(StoredTokens(), c.tokens) << c.line;
    }
    // None of these lines sets a subscript, so the first character of every TokenSubscripts entry
    // must stay 0.
    for (const auto& subscript : TokenSubscripts)
        EXPECT_EQ(subscript[0], 0);
}

TEST_P(Tokenizer, SplitsATypedLineTheSameWay)
{
    const TokenCase& c = GetParam();
    ASSERT_EQ(TokenizeTerminalLine(c.line), c.result) << c.line;
    if (c.result == kTokensReady) {
        EXPECT_EQ(StoredTokens(), c.tokens) << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, Tokenizer, ::testing::ValuesIn(kTokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SrcLine keeps the line as written, and SrcLineUpper upper-cases all of it, string contents
// included, unlike the tokens. An index past the last line reads as an empty line and empties the
// slots.
TEST(TokenizerLine, KeepsTheLineAsWrittenAndUpperCased)
{
    ASSERT_EQ(TokenizeLine({"x := 1;", "Print('Mixed Case');"}, 1), kTokensReady);
    EXPECT_STREQ(SrcLine, "Print('Mixed Case');");
    EXPECT_STREQ(SrcLineUpper, "PRINT('MIXED CASE');");
    // A line that does not exist reads as empty.
    ASSERT_EQ(TokenizeLine({"x := 1;"}, 5), kTokensReady);
    EXPECT_STREQ(SrcLine, "");
    EXPECT_EQ(Tokens[0][0], 0);
}

TEST(TokenizerLine, ALongLineIsCutTo255Characters)
{
    // 300 characters; the closing quote and parenthesis lie beyond the cut.
    const std::string line = "PRINT('" + Repeat(290, ' ') + "');";
    ASSERT_EQ(line.size(), 300u);
    // The cut happens before tokenizing, so the malformed result comes from the shortened line,
    // and SrcLine keeps exactly its first 255 characters.
    EXPECT_EQ(TokenizeLine({line}, 0), kMalformedLine);
    EXPECT_EQ(std::strlen(SrcLine), 255u);
    EXPECT_EQ(std::string(SrcLine), line.substr(0, 255));

    const std::string statement = "X := 1; (*" + Repeat(290, '-');
    // Here the cut falls inside the comment, which the tokenizer stops at anyway, so the
    // statement's four tokens are unaffected.
    EXPECT_EQ(TokenizeTerminalLine(statement), kTokensReady);
    EXPECT_EQ(std::strlen(SrcLineUpper), 255u);
    EXPECT_EQ(StoredTokens(), (std::vector<std::string>{"X", ":=", "1", ";"}));
}

TEST(TokenizerLine, TokenizingClearsTheSlotsOfTheLineBefore)
{
    // A 16-token line is followed by a 2-token one: the second read must empty slots 2 to 15, not
    // just overwrite slots 0 and 1.
    ASSERT_EQ(TokenizeLine({Words(16)}, 0), kTokensReady);
    ASSERT_EQ(TokenizeLine({"BREAK;"}, 0), kTokensReady);
    EXPECT_EQ(StoredTokens(), (std::vector<std::string>{"BREAK", ";"}));
    EXPECT_EQ(Tokens[15][0], 0);
}

struct SemicolonCase {
    const char* line;
    int missing;
};

// MissingSemicolon looks at the last stored token, so a ; inside a string or after (* does not
// count.
const SemicolonCase kSemicolonCases[] = {
    {"BREAK;", 0},
    {"BREAK", 1},
    {"PRINT(';');", 0},
    {"PRINT(';')", 1}, // a string token begins with its quote
    {"X := 5 (* five;", 1},
};

TEST(TokenizerLine, MissingSemicolon)
{
    for (const SemicolonCase& c : kSemicolonCases) {
        ASSERT_EQ(TokenizeLine({c.line}, 0), kTokensReady) << c.line;
        EXPECT_EQ(MissingSemicolon(), c.missing) << c.line;
    }
    ASSERT_EQ(TokenizeLine({Words(16) + ";"}, 0), kTokensReady);
    EXPECT_EQ(MissingSemicolon(), 1);
}

TEST(TokenizerLine, TokenHelpers)
{
    // The line stores six tokens, L1: to ;, and the trailing blank adds none, so slot 9 is empty.
    // TokenIsEndOrComment treats slot 9 as the end, TokenBeginsWith matches no prefix there, not
    // even the empty one, and Token answers the empty string outside 0 to 15.
    ASSERT_EQ(TokenizeTerminalLine("L1: JMP(L2); "), kTokensReady);
    EXPECT_STREQ(Token(1), "JMP");
    EXPECT_STREQ(Token(16), "");
    EXPECT_STREQ(Token(-1), "");
    EXPECT_TRUE(TokenBeginsWith(0, "L1"));
    EXPECT_FALSE(TokenBeginsWith(9, ""));
    EXPECT_TRUE(TokenIsEndOrComment(9));
    EXPECT_TRUE(ReplaceToken(0, Repeat(64, 'R')));
    EXPECT_FALSE(ReplaceToken(0, Repeat(65, 'R')));
    EXPECT_EQ(std::string(Tokens[0]), Repeat(64, 'R'));
    // DropFirstToken shifts every later token down one slot, so the 64-character R token is gone.
    DropFirstToken();
    EXPECT_EQ(StoredTokens(), (std::vector<std::string>{"JMP", "(", "L2", ")", ";"}));
    char text[] = "aBz{1";
    // Only a to z change; braces and digits stay as they are.
    UpperCaseText(text);
    EXPECT_STREQ(text, "ABZ{1");
}

// What reading line n leaves: the line as written and upper-cased, and every
// token slot whole.
std::string LineState(const SourceLines& lines, int n)
{
    const int result = TokenizeLine(lines, n);
    std::string state = std::to_string(result) + "|" + SrcLine + "|" + SrcLineUpper;
    // The whole Tokens array, bytes past each terminator included, goes into the state, so
    // leftovers from an earlier line would also show as a difference.
    state.append(&Tokens[0][0], sizeof Tokens);
    return state;
}

// Lines of every kind, count of them, each a little different from the others.
SourceLines MixedLines(int count)
{
    const std::vector<std::string> forms = {
        "  V0 := V1 + C{};",       "IF (V0, >, C{}) THEN",     "Print('Mixed {} Case');",
        "",                        "L{}: JMP(L{});",            "X := 5 (* comment {}",
        "PRINT('unclosed {}",      Words(17) + " {}",           "  v2:=v0-{} ;",
    };
    SourceLines lines;
    for (int i = 0; i < count; ++i) {
        std::string line = forms[size_t(i) % forms.size()];
        // Every {} becomes the line number, so lines of the same form differ, the empty form
        // apart; both labels of the jump form get the same number.
        for (size_t at; (at = line.find("{}")) != std::string::npos;)
            line.replace(at, 2, std::to_string(i));
        lines.push_back(line);
    }
    return lines;
}

TEST(TokenizerMemory, ALineReadAgainGivesWhatItsFirstReadGave)
{
    const SourceLines lines = MixedLines(200);
    std::vector<std::string> first;
    // The memory stays alive for the rest of the test, so the first reads and the backward rereads
    // both go through it.
    const TokenMemory memory(lines);
    for (int n = 0; n < int(lines.size()); ++n)
        first.push_back(LineState(lines, n));
    // Backwards, so that every line follows another than at its first read.
    for (int n = int(lines.size()) - 1; n >= 0; --n)
        EXPECT_EQ(LineState(lines, n), first[size_t(n)]) << "line " << n;
}

TEST(TokenizerMemory, LinesBeyondItsRoomAreSplitAgain)
{
    // More lines than the memory holds the tokens of: 16 tokens of 12
    // characters a line, among lines of every kind.
    SourceLines lines = MixedLines(9000);
    // Each line is 16 tokens made of W, ten digits and X. The numbers run from 1000000000 up to
    // 1000191999 and keep ten digits, so every token has 12 characters and no two lines are alike.
    for (int i = 0; i < 12000; ++i) {
        std::string line;
        for (int k = 0; k < kTokenSlots; ++k)
            line += "W" + std::to_string(1000000000 + i * 16 + k) + "X ";
        lines.push_back(line);
    }
    // States are taken before any TokenMemory exists and kept as hashes, 21000 lines in all; two
    // passes with the memory must then reproduce every one.
    std::vector<size_t> plain;
    for (int n = 0; n < int(lines.size()); ++n)
        plain.push_back(std::hash<std::string>()(LineState(lines, n)));
    const TokenMemory memory(lines);
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 0; n < int(lines.size()); ++n)
            ASSERT_EQ(std::hash<std::string>()(LineState(lines, n)), plain[size_t(n)]) << "pass " << pass << " line " << n;
}

} // namespace
