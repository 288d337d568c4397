/*
 * Produces the drive's scope readings on demand from DriveWaveform. A read that overlaps the block
 * counts, from the time source, the 4 ms samples now due, queues them keeping the four newest,
 * then rewrites the block with them and their count. m_taken numbers the samples and, plus
 * m_tickOffset, gives each one's tick, so SetTimeSource and SetNextTick both rebase against it.
 * AttachDriveScope hooks the behaviour over the block only, so the gains stay plain registers.
 */
#include "sim/drive/DriveScope.h"

#include <bit>
#include <chrono>
#include <cmath>

namespace {

constexpr int kSampleBytes = 28;
constexpr int kSamplesPerBlock = 4;
constexpr int kCountOffset = 112;
constexpr int kSampleMs = 4;

int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Start values of the gains: {register, value of one or two registers}.
struct Gain {
    uint16_t reg;
    int count;
    uint32_t value;
};
constexpr Gain kGains[] = {
    {0x2800, 2, 1200},   // Kp
    {0x2802, 2, 350},    // Kv
    {0x2804, 2, 45},     // Ki
    {0x280C, 2, 10},     // Kffw acc
    {0x280E, 2, 12},     // Kffw dec
    {0x2815, 1, 64},     // Kt
    {0x281C, 2, 0xFFFFFFFE}, // Kfbw acc (-2)
    {0x281E, 2, 3},      // Kfbw dec
};

} // namespace

SimDriveSample DriveWaveform(uint32_t n)
{
    // Sample n lies n × 4 ms in. For example n = 125 gives t = 0.5 s and refSpeed = 1000 sin(π/2)
    // = 1000, while realSpeed trails it by 20 ms (five samples).
    const double t = n * 0.004; // seconds
    const double pi = 3.14159265358979323846;
    SimDriveSample s{};
    s.refSpeed = float(1000.0 * std::sin(2 * pi * 0.5 * t));
    s.realSpeed = float(1000.0 * std::sin(2 * pi * 0.5 * (t - 0.02)));
    s.refCurrent = uint16_t(4000 + 3000 * std::sin(2 * pi * 1.0 * t));
    s.realCurrent = uint16_t(4000 + 2900 * std::sin(2 * pi * 1.0 * (t - 0.01)));
    s.busVoltage = uint16_t(320 + (n / 50) % 5);
    s.stallError = int16_t(int(500 * std::sin(2 * pi * 2.0 * t)));
    s.refPosition = int32_t(n * 40);
    s.realPosition = int32_t(n * 40) - int32_t(300 * std::sin(2 * pi * 0.5 * t));
    s.speedError = int16_t(int((s.refSpeed - s.realSpeed) * 10));
    return s;
}

SimDriveScope::SimDriveScope() : m_source(&SteadyMs), m_startMs(SteadyMs()) {}

void SimDriveScope::SetTimeSource(TimeSource source)
{
    // Rebases the start so that the samples already taken are exactly due at the new source's
    // time. With m_taken = 10 and the source at 5000 ms the start becomes 4960, so due is 10 and
    // nothing is taken twice or skipped.
    m_source = source ? std::move(source) : TimeSource(&SteadyMs);
    m_startMs = m_source() - int64_t(m_taken) * kSampleMs;
}

void SimDriveScope::ScriptCounts(const std::vector<uint16_t>& counts)
{
    m_scriptedCounts.insert(m_scriptedCounts.end(), counts.begin(), counts.end());
}

void SimDriveScope::SetNextTick(uint16_t tick)
{
    // Tick arithmetic is modulo 65536. With m_taken = 70000 (4464 as uint16) and tick 0 the offset
    // is 61072, and 4464 + 61072 wraps to 0.
    m_tickOffset = uint16_t(tick - uint16_t(m_taken));
}

// Every sample that is due by now; only the four newest wait.
void SimDriveScope::TakeSamples()
{
    const int64_t due = (m_source() - m_startMs) / kSampleMs;
    while (int64_t(m_taken) < due) {
        m_pending.push_back({m_taken, uint16_t(uint16_t(m_taken) + m_tickOffset)});
        ++m_taken;
        // With ten samples due and none waiting, samples 6..9 stay and 0..5 are counted as
        // dropped.
        if (m_pending.size() > kSamplesPerBlock) {
            m_pending.pop_front();
            ++m_dropped;
        }
    }
}

void SimDriveScope::FillBlock(SimUnit& unit)
{
    for (int i = 0; i < 2 * (kLast - kFirst + 1); i += 2)
        unit.SetBytesLE(kFirst, i, 2, 0);
    uint16_t count = uint16_t(m_pending.size());
    int give = int(m_pending.size());
    // A scripted count is written as given but only caps the samples handed over. 9 with 3 waiting
    // writes 3 samples and count 9; 1 with 3 waiting writes one sample and leaves two for the next
    // read.
    if (!m_scriptedCounts.empty()) {
        count = m_scriptedCounts.front();
        m_scriptedCounts.pop_front();
        give = count < give ? int(count) : give;
    }
    for (int i = 0; i < give; ++i) {
        const Pending p = m_pending.front();
        m_pending.pop_front();
        const SimDriveSample s = DriveWaveform(p.n);
        const int at = i * kSampleBytes;
        unit.SetBytesLE(kFirst, at + 0, 4, std::bit_cast<uint32_t>(s.refSpeed));
        unit.SetBytesLE(kFirst, at + 4, 4, std::bit_cast<uint32_t>(s.realSpeed));
        unit.SetBytesLE(kFirst, at + 8, 2, s.refCurrent);
        unit.SetBytesLE(kFirst, at + 10, 2, s.realCurrent);
        unit.SetBytesLE(kFirst, at + 12, 2, s.busVoltage);
        unit.SetBytesLE(kFirst, at + 14, 2, uint16_t(s.stallError));
        unit.SetBytesLE(kFirst, at + 16, 4, uint32_t(s.refPosition));
        unit.SetBytesLE(kFirst, at + 20, 4, uint32_t(s.realPosition));
        unit.SetBytesLE(kFirst, at + 24, 2, uint16_t(s.speedError));
        unit.SetBytesLE(kFirst, at + 26, 2, p.tick);
        ++m_delivered;
    }
    unit.SetBytesLE(kFirst, kCountOffset, 2, count);
}

uint8_t SimDriveScope::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Any overlap, even of one register, takes the due samples and rewrites the whole block.
    if (first > kLast || first + count <= kFirst)
        return 0; // the gains: plain registers
    ++m_reads;
    TakeSamples();
    FillBlock(unit);
    return 0;
}

void SimDriveScope::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Only writes whose range covers 0x2440 itself are recorded as commands; the value is read
    // after it was stored.
    if (first <= kFirst && first + count > kFirst)
        m_commands.push_back(unit.Get(kFirst));
}

void AttachDriveScope(SimUnit& unit)
{
    auto scope = std::make_shared<SimDriveScope>();
    unit.AddBehaviour(SimDriveScope::kFirst, SimDriveScope::kLast, scope);
    for (const Gain& g : kGains) {
        if (g.count == 2)
            unit.SetValue32(g.reg, g.value);
        else
            unit.Set(g.reg, uint16_t(g.value));
    }
}
