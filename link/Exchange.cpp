/*
 * Runs every board register access behind one mutex and sends it to the transport (serial RTU or
 * TCP) that the link was opened with. The public reads and writes check their counts and convert
 * the caller's data to register words before taking the lock. Under the lock they check LinkOpen
 * and g_active, then call the transport, and a read hands its words to a caller-supplied store
 * while the lock is still held. Open and close take the same lock, and the Unlocked variants serve
 * callers that already hold it. A failure leaves its cause in the thread's LastLinkFailure, and a
 * success resets it to None.
 */
#include "link/Exchange.h"

#include "platform/settings/Settings.h"
#include "link/RegisterWords.h"
#include "link/RtuTransport.h"
#include "link/Serial.h"
#include "link/TcpTransport.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Declared ahead so that g_tcp can be built with its address.
void ReconnectUnlocked();

std::mutex g_linkLock;
// The serial transport asks for the port through this lambda on each use, so it sees SerialPort as
// it is at that moment.
RtuTransport g_rtu([]() -> SerialLine* { return SerialPort; });
TcpTransport g_tcp(&ReconnectUnlocked);
LinkTransport* g_active = nullptr; // the transport the link was opened with

// The link lock: taking the mutex and setting CommBusy go together, and so do
// clearing it and letting go. A second caller blocks until the first is done.
class LinkLock {
public:
    // m_lock is built before the body sets CommBusy, and the destructor body clears CommBusy
    // before m_lock unlocks.
    LinkLock() : m_lock(g_linkLock) { CommBusy = 1; }
    ~LinkLock() { CommBusy = 0; }
    LinkLock(const LinkLock&) = delete;
    LinkLock& operator=(const LinkLock&) = delete;

private:
    std::lock_guard<std::mutex> m_lock;
};

int CloseCommUnlocked()
{
    // Close is called only on a transport that was opened; g_active and LinkOpen are reset either
    // way, so closing a closed link just returns 0.
    if (LinkOpen == 1 && g_active)
        g_active->Close();
    g_active = nullptr;
    LinkOpen = 0;
    return 0;
}

int OpenCommUnlocked()
{
    // Closing first means a reopen never leaves the previous transport open beside the new one.
    CloseCommUnlocked();
    LinkTransport* transport = Settings.LinkIsEthernet == 1 ? static_cast<LinkTransport*>(&g_tcp) : &g_rtu;
    if (transport->Open() != 0)
        return 1;
    g_active = transport;
    // CurrentUnit is captured here, so a change of BoardNodeId takes effect only at the next open.
    CurrentUnit = Settings.BoardNodeId;
    LinkOpen = 1;
    return 0;
}

// Used by the TCP exchange from inside itself: it already holds the lock.
void ReconnectUnlocked()
{
    // Must not take the lock: the calling exchange already holds it, and std::mutex is not
    // recursive.
    CloseCommUnlocked();
    OpenCommUnlocked();
}

int Fail(LinkFailure cause)
{
    LastLinkFailure = cause;
    return 1;
}

// The register values of the caller's data (see WriteRegs).
void ValuesFromData(uint16_t count, const void* data, uint16_t* values)
{
    // For example, count 2 with the uint32_t 0x12345678 gives the words 0x1234 and 0x5678.
    if (count == 1) {
        std::memcpy(&values[0], data, sizeof(uint16_t));
    } else if (count == 2) {
        uint32_t both = 0;
        std::memcpy(&both, data, sizeof both);
        SplitHighWordFirst(both, values);
    } else {
        WireBytesToWords(static_cast<const uint8_t*>(data), count, values);
    }
}

void StoreReadResult(uint16_t count, const uint16_t* values)
{
    if (count == 1)
        RegValue = values[0];
    else if (count == 2)
        RegValue = HighWordFirst(values[0], values[1]);
    else
        WordsToWireBytes(values, count, RegBuffer);
}

// Under the lock: the link must be open; the result is handed on before the lock goes.
template <class Store> int LockedRead(uint8_t unit, uint16_t first, uint16_t count, Store store)
{
    // The check runs before the lock, so a refused call neither waits nor sets CommBusy; it also
    // keeps count within the values buffer below.
    if (count == 0 || count > kMaxReadRegisters)
        return Fail(LinkFailure::Refused);
    LinkLock lock;
    if (LinkOpen != 1 || !g_active)
        return Fail(LinkFailure::NotOpen);
    uint16_t values[kMaxReadRegisters];
    const int code = g_active->ReadRegisters(unit, first, count, values);
    if (code == 0) {
        // On failure LastLinkFailure keeps the cause the transport wrote.
        LastLinkFailure = LinkFailure::None;
        store(values);
    }
    return code;
}

