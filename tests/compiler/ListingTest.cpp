// The listing file: its rows by operand kind, its variables section, the
// interleaving of source and code rows, its line ends and its writing.
#include "CompilerFixture.h"
#include "TableBuilders.h"

#include "compiler/CompilerErrors.h"
#include "compiler/Listing.h"

#include <QFile>

#include <string>
#include <vector>

namespace {

class Listing : public CompilerFixture {
protected:
    // The listing's lines, without their CR LF.
    std::vector<std::string> Lines(const CompileProgressFn& progress = {})
    {
        // A fixed path and FixedStamp keep the banner the same on every run. SplitLines drops the
        // line ends.
        const QByteArray text = QByteArray::fromStdString(ListingText(source, "/w/p.LST", FixedStamp(), progress));
        std::vector<std::string> lines;
        for (const QByteArray& line : SplitLines(text))
            lines.push_back(line.toStdString());
        return lines;
    }
    // The rows that begin with the given character, in order.
    std::vector<std::string> Rows(char first)
    {
        // Source rows begin with '+' and code rows with '*', so a first character picks one kind.
        std::vector<std::string> rows;
        for (const std::string& line : Lines()) {
            if (!line.empty() && line[0] == first)
                rows.push_back(line);
        }
        return rows;
    }
};

struct ItemCase {
    const char* name;
    SlotSpec slot;
    const char* item;
};

TEST_F(Listing, EachOperandKindHasItsItem)
{
    // The string "Hi" takes pool index 0, which the Tstrg case refers to.
    AddString("Hi");
    // Signed constants show as hex of their 32-bit value, so -5 gives FFFFFFFBH and -129 gives
    // FFFFFF7FH. Objects and addresses show in hex with H, while variables and jumps show in
    // decimal. Reals use six decimals, with exponent form for 1e-7 and -2e9.
    const ItemCase cases[] = {
        {"small negative constant", Int(Tsnt, -5), " Tsnt  FFFFFFFBH "},
        {"zero", Int(Tsnt, 0), " Tsnt     0H "},
        {"byte constant", Int(Tusnt, 255), " Tusnt   FFH "},
        {"word constant", Int(Tint, -129), " Tint  FFFFFF7FH "},
        {"unsigned word", Int(Tuint, 40000), " Tuint 9C40H "},
        {"double word", Int(Tdint, 70000), " Tdint 11170H "},
        {"real", Real(0.5f), " Treal 0.500000 "},
        {"tiny real", Real(1e-7f), " Treal 1.000000e-07 "},
        {"huge real", Real(-2e9f), " Treal -2.000000e+09 "},
        {"real zero", Real(0.0f), " Treal 0.000000 "},
        {"variable", Int(Tvar, 0), " Tvar     0 "},
        {"indirect variable", Int(Txvar, 128), " Txvar  128 "},
        {"system object", Int(Tobj, 317), " Tobj   13DH "},
        {"string", Int(Tstrg, 0), " Tstrg 'Hi' "},
        {"jump", Int(Tjump, 12), " Tjump   12 "},
        {"wide jump", Int(Tjump, 12345), " Tjump 12345 "},
        {"byte address", Int(Tadrb, 16), " Tadrb   10H "},
        {"word address", Int(Tadrw, 26), " Tadrw   1AH "},
        {"double word address", Int(Tadrl, 256), " Tadrl  100H "},
        {"real address", Int(Tadrf, 0x12345), " Tadrf 12345H "},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A zeroed record filled only in slot 2 shows that the item depends on the slot asked for
        // alone.
        CodeRecord record{};
        record.Kind[2] = c.slot.Kind;
        record.Value[2] = c.slot.Value;
        record.Real[2] = c.slot.Real;
        EXPECT_EQ(ListingItem(record, 2), c.item);
    }
}

TEST_F(Listing, CodeRowsCarryIndexMnemonicAndOneItemPerOperand)
{
    AddString("Hi");
    AddCode(0, "SET", {Int(Tvar, 0), Int(Tsnt, -5)});
    AddCode(1, "PRINT", {Int(Tstrg, 0), Int(Tsnt, 0)});
    AddCode(2, "BREAK");
    AddCode(3, "IF_BITSET", {Int(Tvar, 2), Int(Tsnt, 3), Int(Tsnt, 0), Int(Tjump, 4), Int(Tjump, 5)});
    // The index takes four digits. A row without operands ends right after its mnemonic, and each
    // item ends in a space.
    EXPECT_EQ(ListingCodeRow(0), "*      : 0000 : SET  Tvar     0  Tsnt  FFFFFFFBH ");
    EXPECT_EQ(ListingCodeRow(1), "*      : 0001 : PRINT Tstrg 'Hi'  Tsnt     0H ");
    EXPECT_EQ(ListingCodeRow(2), "*      : 0002 : BREAK");
    EXPECT_EQ(ListingCodeRow(3),
              "*      : 0003 : IF_BITSET Tvar     2  Tsnt     3H  Tsnt     0H  Tjump    4  Tjump    5 ");
}

TEST_F(Listing, VariableRowsShowNumberNameTypeAndStartingValue)
{
    AddIntVar("COUNT", TypeInt, 5);
    AddIntVar("FLAGS", TypeUint, 0, false);
    AddRealVar("RATIO", 0.5f);
    AddRealVar("TINY", 1e-7f);
    const std::vector<std::string> lines = Lines();
    const std::vector<std::string> expected = {
        "   000     COUNT                                        INT                  5",
        "   001     FLAGS                                       UINT                  0",
        "   128     RATIO                                       REAL           0.500000",
        "   129     TINY                                        REAL          1.000000e-07",
    };
    // The first variable row follows the banner, the heading row and its following line.
    ASSERT_GE(lines.size(), 17u);
    EXPECT_EQ(lines[13], expected[0]);
    // Every variable row is 78 characters wide.
    EXPECT_EQ(lines[13].size(), 78u);
    EXPECT_EQ(lines[14], expected[1]);
    // Reals are numbered from 128, apart from the integers.
    EXPECT_EQ(lines[15], expected[2]);
    EXPECT_EQ(lines[16], expected[3]);
    EXPECT_EQ(lines[17], "");
    // A blank line and the separator close the variables section.
    EXPECT_EQ(lines[18], "-------------------------------------------------------------------------------");
}

TEST_F(Listing, AProgramWithoutVariablesSaysSo)
{
    source = {"BREAK;"};
    AddCode(0, "BREAK");
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[11], "- NUMBER -                   NAME                   -  TYPE  - STARTING VALUE -");
    // With no variables, one line saying so replaces the rows.
    EXPECT_EQ(lines[13], "- NO VARIABLE DECLARED");
    EXPECT_EQ(lines[14], "");
}

