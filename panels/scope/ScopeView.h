#pragma once
// The arithmetic of the scope window's time axis and vertical ranges: time
// frame and step, navigation, the autoscroll step, go to time, auto scale and
// the options' limits. Times are milliseconds.
#include <QString>

#include <optional>
#include <vector>

struct AxisRange {
    double minimum = 0;
    double maximum = 0;
    bool operator==(const AxisRange&) const = default;
};

// A number as typed: the first "," becomes "."; nothing when the text does
// not start with a number (leading blanks allowed, trailing text ignored).
std::optional<double> ParseTypedReal(const QString& text);
std::optional<int> ParseTypedInt(const QString& text);
// "0.###": up to three decimals, trailing zeros dropped.
QString FormatMax3(double value);
// "0.####".
QString FormatMax4(double value);

struct TimeFrame {
    int frameMs = 5000;
    int stepMs = 50;
};
// The time frame is a signed 32-bit count of milliseconds: 1 ms .. about 24.8 days.
constexpr int kMinTimeFrameMs = 1;
constexpr int kMaxTimeFrameMs = 2147483647;
// A typed time frame in seconds: 0 gives 5 s; the step becomes a tenth of it.
// Nothing when its milliseconds are not a time frame (above the largest, below
// 1 ms, not a finite number).
std::optional<TimeFrame> TimeFrameFromSeconds(double seconds);
// The time frame of a zoomed view width in ms: truncated, and bounded to the
// largest time frame (bounded tells when it was).
int TimeFrameFromWidth(double widthMs, bool& bounded);
// A typed step time: 0 gives 500.
int StepTimeFromTyped(int value);

// The view of autoscroll and "Go to chart end": the last time frame of the
// data, or 0 .. frame while the data is shorter.
AxisRange EndView(double maxX, int frameMs);
// The status tick's scroll of an autoscrolled run: when the newest sample
// passed the frame and the right edge, the edge moves a quarter frame past it.
std::optional<AxisRange> AutoScrollStep(double currentMs, int frameMs, const AxisRange& bottom);
// Go to time s seconds: the view keeps its width, centred on it; nothing for
// 0 or a time past the data.
std::optional<AxisRange> GoToTimeView(double seconds, double maxX, const AxisRange& bottom);

// Auto scale of a group: the group's least and greatest values widened by a
// quarter of their span on each side.
AxisRange AutoScaleRange(double lo, double hi);
// The options' limits: a minimum at or above the maximum becomes maximum - 0.001.
AxisRange OptionsLimits(double minimum, double maximum);

// Which end of an axis to set first so that minimum <= maximum holds at each
// step: true when the maximum goes first.
bool SetMaximumFirst(double currentMinimum, double newMaximum);

// The series that share a vertical range on "Auto Scale", in order.
const std::vector<std::vector<int>>& AutoScaleGroups();
