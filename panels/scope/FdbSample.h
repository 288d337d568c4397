#pragma once
// The drive's scope block and the samples it carries.
//
// The block is 57 holding registers from 0x2440, handled as a 114-byte image
// in wire order (byte 2i = high byte of register i). It holds four 28-byte
// samples and, at bytes 112..113, the number of valid ones. Fields inside the
// image are little-endian.
#include <array>
#include <cstdint>

constexpr uint16_t kScopeBlockRegister = 0x2440;
constexpr uint16_t kScopeBlockRegisters = 57;
constexpr int kScopeBlockBytes = 2 * kScopeBlockRegisters;
constexpr int kFdbSampleBytes = 28;
constexpr int kScopeBlockSamples = 4;
constexpr int kScopeSeriesCount = 10;
// One tick of the drive's sample counter.
constexpr uint32_t kScopeTickMs = 4;

using ScopeBlockImage = std::array<uint8_t, kScopeBlockBytes>;

// One sample exactly as received.
struct FdbSample {
    std::array<uint8_t, kFdbSampleBytes> bytes{};
};

// The fields of a sample.
struct FdbSampleFields {
    float refSpeed = 0;     // RPM
    float realSpeed = 0;    // RPM
    uint16_t refCurrent = 0;  // mA
    uint16_t realCurrent = 0; // mA
    uint16_t busVoltage = 0;  // V
    int16_t stallError = 0;   // 0.01 rad
    int32_t refPosition = 0;  // internal units
    int32_t realPosition = 0; // internal units
    int16_t speedError = 0;   // 0.1 RPM
    uint16_t tick = 0;        // 4 ms each, wraps
};

FdbSampleFields DecodeFdbSample(const uint8_t* sample);
// The inverse, for tests and the simulated drive's checks.
void EncodeFdbSample(const FdbSampleFields& fields, uint8_t* sample);
// The tick alone (offset 26).
uint16_t FdbSampleTick(const uint8_t* sample);
// The number of valid samples of a block: its count, limited to 4.
int ScopeBlockCount(const uint8_t* image);
// Sample i (0..3) of a block.
inline const uint8_t* ScopeBlockSample(const uint8_t* image, int i) { return image + i * kFdbSampleBytes; }

// The ten plotted values of a sample, in series order: reference speed, real
// speed, reference current, real current, bus voltage, stall error (rad),
// reference position, real position, following error (reference - real
// position, 32-bit wrapping), speed error (RPM).
std::array<double, kScopeSeriesCount> FdbSeriesValues(const uint8_t* sample);
