#pragma once
class QChartView;
class QWidget;

// The rotation chart "Chart1" with its axes and its seven series, empty until
// DrawRotationChart fills it.
QChartView* MakeRotationChart(QWidget* parent);
// Rebuilds CamProfile from the rotations grid CAM_POSITIONS of the carousel
// window and redraws its chart from it and from the angle windows of the
// window's controls (found by their component names).
void DrawRotationChart(const QWidget& window);
