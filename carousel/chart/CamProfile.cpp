/*
 * Turns the rotations grid's rows into a per-degree plate rotation table and the chart's point
 * lists. Each row ramps its rotation evenly across its degrees, starting from what earlier rows
 * left there, and holds the result up to degree 360. The angle windows become 0/100 steps on the
 * right axis.
 */
#include "carousel/chart/CamProfile.h"

#include "platform/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

CamProfileTable CamProfile{};

namespace {

constexpr int kLastDegree = kCamProfileDegrees - 1;
constexpr double kWindowOn = 100.0;
constexpr double kAxisMargin = 10.0;

// A real value stored as a table entry: truncated toward zero, held inside 32 bits.
int32_t Truncate(double v)
{
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(std::trunc(v), lo, hi));
}

void AddRow(CamProfileTable& profile, const CamRotationRow& row, bool tenths, double scale, int32_t& hi, int32_t& lo)
{
    // Angles become whole degrees before indexing. In tenths, 3599/10 truncates to 359, so a row
    // never reaches past the table.
    const int s = Truncate(ClampAngle(row.start, tenths) / scale);
    const int e = Truncate(ClampAngle(row.end, tenths) / scale);
    // A row whose end is not past its start adds nothing.
    if (e - s <= 0)
        return;
    // Rows chain in grid order: a row starts from the value earlier rows left at its start degree.
    // For example, in degrees a row 0..90 with rotation 180 has step 2 and gives entries 0, 2,
    // ..., 178, then 180 from degree 90 to 360.
    double v = profile[size_t(s)];
    const double step = double(row.rotation) / double(e - s);
    for (int d = s; d < e; ++d) {
        profile[size_t(d)] = Truncate(v);
        v += step;
        // hi and lo follow v after each step, so the row's final value counts. Both start at 0 in
        // the caller.
        if (v > hi)
            hi = Truncate(v);
        if (v < lo)
            lo = Truncate(v);
    }
    for (int d = e; d <= kLastDegree; ++d)
        profile[size_t(d)] = Truncate(v);
}

double WindowPoint(int degree, const CamAngleWindow& window, bool tenths, double scale)
{
    const double start = ClampAngle(window.start, tenths) / scale;
    const double end = ClampAngle(window.end, tenths) / scale;
    // Both ends are inclusive. A window whose start passes its end is never on.
    return start <= degree && degree <= end ? kWindowOn : 0.0;
}

} // namespace

int32_t ClampAngle(int32_t angle, bool tenths)
{
    return std::clamp<int32_t>(angle, 0, tenths ? 3599 : 359);
}

int32_t ClampAngle(int32_t angle)
{
    return ClampAngle(angle, CamAngleTenths != 0);
}

int32_t ChartNumber(const QString& text)
{
    return int32_t(LeadingWholeNumber(text, INT32_MIN, INT32_MAX, OutOfRange::Clamp).value_or(0));
}

CamGraphData BuildCamGraphData(const CamGraphInput& input)
{
    CamGraphData data;
    const double scale = input.tenths ? 10.0 : 1.0;
    int32_t hi = 0, lo = 0;
    for (const CamRotationRow& row : input.rows)
        AddRow(data.profile, row, input.tenths, scale, hi, lo);
    // The left axis always spans 0 and both extremes, plus 10 degrees on each side. For example,
    // in tenths with hi 1800 and lo 0 it runs from -10 to 190.
    data.axisMin = lo / scale - kAxisMargin;
    data.axisMax = hi / scale + kAxisMargin;

    const bool threeWindows = input.orientationType == 2;
    const auto window = [&](CamSeries series, int d, const CamAngleWindow& w) {
        data.series[series].append(QPointF(d, WindowPoint(d, w, input.tenths, scale)));
    };
    for (int d = 0; d <= kLastDegree; ++d) {
        data.series[SeriesCam].append(QPointF(d, data.profile[size_t(d)] / scale));
        if (input.nickFindEnable) {
            // With odd angles, both windows go into the one nick-find series, the odd one first,
            // so each degree gets two points.
            if (input.nickFindOddAngles)
                window(SeriesNickFind, d, input.nickFindOdd);
            window(SeriesNickFind, d, input.nickFind);
        }
        if (input.homingEnable)
            window(SeriesHoming, d, input.homing);
        if (input.orientationEnable) {
            window(SeriesOrientation1, d, input.orientation1);
            if (threeWindows) {
                window(SeriesOrientation2, d, input.orientation2);
                window(SeriesOrientation3, d, input.orientation3);
            }
        }
        if (input.bosEnable)
            window(SeriesBosAdjust, d, input.bosAdjust);
    }
    return data;
}
