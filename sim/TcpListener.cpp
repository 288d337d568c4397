/*
 * Owns a loopback listening socket and the accepted connections as raw descriptors, all of which
 * the destructor closes. Listen comes first, and Accept adds a connection to the list. Send on
 * failure, and Drop, remove a connection from the list and close it.
 */
#include "sim/TcpListener.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

TcpListener::~TcpListener()
{
    for (int fd : m_connections)
        ::close(fd);
    if (m_listen >= 0)
        ::close(m_listen);
}

bool TcpListener::Listen(int port)
{
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        return false;
    const int yes = 1;
    // SO_REUSEADDR lets a restarted simulator bind the same port again at once.
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 8) != 0) {
        ::close(m_listen);
        // The descriptor is reset to -1 so that the destructor does not close it a second time.
        m_listen = -1;
        return false;
    }
    socklen_t len = sizeof addr;
    // With port 0 the kernel picks the port, and reading it back here makes Port() report it.
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    return true;
}

void TcpListener::Accept()
{
    const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    // A failed accept is ignored, and the listener stays open.
    if (fd < 0)
        return;
    const int yes = 1;
    // Nagle is switched off, so each short reply goes out without waiting for more data.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    m_connections.push_back(fd);
}

void TcpListener::Drop(int fd)
{
    const auto it = std::find(m_connections.begin(), m_connections.end(), fd);
    // An unknown descriptor is ignored, so dropping twice never closes a number that has been
    // reused.
    if (it == m_connections.end())
        return;
    m_connections.erase(it);
    ::close(fd);
}

void TcpListener::Send(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL keeps a peer that has hung up from raising SIGPIPE. send may take only part
        // of the bytes, hence the loop.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Any error or zero-byte send drops the connection and erases it from Connections(),
            // which callers iterating that list must allow for.
            Drop(fd);
            return;
        }
        done += size_t(n);
    }
}
