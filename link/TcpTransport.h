#pragma once
#include "link/LinkTransport.h"
#include "platform/ModbusTcpClient.h"

// Modbus TCP through the client: the unit id and the reply time-out of each
// request, one reconnect and one repeat when the connection fails.
class TcpTransport : public LinkTransport {
public:
    static constexpr uint32_t kLongTimeoutMs = 15000;   // block-transfer and store commands
    static constexpr uint32_t kSlowBoardTimeoutMs = 2000; // QMZ and XOL00CT boards
    static constexpr uint32_t kTimeoutMs = 1500;

    // reconnect closes and reopens the link without taking the link lock.
    explicit TcpTransport(void (*reconnect)()) : m_reconnect(reconnect) {}

    int Open() override;
    void Close() override;
    int ReadRegisters(uint8_t unit, uint16_t first, uint16_t count, uint16_t* values) override;
    int WriteRegisters(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values,
                       bool once = false) override;
    int WriteRegistersNoWait(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values) override;

    TModbusTcpClient& Client() { return m_client; }

private:
    template <class Call> int Exchange(uint8_t unit, Call call, bool once = false);

    TModbusTcpClient m_client;
    void (*m_reconnect)();
};
