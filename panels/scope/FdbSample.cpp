#include "panels/scope/FdbSample.h"

#include <bit>

namespace {

uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, uint16_t(v));
    Put16(p + 2, uint16_t(v >> 16));
}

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
    kCount = 112,
};

} // namespace

FdbSampleFields DecodeFdbSample(const uint8_t* s)
{
    FdbSampleFields f;
    f.refSpeed = std::bit_cast<float>(Get32(s + kRefSpeed));
    f.realSpeed = std::bit_cast<float>(Get32(s + kRealSpeed));
    f.refCurrent = Get16(s + kRefCurrent);
    f.realCurrent = Get16(s + kRealCurrent);
    f.busVoltage = Get16(s + kBusVoltage);
    f.stallError = int16_t(Get16(s + kStallError));
    f.refPosition = int32_t(Get32(s + kRefPosition));
    f.realPosition = int32_t(Get32(s + kRealPosition));
    f.speedError = int16_t(Get16(s + kSpeedError));
    f.tick = Get16(s + kTick);
    return f;
}

void EncodeFdbSample(const FdbSampleFields& f, uint8_t* s)
{
    Put32(s + kRefSpeed, std::bit_cast<uint32_t>(f.refSpeed));
    Put32(s + kRealSpeed, std::bit_cast<uint32_t>(f.realSpeed));
    Put16(s + kRefCurrent, f.refCurrent);
    Put16(s + kRealCurrent, f.realCurrent);
    Put16(s + kBusVoltage, f.busVoltage);
    Put16(s + kStallError, uint16_t(f.stallError));
    Put32(s + kRefPosition, uint32_t(f.refPosition));
    Put32(s + kRealPosition, uint32_t(f.realPosition));
    Put16(s + kSpeedError, uint16_t(f.speedError));
    Put16(s + kTick, f.tick);
}

uint16_t FdbSampleTick(const uint8_t* sample)
{
    return Get16(sample + kTick);
}

int ScopeBlockCount(const uint8_t* image)
{
    const uint16_t n = Get16(image + kCount);
    return n > kScopeBlockSamples ? kScopeBlockSamples : int(n);
}

std::array<double, kScopeSeriesCount> FdbSeriesValues(const uint8_t* sample)
{
    const FdbSampleFields f = DecodeFdbSample(sample);
    const int32_t following = int32_t(uint32_t(f.refPosition) - uint32_t(f.realPosition));
    return {double(f.refSpeed),    double(f.realSpeed),     double(f.refCurrent),   double(f.realCurrent),
            double(f.busVoltage),  f.stallError * 0.01,     double(f.refPosition),  double(f.realPosition),
            double(following),     f.speedError * 0.1};
}
