/*
 * Converts each 28-byte sample of the drive's scope block between bytes and fields, and derives
 * the ten plotted values. The anonymous enum fixes each field's offset. DecodeFdbSample reads the
 * fields little-endian, taking the two speeds as float bits, and EncodeFdbSample writes the same
 * layout back. FdbSeriesValues decodes a sample once and scales the two errors.
 */
#include "panels/scope/FdbSample.h"

#include "platform/LittleEndian.h"

#include <bit>

namespace {

using le::GetU16;
using le::GetU32;
using le::PutU16;
using le::PutU32;

// Field offsets inside a sample.
enum : int {
    kRefSpeed = 0,
    kRealSpeed = 4,
    kRefCurrent = 8,
    kRealCurrent = 10,
    kBusVoltage = 12,
    kStallError = 14,
    kRefPosition = 16,
    kRealPosition = 20,
    kSpeedError = 24,
    kTick = 26,
    // Not a sample field: the block's valid-sample count sits at byte 112 of the whole image,
    // after the four samples.
    kCount = 112,
};

} // namespace

FdbSampleFields DecodeFdbSample(const uint8_t* s)
{
    FdbSampleFields f;
    f.refSpeed = std::bit_cast<float>(GetU32(s + kRefSpeed));
    f.realSpeed = std::bit_cast<float>(GetU32(s + kRealSpeed));
    f.refCurrent = GetU16(s + kRefCurrent);
    f.realCurrent = GetU16(s + kRealCurrent);
    f.busVoltage = GetU16(s + kBusVoltage);
    f.stallError = int16_t(GetU16(s + kStallError));
    f.refPosition = int32_t(GetU32(s + kRefPosition));
    f.realPosition = int32_t(GetU32(s + kRealPosition));
    f.speedError = int16_t(GetU16(s + kSpeedError));
    f.tick = GetU16(s + kTick);
    return f;
}

void EncodeFdbSample(const FdbSampleFields& f, uint8_t* s)
{
    PutU32(s + kRefSpeed, std::bit_cast<uint32_t>(f.refSpeed));
    PutU32(s + kRealSpeed, std::bit_cast<uint32_t>(f.realSpeed));
    PutU16(s + kRefCurrent, f.refCurrent);
    PutU16(s + kRealCurrent, f.realCurrent);
    PutU16(s + kBusVoltage, f.busVoltage);
    PutU16(s + kStallError, uint16_t(f.stallError));
    PutU32(s + kRefPosition, uint32_t(f.refPosition));
    PutU32(s + kRealPosition, uint32_t(f.realPosition));
    PutU16(s + kSpeedError, uint16_t(f.speedError));
    PutU16(s + kTick, f.tick);
}

uint16_t FdbSampleTick(const uint8_t* sample)
{
    return GetU16(sample + kTick);
}

int ScopeBlockCount(const uint8_t* image)
{
    const uint16_t n = GetU16(image + kCount);
    // A count above 4 is limited, so callers never index past the image's four samples.
    return n > kScopeBlockSamples ? kScopeBlockSamples : int(n);
}

std::array<double, kScopeSeriesCount> FdbSeriesValues(const uint8_t* sample)
{
    const FdbSampleFields f = DecodeFdbSample(sample);
    // Subtracting unsigned wraps instead of overflowing: reference 0x80000000 minus real 1 gives
    // 0x7FFFFFFF.
    const int32_t following = int32_t(uint32_t(f.refPosition) - uint32_t(f.realPosition));
    // A stall error of 150 becomes 1.5 rad, and a speed error of 25 becomes 2.5 RPM.
    return {double(f.refSpeed),    double(f.realSpeed),     double(f.refCurrent),   double(f.realCurrent),
            double(f.busVoltage),  f.stallError * 0.01,     double(f.refPosition),  double(f.realPosition),
            double(following),     f.speedError * 0.1};
}
