/*
 * TwBase starts the shared services against a board named "tarvo" and clears the thread-winding
 * parameter image both at start and at teardown, so no test sees values another test left in it.
 * Its helpers read a 32-bit board value from two registers, with the high word first, and write
 * one through the simulated unit. They also run code against the simulated head and list the first
 * registers of the logged requests that used a given function code. TwOnSim runs that start once
 * for each link its parameter names.
 */
#pragma once
// A simulated thread-winding board ("tarvo") on the link, for the panel's tests.
#include "panels/winding/TwParamImage.h"
#include "sim/winding/TwHead.h"
#include "tests/link/ServicesFixture.h"

#include <vector>

class TwBase : public ServicesBase {
protected:
    void StartTw(Link link)
    {
        StartServices(link, "tarvo");
        ResetTwParamImage();
    }
    void TearDown() override
    {
        ResetTwParamImage();
        ServicesBase::TearDown();
    }
    uint32_t Board32(uint16_t reg) const
    {
        // The high word is at reg and the low word at reg + 1: 0x0001 and 0x86A0 give 0x000186A0,
        // which is 100000.
        return uint32_t(m_board.Register(1, reg)) << 16 | m_board.Register(1, uint16_t(reg + 1));
    }
    void SetBoard32(uint16_t reg, uint32_t value)
    {
        WithUnit([&](SimUnit& u) { u.SetValue32(reg, value); });
    }
    void Head(const std::function<void(SimTwHead&)>& f) { With<SimTwHead>(f); }
    // The first registers of the requests with that function (3 read, 16 write).
    std::vector<uint16_t> Firsts(uint8_t function) const
    {
        std::vector<uint16_t> firsts;
        for (const SimRequest& r : Requests())
            if (r.function == function)
                firsts.push_back(r.first);
        return firsts;
    }
};

class TwOnSim : public TwBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { StartTw(GetParam()); }
};
