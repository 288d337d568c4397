#pragma once
// Scope blocks built sample by sample, for the tests of the decode, the time
// base and the reader.
#include "panels/scope/FdbSample.h"

#include <cstring>
#include <vector>

// A block of samples with these ticks (each sample's reference position is
// its tick, so a test can tell them apart), and the count field as given.
inline ScopeBlockImage BlockWithTicks(const std::vector<uint16_t>& ticks, int countField = -1)
{
    ScopeBlockImage image{};
    int i = 0;
    for (uint16_t tick : ticks) {
        FdbSampleFields f;
        f.tick = tick;
        f.refPosition = tick;
        EncodeFdbSample(f, image.data() + i * kFdbSampleBytes);
        ++i;
    }
    const uint16_t count = uint16_t(countField < 0 ? i : countField);
    image[112] = uint8_t(count);
    image[113] = uint8_t(count >> 8);
    return image;
}

// A fake link: hands out the scripted blocks in turn, then fails.
struct ScriptedBlocks {
    std::vector<ScopeBlockImage> blocks;
    size_t next = 0;
    int reads = 0;
    int lastUnit = -1;

    int Read(uint8_t unit, uint16_t first, uint16_t count, uint8_t* bytes)
    {
        ++reads;
        lastUnit = unit;
        if (first != kScopeBlockRegister || count != kScopeBlockRegisters || next >= blocks.size())
            return 1;
        std::memcpy(bytes, blocks[next++].data(), kScopeBlockBytes);
        return 0;
    }
};
