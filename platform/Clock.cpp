/*
 * Routes TheClock() to a steady_clock-based system clock until SetClock installs another; null
 * restores the system clock.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace {

class SystemClock : public Clock {
public:
    uint32_t TickMs() override
    {
        using namespace std::chrono;
        // Cut to 32 bits, the count wraps about every 49.7 days.
        return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

SystemClock g_systemClock;
Clock* g_clock = &g_systemClock;

} // namespace

Clock& TheClock() { return *g_clock; }

void SetClock(Clock* clock) { g_clock = clock ? clock : &g_systemClock; }
