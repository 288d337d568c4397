#include "panels/scope/ScopePlot.h"

#include "panels/scope/ScopeStore.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Above the chart's grid and its own (empty) series, below nothing else in
// the plot area.
constexpr qreal kPlotZ = 100;
// How far a line may run past the plot before it is cut (chart pixels).
constexpr double kOutside = 4;
// Vertical positions are kept this far around the plot, so that a value far
// outside its axis cannot overflow the painter's coordinates.
constexpr double kVerticalLimit = 100000;

struct Scale {
    double origin = 0; // the pixel of value 0
    double perUnit = 0;
};

// The pixel scale of a value axis of range lo .. hi over a pixel span starting
// at start (downwards when flipped); a range of zero width maps to the span's middle.
Scale AxisScale(double lo, double hi, double start, double span, bool flipped)
{
    if (!(hi > lo) && !(hi < lo))
        return {start + span / 2, 0};
    const double perUnit = (flipped ? -span : span) / (hi - lo);
    return {(flipped ? start + span : start) - lo * perUnit, perUnit};
}

// The point of a straight line a .. b at pixel column x.
QPointF AtColumn(const QPointF& a, const QPointF& b, double x)
{
    if (b.x() == a.x())
        return {x, b.y()};
    return {x, a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x())};
}

// Leading and trailing points far outside left .. right are cut to those
// edges, so that the painter only sees coordinates near the plot.
void CutToColumns(QList<QPointF>& points, double left, double right)
{
    qsizetype from = 0;
    while (from + 1 < points.size() && points[from + 1].x() < left)
        ++from;
    qsizetype to = points.size() - 1;
    while (to - 1 > from && points[to - 1].x() > right)
        --to;
    if (from > 0 || to < points.size() - 1)
        points = points.mid(from, to - from + 1);
    if (points.size() >= 2 && points.front().x() < left)
        points.front() = AtColumn(points[0], points[1], left);
    if (points.size() >= 2 && points.back().x() > right)
        points.back() = AtColumn(points[points.size() - 2], points.back(), right);
}

// The series' line in its pen's width. Where the points lie a pixel column
// or less apart (a dense view: the extremes of each column) each step is a
// filled upright band as wide as the pen, the bands of one column joined into
// one; longer steps are one-pixel lines (the painter's fast path) drawn again
// offset by 1 .. width - 1 pixels right and down, so that a line of any slope
// comes out as wide as the pen.
void DrawWideLine(QPainter* painter, const QPen& line, const QList<QPointF>& points)
{
    const int pen = std::max(1, line.width());
    QList<QRect> bands;
    QList<QLineF> lines;
    for (qsizetype j = 1; j < points.size(); ++j) {
        const QPointF a = points[j - 1], b = points[j];
        if (std::abs(b.x() - a.x()) > 1.5) {
            lines.append(QLineF(a, b));
            continue;
        }
        // Whole pixels, so that the painter fills them without a path.
        const int ax = int(std::floor(a.x())), ay = int(std::floor(a.y()));
        const int bx = int(std::floor(b.x())), by = int(std::floor(b.y()));
        const int left = std::min(ax, bx);
        const QRect band(left, std::min(ay, by), std::abs(bx - ax) + pen, std::abs(by - ay) + pen);
        if (!bands.isEmpty() && bands.back().left() == left)
            bands.back() |= band;
        else
            bands.append(band);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(line.color());
    painter->drawRects(bands.constData(), int(bands.size()));
    painter->setBrush(Qt::NoBrush);
    QPen thin(line);
    thin.setWidth(0);
    painter->setPen(thin);
    painter->drawLines(lines.constData(), int(lines.size()));
    for (int k = 1; k < pen; ++k)
        for (const QPointF& shift : {QPointF(k, 0), QPointF(0, k)}) {
            painter->translate(shift);
            painter->drawLines(lines.constData(), int(lines.size()));
            painter->translate(-shift);
        }
}

} // namespace

ScopePlot::ScopePlot(QChart* chart, QValueAxis* bottom) : QGraphicsItem(chart), m_chart(chart), m_bottom(bottom)
{
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    setZValue(kPlotZ);
    m_area = chart->plotArea();
}

