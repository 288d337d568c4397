#pragma once
#include "carousel/params/CamParams.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>

// The plate rotation at every carousel degree 0..360, in the window's angle
// unit; rebuilt from the rotations grid by every redraw of the rotation chart.
constexpr int kCamProfileDegrees = 361;
using CamProfileTable = std::array<int32_t, kCamProfileDegrees>;
extern CamProfileTable CamProfile;

// An angle limited to one turn in the angle unit: 0..3599 in tenths of a
// degree, 0..359 in degrees (negative angles give 0).
int32_t ClampAngle(int32_t angle, bool tenths);
int32_t ClampAngle(int32_t angle); // in the window's unit (CamAngleTenths)

// A number as the chart reads a grid cell or an angle edit: leading blanks, a
// sign and the digits that follow; text without digits gives 0, a number past
// the 32-bit range its nearest end.
int32_t ChartNumber(const QString& text);

struct CamRotationRow {
    int32_t start = 0;    // in the angle unit, as typed
    int32_t end = 0;
    int32_t rotation = 0; // signed, in the angle unit
};

struct CamAngleWindow {
    int32_t start = 0; // in the angle unit, as typed
    int32_t end = 0;
};

// What the chart draws, taken from the window's controls.
struct CamGraphInput {
    bool tenths = true;
    std::array<CamRotationRow, kCamRotationRows> rows{};
    CamAngleWindow nickFind, nickFindOdd, homing, orientation1, orientation2, orientation3, bosAdjust;
    bool nickFindEnable = false;
    bool nickFindOddAngles = false;
    bool homingEnable = false;
    bool orientationEnable = false;
    bool bosEnable = false;
    int orientationType = 0; // 2: three orientation windows
};

// The seven series of the chart, in their order.
enum CamSeries { SeriesCam, SeriesNickFind, SeriesHoming, SeriesOrientation1, SeriesOrientation2,
                 SeriesOrientation3, SeriesBosAdjust, kCamSeriesCount };

struct CamGraphData {
    CamProfileTable profile{};
    double axisMin = 0.0; // the left axis, in degrees
    double axisMax = 0.0;
    std::array<QList<QPointF>, kCamSeriesCount> series;
};

// The rotation table, the left axis and every series' points.
CamGraphData BuildCamGraphData(const CamGraphInput& input);
