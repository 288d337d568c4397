#pragma once
// Two pieces of work in one process, timed one right after the other in each
// round and in turn first, so that a load on the machine falls on both alike;
// the ratio of each round's times is taken.
#include "bench/Clocks.h"
#include "bench/Spread.h"

#include <algorithm>
#include <functional>
#include <vector>

struct Timed {
    double cpuUs = 0; // of the calling thread: the work, without any wait
    double wallUs = 0;
};

inline Timed TimeOnce(const std::function<void()>& work)
{
    const double wall = WallUs();
    const double cpu = ThreadCpuUs();
    work();
    return {ThreadCpuUs() - cpu, WallUs() - wall};
}

struct PairedTimes {
    Spread cpuRatio, wallRatio; // the second's time / the first's, of each round
    Spread cpuMs[2], wallMs[2];
};

// rounds rounds of run(0) and run(1), each timed; prepare(k), untimed, comes
// right before run(k). Each runs once untimed before the first round.
inline PairedTimes PairedRounds(int rounds, const std::function<void(int)>& prepare,
                                const std::function<void(int)>& run)
{
    for (int k = 0; k < 2; ++k) {
        prepare(k);
        run(k);
    }
    std::vector<double> cpuRatio, wallRatio, cpuMs[2], wallMs[2];
    for (int i = 0; i < rounds; ++i) {
        Timed t[2];
        for (int n = 0; n < 2; ++n) {
            const int k = i % 2 == 0 ? n : 1 - n;
            prepare(k);
            t[k] = TimeOnce([&] { run(k); });
        }
        cpuRatio.push_back(t[1].cpuUs / std::max(t[0].cpuUs, 0.001));
        wallRatio.push_back(t[1].wallUs / std::max(t[0].wallUs, 0.001));
        for (int k = 0; k < 2; ++k) {
            cpuMs[k].push_back(t[k].cpuUs / 1e3);
            wallMs[k].push_back(t[k].wallUs / 1e3);
        }
    }
    PairedTimes p;
    p.cpuRatio = SpreadOf(cpuRatio);
    p.wallRatio = SpreadOf(wallRatio);
    for (int k = 0; k < 2; ++k) {
        p.cpuMs[k] = SpreadOf(cpuMs[k]);
        p.wallMs[k] = SpreadOf(wallMs[k]);
    }
    return p;
}
