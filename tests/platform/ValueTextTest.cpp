// The value helpers for typed numbers.
#include "platform/ValueText.h"

#include <gtest/gtest.h>

namespace {

struct RealCase {
    const char* text;
    int real;
};

// A point, a comma or an upper-case E marks a real, even a point alone; plain digits and hex
// ending in H are whole.
const RealCase kRealCases[] = {
    {"1.5", 1}, {"2,5", 1}, {"1E3", 1}, {"-1.5E-3", 1}, {".", 1},
    {"12", 0},  {"-7", 0},  {"0FFH", 0}, {"1e3", 0}, // a lower-case e does not count
    {"", 0},
};

TEST(ValueText, IsRealLiteral)
{
    for (const RealCase& c : kRealCases)
        EXPECT_EQ(IsRealLiteral(c.text), c.real) << c.text;
}

TEST(ValueText, CommaToPointTurnsTheFirstCommaOnly)
{
    EXPECT_EQ(CommaToPoint("2,5"), "2.5");
    // Only the first comma becomes a point; any later ones stay as they are.
    EXPECT_EQ(CommaToPoint("1,2,3"), "1.2,3");
    EXPECT_EQ(CommaToPoint("2.5"), "2.5");
    EXPECT_EQ(CommaToPoint(""), "");
}

} // namespace
