#pragma once
// Remote SDO transfers against the simulated board's CANopen master, on both
// links, with a clock that skips the waits.
#include "config/sdo/RemoteSdo.h"
#include "sim/canopen/CanNetwork.h"
#include "tests/link/ServicesFixture.h"

#include <memory>

// Refuses (exception 4) writes of the request block that carry a handshake, or
// that address an object index, as a test asks.
class RefuseRequests : public RegisterBehaviour {
public:
    int refuseHandshake = -1; // 1 new requests, 2 acknowledges
    int refuseIndex = -1;     // new requests for this object index
    uint8_t BeforeWrite(SimUnit&, uint16_t, uint16_t count, const uint16_t* values) override
    {
        if (count < 2)
            return 0;
        const int handshake = values[0] >> 14;
        const int index = (values[1] >> 8) | (values[1] & 0xFF) << 8;
        if (handshake == refuseHandshake)
            return 4;
        if (handshake == 1 && index == refuseIndex)
            return 4;
        return 0;
    }
};

class SdoBase : public ServicesBase {
protected:
    void StartSdo(Link link, const std::string& board = "kxr")
    {
        StartServices(link, board);
        Settings.TargetBoard = board == "qmz" ? 1 : board == "xol00ct" ? 2 : 0;
        ScanSdoChannel().Clear();
        SetClock(&m_clock);
        m_refuse = std::make_shared<RefuseRequests>();
        const uint16_t request = Settings.TargetBoard == 1 ? 0x210 : 0x200;
        WithUnit([&](SimUnit& u) { u.AddSharedBehaviour(request, uint16_t(request + 4), m_refuse); });
    }
    void TearDown() override
    {
        ScanSdoChannel().Clear();
        ServicesBase::TearDown();
    }
    void Network(const std::function<void(SimUnit&, SimCanNetwork&)>& f)
    {
        WithUnit([&](SimUnit& u) { f(u, *u.FindBehaviour<SimCanNetwork>()); });
    }
    // The writes of five registers (request blocks) the board took, in order.
    std::vector<SimRequest> BlockWrites() const
    {
        std::vector<SimRequest> writes;
        for (const SimRequest& r : Requests())
            if (r.function == 16 && r.count == 5)
                writes.push_back(r);
        return writes;
    }
    int ResponseReads() const
    {
        int n = 0;
        for (const SimRequest& r : Requests())
            if (r.function == 3 && r.count == 5)
                ++n;
        return n;
    }

    FakeClock m_clock;
    std::shared_ptr<RefuseRequests> m_refuse;
};
