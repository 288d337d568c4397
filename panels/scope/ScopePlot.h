#pragma once
// The lines of the scope chart, drawn from the series' stores straight into
// the chart's plot area. The chart keeps its series (empty) for the legend and
// the axes; this item draws each shown series against the bottom axis and the
// series' own vertical axis, a pixel column at a time: where the points are
// denser than the columns, only the two extremes of each column (from the
// store's summaries), so that a repaint costs in proportion to the pixels it
// covers. A repaint of part of the plot draws only the points of that part.
#include "panels/scope/FdbSample.h"

#include <QGraphicsItem>
#include <QPen>

#include <array>

class QChart;
class QLineSeries;
class QValueAxis;
class ScopeSeriesStore;

class ScopePlot : public QGraphicsItem {
public:
    struct Trace {
        const ScopeSeriesStore* store = nullptr;
        QLineSeries* series = nullptr; // shown or not, and its pen
        QValueAxis* axis = nullptr;
        bool stairs = false;
    };

    ScopePlot(QChart* chart, QValueAxis* bottom);

    void SetTrace(int i, const Trace& trace);
    void SetStairs(int i, bool stairs) { m_traces[size_t(i)].stairs = stairs; }
    // The plot area moved or changed size.
    void PlotAreaChanged();
    // Repaint all of it, or only the columns of the times t0 .. t1.
    void RepaintAll();
    void RepaintTimes(double t0, double t1);

    // Chart pixels and values of series i.
    QPointF ToPixel(int i, const QPointF& value) const;
    QPointF ToValue(int i, const QPointF& pixel) const;
    // The points the last repaint of series i drew (for tests and the benchmark).
    int PointsDrawn(int i) const { return m_drawn[size_t(i)]; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void PaintTrace(QPainter* painter, int i, int c0, int c1);

    QChart* m_chart;
    QValueAxis* m_bottom;
    QRectF m_area;
    std::array<Trace, kScopeSeriesCount> m_traces{};
    std::array<int, kScopeSeriesCount> m_drawn{};
};
