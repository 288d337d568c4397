// Mapping pages ahead of writing them leaves what they hold as it was.
#include "compiler/MemoryPages.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MemoryPages, MappingForWritingKeepsTheContents)
{
    std::vector<char> bytes(3 * 4096 + 100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    MapPagesForWriting(bytes.data() + 5, bytes.size() - 10);
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], char(i * 7)) << "byte " << i;
}

TEST(MemoryPages, NothingToMapIsNoCall)
{
    char byte = 'x';
    MapPagesForWriting(&byte, 0);
    EXPECT_EQ(byte, 'x');
}

TEST(MemoryPages, AskingForLargePagesKeepsTheContents)
{
    // Large enough to hold a whole large page wherever it starts.
    std::vector<char> bytes(2 * kLargePageSize + 100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13);
    AskForLargePages(bytes.data() + 3, bytes.size() - 6);
    MapPagesForWriting(bytes.data(), bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], char(i * 13)) << "byte " << i;
    AskForLargePages(bytes.data(), 100); // no whole large page: nothing to ask
    EXPECT_EQ(bytes[0], char(0));
}

TEST(MemoryPages, ReleasedPagesCanBeUsedAgain)
{
    std::vector<char> bytes(4 * 4096);
    for (char& c : bytes)
        c = 'x';
    ReleasePages(bytes.data() + 1, bytes.size() - 2);
    // The bytes outside the whole pages inside the range stay.
    EXPECT_EQ(bytes.front(), 'x');
    EXPECT_EQ(bytes.back(), 'x');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], char(i)) << "byte " << i;
}
