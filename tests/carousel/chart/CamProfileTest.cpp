// The rotation table and the chart's series built from the rotations grid and
// the angle windows.
#include "carousel/chart/CamProfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Entries = std::vector<std::pair<int, int32_t>>; // degree, table entry

// One chart case: the rotation rows handed to the builder, whether angles are tenths of a degree,
// the table entries expected at chosen degrees, and the expected axis limits.
struct ProfileCase {
    const char* what;
    bool tenths;
    std::vector<CamRotationRow> rows;
    Entries entries;
    double axisMin, axisMax;
};

TEST(CamProfile, WorkedCases)
{
    // For the row 90 to 180 rising 45, degree 135 gets 45 * 45 / 90 = 22.5, stored as 22, and
    // degree 92 gets 1. Past a row's end its last value holds out to degree 360. Each row climbs
    // from the value already at its start, so two rows of 45 end at 90. The axis spans the values
    // reached, widened by 10 with zero inside: 45 gives 55, and -60 gives -70. In the overwrite
    // case the axis still reaches 110 from the first row's peak of 100, though the table ends at
    // 40.
    const ProfileCase cases[] = {
        {"degrees, one row", false, {{90, 180, 45}},
         {{0, 0}, {89, 0}, {90, 0}, {91, 0}, {92, 1}, {135, 22}, {179, 44}, {180, 45}, {360, 45}}, -10, 55},
        {"tenths, one row", true, {{900, 1800, 450}},
         {{0, 0}, {90, 0}, {135, 225}, {179, 445}, {180, 450}, {360, 450}}, -10, 55},
        {"end before start adds nothing", false, {{180, 90, 45}, {100, 100, 30}}, {{0, 0}, {100, 0}, {360, 0}}, -10, 10},
        {"two rows make one curve", false, {{0, 90, 45}, {90, 180, 45}},
         {{0, 0}, {45, 22}, {90, 45}, {135, 67}, {180, 90}, {360, 90}}, -10, 100},
        {"negative rotation", false, {{0, 120, -60}}, {{0, 0}, {60, -30}, {120, -60}, {360, -60}}, -70, 10},
        {"start clamped to one turn", false, {{5000, 20, 10}, {-40, 10, 10}}, {{0, 0}, {5, 5}, {10, 10}, {359, 10}}, -10, 20},
        {"tenths clamped to 3599", true, {{3590, 9999, 100}}, {{358, 0}, {359, 0}, {360, 0}}, -10, 10},
        {"later row overwrites", false, {{0, 100, 100}, {50, 60, -10}},
         {{49, 49}, {50, 50}, {55, 45}, {60, 40}, {100, 40}, {360, 40}}, -10, 110},
        {"a tenth a degree ends one below", false, {{0, 10, 1}}, {{9, 0}, {10, 0}, {360, 0}}, -10, 10},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.what);
        CamGraphInput in;
        in.tenths = c.tenths;
        // Only the case's rows are set; the rest of the fixed rows array keeps the input's
        // defaults.
        for (size_t r = 0; r < c.rows.size(); ++r)
            in.rows[r] = c.rows[r];
        const CamGraphData data = BuildCamGraphData(in);
        for (const auto& [degree, entry] : c.entries)
            EXPECT_EQ(data.profile[size_t(degree)], entry) << "degree " << degree;
        EXPECT_DOUBLE_EQ(data.axisMin, c.axisMin);
        EXPECT_DOUBLE_EQ(data.axisMax, c.axisMax);
        ASSERT_EQ(data.series[SeriesCam].size(), kCamProfileDegrees);
        // The drawn curve is the table scaled back to degrees: tenths are divided by 10, degrees
        // by 1.
        const double scale = c.tenths ? 10.0 : 1.0;
        for (int d = 0; d < kCamProfileDegrees; ++d)
            ASSERT_DOUBLE_EQ(data.series[SeriesCam][d].y(), data.profile[size_t(d)] / scale);
    }
}

// The degrees at which a series is at 100 (each degree's points in order).
std::vector<int> Covered(const QList<QPointF>& points)
{
    std::vector<int> degrees;
    for (const QPointF& p : points)
        if (p.y() == 100.0 && (degrees.empty() || degrees.back() != int(p.x())))
            degrees.push_back(int(p.x()));
    return degrees;
}

