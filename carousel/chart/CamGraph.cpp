// The rotation chart of the carousel window: the plate rotation that the
// rotations grid describes over one carousel turn, and the angle windows of
// nick find, homing, orientation and vision adjust. It reads the controls
// only; nothing goes to the board.
#include "carousel/chart/CamGraph.h"

#include "carousel/chart/CamProfile.h"
#include "platform/Named.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLineSeries>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>

namespace {

struct SeriesLook {
    const char* title;
    QColor colour;
};

const SeriesLook kLooks[kCamSeriesCount] = {
    {"CAM", QColor(255, 0, 0)},
    {"Nick Find", QColor(0, 160, 0)},
    {"Homing", QColor(230, 200, 0)},
    {"Orientation 1", QColor(0, 0, 255)},
    {"Orientation 2", QColor(0, 128, 255)},
    {"Orientation 3", QColor(0, 255, 255)},
    {"BOS Adjust", QColor(255, 128, 64)},
};

// The windows are see-through, so the rotation curve shows through them.
constexpr int kWindowAlpha = 90;

// The chart draws a vertical axis's label only where the height between two
// ticks holds it and its padding above and below; else it shows "...".
constexpr double kLabelPaddingPx = 2 * 4.0;
// Room to spare: the text's own margins and rounding.
constexpr double kLabelRoomFactor = 1.25;

// The least step of 1, 2 or 5 times a power of ten (at least 1) that is rough or more.
double NiceStepAtLeast(double rough)
{
    double decade = 1.0;
    while (decade * 10.0 < rough)
        decade *= 10.0;
    for (const double m : {1.0, 2.0, 5.0})
        if (decade * m >= rough)
            return decade * m;
    return decade * 10.0;
}

// A tick step of 1, 2 or 5 times a power of ten that gives eight ticks or a
// few more, or as many as the axis's height can label, whichever is fewer.
double TickStep(double range, int mostTicks)
{
    double step = 1.0;
    while (step * 10.0 <= range / 8.0)
        step *= 10.0;
    for (const double m : {5.0, 2.0})
        if (step * m <= range / 8.0) {
            step *= m;
            break;
        }
    return std::max(step, NiceStepAtLeast(range / std::max(1, mostTicks - 1)));
}

// How many labels fit one above the other on the left axis at the chart's size.
int MostLeftTicks(const QChart& chart, const QValueAxis& axis)
{
    const double row = QFontMetricsF(axis.labelsFont()).height() * kLabelRoomFactor + kLabelPaddingPx;
    return std::max(2, int(chart.plotArea().height() / row));
}

void FitLeftTicks(const QChart& chart, QValueAxis& left)
{
    left.setTickInterval(TickStep(left.max() - left.min(), MostLeftTicks(chart, left)));
}

QValueAxis* Axis(QChart* chart, const char* name)
{
    for (QAbstractAxis* axis : chart->axes())
        if (axis->objectName() == QLatin1String(name))
            return static_cast<QValueAxis*>(axis);
    return nullptr;
}

// The line that a series' points go into (the upper edge of an area).
QLineSeries* Points(QChart* chart, int series)
{
    QAbstractSeries* s = chart->series().value(series);
    if (auto* area = qobject_cast<QAreaSeries*>(s))
        return area->upperSeries();
    return qobject_cast<QLineSeries*>(s);
}

template <class W>
const W* Find(const QWidget& w, const char* name)
{
    return w.findChild<const W*>(QString::fromLatin1(name));
}

int32_t EditNumber(const QWidget& w, const char* name)
{
    const auto* edit = Find<QLineEdit>(w, name);
    return edit ? ChartNumber(edit->text()) : 0;
}

bool Ticked(const QWidget& w, const char* name)
{
    const auto* box = Find<QCheckBox>(w, name);
    return box && box->isChecked();
}

CamAngleWindow Window(const QWidget& w, const char* start, const char* end)
{
    return {EditNumber(w, start), EditNumber(w, end)};
}

CamGraphInput InputFromWindow(const QWidget& w)
{
    CamGraphInput in;
    in.tenths = CamAngleTenths != 0;
    const QTableWidget* grid = Find<QTableWidget>(w, "CAM_POSITIONS");
    for (int r = 0; r < kCamRotationRows; ++r) {
        const auto cell = [&](int column) {
            const QTableWidgetItem* item = grid ? grid->item(r + 1, column) : nullptr;
            return item ? ChartNumber(item->text()) : 0;
        };
        in.rows[size_t(r)] = {cell(1), cell(2), cell(3)};
    }
    in.homing = Window(w, "CAM_HOMING_START_ANGLE", "CAM_HOMING_END_ANGLE");
    in.nickFind = Window(w, "CAM_NICK_FIND_START_ANGLE", "CAM_NICK_FIND_END_ANGLE");
    in.nickFindOdd = Window(w, "CAM_NICK_FIND_START_ANGLE2", "CAM_NICK_FIND_END_ANGLE2");
    in.orientation1 = Window(w, "CAM_ORIENTATION_START_ANGLE", "CAM_ORIENTATION_END_ANGLE");
    in.orientation2 = Window(w, "CAM_ORIENTATION2_START_ANGLE", "CAM_ORIENTATION2_END_ANGLE");
    in.orientation3 = Window(w, "CAM_ORIENTATION3_START_ANGLE", "CAM_ORIENTATION3_END_ANGLE");
    in.bosAdjust = Window(w, "CAM_BOS_START_ADJUST_ROTATION", "CAM_BOS_END_ADJUST_ROTATION");
    in.nickFindEnable = Ticked(w, "CAM_NICK_FIND_ENABLE");
    in.nickFindOddAngles = Ticked(w, "CAM_NICK_FIND_ODD_ANGLES");
    in.homingEnable = Ticked(w, "CAM_HOMING_ENABLE");
    in.orientationEnable = Ticked(w, "CAM_ORIENTATION_ENABLE");
    in.bosEnable = Ticked(w, "CAM_BOS_ENABLE");
    if (const auto* type = Find<QComboBox>(w, "CAM_ORIENTATION_TYPE"))
        in.orientationType = type->currentIndex();
    return in;
}

} // namespace

