#pragma once
// The simulator's TCP side: a listening socket on 127.0.0.1 and the connections
// it accepted. Only loopback: the simulated board is never reachable from outside.
#include <cstdint>
#include <vector>

class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // port 0: any free port.
    bool Listen(int port);
    uint16_t Port() const { return m_port; }
    int ListenFd() const { return m_listen; }
    const std::vector<int>& Connections() const { return m_connections; }
    void Accept();
    void Drop(int fd);
    void Send(int fd, const std::vector<uint8_t>& bytes);

private:
    int m_listen = -1;
    uint16_t m_port = 0;
    std::vector<int> m_connections;
};
