#pragma once
// The board's real-time clock (registers 0x3098-0x309F):
//   0x3098  flags: bit 0 NVRAM present, bit 1 battery present, bit 4 battery low
//   0x3099  control: 128 stops the clock for setting, 0 starts it again from
//           the values written meanwhile
//   0x309A-0x309F  seconds, minutes, hours, day, month (1..12), year (full)
// The clock runs on the simulator's time (a steady clock unless a test sets
// another source), starting at the host's local time. Writes to the time
// registers count only in set mode: a running clock shows its own time at the
// next read.
#include "sim/SimUnit.h"

#include <cstdint>
#include <functional>

class SimRtc : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 0x3098;
    static constexpr uint16_t kLast = 0x309F;
    static constexpr uint16_t kSetMode = 128;

    // Milliseconds of simulated time.
    using TimeSource = std::function<int64_t()>;

    SimRtc();

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    void SetFlags(uint16_t flags) { m_flags = flags; }
    void SetTimeSource(TimeSource source);
    // Sets the running clock (seconds since 1970 of the board's local time).
    void SetClock(int64_t boardSeconds);
    // The board's time now, in seconds since 1970 of its local time.
    int64_t Now() const;
    bool InSetMode() const { return m_setMode; }
    int SetModeEntries() const { return m_setModeEntries; }

private:
    void ShowTime(SimUnit& unit) const;

    TimeSource m_source;
    int64_t m_baseSeconds = 0;   // the board's time at m_baseMs
    int64_t m_baseMs = 0;
    uint16_t m_flags = 0x0003;   // NVRAM and a good battery
    bool m_setMode = false;
    int m_setModeEntries = 0;
};

// The clock of the board types that have one.
void AttachRtc(SimUnit& unit);
