#pragma once
// The scope's own store of every point of the ten series, and the reduction
// that hands a chart only what a window of it can show: the points inside the
// visible time range (with one neighbour each side, so lines run to the
// edges), and where they are denser than the pixel columns, the two extremes
// of each column.
//
// The extremes come from summaries kept as the points arrive: for blocks of
// 16, 256 and 4096 points, the index of the least and of the greatest value,
// so that a column's extremes cost about a hundred steps however many points
// it covers, and a redraw costs in proportion to the columns, not the points.
#include <QList>
#include <QPointF>

#include <array>
#include <cstddef>
#include <cstdint>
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

    // The points of x0 .. x1 for a plot columns wide, in time order; stairs:
    // each step drawn level first, then upright.
    QList<QPointF> Reduced(double x0, double x1, int columns, bool stairs) const;
    // The point nearest in x to x within maxDx, if any: its index, else -1.
    long Nearest(double x, double maxDx) const;
    QPointF At(size_t i) const { return {m_x[i], m_y[i]}; }
    size_t MemoryBytes() const;

    // The indices of the least and the greatest value of points first ..
    // end - 1 (the earliest of equal ones); first < end <= Size().
    void Extremes(size_t first, size_t end, size_t& least, size_t& greatest) const;

private:
    // Per block of 2^kShifts[k] points: where its least and greatest values are.
    struct Summary {
        std::vector<uint32_t> least;
        std::vector<uint32_t> greatest;
    };
    static constexpr std::array<unsigned, 3> kShifts{4, 8, 12}; // the smallest first

    void SortIfNeeded() const;
    size_t FirstAtOrAfter(double x, size_t from, size_t end) const;
    void Summarise(size_t i) const;
    void RebuildSummaries() const;

    mutable std::vector<double> m_x;
    mutable std::vector<double> m_y;
    mutable std::array<Summary, kShifts.size()> m_summaries{};
    mutable bool m_sorted = true;
    double m_maxX = 0;
    double m_minY = 0;
    double m_maxY = 0;
};
