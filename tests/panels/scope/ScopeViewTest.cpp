// The scope window's arithmetic: typed numbers, time frame, navigation, the
// autoscroll step, go to time, auto scale, options limits; the store's
// reduction; the gains' texts and the memory figure.
#include "panels/scope/FdbGains.h"
#include "panels/scope/ScopeStore.h"
#include "panels/scope/ScopeView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// The expectations show a comma taken as the decimal point ("2,5" gives 2.5), a leading space, a
// leading plus and a trailing unit letter all accepted, and text that starts with no number
// refused, empty text included; the integer parse stops at the comma, so "7,9" gives 7.
TEST(ScopeTyped, NumbersTakeADecimalCommaAndRefuseText)
{
    EXPECT_EQ(ParseTypedReal(QStringLiteral("2,5")), 2.5);
    EXPECT_EQ(ParseTypedReal(QStringLiteral(" 3.25s")), 3.25);
    EXPECT_EQ(ParseTypedReal(QStringLiteral("+1")), 1.0);
    EXPECT_FALSE(ParseTypedReal(QStringLiteral("abc")));
    EXPECT_FALSE(ParseTypedReal(QString()));
    EXPECT_EQ(ParseTypedInt(QStringLiteral("120")), 120);
    EXPECT_EQ(ParseTypedInt(QStringLiteral("7,9")), 7);
    EXPECT_FALSE(ParseTypedInt(QStringLiteral("x1")));
}

