/*
 * Handles the time frame and step fields, the moves along the time axis, axis scaling and zoom,
 * the value readout under the mouse, and clicks on the legend. The shared state is m_timeFrame and
 * m_stepTime, both in milliseconds. The double-click editors and Reset Scale set them, the
 * navigation buttons shift the bottom axis by them, and a zoom derives the frame again from the
 * bottom range. The four navigation buttons do nothing while Timer1 is active and AutoScroll is
 * checked. A Shift-click on the legend opens the options dialog by setting GraphOptionsChart to 2
 * and GraphOptionsStartSeries first.
 */
#include "panels/scope/FormMotorFdbStd1.h"

#include "panels/scope/Graph_Options1.h"
#include "panels/scope/ScopeChartView.h"
#include "panels/scope/ScopePlot.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

// The scope window's ways around its chart: the time frame, the step and the
// moves along the time axis, scaling and zoom, the value readout and the legend.

namespace {

const QString kTimeFrameRangeText = QStringLiteral("Error! The time frame must be from 0.001 to 2147483.647 seconds!");
const QString kTimeFrameBoundedText = QStringLiteral("The time frame is limited to 2147483.647 seconds!");

} // namespace

// Time frame, step and navigation.

void TFormMotorFdbStd::ShowTimeFrame()
{
    // The frame is kept in milliseconds and shown in seconds, so 5000 is passed as 5.
    Time_Frame->setText(FormatMax3(m_timeFrame * 0.001));
}

void TFormMotorFdbStd::Time_FrameDblClick()
{
    const QString answer =
        Ui().InputBox(QStringLiteral("Update Value"), QStringLiteral("Insert Item New Value"), Time_Frame->text());
    const std::optional<double> typed = ParseTypedReal(answer);
    if (!typed)
        return;
    // A typed 0 is taken as the default frame of 5 seconds.
    const double seconds = *typed == 0 ? 5 : *typed;
    // Gives the frame and its step together; no value means the seconds fall outside the range
    // named in the error text.
    const std::optional<TimeFrame> frame = TimeFrameFromSeconds(seconds);
    if (!frame) {
        ShowMessage(kTimeFrameRangeText, kCaptionError, MsgIcon::Error);
        return;
    }
    m_timeFrame = frame->frameMs;
    m_stepTime = frame->stepMs;
    STEP_TIME->setText(QString::number(m_stepTime));
    // The view restarts at time 0 with the new width.
    SetBottomRange({0, double(m_timeFrame)});
    Time_Frame->setText(FormatMax3(seconds));
    // While Start is disabled, this reapplies the AutoScroll state so a checked box moves the view
    // to the end at the new width.
    if (!BitBtnStart->isEnabled())
        AutoScrollClick();
}

void TFormMotorFdbStd::STEP_TIMEDblClick()
{
    const QString answer =
        Ui().InputBox(QStringLiteral("Update Value"), QStringLiteral("Insert Item New Value"), STEP_TIME->text());
    // Returns early if the text is unchanged, so the step is only recomputed when the user typed
    // something different.
    if (answer == STEP_TIME->text())
        return;
    const std::optional<int> typed = ParseTypedInt(answer);
    if (!typed)
        return;
    // The typed number goes through StepTimeFromTyped rather than being stored as it is.
    m_stepTime = StepTimeFromTyped(*typed);
    STEP_TIME->setText(QString::number(m_stepTime));
}

void TFormMotorFdbStd::AutoScrollClick()
{
    // When checked, the axes are hidden and the view jumps to the last frame of the data; when
    // unchecked, the axes are only shown again.
    if (AutoScroll->isChecked()) {
        SetAxesShown(false);
        SetBottomRange(EndView(MaxSeriesX(), m_timeFrame));
    } else {
        SetAxesShown(true);
    }
}

void TFormMotorFdbStd::ScrollBottom(double by)
{
    const AxisRange r = BottomRange();
    SetBottomRange({r.minimum + by, r.maximum + by});
}

void TFormMotorFdbStd::BitBtn5Click()
{
    // The same guard opens each of the four navigation handlers.
    if (Timer1->isActive() && AutoScroll->isChecked())
        return;
    SetBottomRange({0, double(m_timeFrame)});
}