TEST_F(Listing, BannerNamesTheFileAndTheFixedDateAndTime)
{
    const std::vector<std::string> lines = Lines();
    const std::vector<std::string> head = {
        "                       ******************************************",
        "                       **       MORVAN FOR KXR COMPILER        **",
        "                       **             VERSION 2.36             **",
        "                       ******************************************",
        "",
        "       FILE: /w/p.LST",
        "       DATE: 05-03-2024.",
        "       TIME: 14:07:09.",
        "",
        "---------------------------- VARIABLES ALLOCATION -----------------------------",
        "",
    };
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(head.size())), head);
    // The listing ends with a blank line and then "End of program".
    EXPECT_EQ(lines.back(), "End of program");
    EXPECT_EQ(lines[lines.size() - 2], "");
}

TEST_F(Listing, EveryLineEndsInCrLf)
{
    source = {"X := 1;", "", "(* note *)"};
    AddIntVar("X", TypeInt, 0);
    AddCode(0, "SET", {Int(Tvar, 0), Int(Tsnt, 1)});
    const QByteArray text = QByteArray::fromStdString(ListingText(source, "/w/p.LST", FixedStamp(), {}));
    ASSERT_TRUE(text.endsWith("\r\nEnd of program\r\n"));
    // Every LF must follow a CR, and every CR must come before an LF.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        }
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
        }
    }
}

TEST_F(Listing, LongSourceLinesAreCutTo255Characters)
{
    const std::string exact(255, 'a');
    const std::string longer = std::string(255, 'b') + "tail";
    source = {exact, longer};
    // Source rows are numbered from 1 with five digits. The 255-character line is kept whole, and
    // the longer one loses everything past 255, "tail" included.
    const std::vector<std::string> rows = Rows('+');
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "+00001 : " + exact);
    EXPECT_EQ(rows[1], "+00002 : " + std::string(255, 'b'));
}

TEST_F(Listing, SourceLinesComeOnceBeforeTheFirstRecordOfTheirLine)
{
    source = {"(* head *)", "VAR", "I : INT;", "END_VAR", "FOR I := 1 TO 3 DO", "  BREAK;", "END_FOR;"};
    AddIntVar("I", TypeInt, 0, false);
    AddCode(4, "SET", {Int(Tvar, 0), Int(Tsnt, 1)});
    // Records added with line -1 have no source line of their own and follow the record before
    // them without a source row.
    AddCode(-1, "IF", {Int(Tvar, 0), Int(Tsnt, 3), Int(Tsnt, 3), Int(Tjump, 5), Int(Tjump, 2)});
    AddCode(5, "BREAK");
    AddCode(6, "ADD", {Int(Tvar, 0), Int(Tvar, 0), Int(Tsnt, 1)});
    AddCode(-1, "JMP", {Int(Tjump, 1), Int(Tsnt, 0)});
    std::vector<std::string> body;
    for (const std::string& line : Lines()) {
        // Only the first 15 characters are compared, enough to tell the row and its source line or
        // index.
        if (!line.empty() && (line[0] == '+' || line[0] == '*'))
            body.push_back(line.substr(0, 15));
    }
    const std::vector<std::string> expected = {
        "+00001 : (* hea", "+00002 : VAR", "+00003 : I : IN", "+00004 : END_VA", "+00005 : FOR I ",
        "*      : 0000 :", "*      : 0001 :", "+00006 :   BREA", "*      : 0002 :", "+00007 : END_FO",
        "*      : 0003 :", "*      : 0004 :",
    };
    EXPECT_EQ(body, expected);
}

