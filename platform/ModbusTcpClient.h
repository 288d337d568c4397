#pragma once
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>

using modbus_t = struct _modbus;

// A failure of the connection itself: no connection could be made, the reply
// did not come within the time-out, the peer dropped the connection, a socket
// error. The register exchange answers it with one reconnect and one repeat.
class ModbusTcpError : public std::runtime_error {
public:
    ModbusTcpError(const std::string& what, int code) : std::runtime_error(what), m_code(code) {}
    int Code() const { return m_code; }

private:
    int m_code;
};

// The program's Modbus TCP client: host, port, unit id, a connect time-out and a
// reply time-out, read holding registers (function 3) and write registers
// (function 16), connect and disconnect. It builds, sends and checks the MBAP
// frames (on libmodbus).
//
// Results: true when the board answered as asked; false for a Modbus exception
// reply or a malformed reply (the reason is in LastReplyError()); a
// ModbusTcpError for a failure of the connection. Not thread-safe: the register
// exchange uses it under its link lock.
class TModbusTcpClient {
public:
    static constexpr uint32_t kDefaultConnectTimeoutMs = 2000;
    static constexpr uint32_t kDefaultTimeoutMs = 10000;

    TModbusTcpClient() = default;
    ~TModbusTcpClient();
    TModbusTcpClient(const TModbusTcpClient&) = delete;
    TModbusTcpClient& operator=(const TModbusTcpClient&) = delete;

    void SetHost(const QString& host) { m_host = host; }
    const QString& Host() const { return m_host; }
    void SetPort(uint16_t port) { m_port = port; }
    uint16_t Port() const { return m_port; }
    void SetUnitId(uint8_t unit) { m_unitId = unit; }
    uint8_t UnitId() const { return m_unitId; }
    void SetConnectTimeoutMs(uint32_t ms) { m_connectTimeoutMs = ms; }
    uint32_t ConnectTimeoutMs() const { return m_connectTimeoutMs; }
    void SetTimeoutMs(uint32_t ms) { m_timeoutMs = ms; }
    uint32_t TimeoutMs() const { return m_timeoutMs; }

    // Connects to Host():Port() (an IPv4 address), giving up after the connect
    // time-out. An open connection is closed first. Throws ModbusTcpError.
    void Connect();
    // Closes the connection; never throws.
    void Disconnect();
    bool Connected() const { return m_ctx != nullptr; }

    // count values of the holding registers from first on, into values.
    bool ReadHoldingRegisters(uint16_t first, uint16_t count, uint16_t* values);
    bool WriteRegisters(uint16_t first, uint16_t count, const uint16_t* values);

    // Why the last false result came (the exception code or the fault of the reply).
    const QString& LastReplyError() const { return m_lastReplyError; }

private:
    modbus_t* ConnectedContext();
    bool Finish(int rc, int expected);

    QString m_host;
    uint16_t m_port = 502;
    uint8_t m_unitId = 1;
    uint32_t m_connectTimeoutMs = kDefaultConnectTimeoutMs;
    uint32_t m_timeoutMs = kDefaultTimeoutMs;
    modbus_t* m_ctx = nullptr;
    QString m_lastReplyError;
};