void TFormMotorFdbStd::BitBtn6Click()
{
    if (Timer1->isActive() && AutoScroll->isChecked())
        return;
    // Truncated to whole milliseconds. With a maximum of 12345.7 and a 5000 frame, the view
    // becomes 7345 to 12345; if the data is no wider than one frame, the view is left as it is.
    const double x = std::trunc(MaxSeriesX());
    if (x > m_timeFrame)
        SetBottomRange({x - m_timeFrame, x});
}

void TFormMotorFdbStd::BitBtn7Click()
{
    if (Timer1->isActive() && AutoScroll->isChecked())
        return;
    // A step back is taken only if the whole step fits, so the minimum never drops below 0. For
    // example, at minimum 30 with a step of 50, nothing moves.
    if (BottomRange().minimum >= m_stepTime)
        ScrollBottom(-m_stepTime);
}

void TFormMotorFdbStd::BitBtn8Click()
{
    if (Timer1->isActive() && AutoScroll->isChecked())
        return;
    // A step forward is taken only while data lies beyond the right edge, so the view can pass the
    // last point by at most one step.
    if (MaxSeriesX() > BottomRange().maximum)
        ScrollBottom(m_stepTime);
}

void TFormMotorFdbStd::GotoTime1Click()
{
    const QString answer = Ui().InputBox(QStringLiteral("Go to Time.."), QStringLiteral("Insert Time Value to go (s)"),
                                         QString());
    if (answer.isEmpty())
        return;
    const std::optional<double> seconds = ParseTypedReal(answer);
    if (!seconds)
        return;
    // GoToTimeView may return no range, and then the view stays unchanged.
    if (const auto view = GoToTimeView(*seconds, MaxSeriesX(), BottomRange()))
        SetBottomRange(*view);
}

// Scaling and zoom.

void TFormMotorFdbStd::BitBtn1Click()
{
    // All series in a group share one range, built from the lowest minimum and the highest maximum
    // of their non-empty stores. For example, stores spanning -10..20 and 5..40 give lo -10 and hi
    // 40.
    for (const std::vector<int>& group : AutoScaleGroups()) {
        bool any = false;
        double lo = 0, hi = 0;
        for (int k : group) {
            const ScopeSeriesStore& s = m_session.Store(k);
            if (s.Empty())
                continue;
            lo = any ? std::min(lo, s.MinY()) : s.MinY();
            hi = any ? std::max(hi, s.MaxY()) : s.MaxY();
            any = true;
        }
        // A group whose stores are all empty keeps its axes as they are.
        if (!any)
            continue;
        const AxisRange range = AutoScaleRange(lo, hi);
        for (int k : group) {
            m_axisAutomatic[size_t(k)] = false;
            SetAxisRange(m_axes[size_t(k)], range.minimum, range.maximum);
        }
    }
}

void TFormMotorFdbStd::BitBtn2Click()
{
    // These are the same defaults the members start with.
    m_timeFrame = 5000;
    m_stepTime = 50;
    Time_Frame->setText(QStringLiteral("5"));
    STEP_TIME->setText(QStringLiteral("50"));
    SetBottomRange({0, 5000});
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        m_axisAutomatic[size_t(i)] = false;
        // Each value axis goes back to its limits in the series table.
        SetAxisRange(m_axes[size_t(i)], kFdbSeriesDesc[size_t(i)].axisMin, kFdbSeriesDesc[size_t(i)].axisMax);
    }
    if (!BitBtnStart->isEnabled())
        AutoScrollClick();
}

// The chart has zoomed every axis to the dragged rectangle already.
void TFormMotorFdbStd::ChartZoom()
{
    const AxisRange r = BottomRange();
    bool bounded = false;
    // TimeFrameFromWidth sets bounded when it had to cap the width, and that triggers the warning
    // below.
    m_timeFrame = TimeFrameFromWidth(r.maximum - r.minimum, bounded);
    ShowTimeFrame();
    ScheduleRedraw();
    if (bounded)
        ShowMessage(kTimeFrameBoundedText, kCaptionMessage, MsgIcon::Warning);
}

void TFormMotorFdbStd::ChartUndoZoom()
{
    // The chart has already restored the ranges, so the frame is derived again from the restored
    // bottom range, just as after a zoom.
    ChartZoom();
}

// Value readout and legend.

