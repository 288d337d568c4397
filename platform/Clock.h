#pragma once
#include <cstdint>

// The one clock of the program. Every pause that a command makes on purpose
// (a settle time after a board command, a retry delay) and every time-out loop
// that waits for the board through repeated exchanges asks this clock, so a
// test can install a clock that skips the waits.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds of a monotonic counter (the tick count).
    virtual uint32_t TickMs() = 0;
    // Wait the given number of milliseconds.
    virtual void Sleep(uint32_t ms) = 0;
};

// The clock in use: the system's monotonic clock unless a test set another.
Clock& TheClock();
// Installs a clock; nullptr restores the system clock. The caller keeps ownership.
void SetClock(Clock* clock);

// A clock for tests: time stands still except for Sleep() and an optional
// step added at every TickMs() call (so loops that wait on the tick count end).
class FakeClock : public Clock {
public:
    explicit FakeClock(uint32_t stepPerTick = 1) : m_step(stepPerTick) {}
    uint32_t TickMs() override { m_now += m_step; return m_now; }
    void Sleep(uint32_t ms) override { m_now += ms; m_slept += ms; }
    uint64_t SleptMs() const { return m_slept; }
    void Advance(uint32_t ms) { m_now += ms; }
private:
    uint32_t m_step;
    uint32_t m_now = 1000;
    uint64_t m_slept = 0;
};
