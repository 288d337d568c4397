// A name index over slots built when the program is built, and one that
// takes more records after it.
#include "compiler/NameIndex.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Row 3 repeats ALPHA and row 4 is empty. These two rows are what the prebuilt index leaves out of
// its count of 4.
constexpr const char* kNames[] = {"ALPHA", "beta", "Gamma", "ALPHA", "", "delta"};
constexpr int kRows = int(std::size(kNames));

// Holds the same six names as kNames, plus two null rows. The test fills those rows before Add,
// because the index reads each name through its lambda.
const char* g_names[8] = {"ALPHA", "beta", "Gamma", "ALPHA", "", "delta", nullptr, nullptr};

// Built at compile time into the number of slots that SlotsFor returns for 6 rows in 16.
constexpr auto kBuilt = PrebuiltIndex<NameIndex::SlotsFor(kRows, 16)>(kRows, [](int row) { return kNames[row]; });

std::array<int16_t, 16> g_slots{};
NameIndex g_index(g_slots, [](int row) { return g_names[row]; });

} // namespace

TEST(NameIndex, PrebuiltSlotsFindAsAddedRecordsDoAndTakeMoreRecords)
{
    static_assert(kBuilt.Count == 4, "the second ALPHA and the empty name are left out");
    g_index.Attach(kBuilt.View());
    EXPECT_EQ(g_index.Find("alpha"), 0);
    EXPECT_EQ(g_index.Find("BETA"), 1);
    EXPECT_EQ(g_index.Find("gamma"), 2);
    EXPECT_EQ(g_index.Find("Delta"), 5);
    EXPECT_EQ(g_index.Find("epsilon"), -1);
    EXPECT_EQ(g_slots, (std::array<int16_t, 16>{})) << "the storage is not written while the slots are attached";

    g_names[6] = "epsilon";
    g_names[7] = "beta";
    g_index.Add(6);
    g_index.Add(7);
    EXPECT_EQ(g_index.Find("EPSILON"), 6);
    // The second beta at row 7 does not displace row 1, which was indexed first.
    EXPECT_EQ(g_index.Find("beta"), 1);
    EXPECT_EQ(g_index.Find("alpha"), 0);

    g_index.Clear();
    EXPECT_EQ(g_index.Find("alpha"), -1);
    EXPECT_EQ(g_slots, (std::array<int16_t, 16>{}));
}
