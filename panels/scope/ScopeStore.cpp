#include "panels/scope/ScopeStore.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void ScopeSeriesStore::Clear()
{
    m_x.clear();
    m_y.clear();
    m_sorted = true;
    m_maxX = m_minY = m_maxY = 0;
}

void ScopeSeriesStore::Append(double x, double y)
{
    if (m_x.empty()) {
        m_maxX = x;
        m_minY = m_maxY = y;
    } else {
        if (x < m_x.back())
            m_sorted = false;
        m_maxX = std::max(m_maxX, x);
        m_minY = std::min(m_minY, y);
        m_maxY = std::max(m_maxY, y);
    }
    m_x.push_back(x);
    m_y.push_back(y);
}

// Points loaded from a file may come in any order: sorted by time once, keeping
// the order of equal times.
void ScopeSeriesStore::SortIfNeeded() const
{
    if (m_sorted)
        return;
    std::vector<size_t> order(m_x.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return m_x[a] < m_x[b]; });
    std::vector<double> x(m_x.size()), y(m_y.size());
    for (size_t i = 0; i < order.size(); ++i) {
        x[i] = m_x[order[i]];
        y[i] = m_y[order[i]];
    }
    m_x.swap(x);
    m_y.swap(y);
    m_sorted = true;
}

QList<QPointF> ScopeSeriesStore::Reduced(double x0, double x1, int columns, bool stairs) const
{
    QList<QPointF> out;
    if (m_x.empty() || !(x1 > x0))
        return out;
    SortIfNeeded();
    size_t first = size_t(std::lower_bound(m_x.begin(), m_x.end(), x0) - m_x.begin());
    size_t last = size_t(std::upper_bound(m_x.begin(), m_x.end(), x1) - m_x.begin()); // one past
    if (first > 0)
        --first;
    if (last < m_x.size())
        ++last;
    if (first >= last)
        return out;
    columns = std::max(columns, 1);
    const auto put = [&](size_t i) {
        if (stairs && !out.isEmpty())
            out.append(QPointF(m_x[i], out.back().y()));
        out.append(QPointF(m_x[i], m_y[i]));
    };
    if (last - first <= size_t(4 * columns)) {
        out.reserve(qsizetype((last - first) * (stairs ? 2 : 1)));
        for (size_t i = first; i < last; ++i)
            put(i);
        return out;
    }
    out.reserve(qsizetype(4 * columns + 4) * (stairs ? 2 : 1));
    const double width = (x1 - x0) / columns;
    size_t i = first;
    while (i < last) {
        const double column = std::floor((m_x[i] - x0) / width);
        size_t lo = i, hi = i, j = i + 1;
        for (; j < last && std::floor((m_x[j] - x0) / width) == column; ++j) {
            if (m_y[j] < m_y[lo])
                lo = j;
            if (m_y[j] > m_y[hi])
                hi = j;
        }
        const size_t end = j - 1;
        put(i);
        const size_t a = std::min(lo, hi), b = std::max(lo, hi);
        if (a != i && a != end)
            put(a);
        if (b != i && b != end && b != a)
            put(b);
        if (end != i)
            put(end);
        i = j;
    }
    return out;
}

long ScopeSeriesStore::Nearest(double x, double maxDx) const
{
    if (m_x.empty())
        return -1;
    SortIfNeeded();
    const size_t at = size_t(std::lower_bound(m_x.begin(), m_x.end(), x) - m_x.begin());
    long best = -1;
    double bestDx = maxDx;
    for (size_t i : {at == 0 ? size_t(0) : at - 1, at}) {
        if (i >= m_x.size())
            continue;
        const double dx = std::abs(m_x[i] - x);
        if (dx <= bestDx) {
            bestDx = dx;
            best = long(i);
        }
    }
    return best;
}