bool TFormMotorFdbStd::PointUnder(const QPointF& at, double& y) const
{
    // The tolerance in pixels, applied both across and up and down.
    constexpr double kPixels = 4;
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        QLineSeries* series = m_series[size_t(i)];
        if (!series || !series->isVisible())
            continue;
        const QPointF value = m_plot->ToValue(i, at);
        // This is the width of one pixel in series i's time units. For example, 5000 ms over 1000
        // pixels gives 5 ms, so the store is searched within 20 ms.
        const double perPixel = std::abs(m_plot->ToValue(i, at + QPointF(1, 0)).x() - value.x());
        // A negative index means no point lies within the time tolerance.
        const long index = m_session.Store(i).Nearest(value.x(), perPixel * kPixels);
        if (index < 0)
            continue;
        const QPointF point = m_session.Store(i).At(size_t(index));
        const QPointF pixel = m_plot->ToPixel(i, point);
        // The vertical check rejects a point at the right time that is drawn far above or below
        // the mouse.
        if (std::abs(pixel.x() - at.x()) <= kPixels && std::abs(pixel.y() - at.y()) <= kPixels) {
            y = point.y();
            return true;
        }
    }
    return false;
}

void TFormMotorFdbStd::ChartMouseMove(const QPointF& at)
{
    // Hovering shows nothing while Timer1 runs, but a click still fills the readout.
    if (Timer1->isActive())
        return;
    double y = 0;
    // With no point under the mouse, the readout is cleared.
    S_CUR_VAL->setText(PointUnder(at, y) ? FormatMax4(y) : QString());
}

void TFormMotorFdbStd::ChartClickSeries(const QPointF& at)
{
    double y = 0;
    if (PointUnder(at, y))
        S_CUR_VAL->setText(FormatMax4(y));
}

void TFormMotorFdbStd::LegendMarkerClicked()
{
    // The clicked marker's series is matched back to its index; a sender that matches no series
    // gives -1.
    auto* marker = qobject_cast<QLegendMarker*>(sender());
    int series = -1;
    for (int i = 0; marker && i < kScopeSeriesCount; ++i)
        if (m_series[size_t(i)] == marker->series())
            series = i;
    ChartClickLegend(series, QGuiApplication::keyboardModifiers());
}

void TFormMotorFdbStd::ChartClickLegend(int series, Qt::KeyboardModifiers modifiers)
{
    // Shift toggles the clicked series and opens the options dialog with its combo locked to that
    // series; -1 leaves the choice of series open.
    if (modifiers & Qt::ShiftModifier) {
        if (Timer1->isActive() && AutoScroll->isChecked())
            return;
        GraphOptionsStartSeries = series;
        if (series >= 0)
            m_series[size_t(series)]->setVisible(!m_series[size_t(series)]->isVisible());
        GraphOptionsChart = 2;
        RefreshLegendLabels();
        if (Graph_Options)
            Graph_Options->exec();
    } else if (modifiers & Qt::ControlModifier) {
        // Ctrl switches the legend labels between the series titles and each series' last value.
        m_legendLastValues = !m_legendLastValues;
    } else if (series >= 0) {
        // The legend's check box.
        m_series[size_t(series)]->setVisible(!m_series[size_t(series)]->isVisible());
    }
    // Every branch ends by refreshing the labels and scheduling a redraw.
    RefreshLegendLabels();
    ScheduleRedraw();
}

// Every marker stays in the legend; a hidden series' marker is greyed.
void TFormMotorFdbStd::RefreshLegendLabels()
{
    for (QLegendMarker* marker : Chart->legend()->markers()) {
        int i = -1;
        for (int k = 0; k < kScopeSeriesCount; ++k)
            if (m_series[size_t(k)] == marker->series())
                i = k;
        if (i < 0)
            continue;
        const bool active = m_series[size_t(i)]->isVisible();
        // Markers are kept visible; a hidden series only has its colour drawn at alpha 90 out of
        // 255.
        marker->setVisible(true);
        QColor colour = QColor::fromRgb(kFdbSeriesDesc[size_t(i)].colour);
        if (!active)
            colour.setAlpha(90);
        marker->setLabelBrush(colour);
        marker->setBrush(colour);
        const QString title = QString::fromLatin1(kFdbSeriesDesc[size_t(i)].title);
        // Shows the store's last Y value through FormatMax3 in place of the title.
        marker->setLabel(m_legendLastValues ? FormatMax3(m_session.Store(i).LastY()) : title);
    }
}
