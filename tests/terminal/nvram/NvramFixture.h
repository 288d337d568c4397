#pragma once
// A simulated QMZ board with its NVRAM, on the link, for the NVRAM utility's tests.
#include "sim/NvramFlash.h"
#include "terminal/nvram/Nvram.h"
#include "tests/link/ServicesFixture.h"

#include <vector>

class NvramBase : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartServices(GetParam(), "qmz");
        ResetNvramImage();
    }
    void TearDown() override
    {
        ResetNvramImage();
        ServicesBase::TearDown();
    }
    std::vector<uint8_t> BoardNvram()
    {
        std::vector<uint8_t> bytes;
        With<SimNvramFlash>([&](SimNvramFlash& n) { bytes = n.Nvram(); });
        return bytes;
    }
    void SetBoardNvram(const std::vector<uint8_t>& bytes)
    {
        With<SimNvramFlash>([&](SimNvramFlash& n) { n.SetNvram(bytes); });
    }
    // 8176 bytes that differ from word to word.
    static std::vector<uint8_t> Pattern(uint8_t seed)
    {
        std::vector<uint8_t> bytes(kNvramBytes);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 7 + seed + (i >> 8));
        return bytes;
    }
};
