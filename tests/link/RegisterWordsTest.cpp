/*
 * Checks the helpers that join two 16-bit registers into one 32-bit value in either order and
 * split it back. It also checks the helpers that turn words into wire bytes, high byte first, and
 * back again.
 */
#include "link/RegisterWords.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct PairCase {
    const char* name;
    uint16_t first;
    uint16_t second;
    uint32_t highFirst;
    uint32_t lowFirst;
};

TEST(RegisterWords, TwoRegistersMakeOneValueInEitherOrder)
{
    // All ones gives the same value in both orders; 0x1234, 0x5678 gives 0x12345678 high-first and
    // 0x56781234 low-first.
    const PairCase cases[] = {
        {"boot mode status", 0x0000, 0x0400, 0x00000400u, 0x04000000u},
        {"both halves", 0x1234, 0x5678, 0x12345678u, 0x56781234u},
        {"all ones", 0xFFFF, 0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(HighWordFirst(c.first, c.second), c.highFirst) << c.name;
        EXPECT_EQ(LowWordFirst(c.first, c.second), c.lowFirst) << c.name;
        uint16_t words[2] = {};
        // Splitting the high-first value must give back the original pair, e.g. 0x12345678 gives
        // {0x1234, 0x5678}.
        SplitHighWordFirst(c.highFirst, words);
        EXPECT_EQ(words[0], c.first) << c.name;
        EXPECT_EQ(words[1], c.second) << c.name;
    }
}

TEST(RegisterWords, WireOrderPutsEachRegistersHighByteFirst)
{
    const std::array<uint16_t, 3> words{0x4B58, 0x5200, 0x00FF};
    std::array<uint8_t, 6> bytes{};
    WordsToWireBytes(words.data(), 3, bytes.data());
    // Each word becomes two bytes with its high byte first, so 0x00FF becomes 0x00, 0xFF.
    EXPECT_EQ(bytes, (std::array<uint8_t, 6>{'K', 'X', 'R', 0x00, 0x00, 0xFF}));
    std::array<uint16_t, 3> back{};
    WireBytesToWords(bytes.data(), 3, back.data());
    EXPECT_EQ(back, words);
}

} // namespace