TEST_F(Listing, LinesAfterAClosingEndForArePrintedOnceAtTheEnd)
{
    source = {"FOR I := 1 TO 3 DO", "END_FOR;", "(* after *)", ""};
    AddIntVar("I", TypeInt, 0, false);
    AddCode(0, "SET", {Int(Tvar, 0), Int(Tsnt, 1)});
    AddCode(-1, "IF", {Int(Tvar, 0), Int(Tsnt, 3), Int(Tsnt, 3), Int(Tjump, 4), Int(Tjump, 2)});
    AddCode(1, "ADD", {Int(Tvar, 0), Int(Tvar, 0), Int(Tsnt, 1)});
    AddCode(-1, "JMP", {Int(Tjump, 1), Int(Tsnt, 0)});
    const std::vector<std::string> lines = Lines();
    // The two source lines that no record follows come after the final JMP, before the closing
    // blank line.
    const std::vector<std::string> tail = {
        "*      : 0003 : JMP  Tjump    1  Tsnt     0H ", "+00003 : (* after *)", "+00004 : ", "", "End of program",
    };
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - long(tail.size()), lines.end()), tail);
    // Each of the four source lines is printed exactly once.
    EXPECT_EQ(Rows('+').size(), source.size());
}

TEST_F(Listing, ProgressMovesEvery32RecordsAndStaysPutForOneRecord)
{
    std::vector<int> seen;
    const CompileProgressFn record = [&seen](int percent) { seen.push_back(percent); };
    AddCode(0, "BREAK");
    // A single record gives a single report of 67.
    Lines(record);
    EXPECT_EQ(seen, std::vector<int>{67});

    seen.clear();
    for (int i = 1; i < 65; ++i)
        AddCode(0, "BREAK");
    Lines(record);
    // 65 records give three reports: 67, then 67 + 23 * 32 / 64 = 78, then 90.
    EXPECT_EQ(seen, (std::vector<int>{67, 67 + 23 * 32 / 64, 90}));
}

TEST_F(Listing, WritingReplacesTheFileAndFailureKeepsTheOldOne)
{
    const QString path = Path(QStringLiteral("p.LST"));
    AddCode(0, "BREAK");
    ASSERT_EQ(WriteListing(source, path.toStdString(), FixedStamp(), {}), CompileOk);
    EXPECT_EQ(Bytes(path), QByteArray::fromStdString(ListingText(source, path.toStdString(), FixedStamp(), {})));
    // Writing leaves the current folder at the fixture's folder.
    EXPECT_EQ(QDir::current().absolutePath(), QDir(dir.path()).absolutePath());

    // A plain file named "file" can't be a folder, so "file/p.LST" can't be opened and nothing is
    // created.
    QFile blocker(Path(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(WriteListing(source, Path(QStringLiteral("file/p.LST")).toStdString(), FixedStamp(), {}), ErrOpenFile);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("file/p.LST"))));
}

// The file holds the whole listing however many blocks and writes it takes:
// one block, some blocks, more than one write.
TEST_F(Listing, TheFileHoldsTheWholeListingOfAnySize)
{
    const QString path = Path(QStringLiteral("p.LST"));
    AddCode(0, "BREAK");
    for (const size_t lines : {size_t(3), size_t(3000), size_t(40000)}) {
        SCOPED_TRACE(lines);
        // The source grows to each size in turn, so each round writes a larger listing.
        source.resize(lines, "  V0 := V1 + 1; (* a source line of some seventy characters in all *)");
        ASSERT_EQ(WriteListing(source, path.toStdString(), FixedStamp(), {}), CompileOk);
        const QByteArray expected = QByteArray::fromStdString(ListingText(source, path.toStdString(), FixedStamp(), {}));
        EXPECT_EQ(Bytes(path).size(), expected.size());
        // Comparing with == inside EXPECT_TRUE keeps a mismatch from dumping the whole text.
        EXPECT_TRUE(Bytes(path) == expected);
    }
}

} // namespace
