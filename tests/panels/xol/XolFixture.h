/*
 * This is a test base that starts the link services against a simulated board of the "drive"
 * profile. It reads and sets the board's unit-1 registers and filters the simulator's request log
 * into reads and answered writes. Writes keeps only answered function 16 requests, in log order,
 * as register and values. XolOnSim starts the board in SetUp on the link given as its parameter,
 * so each test runs once per link.
 */
#pragma once
// A simulated XOL00 board (the "drive" profile) on the link, for the XOL00
// panels' tests.
#include "sim/xol/XolFunctionalTest.h"
#include "sim/xol/XolMotors.h"
#include "tests/link/ServicesFixture.h"

#include <vector>

class XolBase : public ServicesBase {
protected:
    void StartXol(Link link) { StartServices(link, "drive"); }
    uint16_t Board(uint16_t reg) const { return m_board.Register(1, reg); }
    // Joins two registers high word first: 0x0001 at reg and 0x0002 at reg + 1 give 0x00010002.
    uint32_t Board32(uint16_t reg) const { return uint32_t(Board(reg)) << 16 | Board(uint16_t(reg + 1)); }
    void SetBoard(uint16_t reg, uint16_t value) { WithUnit([&](SimUnit& u) { u.Set(reg, value); }); }
    void SetBoard32(uint16_t reg, uint32_t value) { WithUnit([&](SimUnit& u) { u.SetValue32(reg, value); }); }
    // The requests with that function (3 read, 16 write) that the board answered.
    std::vector<SimRequest> Taken(uint8_t function) const
    {
        std::vector<SimRequest> taken;
        for (const SimRequest& r : Requests())
            if (r.function == function && r.outcome == SimOutcome::Replied)
                taken.push_back(r);
        return taken;
    }
    // Unlike Taken, this counts every read request whether or not the board answered it.
    std::vector<uint16_t> ReadFirsts() const
    {
        std::vector<uint16_t> firsts;
        for (const SimRequest& r : Requests())
            if (r.function == 3)
                firsts.push_back(r.first);
        return firsts;
    }
    // Each write as {first register, values}.
    std::vector<std::pair<uint16_t, std::vector<uint16_t>>> Writes() const
    {
        std::vector<std::pair<uint16_t, std::vector<uint16_t>>> writes;
        for (const SimRequest& r : Taken(16))
            writes.emplace_back(r.first, r.values);
        return writes;
    }
};

class XolOnSim : public XolBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { StartXol(GetParam()); }
};