// Both ends are included, so Span(10, 20) holds eleven degrees.
std::vector<int> Span(int first, int last)
{
    std::vector<int> degrees;
    for (int d = first; d <= last; ++d)
        degrees.push_back(d);
    return degrees;
}

TEST(CamProfile, AngleWindows)
{
    // points is the expected series size; covered lists the degrees at 100, as Covered reports
    // them.
    struct Case {
        const char* what;
        std::function<void(CamGraphInput&)> arrange;
        CamSeries series;
        int points; // points in the series
        std::vector<int> covered;
    };
    // Cases that leave tenths untouched read their limits as tenths. The window 105 to 205 covers
    // the whole degrees from 10.5 to 20.5, that is 11 to 20. Limits outside one turn are clamped:
    // 3000 to 9000 covers 300 to 359, and -50 to 15 covers 0 to 1. A window whose start is after
    // its end still gives 361 points, all off; a cleared enable box gives none.
    const Case cases[] = {
        {"tenths limits included", [](CamGraphInput& in) { in.nickFindEnable = true; in.nickFind = {105, 205}; },
         SeriesNickFind, 361, Span(11, 20)},
        {"degrees limits included", [](CamGraphInput& in) { in.tenths = false; in.homingEnable = true; in.homing = {10, 20}; },
         SeriesHoming, 361, Span(10, 20)},
        {"start after end draws nothing", [](CamGraphInput& in) { in.tenths = false; in.homingEnable = true; in.homing = {350, 10}; },
         SeriesHoming, 361, {}},
        {"check box clear: empty", [](CamGraphInput& in) { in.homing = {0, 3599}; }, SeriesHoming, 0, {}},
        {"odd plates: two points a degree", [](CamGraphInput& in) {
             in.nickFindEnable = in.nickFindOddAngles = true;
             in.nickFind = {100, 200};
             in.nickFindOdd = {300, 400};
         }, SeriesNickFind, 722, [] { auto v = Span(10, 20); auto w = Span(30, 40); v.insert(v.end(), w.begin(), w.end()); return v; }()},
        {"one orientation window", [](CamGraphInput& in) {
             in.orientationEnable = true;
             in.orientationType = 1;
             in.orientation1 = {0, 50};
             in.orientation2 = {100, 150};
         }, SeriesOrientation2, 0, {}},
        {"three orientation windows", [](CamGraphInput& in) {
             in.orientationEnable = true;
             in.orientationType = 2;
             in.orientation3 = {3000, 9000};
         }, SeriesOrientation3, 361, Span(300, 359)},
        {"vision adjust", [](CamGraphInput& in) { in.bosEnable = true; in.bosAdjust = {-50, 15}; }, SeriesBosAdjust, 361,
         Span(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CamGraphInput in;
        c.arrange(in);
        const CamGraphData data = BuildCamGraphData(in);
        EXPECT_EQ(data.series[c.series].size(), c.points);
        EXPECT_EQ(Covered(data.series[c.series]), c.covered);
    }
}

TEST(CamProfile, NumbersAsTheChartReadsThem)
{
    // ChartNumber skips leading spaces, reads an optional sign and the leading digits, ignores
    // trailing text, gives 0 when there are no digits, and saturates at the int32 limits.
    const std::pair<const char*, int32_t> cases[] = {
        {"90", 90}, {"  -60", -60}, {"+7", 7}, {"12abc", 12}, {"", 0}, {"abc", 0}, {"-", 0},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ChartNumber(QString::fromLatin1(text)), value) << text;
    // ClampAngle bounds to 0..3599 in tenths and to 0..359 in degrees.
    EXPECT_EQ(ClampAngle(-1, true), 0);
    EXPECT_EQ(ClampAngle(3600, true), 3599);
    EXPECT_EQ(ClampAngle(360, false), 359);
    EXPECT_EQ(ClampAngle(359, false), 359);
}

TEST(CamProfile, HugeRotationsStayInsideTheTable)
{
    CamGraphInput in;
    in.tenths = false;
    // Each row starts where the previous one ends and adds INT32_MAX on top. The running value
    // must stop at INT32_MAX rather than wrap, and it holds from the last row through degree 360.
    for (int r = 0; r < kCamRotationRows; ++r)
        in.rows[size_t(r)] = {r, r + 1, INT32_MAX};
    const CamGraphData data = BuildCamGraphData(in);
    EXPECT_EQ(data.profile[360], INT32_MAX);
}

} // namespace
