// One series' options as the chart options dialog holds them: the record its
// table describes and the options it stands for, limits through single precision.
#include "panels/scope/SeriesOptions.h"

#include <gtest/gtest.h>

namespace {

FdbSeriesConfig Options(bool active, bool axis, bool stairs, bool automatic, double minimum, double maximum)
{
    FdbSeriesConfig o;
    o.active = active;
    o.axisVisible = axis;
    o.stairs = stairs;
    o.axisAutomatic = automatic;
    o.minimum = minimum;
    o.maximum = maximum;
    return o;
}

TEST(SeriesOptions, TheTableIsSoundAndHoldsTheLimitsAsTheChartDoes)
{
    ASSERT_TRUE(SeriesOptionsTable().IsSound()) << SeriesOptionsTable().Problem().toStdString();
    // The limits are given out of order and are not round in single precision: the record keeps
    // both unchanged, and only SeriesOptionsFrom (next test) rounds and orders them.
    const RecordImage r = SeriesOptionsRecord(Options(true, false, true, false, 655360.123, -327.68));
    EXPECT_EQ(r.Get("Visible"), 1);
    EXPECT_EQ(r.Get("AxisVisible"), 0);
    EXPECT_EQ(r.Get("Stairs"), 1);
    EXPECT_EQ(r.Get("AutoscaleY"), 0);
    // Real gives back the exact double, so the record does not round to single precision;
    // 655360.123 would read 655360.125 if it did.
    EXPECT_EQ(r.Real("YMin"), 655360.123) << "shown as the axis holds it";
    EXPECT_EQ(r.Real("YMax"), -327.68);
}

// Each case holds the limits written into the record and the limits SeriesOptionsFrom is expected
// to give back.
struct LimitsCase {
    const char* what;
    double minimum, maximum; // in the record
    double appliedMin, appliedMax;
};

TEST(SeriesOptions, LimitsAreSinglePrecisionAndOrdered)
{
    // Rounding comes before ordering: 655360.123 becomes float 655360.125, since floats step by
    // 0.0625 between 2^19 and 2^20. Equal limits, or a minimum above the maximum, move the minimum
    // to 0.001 below the maximum without swapping, so {20, 10} gives {9.999, 10}. 655360.1 and
    // 655360.123 both round to 655360.125, so that case takes the equal-limits path.
    const LimitsCase cases[] = {
        {"as typed", -1, 1.5, -1, 1.5},
        {"rounded to single precision", 0.1, 655360.123, double(0.1f), 655360.125},
        {"equal limits", 10, 10, 10 - 0.001, 10},
        {"minimum above", 20, 10, 10 - 0.001, 10},
        {"equal once rounded", 655360.1, 655360.123, 655360.125 - 0.001, 655360.125},
        {"the chart's own limits are rounded too", -327.68, 327.67, double(-327.68f), double(327.67f)},
    };
    for (const LimitsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are the opposite of those in the first test, so each flag is shown to make the
        // round trip on its own.
        const FdbSeriesConfig o = SeriesOptionsFrom(SeriesOptionsRecord(Options(false, true, false, true, c.minimum, c.maximum)));
        EXPECT_EQ(o.minimum, c.appliedMin);
        EXPECT_EQ(o.maximum, c.appliedMax);
        EXPECT_FALSE(o.active);
        EXPECT_TRUE(o.axisVisible);
        EXPECT_FALSE(o.stairs);
        EXPECT_TRUE(o.axisAutomatic);
    }
}

} // namespace
