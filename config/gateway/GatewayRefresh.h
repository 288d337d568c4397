#pragma once
#include "config/gateway/GatewayObjects.h"
#include "config/sdo/RemoteSdo.h"

// The gateway window's refresh: its own SDO channel driven one step per timer
// tick, so the window never waits for the board. The objects are read one
// after another, round and round; a value change asked for meanwhile is
// written at the next send, before the next read.
class GatewayRefresh {
public:
    enum class Outcome {
        Waiting,      // the board is still at work (or the channel not yet free)
        Sent,         // a request went out
        Updated,      // a transfer ended: object() was read, written or marked in error
        WriteRefused, // the board could not write the value: object() is marked in error
        ReadFailed,   // the response block could not be read
        WriteFailed,  // the request block could not be written
    };
    struct Step {
        Outcome outcome = Outcome::Waiting;
        int object = -1;
    };

    explicit GatewayRefresh(GatewayObjectTable& table) : m_table(table) {}

    // Releases the channel and starts at object 0: 0 ready, 1 link error.
    int Start();
    // One step of the handshake.
    Step Tick();

    // Asks for value to be written into object n: false while another write is pending.
    bool RequestWrite(int n, uint32_t value);
    bool WritePending() const { return m_pending; }
    void DropPendingWrite() { m_pending = false; }

    int Cursor() const { return m_cursor; }
    int Phase() const { return m_phase; }
    SdoChannel& Channel() { return m_channel; }

private:
    Step Send();
    Step Collect();

    GatewayObjectTable& m_table;
    SdoChannel m_channel;
    int m_cursor = 0;
    int m_phase = 0;
    bool m_pending = false;
    int m_pendingObject = 0;
    uint32_t m_pendingValue = 0;
    bool m_readInFlight = true;
    int m_inFlight = 0;
};
