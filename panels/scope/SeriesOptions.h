#pragma once
// The options of one series as the "Chart Options" dialog shows them: a small
// record described by one parameter table (the dialog's check boxes and limit
// edits), and its conversion from and to a series' options.
#include "panels/scope/FdbFiles.h"
#include "platform/ParamTable.h"
#include "platform/RecordLayout.h"

// Visible, Axis Visible, Stairs, Autoscale Y (CheckBox1..4); the axis's
// minimum and maximum (Edit1, Edit2) as the chart holds them, shown "0.###".
const ParamTable& SeriesOptionsTable();

// The record a series' options are shown from.
RecordImage SeriesOptionsRecord(const FdbSeriesConfig& options);
// The options the dialog's record stands for. The limits are single-precision
// reals (a limit whose text held no number too): each is rounded to single
// precision, then a minimum at or above the maximum becomes maximum - 0.001.
FdbSeriesConfig SeriesOptionsFrom(const RecordImage& record);