// FormatMax3 rounds to three decimals and drops trailing zeros, so 1.23456 prints "1.235" and 5
// prints "5"; -0.0001 rounds to zero and prints "0" with no minus sign.
TEST(ScopeTyped, FormatsDropTrailingZeros)
{
    EXPECT_EQ(FormatMax3(5), QStringLiteral("5"));
    EXPECT_EQ(FormatMax3(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(FormatMax3(1.23456), QStringLiteral("1.235"));
    EXPECT_EQ(FormatMax3(-0.0001), QStringLiteral("0"));
    EXPECT_EQ(FormatMax4(9.999), QStringLiteral("9.999"));
}

// Typed zero means the 5000 ms default, and the step is a tenth of the frame: 2.5 s gives 2500 ms
// and a 250 ms step. 0.0015 s gives 1 ms, so the milliseconds are truncated, not rounded to 2.
// StepTimeFromTyped turns 0 into 500 and keeps any other value.
TEST(ScopeTimeFrame, ZeroGivesFiveSecondsAndATenthStep)
{
    EXPECT_EQ(TimeFrameFromSeconds(0)->frameMs, 5000);
    EXPECT_EQ(TimeFrameFromSeconds(0)->stepMs, 500);
    EXPECT_EQ(TimeFrameFromSeconds(2.5)->frameMs, 2500);
    EXPECT_EQ(TimeFrameFromSeconds(2.5)->stepMs, 250);
    EXPECT_EQ(TimeFrameFromSeconds(0.0015)->frameMs, 1);
    EXPECT_EQ(StepTimeFromTyped(0), 500);
    EXPECT_EQ(StepTimeFromTyped(75), 75);
}

// Typed time frames whose milliseconds do not fit the frame's 32 bits, or
// that are no frame at all, are refused; the largest one is taken.
struct TypedFrameCase {
    // Becomes the suffix of each test's name through the generator at the end of the
    // instantiation, so it must be a valid identifier.
    const char* name;
    double seconds;
    // An empty value means the typed seconds must be refused.
    std::optional<int> frameMs;
};

class TypedTimeFrames : public ::testing::TestWithParam<TypedFrameCase> {};

TEST_P(TypedTimeFrames, FitOrAreRefused)
{
    const std::optional<TimeFrame> frame = TimeFrameFromSeconds(GetParam().seconds);
    ASSERT_EQ(frame.has_value(), GetParam().frameMs.has_value());
    if (frame) {
        EXPECT_EQ(frame->frameMs, *GetParam().frameMs);
        // The step is the frame times 0.1, truncated; for the largest frame, 2147483647 * 0.1
        // gives 214748364.
        EXPECT_EQ(frame->stepMs, int(*GetParam().frameMs * 0.1));
    }
}

// The edge cases: 2147483.647 s is 2147483647 ms and is taken, while one millisecond more is
// refused. Negatives, values below 1 ms, infinity and NaN are refused. Zero is left out because it
// maps to the default frame.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedTimeFrames,
    ::testing::Values(TypedFrameCase{"ThreeMillionSeconds", 3000000, std::nullopt},
                      TypedFrameCase{"NineE99", 9e99, std::nullopt},
                      TypedFrameCase{"JustPastTheLargest", 2147483.648, std::nullopt},
                      TypedFrameCase{"TheLargest", 2147483.647, 2147483647},
                      TypedFrameCase{"MinusThreeMillion", -3000000, std::nullopt},
                      TypedFrameCase{"Negative", -5, std::nullopt},
                      TypedFrameCase{"BelowOneMs", 0.0005, std::nullopt},
                      TypedFrameCase{"OneMs", 0.001, 1},
                      TypedFrameCase{"Infinite", HUGE_VAL, std::nullopt},
                      TypedFrameCase{"NotANumber", std::nan(""), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// TimeFrameFromWidth truncates a zoom width in ms and caps it at 2147483647, setting the flag only
// when it capped. 2500.7 gives 2500 and 3e12 gives the cap. 0.5 gives 0, since a zoom has no 1 ms
// floor.
TEST(ScopeTimeFrame, AZoomWiderThanTheLargestFrameIsBounded)
{
    const struct {
        double width;
        int frameMs;
        bool bounded;
    } cases[] = {
        {2500.7, 2500, false},
        {2147483647, 2147483647, false},
        {2147483648.0, 2147483647, true},
        {3e12, 2147483647, true},
        {0.5, 0, false},
    };
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected answer, so the check proves the call
        // writes it either way and does not just leave it.
        bool bounded = !c.bounded;
        EXPECT_EQ(TimeFrameFromWidth(c.width, bounded), c.frameMs) << c.width;
        EXPECT_EQ(bounded, c.bounded) << c.width;
    }
}

TEST(ScopeNavigation, EndViewAndAutoScroll)
{
    // Before the latest x reaches a frame the view starts at 0. After that the frame ends at the
    // truncated latest x: 12345.7 gives 7345..12345.
    EXPECT_EQ(EndView(3000, 5000), (AxisRange{0, 5000}));
    EXPECT_EQ(EndView(12345.7, 5000), (AxisRange{7345, 12345}));
    // The newest sample passed the right edge: a quarter frame past it.
    EXPECT_EQ(AutoScrollStep(5004, 5000, {0, 5000}), (AxisRange{1254, 6254}));
    // After the step, 5004 + 5000/4 = 6254 is the right edge and 6254 - 5000 = 1254 the left. A
    // sample at 6000 is still inside, so there is no step.
    EXPECT_FALSE(AutoScrollStep(6000, 5000, {1254, 6254}));
    // 4000 lies past the right edge 3000 but below the 5000 ms frame, so the view does not move
    // yet.
    EXPECT_FALSE(AutoScrollStep(4000, 5000, {0, 3000})) << "not before the frame is full";
}

TEST(ScopeNavigation, GoToTimeCentresInsideTheData)
{
    // 3 s is 3000 ms centred in a 5000 ms frame, giving 500..5500. 12 s lies past the data's 10000
    // ms and is refused, and 0 is refused as well.
    EXPECT_EQ(GoToTimeView(3, 10000, {0, 5000}), (AxisRange{500, 5500}));
    EXPECT_FALSE(GoToTimeView(12, 10000, {0, 5000}));
    EXPECT_FALSE(GoToTimeView(0, 10000, {0, 5000}));
}

TEST(ScopeScale, AutoScaleQuarterMarginAndOptionsLimits)
{
    // A quarter of the span is added on each side: -100..100 spans 200, so 50 more each way gives
    // -150..150. Equal extremes have no span and stay 7..7.
    EXPECT_EQ(AutoScaleRange(7, 7), (AxisRange{7, 7}));
    EXPECT_EQ(AutoScaleRange(-100, 100), (AxisRange{-150, 150}));
    // When the minimum is not below the maximum, it becomes the maximum less 0.001; both 10,10 and
    // 20,10 give 9.999..10. A valid pair such as 1,10 is kept as it is.
    const AxisRange same = OptionsLimits(10, 10);
    EXPECT_DOUBLE_EQ(same.minimum, 9.999);
    EXPECT_EQ(same.maximum, 10);
    EXPECT_DOUBLE_EQ(OptionsLimits(20, 10).minimum, 9.999);
    EXPECT_EQ(OptionsLimits(1, 10), (AxisRange{1, 10}));
    // Whether the maximum is set before the minimum depends on the pair: (0, 5) says yes and (10,
    // 5) says no.
    EXPECT_TRUE(SetMaximumFirst(0, 5));
    EXPECT_FALSE(SetMaximumFirst(10, 5));
    EXPECT_EQ(AutoScaleGroups().size(), 6u);
}

TEST(ScopeStoreReduction, KeepsExtremesPerColumnAndTheEdges)
{
    ScopeSeriesStore s;
    // 100 spikes of 1000 sit at every i % 1000 == 500, over a floor of i % 7.
    for (int i = 0; i < 100000; ++i)
        s.Append(i, (i % 1000 == 500) ? 1000.0 : (i % 7));
    EXPECT_EQ(s.MaxX(), 99999);
    EXPECT_EQ(s.MaxY(), 1000);
    // 100000 points into 800 columns: each column keeps at most its least and its greatest point,
    // plus one point on each side of the view. A spike is its column's greatest, so all 100
    // remain, and x stays in order.
    const QList<QPointF> all = s.Reduced(0, 99999, 800, false);
    EXPECT_LE(all.size(), 2 * 800 + 2) << "two extremes per column at most";
    int peaks = 0;
    for (const QPointF& p : all)
        peaks += p.y() == 1000.0;
    EXPECT_EQ(peaks, 100) << "every spike survives the reduction";
    for (qsizetype i = 1; i < all.size(); ++i)
        ASSERT_LE(all[i - 1].x(), all[i].x());

    // The window holds 101 points, far fewer than 800 columns, so all are kept. With the
    // neighbours at 999 and 1101 that makes 103.
    const QList<QPointF> window = s.Reduced(1000, 1100, 800, false);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(window.front().x(), 999) << "one point before the window";
    EXPECT_EQ(window.back().x(), 1101) << "one point after it";
    EXPECT_EQ(window.size(), 103);
}

// The summaries' extremes against a scan of every point, over ranges that
// start and end inside, on and across the blocks of each summary.
TEST(ScopeStoreReduction, ExtremesFromTheSummariesAreThoseOfEveryPoint)
{
    ScopeSeriesStore s;
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        // A fixed linear congruential step, so the y values in -1000..1000 repeat on every run.
        seed = seed * 1103515245u + 12345u;
        s.Append(i, double((seed >> 16) % 2001) - 1000);
    }
    const struct {
        // Half-open ranges whose ends sit on, just before and just after multiples of 16 and 4096,
        // plus single points and the whole store.
        size_t first, end;
    } ranges[] = {{0, 1}, {0, 16}, {0, 17}, {15, 17}, {16, 32}, {1, 4095}, {0, 4096}, {4095, 8193},
                  {100, 19999}, {0, 20000}, {4096, 12288}, {257, 258}, {3, 300}, {19990, 20000}};
    for (const auto& r : ranges) {
        size_t least = 0, greatest = 0;
        s.Extremes(r.first, r.end, least, greatest);
        // Strict < and > keep the first index of a tie, so Extremes must also return the earliest
        // index of the least and the greatest value.
        size_t lo = r.first, hi = r.first;
        for (size_t i = r.first; i < r.end; ++i) {
            if (s.At(i).y() < s.At(lo).y())
                lo = i;
            if (s.At(i).y() > s.At(hi).y())
                hi = i;
        }
        EXPECT_EQ(least, lo) << r.first << ".." << r.end;
        EXPECT_EQ(greatest, hi) << r.first << ".." << r.end;
    }
}

// Every column of a dense view keeps its least and greatest value.
TEST(ScopeStoreReduction, EachColumnKeepsItsExtremes)
{
    ScopeSeriesStore s;
    for (int i = 0; i < 150000; ++i)
        s.Append(i * 4.0, std::sin(i * 0.01) * 1000 + (i % 97 == 0 ? 500 : 0));
    constexpr int kColumns = 1000;
    // 4000..500000 holds about 124000 points over 1000 columns, so each column has about 124
    // points to reduce.
    const double x0 = 4000, x1 = 500000;
    const QList<QPointF> reduced = s.Reduced(x0, x1, kColumns, false);
    ASSERT_LE(reduced.size(), 2 * kColumns + 2);
    const double width = (x1 - x0) / kColumns;
    std::vector<double> lo(kColumns, 1e300), hi(kColumns, -1e300), rlo(kColumns, 1e300), rhi(kColumns, -1e300);
    for (size_t i = 0; i < s.Size(); ++i) {
        const QPointF p = s.At(i);
        if (p.x() < x0 || p.x() > x1)
            continue;
        // The column is the x offset over the width, clamped so that x1 itself falls in the last
        // column.
        const int c = std::min(kColumns - 1, int((p.x() - x0) / width));
        lo[size_t(c)] = std::min(lo[size_t(c)], p.y());
        hi[size_t(c)] = std::max(hi[size_t(c)], p.y());
    }
    for (const QPointF& p : reduced) {
        // Points outside the view are the two neighbours the reduction adds; no column counts
        // them.
        if (p.x() < x0 || p.x() > x1)
            continue;
        const int c = std::min(kColumns - 1, int((p.x() - x0) / width));
        rlo[size_t(c)] = std::min(rlo[size_t(c)], p.y());
        rhi[size_t(c)] = std::max(rhi[size_t(c)], p.y());
    }
    for (int c = 0; c < kColumns; ++c) {
        ASSERT_EQ(rlo[size_t(c)], lo[size_t(c)]) << c;
        ASSERT_EQ(rhi[size_t(c)], hi[size_t(c)]) << c;
    }
    // The points are 4 apart, so the neighbours sit at x0 - 4 and x1 + 4.
    EXPECT_EQ(reduced.front().x(), x0 - 4) << "one point before the view";
    EXPECT_EQ(reduced.back().x(), x1 + 4) << "one point after it";
}

TEST(ScopeStoreReduction, StairsAndUnsortedLoads)
{
    ScopeSeriesStore s;
    // Appended out of x order; the expectations below show the store holding them sorted by x.
    s.Append(8, 3);
    s.Append(0, 1);
    s.Append(4, 2);
    const QList<QPointF> steps = s.Reduced(0, 8, 100, true);
    // In stairs each value holds until the next x, where a vertical step follows: (0,1) to (4,1),
    // then up to (4,2).
    const QList<QPointF> expected{{0, 1}, {4, 1}, {4, 2}, {8, 2}, {8, 3}};
    EXPECT_EQ(steps, expected);
    // 3.5 is 0.5 from the point at x 4, index 1 after sorting. At 6 the nearest points lie 2 away,
    // beyond the 1 given, so -1 comes back.
    EXPECT_EQ(s.Nearest(3.5, 1), 1);
    EXPECT_EQ(s.Nearest(6, 1), -1);
    // Sorted, the summaries follow the new order.
    size_t least = 9, greatest = 9;
    s.Extremes(0, 3, least, greatest);
    // After sorting, index 0 holds y 1, the least, and index 2 holds y 3, the greatest.
    EXPECT_EQ(least, 0u);
    EXPECT_EQ(greatest, 2u);
    s.Clear();
    EXPECT_TRUE(s.Reduced(0, 10, 10, false).isEmpty());
}

TEST(ScopeMemory, LoadFromMeminfo)
{
    // The load is the part not available: 250 of 1000 kB available gives 75. Text without the
    // fields gives 0, and the caption shows 100 - 75 = 25 % free.
    EXPECT_EQ(MemoryLoadFromMeminfo("MemTotal:       1000 kB\nMemFree:  10 kB\nMemAvailable:    250 kB\n"), 75u);
    EXPECT_EQ(MemoryLoadFromMeminfo("garbage"), 0u);
    EXPECT_EQ(FdbCaption(75), QStringLiteral("Motor Feedback Tuning (25 % free mem)"));
    // Reads the machine's real figure, so only its range is checked.
    EXPECT_LE(MemoryLoadPercent(), 100u);
}

} // namespace
