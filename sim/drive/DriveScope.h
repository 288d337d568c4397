#pragma once
// A drive's feedback scope (registers 0x2440-0x2478) and its gains
// (0x2800-0x281F), for the "drive" board profile.
//
// The drive takes a sample every 4 ms of the simulator's time (a steady clock
// unless a test sets another source) from fixed waveforms, and keeps the four
// newest that no read has taken yet; older ones are dropped and counted. A
// read of the block hands them over, oldest first, each 28 bytes
// little-endian:
//   0 reference speed f32 RPM, 4 real speed f32, 8 reference current u16 mA,
//   10 real current u16, 12 bus voltage u16 V, 14 stall error i16 (0.01 rad),
//   16 reference position i32, 20 real position i32, 24 speed error i16
//   (0.1 RPM), 26 tick u16 (4 ms, wraps)
// and the count of valid samples at bytes 112..113 of the block.
// A write of the block's first register is a command: 0 ends a run, 0x0200
// asks for the high link speed; both are recorded.
// Tests can script the next reads' counts (taken as written, 0..0xFFFF) and
// jumps of the tick.
#include "sim/SimUnit.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

// The values of the sample with number n (from 0) of the waveforms.
struct SimDriveSample {
    float refSpeed, realSpeed;
    uint16_t refCurrent, realCurrent, busVoltage;
    int16_t stallError;
    int32_t refPosition, realPosition;
    int16_t speedError;
};
SimDriveSample DriveWaveform(uint32_t n);

class SimDriveScope : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 0x2440;
    static constexpr uint16_t kLast = 0x2478;
    static constexpr uint16_t kGainsFirst = 0x2800;
    static constexpr uint16_t kGainsLast = 0x281F;
    static constexpr uint16_t kStopCommand = 0x0000;
    static constexpr uint16_t kHighSpeedCommand = 0x0200;

    using TimeSource = std::function<int64_t()>; // milliseconds

    SimDriveScope();

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    void SetTimeSource(TimeSource source);
    // The count field of the next reads, one per read, as written.
    void ScriptCounts(const std::vector<uint16_t>& counts);
    // Adds jump to the tick from the next sample on.
    void JumpTick(uint16_t jump) { m_tickOffset = uint16_t(m_tickOffset + jump); }
    // The tick of the next sample to be taken.
    void SetNextTick(uint16_t tick);

    uint64_t Dropped() const { return m_dropped; }
    uint64_t Delivered() const { return m_delivered; }
    uint64_t BlockReads() const { return m_reads; }
    // The command values written to the block's first register, oldest first.
    const std::vector<uint16_t>& Commands() const { return m_commands; }

private:
    struct Pending {
        uint32_t n;
        uint16_t tick;
    };
    void TakeSamples();
    void FillBlock(SimUnit& unit);

    TimeSource m_source;
    int64_t m_startMs = 0;
    uint32_t m_taken = 0; // samples taken so far
    uint16_t m_tickOffset = 0;
    std::deque<Pending> m_pending;
    std::deque<uint16_t> m_scriptedCounts;
    uint64_t m_dropped = 0;
    uint64_t m_delivered = 0;
    uint64_t m_reads = 0;
    std::vector<uint16_t> m_commands;
};

// The scope and gain registers of a drive, with the gains' start values.
void AttachDriveScope(SimUnit& unit);
