// The texts of the build commands' reports and the listing a source file has.
#include "compiler/CompilerErrors.h"
#include "ide/build/BuildReports.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct ErrorCase {
    const char* name;
    int code;
    int line;
    int32_t imageLast;
    uint32_t board;
    const char* report;
};
// gtest prints a parameter with this overload, so a failing case shows its name instead of the raw
// bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }


class ErrorReport : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorReport, NamesTheErrorAndTheLineOrTheSizes)
{
    const ErrorCase& c = GetParam();
    // The expected text is Latin-1 with CRLF between the message and the line, so both the wording
    // and the line break are checked byte for byte.
    EXPECT_EQ(CompileErrorReport(c.code, c.line, c.imageLast, c.board), QString::fromLatin1(c.report));
}

// The cases trace both forms: a line error adds one to the zero-based line, while a size error
// quotes the required size and the board's space (262145 is one byte over the 262144 of board 2).
// The last lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorReport,
    ::testing::Values(
        ErrorCase{"SyntaxErrorOnTheTenthLine", ErrSyntax, 9, 0, 0, "Syntax error\r\nat line: 10"},
        ErrorCase{"ErrorOnTheFirstLine", ErrMissingSemicolon, 0, 0, 0, "Missing ; at end of line\r\nat line: 1"},
        ErrorCase{"TooBigForTheKxrBoard", ErrImageTooBig, 0, 300000, 0,
                  "Program max size exceeded: Required: 300000 bytes, Available: 262144 bytes"},
        ErrorCase{"TooBigForTheQmzBoard", ErrImageTooBig, 0, 600000, 1,
                  "Program max size exceeded: Required: 600000 bytes, Available: 524288 bytes"},
        ErrorCase{"TooBigForTheXolBoard", ErrImageTooBig, 0, 262145, 2,
                  "Program max size exceeded: Required: 262145 bytes, Available: 262144 bytes"},
        ErrorCase{"CompilerBusy", ErrCompilerBusy, 0, 0, 0, "Compiler not found!\r\nat line: 1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    int32_t imageLast;
    uint32_t board;
    const char* report;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }


class SuccessReport : public ::testing::TestWithParam<SizeCase> {};

// The share is imageLast divided by BoardImageBytes(board), with two decimals: 65536 of 262144
// gives 25.00, 65536 of 524288 gives 12.50, and 1000 of 262144 (0.3815) gives 0.38.
TEST_P(SuccessReport, GivesTheSizeAndTheShareOfTheBoardWithTwoDecimals)
{
    const SizeCase& c = GetParam();
    EXPECT_EQ(CompileSuccessReport(c.imageLast, c.board), QString::fromLatin1(c.report));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SuccessReport,
    ::testing::Values(
        SizeCase{"QuarterOfTheKxrBoard", 65536, 0, "File compiled succesfully\r\nObj Size: 65536 Bytes (25.00% used)"},
        SizeCase{"EighthOfTheQmzBoard", 65536, 1, "File compiled succesfully\r\nObj Size: 65536 Bytes (12.50% used)"},
        SizeCase{"QuarterOfTheXolBoard", 65536, 2, "File compiled succesfully\r\nObj Size: 65536 Bytes (25.00% used)"},
        SizeCase{"SmallImageRounds", 1000, 0, "File compiled succesfully\r\nObj Size: 1000 Bytes (0.38% used)"},
        SizeCase{"FullKxrBoard", 262144, 0, "File compiled succesfully\r\nObj Size: 262144 Bytes (100.00% used)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoardImageBytes, AreTheImageSpaceOfEachBoardFamily)
{
    // Boards 0 and 2 have 0x40000 = 262144 bytes and board 1 has 0x80000 = 524288, the Available
    // figures in the size-error cases above.
    EXPECT_EQ(BoardImageBytes(0), 0x40000);
    EXPECT_EQ(BoardImageBytes(1), 0x80000);
    EXPECT_EQ(BoardImageBytes(2), 0x40000);
}

struct ListingCase {
    const char* name;
    const char* source;
    const char* listing;
};
void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }


class ListingPath : public ::testing::TestWithParam<ListingCase> {};

// The listing is the file the compiler wrote for the source: the extension is
// replaced whatever its length, so no other (stale) listing is opened.
TEST_P(ListingPath, IsTheFileTheCompilerWritesForTheSource)
{
    const ListingCase& c = GetParam();
    EXPECT_EQ(ListingPathForSource(QString::fromLatin1(c.source)), QString::fromLatin1(c.listing));
}

// The cases cover an upper-case extension, extensions longer and shorter than three letters, and a
// folder whose name holds a dot, which must not be taken for the file's extension.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListingPath,
    ::testing::Values(ListingCase{"SourceBesideItsListing", "/work/prog.mrv", "/work/prog.LST"},
                      ListingCase{"UntitledInTheCurrentDirectory", "NoName00.MRV", "NoName00.LST"},
                      ListingCase{"LongExtension", "/work/prog.source", "/work/prog.LST"},
                      ListingCase{"ShortExtension", "/work/prog.m", "/work/prog.LST"},
                      ListingCase{"NoExtensionButADottedFolder", "/work/v1.2/prog", "/work/v1.2/prog.LST"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
