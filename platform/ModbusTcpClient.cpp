#include "platform/ModbusTcpClient.h"

#include <modbus.h>

#include <cerrno>

namespace {

void SetTimeout(modbus_t* ctx, uint32_t ms)
{
    modbus_set_response_timeout(ctx, ms / 1000, (ms % 1000) * 1000);
}

// libmodbus reports an exception reply or a reply that does not fit the request
// with codes from its own range; everything else is a system error of the socket.
bool IsReplyError(int code)
{
    return code > MODBUS_ENOBASE && code < MODBUS_ENOBASE + 100;
}

} // namespace

TModbusTcpClient::~TModbusTcpClient() { Disconnect(); }

void TModbusTcpClient::Connect()
{
    Disconnect();
    const QByteArray host = m_host.trimmed().toLatin1();
    modbus_t* ctx = modbus_new_tcp(host.constData(), m_port);
    if (!ctx)
        throw ModbusTcpError("Modbus TCP client: " + std::string(modbus_strerror(errno)), errno);
    // The connect waits as long as the response time-out allows.
    SetTimeout(ctx, m_connectTimeoutMs);
    if (modbus_connect(ctx) != 0) {
        const int code = errno;
        modbus_free(ctx);
        throw ModbusTcpError("Connect to " + host.toStdString() + ":" + std::to_string(m_port) + ": " + modbus_strerror(code), code);
    }
    m_ctx = ctx;
}

void TModbusTcpClient::Disconnect()
{
    if (!m_ctx)
        return;
    modbus_close(m_ctx);
    modbus_free(m_ctx);
    m_ctx = nullptr;
}

modbus_t* TModbusTcpClient::ConnectedContext()
{
    if (!m_ctx)
        throw ModbusTcpError("Modbus TCP client: not connected", ENOTCONN);
    SetTimeout(m_ctx, m_timeoutMs);
    modbus_set_slave(m_ctx, m_unitId);
    return m_ctx;
}

bool TModbusTcpClient::Finish(int rc, int expected)
{
    if (rc == expected)
        return true;
    const int code = rc < 0 ? errno : EMBBADDATA;
    if (!IsReplyError(code))
        throw ModbusTcpError(std::string("Modbus TCP exchange: ") + modbus_strerror(code), code);
    m_lastReplyError = QString::fromLocal8Bit(modbus_strerror(code));
    // What is left of a malformed reply must not be taken for the next one.
    modbus_flush(m_ctx);
    return false;
}

bool TModbusTcpClient::ReadHoldingRegisters(uint16_t first, uint16_t count, uint16_t* values)
{
    modbus_t* ctx = ConnectedContext();
    return Finish(modbus_read_registers(ctx, first, count, values), count);
}

bool TModbusTcpClient::WriteRegisters(uint16_t first, uint16_t count, const uint16_t* values)
{
    modbus_t* ctx = ConnectedContext();
    return Finish(modbus_write_registers(ctx, first, count, values), count);
}