template <class Send> int LockedWrite(uint16_t count, const void* data, Send send)
{
    if (count == 0 || count > kMaxWriteRegisters || !data)
        return Fail(LinkFailure::Refused);
    // The conversion runs outside the lock, so other threads do not wait on it.
    uint16_t values[kMaxWriteRegisters];
    ValuesFromData(count, data, values);
    LinkLock lock;
    if (LinkOpen != 1 || !g_active)
        return Fail(LinkFailure::NotOpen);
    const int code = send(*g_active, values);
    if (code == 0)
        LastLinkFailure = LinkFailure::None;
    return code;
}

} // namespace

int OpenComm()
{
    LinkLock lock;
    return OpenCommUnlocked();
}

int CloseComm()
{
    LinkLock lock;
    return CloseCommUnlocked();
}

void ReconnectEthernet()
{
    // Close and open each take the lock separately, so another exchange can run between them.
    if (Settings.LinkIsEthernet != 1)
        return;
    CloseComm();
    OpenComm();
}

int ReadRegs(uint8_t unit, uint16_t first, uint16_t count)
{
    return LockedRead(unit, first, count, [&](const uint16_t* values) { StoreReadResult(count, values); });
}

int ReadRegValue(uint8_t unit, uint16_t first, uint16_t count, uint32_t& value)
{
    // Checked here as well, because the store below reads values[1] whenever count is not 1.
    if (count != 1 && count != 2)
        return Fail(LinkFailure::Refused);
    return LockedRead(unit, first, count, [&](const uint16_t* values) {
        value = count == 1 ? values[0] : HighWordFirst(values[0], values[1]);
    });
}

int ReadRegsTo(uint8_t unit, uint16_t first, uint16_t count, uint8_t* wireBytes)
{
    if (!wireBytes)
        return Fail(LinkFailure::Refused);
    return LockedRead(unit, first, count, [&](const uint16_t* values) { WordsToWireBytes(values, count, wireBytes); });
}

int ReadRegWords(uint8_t unit, uint16_t first, uint16_t count, uint16_t* words)
{
    if (!words)
        return Fail(LinkFailure::Refused);
    return LockedRead(unit, first, count,
                      [&](const uint16_t* values) { std::copy(values, values + count, words); });
}

int WriteRegs(uint8_t unit, uint16_t first, uint16_t count, const void* data)
{
    return LockedWrite(count, data, [&](LinkTransport& link, const uint16_t* values) {
        return link.WriteRegisters(unit, first, count, values);
    });
}

int WriteRegsOnce(uint8_t unit, uint16_t first, uint16_t count, const void* data)
{
    return LockedWrite(count, data, [&](LinkTransport& link, const uint16_t* values) {
        return link.WriteRegisters(unit, first, count, values, true);
    });
}

int WriteRegsNoWait(uint8_t unit, uint16_t first, uint16_t count, const void* data)
{
    return LockedWrite(count, data, [&](LinkTransport& link, const uint16_t* values) {
        return link.WriteRegistersNoWait(unit, first, count, values);
    });
}

int ReopenSerialPort(uint32_t baud)
{
    LinkLock lock;
    // Only an open serial link qualifies; an open TCP link or a closed link gives NotOpen.
    if (LinkOpen != 1 || g_active != &g_rtu)
        return Fail(LinkFailure::NotOpen);
    g_rtu.Close();
    if (g_rtu.OpenAt(baud) != 0) {
        // After a failed reopen the link is marked closed, so later exchanges fail with NotOpen.
        CloseCommUnlocked();
        return Fail(LinkFailure::NotOpen);
    }
    return 0;
}

TModbusTcpClient& TCPModBus()
{
    return g_tcp.Client();
}

void ResetLink()
{
    {
        LinkLock lock;
        CloseCommUnlocked();
        g_rtu.ForgetLateReply();
        TCPModBus().SetUnitId(1);
        TCPModBus().SetTimeoutMs(TModbusTcpClient::kDefaultTimeoutMs);
        TCPModBus().SetConnectTimeoutMs(TModbusTcpClient::kDefaultConnectTimeoutMs);
    }
    // Runs after the lock is released, so its clearing of CommBusy comes after the lock's own.
    ResetLinkState();
}
