/*
 * Stateless helpers for the scope window: they parse typed numbers, format values, and derive time
 * frames, view ranges, auto-scale ranges and option limits. The widgets apply the ranges these
 * functions return. The only stored data is the constant list of auto-scale groups.
 */
#include "panels/scope/ScopeView.h"

#include "platform/TypedNumber.h"

#include <climits>
#include <cmath>

std::optional<double> ParseTypedReal(const QString& text)
{
    return LeadingReal(text);
}

std::optional<int> ParseTypedInt(const QString& text)
{
    const std::optional<int64_t> value = LeadingWholeNumber(text, INT_MIN, INT_MAX);
    if (!value)
        return std::nullopt;
    // The value was asked for within INT_MIN..INT_MAX, so this cast to int keeps it unchanged.
    return int(*value);
}

QString FormatMax3(double value)
{
    return MaxDecimalsText(value, 3);
}

QString FormatMax4(double value)
{
    return MaxDecimalsText(value, 4);
}

std::optional<TimeFrame> TimeFrameFromSeconds(double seconds)
{
    if (seconds == 0)
        seconds = 5;
    // Typed seconds become whole milliseconds truncated toward zero, so 2.5009 s gives 2500 ms. A
    // NaN fails the range test below, because every comparison with it is false.
    const double ms = std::trunc(seconds * 1000);
    if (!(ms >= kMinTimeFrameMs && ms <= kMaxTimeFrameMs))
        return std::nullopt;
    TimeFrame t;
    t.frameMs = int(ms);
    // The step is a tenth of the frame, truncated: a 5000 ms frame steps 500 ms, and a frame under
    // 10 ms steps 0.
    t.stepMs = int(std::trunc(t.frameMs * 0.1));
    return t;
}

int TimeFrameFromWidth(double widthMs, bool& bounded)
{
    const double ms = std::trunc(widthMs);
    // The test is negated so that a NaN width also counts as bounded and yields the largest frame.
    bounded = !(ms <= kMaxTimeFrameMs);
    if (bounded)
        return kMaxTimeFrameMs;
    return ms > 0 ? int(ms) : 0;
}

int StepTimeFromTyped(int value)
{
    return value == 0 ? 500 : value;
}

AxisRange EndView(double maxX, int frameMs)
{
    const double x = std::trunc(maxX);
    if (x > frameMs)
        return {x - frameMs, x};
    return {0, double(frameMs)};
}

std::optional<AxisRange> AutoScrollStep(double currentMs, int frameMs, const AxisRange& bottom)
{
    if (currentMs > frameMs && currentMs > bottom.maximum) {
        // frameMs / 4 is integer division. A 1000 ms frame with a sample at 1234.7 ms gives a
        // maximum of 1484 and a minimum of 484.
        const double maximum = std::trunc(currentMs) + frameMs / 4;
        return AxisRange{maximum - frameMs, maximum};
    }
    return std::nullopt;
}

std::optional<AxisRange> GoToTimeView(double seconds, double maxX, const AxisRange& bottom)
{
    if (seconds == 0 || !(seconds * 1000 < maxX))
        return std::nullopt;
    const float width = float(bottom.maximum - bottom.minimum);
    return AxisRange{seconds * 1000 - width * 0.5, seconds * 1000 + width * 0.5};
}

AxisRange AutoScaleRange(double lo, double hi)
{
    const double d = (hi - lo) * 0.25;
    return {lo - d, hi + d};
}

AxisRange OptionsLimits(double minimum, double maximum)
{
    if (minimum >= maximum)
        minimum = maximum - 0.001;
    return {minimum, maximum};
}

bool SetMaximumFirst(double currentMinimum, double newMaximum)
{
    // When the new maximum is above the current minimum, setting it first keeps minimum <= maximum
    // at each step; otherwise the minimum has to go down first.
    return currentMinimum < newMaximum;
}

const std::vector<std::vector<int>>& AutoScaleGroups()
{
    static const std::vector<std::vector<int>> groups{{0, 1, 9}, {2, 3}, {4}, {5}, {6, 7}, {8}};
    return groups;
}
