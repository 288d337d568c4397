#pragma once
// The board as CANopen master: the remote SDO request and response blocks
// (0x200-0x204 and 0x205-0x209; 0x210-0x214 and 0x215-0x219 on the QMZ board),
// the CAN baud register 0x30A0 (0 125K, 1 250K, 2 500K, 3 1000K) and the
// simulated nodes behind them, on CAN 1 (ids 1..32) and CAN 2 (ids 33..64).
//
// Request block byte 0 bits 7-6: 01 starts a transfer (bit 5 download, bits
// 4-3 size - 1), 10 acknowledges the result; bytes 2-3 index, 4 subindex, 5
// node, 6-9 value, little-endian in the block's byte image. The response block
// shows 01 busy for busyReads reads after a request, then 10 done (with the
// value read in bytes 6-9) or 11 failed (no such node, no such object, a node
// at another baud rate, a refused write). A request is taken only while the
// response is idle: one sent over an unacknowledged result is ignored.
//
// Nodes: an object dictionary each (device type 0x1000, vendor id 0x1018 sub 1
// unless the node has none, and for the maker's drives the object 0x4000 and a
// set of live drive values). The drive's node id (0x4000 sub 7) and baud code
// (sub 8, 0 1M .. 3 125K) take a write only with the guard byte in the high
// byte of the value; the drive applies them at its next start.
#include "sim/SimUnit.h"

#include <cstdint>
#include <map>
#include <vector>

struct SimCanObject {
    uint32_t value = 0;
    int size = 4;
    bool writable = true;
    int32_t stepPerRead = 0; // a live value moves by this much at every read
};

struct SimCanNode {
    uint8_t id = 0;
    int baud = 2;  // as the board's register codes it
    bool mute = false;  // never answers (the board reports failure)
    std::map<uint32_t, SimCanObject> objects; // key index << 8 | subindex
    int guardedWrites = 0;   // node-id and baud writes taken
    int refusedWrites = 0;   // node-id and baud writes refused for their guard byte
};

struct SimSdoFaults {
    bool stuckBusy = false;  // the response never leaves busy
    bool leftoverDone = false; // the response starts as an unacknowledged done
    bool absent = false;     // no SDO block (old firmware): reads and writes refused
    bool noBaudRegister = false; // no 0x30A0 (firmware before V1.15): refused
};

class SimCanNetwork : public RegisterBehaviour {
public:
    static constexpr uint16_t kBaudRegister = 0x30A0;
    static constexpr uint8_t kDefaultNodeIdGuard = 0x5A;
    static constexpr uint8_t kDefaultBaudGuard = 0xA5;
    static constexpr uint32_t kMakerVendorId = 0x0000029A;

    explicit SimCanNetwork(bool qmz);

    uint16_t RequestFirst() const { return m_request; }
    uint16_t ResponseFirst() const { return m_response; }

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // Nodes: a node of the same id is replaced.
    void AddNode(const SimCanNode& node);
    void RemoveNode(uint8_t id);
    void ClearNodes() { m_nodes.clear(); }
    SimCanNode* Node(uint8_t id);
    // A generic node: device type and, when vendor is not 0, a vendor id.
    static SimCanNode GenericNode(uint8_t id, uint32_t deviceType, uint32_t vendor);
    // One of the maker's drives (profile 402), with node id and baud objects and live values.
    SimCanNode Drive(uint8_t id) const;

    void SetGuards(uint8_t nodeId, uint8_t baud) { m_nodeIdGuard = nodeId; m_baudGuard = baud; }
    void SetFaults(SimUnit& unit, const SimSdoFaults& faults);
    void SetBusyReads(int reads) { m_busyReads = reads; }
    // Transfers the board ran on the bus (taken requests).
    int Transfers() const { return m_transfers; }

private:
    void TakeRequest(SimUnit& unit);
    void Finish(SimUnit& unit);
    void ShowResponse(SimUnit& unit, uint8_t handshake, uint32_t value);
    bool Run(uint8_t node, uint16_t index, uint8_t sub, bool download, int size, uint32_t& value, int busBaud);

    uint16_t m_request;
    uint16_t m_response;
    std::map<uint8_t, SimCanNode> m_nodes;
    SimSdoFaults m_faults;
    uint8_t m_nodeIdGuard = kDefaultNodeIdGuard;
    uint8_t m_baudGuard = kDefaultBaudGuard;
    int m_busyReads = 1;
    int m_busyLeft = 0;
    bool m_pending = false;
    int m_transfers = 0;
};

// The master with a few nodes on both channels: a drive at 3 and at 34, an
// I/O module of another maker at 5, an encoder without a vendor id at 12.
void AttachCanNetwork(SimUnit& unit, bool qmz, int boardBaud = 2);
