#pragma once
// The median of repeated measurements with their spread, lowest .. highest,
// as the benchmarks print each figure.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

inline Spread SpreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// "median (low..high)" with that many decimals.
inline std::string SpreadText(const Spread& s, int decimals)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.*f (%.*f..%.*f)", decimals, s.median, decimals, s.low, decimals, s.high);
    return text;
}
