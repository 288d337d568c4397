#include "link/TcpTransport.h"

#include "platform/settings/Settings.h"
#include "link/LinkState.h"

#include <chrono>
#include <thread>

namespace {

constexpr uint16_t kBlockCommandRegister = 0x4063;
constexpr uint16_t kStoreCommandRegister = 0x2300;

} // namespace

int TcpTransport::Open()
{
    // A port outside 1..65535 (a settings file written by hand or by an older
    // program) opens nothing: cut to 16 bits it would name another port.
    if (Settings.TcpPort < kLowestTcpPort || Settings.TcpPort > kHighestTcpPort)
        return 1;
    try {
        m_client.SetHost(IpAddressText(Settings));
        m_client.SetPort(uint16_t(Settings.TcpPort));
        m_client.Connect();
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}

void TcpTransport::Close()
{
    m_client.Disconnect();
}

// One request through the client: a false result ends it with 1 at once; a
// failure of the connection is answered once with a reconnect and a repeat
// (not when once is set).
template <class Call> int TcpTransport::Exchange(uint8_t unit, Call call, bool once)
{
    for (bool firstFailure = !once;;) {
        m_client.SetUnitId(unit);
        try {
            if (call())
                return 0;
            LastLinkFailure = LinkFailure::Rejected;
            return 1;
        } catch (const ModbusTcpError&) {
            LastLinkFailure = LinkFailure::Connection;
            if (!firstFailure)
                return 1;
            firstFailure = false;
            m_reconnect();
        }
    }
}

int TcpTransport::ReadRegisters(uint8_t unit, uint16_t first, uint16_t count, uint16_t* values)
{
    // A read keeps the reply time-out that the last write set.
    const int code = Exchange(unit, [&] { return m_client.ReadHoldingRegisters(first, count, values); });
    if (code == 0 && LinkPauses)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return code;
}

int TcpTransport::WriteRegisters(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values, bool once)
{
    return Exchange(unit, [&] {
        if (first == kBlockCommandRegister || first == kStoreCommandRegister)
            m_client.SetTimeoutMs(kLongTimeoutMs);
        else
            m_client.SetTimeoutMs(Settings.TargetBoard == 1 || Settings.TargetBoard == 2 ? kSlowBoardTimeoutMs : kTimeoutMs);
        return m_client.WriteRegisters(first, count, values);
    }, once);
}

int TcpTransport::WriteRegistersNoWait(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values)
{
    m_client.SetUnitId(unit);
    try {
        m_client.WriteRegisters(first, count, values);
    } catch (const ModbusTcpError&) {
        return 1;
    }
    return 0;
}
