#pragma once
// What the clock tests ask of the simulated board: a board time to set, and
// the one-register writes that it took.
#include "sim/Faults.h"

#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

// Seconds since 1970 of the board's local time for a date and time.
inline int64_t BoardSeconds(int year, int month, int day, int hours, int minutes, int seconds)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hours;
    tm.tm_min = minutes;
    tm.tm_sec = seconds;
    return int64_t(timegm(&tm));
}

// {register, value} of each one-register write that the board carried out.
inline std::vector<std::pair<uint16_t, uint16_t>> TakenWrites(const std::vector<SimRequest>& requests)
{
    std::vector<std::pair<uint16_t, uint16_t>> writes;
    for (const SimRequest& r : requests)
        if (r.function == 16 && r.outcome == SimOutcome::Replied && r.values.size() == 1)
            writes.emplace_back(r.first, r.values[0]);
    return writes;
}
