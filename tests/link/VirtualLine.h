#pragma once
// A serial line with a board on it, in virtual time: the program's clock is the
// line's, and a wait on the line moves the time on to the next byte's arrival or
// to the wait's end, so a test tells to the millisecond how long an exchange
// took without waiting for it. Bytes travel at the line's rate (10 bits a byte
// at 115200 baud); the board answers its requests in turn, each reply after a
// latency of its own; an echoing line hands back every byte sent at once.
#include "platform/Clock.h"
#include "tests/support/LineInMemory.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class VirtualTime : public Clock {
public:
    uint64_t nowUs = 1'000'000;
    uint32_t TickMs() override { return uint32_t(nowUs / 1000); }
    void Sleep(uint32_t ms) override { nowUs += uint64_t(ms) * 1000; }
    double Ms() const { return double(nowUs) / 1000.0; }
};

class VirtualLine : public LineInMemory {
public:
    using Bytes = std::vector<uint8_t>;
    // What the board sends for a request: frames, each some milliseconds after
    // the one before (the first after the request has come whole, or after the
    // board has done with the request before). Noise comes onto the line some
    // milliseconds after the request has come whole, whatever the board does.
    struct Send {
        int afterMs = 0;
        Bytes bytes;
        bool noise = false;
    };
    using Board = std::function<std::vector<Send>(const Bytes& request, int index)>;

    explicit VirtualLine(VirtualTime& time) : m_time(time) {}

    Board board;            // index: 0 for the first request written
    bool echo = false;      // the line hands back every byte sent
    uint64_t byteUs = 87;   // 10 bits at 115200 baud

    struct Sent {
        double atMs;
        Bytes frame;
    };
    std::vector<Sent> written;

    bool Write(const uint8_t* buffer, uint32_t n) override
    {
        if (!m_open)
            return false;
        const Bytes frame(buffer, buffer + n);
        const int index = int(written.size());
        written.push_back({m_time.Ms(), frame});
        const uint64_t sentUs = m_time.nowUs + n * byteUs;
        if (echo)
            Arrive(m_time.nowUs, frame);
        if (!board)
            return true;
        uint64_t at = std::max(sentUs, m_busyUntilUs);
        for (const Send& s : board(frame, index)) {
            if (s.noise) {
                Arrive(sentUs + uint64_t(s.afterMs) * 1000, s.bytes);
                continue;
            }
            at += uint64_t(s.afterMs) * 1000;
            Arrive(at, s.bytes);
            at += s.bytes.size() * byteUs;
            m_busyUntilUs = at;
        }
        return true;
    }
    int Receive(uint8_t* buffer, uint32_t n, int timeoutMs) override
    {
        if (!m_open)
            return -1;
        if (n == 0)
            return 0;
        const uint64_t end = m_time.nowUs + uint64_t(std::max(timeoutMs, 0)) * 1000;
        if (m_input.empty() || m_input.front().atUs > m_time.nowUs) {
            if (m_input.empty() || m_input.front().atUs > end) {
                m_time.nowUs = end;
                return 0;
            }
            m_time.nowUs = m_input.front().atUs;
        }
        uint32_t got = 0;
        while (got < n && !m_input.empty() && m_input.front().atUs <= m_time.nowUs) {
            buffer[got++] = m_input.front().byte;
            m_input.pop_front();
        }
        return int(got);
    }
    void Purge(bool input, bool) override
    {
        if (input)
            while (!m_input.empty() && m_input.front().atUs <= m_time.nowUs)
                m_input.pop_front();
    }
    void DelaymSec(int ms) override { m_time.nowUs += uint64_t(ms) * 1000; }

    // Bytes that come onto the line from elsewhere (noise), from the given time on.
    void Arrive(uint64_t atUs, const Bytes& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const uint64_t t = atUs + (i + 1) * byteUs;
            const auto pos = std::upper_bound(m_input.begin(), m_input.end(), t,
                                              [](uint64_t v, const Byte& b) { return v < b.atUs; });
            m_input.insert(pos, Byte{t, bytes[i]});
        }
    }

private:
    struct Byte {
        uint64_t atUs;
        uint8_t byte;
    };
    VirtualTime& m_time;
    std::deque<Byte> m_input;
    uint64_t m_busyUntilUs = 0;
};
