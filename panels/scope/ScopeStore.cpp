#include "panels/scope/ScopeStore.h"

#include <algorithm>
#include <cmath>
#include <numeric>

void ScopeSeriesStore::Clear()
{
    m_x.clear();
    m_y.clear();
    for (Summary& s : m_summaries) {
        s.least.clear();
        s.greatest.clear();
    }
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
    Summarise(m_x.size() - 1);
}

// Point i joins the last block of each summary (or starts a new one).
void ScopeSeriesStore::Summarise(size_t i) const
{
    for (size_t k = 0; k < kShifts.size(); ++k) {
        Summary& s = m_summaries[k];
        if ((i >> kShifts[k]) == s.least.size()) {
            s.least.push_back(uint32_t(i));
            s.greatest.push_back(uint32_t(i));
            continue;
        }
        if (m_y[i] < m_y[s.least.back()])
            s.least.back() = uint32_t(i);
        if (m_y[i] > m_y[s.greatest.back()])
            s.greatest.back() = uint32_t(i);
    }
}

void ScopeSeriesStore::RebuildSummaries() const
{
    for (Summary& s : m_summaries) {
        s.least.clear();
        s.greatest.clear();
    }
    for (size_t i = 0; i < m_x.size(); ++i)
        Summarise(i);
}

size_t ScopeSeriesStore::MemoryBytes() const
{
    size_t bytes = (m_x.capacity() + m_y.capacity()) * sizeof(double);
    for (const Summary& s : m_summaries)
        bytes += (s.least.capacity() + s.greatest.capacity()) * sizeof(uint32_t);
    return bytes;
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
    RebuildSummaries();
}

// Single points up to the first whole block of 16, blocks of 16 up to the
// first block of 256, and so on; the same from the end backwards; whole
// blocks of the largest summary in the middle. Equal values: the earliest.
void ScopeSeriesStore::Extremes(size_t first, size_t end, size_t& least, size_t& greatest) const
{
    least = greatest = first;
    double lowest = m_y[first], highest = m_y[first];
    const auto take = [&](size_t lo, size_t hi) {
        const double l = m_y[lo], h = m_y[hi];
        if (l < lowest || (l == lowest && lo < least)) {
            lowest = l;
            least = lo;
        }
        if (h > highest || (h == highest && hi < greatest)) {
            highest = h;
            greatest = hi;
        }
    };
    // Points (level -1) or blocks of summary k from p to q, both multiples of its block.
    const auto scan = [&](int k, size_t p, size_t q) {
        if (k < 0) {
            for (size_t i = p; i < q; ++i)
                take(i, i);
            return;
        }
        const Summary& s = m_summaries[size_t(k)];
        for (size_t b = p >> kShifts[size_t(k)], e = q >> kShifts[size_t(k)]; b < e; ++b)
            take(s.least[b], s.greatest[b]);
    };
    size_t i = first, e = end;
    for (int k = -1;; ++k) {
        if (k + 1 == int(kShifts.size())) {
            scan(k, i, e);
            return;
        }
        const size_t block = size_t(1) << kShifts[size_t(k + 1)];
        const size_t up = (i + block - 1) & ~(block - 1);
        const size_t down = e & ~(block - 1);
        if (up >= down) {
            scan(k, i, e);
            return;
        }
        scan(k, i, up);
        scan(k, down, e);
        i = up;
        e = down;
    }
}

// The first point from..end - 1 whose time is at or after x (end if none),
// searched outwards from `from` first: the next column's edge is near, and
// the search stays in memory that is already at hand.
size_t ScopeSeriesStore::FirstAtOrAfter(double x, size_t from, size_t end) const
{
    size_t lo = from, step = 1;
    while (lo + step < end && m_x[lo + step] < x) {
        lo += step;
        step *= 2;
    }
    const size_t hi = std::min(end, lo + step + 1);
    return size_t(std::lower_bound(m_x.begin() + long(lo), m_x.begin() + long(hi), x) - m_x.begin());
}

QList<QPointF> ScopeSeriesStore::Reduced(double x0, double x1, int columns, bool stairs) const
{
    QList<QPointF> out;
    if (m_x.empty() || !(x1 > x0))
        return out;
    SortIfNeeded();
    const size_t begin = size_t(std::lower_bound(m_x.begin(), m_x.end(), x0) - m_x.begin());
    const size_t end = size_t(std::upper_bound(m_x.begin(), m_x.end(), x1) - m_x.begin()); // one past
    const size_t first = begin > 0 ? begin - 1 : begin;
    const size_t last = end < m_x.size() ? end + 1 : end;
    if (first >= last)
        return out;
    columns = std::max(columns, 1);
    const auto put = [&](size_t i) {
        if (stairs && !out.isEmpty())
            out.append(QPointF(m_x[i], out.back().y()));
        out.append(QPointF(m_x[i], m_y[i]));
    };
    if (last - first <= size_t(2 * columns)) {
        out.reserve(qsizetype((last - first) * (stairs ? 2 : 1)));
        for (size_t i = first; i < last; ++i)
            put(i);
        return out;
    }
    out.reserve(qsizetype(2 * columns + 2) * (stairs ? 2 : 1));
    if (first < begin)
        put(first);
    const double width = (x1 - x0) / columns;
    size_t i = begin;
    for (int c = 0; c < columns && i < end; ++c) {
        const size_t edge = c == columns - 1 ? end : FirstAtOrAfter(x0 + (c + 1) * width, i, end);
        if (edge <= i)
            continue;
        size_t least = 0, greatest = 0;
        Extremes(i, edge, least, greatest);
        put(std::min(least, greatest));
        if (least != greatest)
            put(std::max(least, greatest));
        i = edge;
    }
    if (end < last)
        put(end);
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
