#pragma once
class QChartView;
class QWidget;
class TCAM_Editor;

// The rotation chart "Chart1" with its axes and its seven series, empty until
// DrawRotationChart fills it.
QChartView* MakeRotationChart(QWidget* parent);
// Rebuilds CamProfile from the window's rotations grid and redraws the chart
// from it and from the angle windows of the window's controls.
void DrawRotationChart(const TCAM_Editor& window);