QChartView* MakeRotationChart(QWidget* parent)
{
    auto* chart = new QChart;
    QLinearGradient background(0, 0, 0, 1);
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, Qt::white);
    background.setColorAt(1, QColor(192, 192, 192));
    chart->setBackgroundBrush(background);
    chart->setPlotAreaBackgroundBrush(QBrush(QColor(235, 235, 235), Qt::BDiagPattern));
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);

    auto* bottom = Named(new QValueAxis, "BottomAxis");
    bottom->setTitleText(QStringLiteral("Carousel Degrees"));
    bottom->setRange(0, 360);
    bottom->setTickCount(13);
    bottom->setLabelFormat(QStringLiteral("%d"));
    auto* left = Named(new QValueAxis, "LeftAxis");
    left->setTitleText(QStringLiteral("Plate Position"));
    left->setLabelFormat(QStringLiteral("%.0f"));
    left->setTickType(QValueAxis::TicksDynamic);
    left->setTickAnchor(0.0);
    auto* right = Named(new QValueAxis, "RightAxis");
    right->setRange(0, 100);
    right->setLabelsVisible(false);
    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);

    for (int s = 0; s < kCamSeriesCount; ++s) {
        QAbstractSeries* series;
        if (s == SeriesCam) {
            auto* line = new QLineSeries;
            QPen pen(kLooks[s].colour);
            pen.setWidth(2);
            line->setPen(pen);
            series = line;
        } else {
            auto* area = new QAreaSeries;
            area->setUpperSeries(new QLineSeries(area)); // an area does not own its edges
            QColor fill = kLooks[s].colour;
            fill.setAlpha(kWindowAlpha);
            area->setBrush(fill);
            area->setPen(s == SeriesNickFind ? QPen(Qt::NoPen) : QPen(kLooks[s].colour.darker(130)));
            series = area;
        }
        series->setName(QString::fromLatin1(kLooks[s].title));
        chart->addSeries(series);
        series->attachAxis(bottom);
        series->attachAxis(s == SeriesCam ? left : right);
    }

    // The labels are spaced anew whenever the chart's size changes.
    QObject::connect(chart, &QChart::plotAreaChanged, left, [chart, left] { FitLeftTicks(*chart, *left); });

    auto* view = Named(new QChartView(chart, parent), "Chart1");
    view->setRenderHint(QPainter::Antialiasing);
    view->setRubberBand(QChartView::NoRubberBand);
    view->setMinimumSize(560, 320);
    return view;
}

void DrawRotationChart(const QWidget& window)
{
    const CamGraphData data = BuildCamGraphData(InputFromWindow(window));
    CamProfile = data.profile;
    if (auto* view = window.findChild<QChartView*>(QStringLiteral("Chart1"))) {
        QChart* chart = view->chart();
        for (int s = 0; s < kCamSeriesCount; ++s)
            if (QLineSeries* points = Points(chart, s))
                points->replace(data.series[size_t(s)]);
        if (QValueAxis* left = Axis(chart, "LeftAxis")) {
            left->setRange(data.axisMin, data.axisMax);
            FitLeftTicks(*chart, *left);
        }
    }
}
