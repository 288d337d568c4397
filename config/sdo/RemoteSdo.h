#pragma once
#include <cstdint>

// The board is the CANopen master of its network: a node's object is read or
// written through a 10-byte request block that the program writes into five
// board registers, and a 10-byte response block that it polls until the board
// reports done or failed; the result is then acknowledged, which frees the
// channel for the next request.
//
// Byte 0: bits 7-6 handshake (request: 01 new, 10 acknowledge; response: 00
// idle, 01 busy, 10 done, 11 failed), bit 5 direction (1 download), bits 4-3
// size - 1, bits 2-0 left as they are. Byte 1 unused. Bytes 2-3 object index,
// byte 4 subindex, byte 5 node id, bytes 6-9 the value; numbers little-endian.
// The block is moved as it lies: byte 2i is the high byte of register i.

namespace sdo {
constexpr uint8_t kIdle = 0;
constexpr uint8_t kBusy = 1;
constexpr uint8_t kDone = 2;
constexpr uint8_t kFailed = 3;
constexpr uint8_t kNewRequest = 1;
constexpr uint8_t kAcknowledge = 2;

constexpr int kBlockBytes = 10;
constexpr int kBlockRegisters = 5;

// Pauses of the handshake, in milliseconds.
constexpr uint32_t kPollMs = 100;
constexpr uint32_t kAfterResultMs = 50;
constexpr uint32_t kAfterResetMs = 100;
// The board ends every request within its own SDO time-out (10000 ms at most);
// a board that has not ended one this long after it was sent never will.
constexpr uint32_t kResponseLimitMs = 12000;
} // namespace sdo

struct RemoteSdoBlock {
    uint8_t bytes[sdo::kBlockBytes] = {};

    uint8_t Handshake() const { return uint8_t(Control() >> 6); }
    void SetHandshake(uint8_t handshake);
    bool Download() const { return (Control() & 0x20) != 0; }
    void SetDownload(bool download);
    // Data size in bytes (1, 2 or 4) as the size code gives it.
    int Size() const { return ((Control() >> 3) & 3) + 1; }
    void SetSize(int size);
    uint16_t Index() const;
    void SetIndex(uint16_t index);
    uint8_t Subindex() const;
    void SetSubindex(uint8_t subindex);
    uint8_t Node() const;
    void SetNode(uint8_t node);
    uint32_t Data() const;
    void SetData(uint32_t value);

private:
    uint8_t Control() const;
    // Sets the bits of mask in the control byte to those of value.
    void SetControl(uint8_t mask, uint8_t value);
};
// The block's field table is sound (for its test).
bool RemoteSdoBlockLayoutSound();

// First registers of the request and the response block: 0x210/0x215 on the
// QMZ board, 0x200/0x205 on the others.
struct SdoRegisters {
    uint16_t request;
    uint16_t response;
};
SdoRegisters SdoRegistersFor(uint32_t targetBoard);

// One user's request image and copy of the last response. Every exchange goes
// to Settings.BoardNodeId at the registers of Settings.TargetBoard.
class SdoChannel {
public:
    RemoteSdoBlock request;
    RemoteSdoBlock response;

    // 0 the response block was read into the copy, 1 the read failed.
    int ReadSdoResponse();
    // 0 the request image was written, 1 the write failed.
    int WriteSdoRequest();
    // Acknowledges whatever the channel holds (a result an interrupted exchange
    // left): 0 ready, 1 link error.
    int ResetSdoChannel();

    // Sets the request image for a new transfer (only the named bits and bytes
    // change); the value goes out only with a download.
    void PrepareRequest(bool download, uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t value);
    // Sets the acknowledge bits of the request image.
    void PrepareAcknowledge() { request.SetHandshake(sdo::kAcknowledge); }

    // Blocking transfers: 0 done, -2 the board reported failure, -1 an exchange
    // failed or the board never ended the request. size: 1, 2 or 4. A transfer
    // after one that ended with -1 first releases the channel (ResetSdoChannel).
    int RemoteSdoUpload(uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t& value);
    int RemoteSdoDownload(uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t value);

    void Clear() { *this = SdoChannel{}; }

private:
    int Transfer(bool download, uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t& value);
    // Polls until done or failed: the handshake, or -1.
    int AwaitResult();

    // A request went out and its result has not been acknowledged.
    bool m_unreleased = false;
};

// The channel that the network scan and the drive configuration share.
SdoChannel& ScanSdoChannel();

// The operations on that channel.
int ReadSdoResponse();
int WriteSdoRequest();
int ResetSdoChannel();
int RemoteSdoUpload(uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t& value);
int RemoteSdoDownload(uint8_t node, uint16_t index, uint8_t subindex, int size, uint32_t value);
