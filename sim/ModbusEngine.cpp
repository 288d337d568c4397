/*
 * Runs libmodbus server contexts over socket pairs instead of real lines. For RTU, a frame is
 * written into our end of a pair and libmodbus reads it from the other end, where it also writes
 * its reply. For TCP, requests are read from the connection's socket and replies go to a separate
 * capture pair. In both cases the reply bytes are read back from our end. Init must succeed before
 * any other call, and the engine closes the pairs itself.
 */
#include "sim/ModbusEngine.h"

#include <modbus.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool MakePair(int fds[2])
{
    // Both ends are made nonblocking, so Captured can drain a pair until it is empty without
    // blocking.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return false;
    for (int i = 0; i < 2; ++i)
        fcntl(fds[i], F_SETFL, fcntl(fds[i], F_GETFL) | O_NONBLOCK);
    return true;
}

void ClosePair(int fds[2])
{
    for (int i = 0; i < 2; ++i)
        if (fds[i] >= 0)
            ::close(fds[i]);
    fds[0] = fds[1] = -1;
}

// Writes until done; gives up without reporting on an error or a zero-byte write, which may leave
// the frame cut short.
void WriteAll(int fd, const uint8_t* data, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        data += w;
        n -= size_t(w);
    }
}

} // namespace

ModbusEngine::~ModbusEngine()
{
    // The contexts never own a descriptor of their own (the sockets are set from outside).
    if (m_rtu)
        modbus_free(m_rtu);
    if (m_tcp)
        modbus_free(m_tcp);
    ClosePair(m_rtuFeed);
    ClosePair(m_tcpCapture);
}

bool ModbusEngine::Init()
{
    if (!MakePair(m_rtuFeed) || !MakePair(m_tcpCapture))
        return false;
    m_rtu = modbus_new_rtu("/dev/null", 115200, 'N', 8, 1);
    m_tcp = modbus_new_tcp("127.0.0.1", 502);
    if (!m_rtu || !m_tcp)
        return false;
    // The RTU context reads requests from and writes replies to this socket; its other end,
    // m_rtuFeed[0], is ours.
    modbus_set_socket(m_rtu, m_rtuFeed[1]);
    // The whole frame is already waiting when libmodbus reads it.
    modbus_set_byte_timeout(m_rtu, 0, 20000);
    // The RTU frame is already buffered, so it gets 20 ms between bytes and 0.2 s to start; a TCP
    // request gets 1 s to start and 0.5 s between bytes.
    modbus_set_indication_timeout(m_rtu, 0, 200000);
    modbus_set_byte_timeout(m_tcp, 0, 500000);
    modbus_set_indication_timeout(m_tcp, 1, 0);
    return true;
}

int ModbusEngine::HeaderLength(SimLinkKind link) const
{
    return modbus_get_header_length(Context(link));
}

int ModbusEngine::DecodeRtu(const std::vector<uint8_t>& frame, uint8_t slave, uint8_t* req)
{
    Captured(m_rtuFeed[0]); // nothing stale on either end
    Captured(m_rtuFeed[1]);
    // The slave address set here is the one libmodbus checks the frame's address against.
    modbus_set_slave(m_rtu, slave);
    WriteAll(m_rtuFeed[0], frame.data(), frame.size());
    const int rc = modbus_receive(m_rtu, req);
    Captured(m_rtuFeed[1]); // what libmodbus did not take belongs to no request
    // Both zero and an error come out as -1.
    return rc > 0 ? rc : -1;
}

int ModbusEngine::ReceiveTcp(int fd, uint8_t* req)
{
    // The connection is lent only for this call; resetting to -1 keeps the context from referring
    // to a socket that may be closed later.
    modbus_set_socket(m_tcp, fd);
    const int rc = modbus_receive(m_tcp, req);
    modbus_set_socket(m_tcp, -1);
    return rc > 0 ? rc : -1;
}

std::vector<uint8_t> ModbusEngine::Captured(int fd)
{
    std::vector<uint8_t> bytes;
    uint8_t buffer[512];
    // Reads until the nonblocking descriptor has nothing more (EAGAIN) or fails, returning what
    // came, possibly nothing.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.insert(bytes.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return bytes;
    }
}

std::vector<uint8_t> ModbusEngine::Reply(SimLinkKind link, const uint8_t* req, int length, _modbus_mapping_t* mapping)
{
    modbus_t* ctx = Context(link);
    // Only TCP needs its socket switched; the RTU context already writes to its feed pair, so the
    // reply is read back from our end of either pair.
    if (link == SimLinkKind::Tcp)
        modbus_set_socket(ctx, m_tcpCapture[1]);
    modbus_reply(ctx, req, length, mapping);
    if (link == SimLinkKind::Tcp)
        modbus_set_socket(ctx, -1);
    return Captured(link == SimLinkKind::Rtu ? m_rtuFeed[0] : m_tcpCapture[0]);
}

std::vector<uint8_t> ModbusEngine::ReplyException(SimLinkKind link, const uint8_t* req, uint8_t code)
{
    modbus_t* ctx = Context(link);
    if (link == SimLinkKind::Tcp)
        modbus_set_socket(ctx, m_tcpCapture[1]);
    modbus_reply_exception(ctx, req, code);
    if (link == SimLinkKind::Tcp)
        modbus_set_socket(ctx, -1);
    return Captured(link == SimLinkKind::Rtu ? m_rtuFeed[0] : m_tcpCapture[0]);
}
