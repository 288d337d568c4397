// Firmware files: the trailer, the size limits, and the board ids each board
// type takes with what they ask of the update.
#include "config/firmware/FirmwareFile.h"
#include "tests/config/firmware/FirmwareFixture.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>

namespace {

// One id and what board types 0 to 2 make of it. board is the only type that must accept the id
// (nullopt means none does), and the two flags must match the rule that is found.
struct IdCase {
    const char* id;
    std::optional<uint32_t> board; // the one board type that takes it
    bool keepsBaud;
    bool waitsForActivation;
};

class FirmwareIds : public ::testing::TestWithParam<IdCase> {};

TEST_P(FirmwareIds, AcceptedByTheirBoardOnlyWithTheirFlags)
{
    const IdCase& c = GetParam();
    // Each id is tried on all three board types, so an id accepted by one type must be refused by
    // the other two.
    for (uint32_t board = 0; board < 3; ++board) {
        const FirmwareIdRule* rule = FindFirmwareIdRule(c.id, board);
        const bool accepted = c.board && *c.board == board;
        // ASSERT stops this id at the first wrong answer; the flags are compared only when a rule
        // was found.
        ASSERT_EQ(rule != nullptr, accepted) << "board " << board;
        if (rule) {
            EXPECT_EQ(rule->keepsBaud, c.keepsBaud);
            EXPECT_EQ(rule->waitsForActivation, c.waitsForActivation);
        }
    }
}

// The refused rows differ from an accepted id only in length, one character, case or the
// underscore, so together they show the comparison is exact.
INSTANTIATE_TEST_SUITE_P(Table, FirmwareIds,
                         ::testing::Values(IdCase{"KXR00   ", 0, false, false}, IdCase{"YZK00   ", 0, true, true},
                                           IdCase{"ZDTXX   ", 0, true, true}, IdCase{"QMZ00   ", 1, false, false},
                                           IdCase{"QMZ02   ", 1, false, true}, IdCase{"XOL00_CT", 2, true, false},
                                           // compared over all 8 characters, case included
                                           IdCase{"KXR00", std::nullopt, false, false},
                                           IdCase{"KXR00  X", std::nullopt, false, false},
                                           IdCase{"kxr00   ", std::nullopt, false, false},
                                           IdCase{"QMZ01   ", std::nullopt, false, false},
                                           IdCase{"ZDT00   ", std::nullopt, false, false},
                                           IdCase{"XOL00CT ", std::nullopt, false, false}),
                         [](const auto& info) {
                             // Spaces and underscores become '_' and the index is appended, so
                             // every name is a unique identifier: "KXR00   " at index 0 gives
                             // "KXR00____0".
                             std::string name;
                             for (char ch : std::string(info.param.id))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name + "_" + std::to_string(info.index);
                         });

TEST(FirmwareFileTrailer, ChecksumLowByteFirstAndTheIdAsItStands)
{
    // 990 image bytes + 2 checksum bytes + 8 id bytes = 1000 file bytes; ImageLength leaves out
    // the 10-byte trailer.
    FirmwareFile f;
    ASSERT_EQ(ParseFirmwareFile(FirmwareFileBytes(FirmwareImage(990, 3), 0xA1B2, "QMZ02   "), f),
              FirmwareFileError::None);
    EXPECT_EQ(f.bytes.size(), 1000u);
    EXPECT_EQ(f.ImageLength(), 990u);
    // 0xA1B2 was stored as B2 then A1 and reads back as the same number.
    EXPECT_EQ(f.checksum, 0xA1B2);
    EXPECT_EQ(f.boardId, "QMZ02   ");
    // Four upper-case hex digits, zero-padded: 0x00C becomes "000C".
    EXPECT_EQ(FirmwareChecksumText(f.checksum), "A1B2");
    EXPECT_EQ(FirmwareChecksumText(0x00C), "000C");
}

struct SizeCase {
    const char* name;
    size_t size;
    FirmwareFileError expected;
};

class FirmwareFileSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FirmwareFileSizes, OnlyFilesWithATrailerThatFitTheBuffer)
{
    const SizeCase& c = GetParam();
    // Every byte is 0x5A, so the trailer content is arbitrary and only the size can decide the
    // outcome.
    std::vector<uint8_t> bytes(c.size, 0x5A);
    FirmwareFile f;
    // A marker that shows a refused parse leaves its output alone.
    f.boardId = "untouched";
    EXPECT_EQ(ParseFirmwareFile(bytes, f), c.expected);
    // The same bytes go through the file reader, which must give the same verdict as the parser.
    const QString path = WriteFile(TestHome() + QStringLiteral("/size.ebi"), bytes);
    FirmwareFile read;
    EXPECT_EQ(ReadFirmwareFile(path, read), c.expected);
    if (c.expected == FirmwareFileError::None) {
        EXPECT_EQ(read.bytes, bytes);
    } else {
        EXPECT_EQ(f.boardId, "untouched");
        EXPECT_TRUE(read.bytes.empty());
    }
}

// The limits: a file needs at least one image byte after the 10-byte trailer (11 bytes) and may
// hold at most 1 MiB in all.
INSTANTIATE_TEST_SUITE_P(Limits, FirmwareFileSizes,
                         ::testing::Values(SizeCase{"Empty", 0, FirmwareFileError::BadSize},
                                           SizeCase{"TrailerOnly", 10, FirmwareFileError::BadSize},
                                           SizeCase{"OneImageByte", 11, FirmwareFileError::None},
                                           SizeCase{"OneMiB", 1024 * 1024, FirmwareFileError::None},
                                           SizeCase{"OneMiBAndOne", 1024 * 1024 + 1, FirmwareFileError::BadSize}),
                         [](const auto& info) { return std::string(info.param.name); });

// A path in the test home that is never written.
TEST(FirmwareFileRead, AMissingFileCannotBeOpened)
{
    FirmwareFile f;
    EXPECT_EQ(ReadFirmwareFile(TestHome() + QStringLiteral("/none.ebi"), f), FirmwareFileError::CannotOpen);
}

} // namespace
