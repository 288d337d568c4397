#pragma once
// libmodbus's server side, as the simulated board uses it: it decodes and checks
// requests (MBAP header, RTU CRC) and builds the replies from a unit's registers.
// Replies are captured as bytes instead of going out at once, so that the board
// can spoil, delay or withhold them.
#include "sim/Faults.h"

#include <cstdint>
#include <string>
#include <vector>

using modbus_t = struct _modbus;
struct _modbus_mapping_t;

class ModbusEngine {
public:
    static constexpr int kMaxRequest = 260;

    ModbusEngine() = default;
    ~ModbusEngine();
    ModbusEngine(const ModbusEngine&) = delete;
    ModbusEngine& operator=(const ModbusEngine&) = delete;

    bool Init();
    // A whole RTU frame addressed to slave: the request's length in req, or -1
    // when libmodbus refuses it (bad CRC, cut short).
    int DecodeRtu(const std::vector<uint8_t>& frame, uint8_t slave, uint8_t* req);
    // One request from a TCP connection: its length, or -1 when the connection
    // failed or the frame was bad.
    int ReceiveTcp(int fd, uint8_t* req);
    int HeaderLength(SimLinkKind link) const;

    std::vector<uint8_t> Reply(SimLinkKind link, const uint8_t* req, int length, _modbus_mapping_t* mapping);
    std::vector<uint8_t> ReplyException(SimLinkKind link, const uint8_t* req, uint8_t code);

private:
    modbus_t* Context(SimLinkKind link) const { return link == SimLinkKind::Rtu ? m_rtu : m_tcp; }
    std::vector<uint8_t> Captured(int fd);

    modbus_t* m_rtu = nullptr;
    modbus_t* m_tcp = nullptr;
    int m_rtuFeed[2] = {-1, -1};   // [0] ours, [1] libmodbus's RTU "line"
    int m_tcpCapture[2] = {-1, -1}; // [0] ours, [1] where libmodbus sends TCP replies
};