void ScopePlot::SetTrace(int i, const Trace& trace)
{
    m_traces[size_t(i)] = trace;
    m_drawn[size_t(i)] = 0;
    update();
}

void ScopePlot::PlotAreaChanged()
{
    prepareGeometryChange();
    m_area = m_chart->plotArea();
    update();
}

void ScopePlot::RepaintAll()
{
    update();
}

void ScopePlot::RepaintTimes(double t0, double t1)
{
    const Scale x = AxisScale(m_bottom->min(), m_bottom->max(), m_area.left(), m_area.width(), false);
    const double left = std::max(m_area.left(), std::floor(x.origin + t0 * x.perUnit) - kOutside);
    const double right = std::min(m_area.right(), std::ceil(x.origin + t1 * x.perUnit) + kOutside);
    if (right >= left)
        update(QRectF(left, m_area.top(), right - left, m_area.height()));
}

QPointF ScopePlot::ToPixel(int i, const QPointF& value) const
{
    const Trace& t = m_traces[size_t(i)];
    const Scale x = AxisScale(m_bottom->min(), m_bottom->max(), m_area.left(), m_area.width(), false);
    const Scale y = AxisScale(t.axis->min(), t.axis->max(), m_area.top(), m_area.height(), true);
    return {x.origin + value.x() * x.perUnit, y.origin + value.y() * y.perUnit};
}

QPointF ScopePlot::ToValue(int i, const QPointF& pixel) const
{
    const Trace& t = m_traces[size_t(i)];
    const Scale x = AxisScale(m_bottom->min(), m_bottom->max(), m_area.left(), m_area.width(), false);
    const Scale y = AxisScale(t.axis->min(), t.axis->max(), m_area.top(), m_area.height(), true);
    return {x.perUnit != 0 ? (pixel.x() - x.origin) / x.perUnit : m_bottom->min(),
            y.perUnit != 0 ? (pixel.y() - y.origin) / y.perUnit : t.axis->min()};
}

QRectF ScopePlot::boundingRect() const
{
    return m_area;
}

void ScopePlot::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    const QRectF exposed = option->exposedRect & m_area;
    if (exposed.isEmpty() || !(m_bottom->max() > m_bottom->min()))
        return;
    // The columns of the exposed part, counted from the plot's left edge so
    // that a part repainted alone shows what a whole repaint shows there.
    const int columns = std::max(1, int(std::ceil(m_area.width())));
    const int c0 = std::clamp(int(std::floor(exposed.left() - m_area.left())) - 2, 0, columns);
    const int c1 = std::clamp(int(std::ceil(exposed.right() - m_area.left())) + 2, 0, columns);
    if (c1 <= c0)
        return;
    painter->save();
    painter->setClipRect(exposed);
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        const Trace& t = m_traces[size_t(i)];
        if (t.store && t.series && t.axis && t.series->isVisible())
            PaintTrace(painter, i, c0, c1);
    }
    painter->restore();
}

void ScopePlot::PaintTrace(QPainter* painter, int i, int c0, int c1)
{
    const Trace& t = m_traces[size_t(i)];
    const double x0 = m_bottom->min(), x1 = m_bottom->max();
    const double perColumn = (x1 - x0) / std::max(1.0, std::ceil(m_area.width()));
    QList<QPointF> points = t.store->Reduced(x0 + c0 * perColumn, x0 + c1 * perColumn, c1 - c0, t.stairs);
    m_drawn[size_t(i)] = int(points.size());
    if (points.size() < 2)
        return;
    const Scale x = AxisScale(x0, x1, m_area.left(), m_area.width(), false);
    const Scale y = AxisScale(t.axis->min(), t.axis->max(), m_area.top(), m_area.height(), true);
    const double top = m_area.top() - kVerticalLimit, bottom = m_area.bottom() + kVerticalLimit;
    for (QPointF& p : points) {
        const double py = y.origin + p.y() * y.perUnit;
        p = {x.origin + p.x() * x.perUnit, py > bottom ? bottom : (py >= top ? py : top)}; // not a number: the top
    }
    CutToColumns(points, m_area.left() + c0 - kOutside, m_area.left() + c1 + kOutside);
    DrawWideLine(painter, t.series->pen(), points);
}
