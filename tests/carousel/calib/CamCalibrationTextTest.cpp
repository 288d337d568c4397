// What the calibration page shows of the states and positions the board reports.
#include "carousel/calib/CamCalibration.h"

#include <gtest/gtest.h>

namespace {

// Zero states 0 to 3 and absolute states 0 to 12 have texts. Any higher state, up to the top
// 32-bit values, is "Undefined!".
TEST(CamCalibrationText, StatesWithinTheTablesAndPastThem)
{
    struct Case {
        bool zero;
        uint32_t state;
        const char* text;
    };
    const Case cases[] = {
        {true, 0, "OFF"},
        {true, 1, "Wait two carousel turns"},
        {true, 2, "Move carousel to zero position"},
        {true, 3, "Error not valid carousel position!"},
        {true, 4, "Undefined!"},
        {true, 0xFFFF, "Undefined!"},
        {false, 0, "OFF"},
        {false, 2, "Calibration not allowed! Machine in ONLINE"},
        {false, 9, "Waiting carousel at standstill"},
        {false, 11, "Calibration completed succesfully!"},
        {false, 12, "Calibration completed succesfully. Waiting calibration command end"},
        {false, 13, "Undefined!"},
        {false, 0x80000000u, "Undefined!"},
    };
    for (const Case& c : cases) {
        // The trace names the table and the state of a failing case.
        SCOPED_TRACE(testing::Message() << (c.zero ? "zero " : "absolute ") << c.state);
        EXPECT_EQ(c.zero ? ZeroCalibStateText(c.state) : AbsEncCalibStateText(c.state), QString::fromLatin1(c.text));
    }
}

// Positions up to 36000 hundredths (360.00 degrees) are storable. The text divides by 100 with two
// decimals, so 65535 still shows as "655.35".
TEST(CamCalibrationText, PositionsUpToOneTurnAreStorable)
{
    EXPECT_TRUE(ZeroPositionStorable(0));
    EXPECT_TRUE(ZeroPositionStorable(36000));
    EXPECT_FALSE(ZeroPositionStorable(36001));
    EXPECT_FALSE(ZeroPositionStorable(65535));
    EXPECT_EQ(CarouselPositionText(0), QStringLiteral("0.00"));
    EXPECT_EQ(CarouselPositionText(12345), QStringLiteral("123.45"));
    EXPECT_EQ(CarouselPositionText(36000), QStringLiteral("360.00"));
    EXPECT_EQ(CarouselPositionText(65535), QStringLiteral("655.35"));
}

} // namespace
