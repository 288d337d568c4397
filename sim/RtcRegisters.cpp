/*
 * Keeps a simulated board clock as a base time plus the milliseconds a swappable source has
 * counted since, and mirrors it into the unit's time registers. Before each read it writes the
 * flags and, unless the clock is stopped for setting, the current broken-down time. A control
 * write that enters set mode freezes the shown time. One that returns control to 0 reads the six
 * registers back through timegm and re-anchors the clock there.
 */
#include "sim/RtcRegisters.h"

#include <chrono>
#include <ctime>
#include <memory>

namespace {

constexpr uint16_t kFlags = 0x3098;
constexpr uint16_t kControl = 0x3099;
constexpr uint16_t kSeconds = 0x309A;
constexpr uint16_t kMinutes = 0x309B;
constexpr uint16_t kHours = 0x309C;
constexpr uint16_t kDay = 0x309D;
constexpr uint16_t kMonth = 0x309E;
constexpr uint16_t kYear = 0x309F;

// The sum is taken in 32 bits so a range ending past 0xFFFF does not wrap; e.g. first 0x3098,
// count 2 covers 0x3099.
bool Covers(uint16_t first, uint16_t count, uint16_t reg)
{
    return first <= reg && uint32_t(first) + count > reg;
}

int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The host's local time as seconds since 1970 of a clock without time zones.
int64_t HostLocalSeconds()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // timegm reads the local fields as if they were UTC, so 12:00 local in UTC+2 becomes the
    // seconds of 12:00 UTC, and ShowTime's gmtime_r gives 12:00 back.
    return int64_t(timegm(&local));
}

} // namespace

SimRtc::SimRtc() : m_source(SteadyMs)
{
    SetClock(HostLocalSeconds());
}

void SimRtc::SetTimeSource(TimeSource source)
{
    // Read with the old source before swapping, so the board time carries over and the new base is
    // taken from the new source's count.
    const int64_t now = Now();
    m_source = source ? std::move(source) : TimeSource(SteadyMs);
    SetClock(now);
}

void SimRtc::SetClock(int64_t boardSeconds)
{
    m_baseSeconds = boardSeconds;
    m_baseMs = m_source();
}

int64_t SimRtc::Now() const
{
    // Integer division drops partial seconds: 2500 ms elapsed adds 2 s.
    return m_baseSeconds + (m_source() - m_baseMs) / 1000;
}

void SimRtc::ShowTime(SimUnit& unit) const
{
    const std::time_t t = std::time_t(Now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    unit.Set(kSeconds, uint16_t(tm.tm_sec));
    unit.Set(kMinutes, uint16_t(tm.tm_min));
    unit.Set(kHours, uint16_t(tm.tm_hour));
    unit.Set(kDay, uint16_t(tm.tm_mday));
    unit.Set(kMonth, uint16_t(tm.tm_mon + 1));
    unit.Set(kYear, uint16_t(tm.tm_year + 1900));
}

uint8_t SimRtc::BeforeRead(SimUnit& unit, uint16_t, uint16_t)
{
    unit.Set(kFlags, m_flags);
    if (!m_setMode)
        ShowTime(unit);
    return 0;
}

void SimRtc::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (!Covers(first, count, kControl))
        return;
    const uint16_t control = unit.Get(kControl);
    // Only transitions act: writing 128 again while stopped keeps the values the master wrote, and
    // writing 0 while running does nothing.
    if (control == kSetMode && !m_setMode) {
        ShowTime(unit); // the set starts from the time it stopped at
        m_setMode = true;
        ++m_setModeEntries;
    } else if (control == 0 && m_setMode) {
        std::tm tm{};
        tm.tm_sec = unit.Get(kSeconds);
        tm.tm_min = unit.Get(kMinutes);
        tm.tm_hour = unit.Get(kHours);
        tm.tm_mday = unit.Get(kDay);
        tm.tm_mon = unit.Get(kMonth) - 1;
        tm.tm_year = unit.Get(kYear) - 1900;
        SetClock(int64_t(timegm(&tm)));
        m_setMode = false;
    }
}

void AttachRtc(SimUnit& unit)
{
    unit.AddBehaviour(SimRtc::kFirst, SimRtc::kLast, std::make_shared<SimRtc>());
}
