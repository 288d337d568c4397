#pragma once
// The scope's own store of every point of the ten series, and the reduction
// that hands a chart only what a window of it can show: the points inside the
// visible time range (with one neighbour each side, so lines run to the
// edges), at most four per pixel column (first, least, greatest, last).
#include <QList>
#include <QPointF>

#include <cstddef>
#include <vector>

class ScopeSeriesStore {
public:
    void Clear();
    void Append(double x, double y);
    size_t Size() const { return m_x.size(); }
    bool Empty() const { return m_x.empty(); }
    double MaxX() const { return m_maxX; }
    double MinY() const { return m_minY; }
    double MaxY() const { return m_maxY; }
    double LastY() const { return m_y.empty() ? 0 : m_y.back(); }

    // The points of x0 .. x1 for a plot columns wide; stairs: each step drawn
    // level first, then upright.
    QList<QPointF> Reduced(double x0, double x1, int columns, bool stairs) const;
    // The point nearest in x to x within maxDx, if any: its index, else -1.
    long Nearest(double x, double maxDx) const;
    QPointF At(size_t i) const { return {m_x[i], m_y[i]}; }
    size_t MemoryBytes() const { return (m_x.capacity() + m_y.capacity()) * sizeof(double); }

private:
    void SortIfNeeded() const;

    mutable std::vector<double> m_x;
    mutable std::vector<double> m_y;
    mutable bool m_sorted = true;
    double m_maxX = 0;
    double m_minY = 0;
    double m_maxY = 0;
};
