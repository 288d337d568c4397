#pragma once
// A serial line in memory: what is written is kept, replies come from a
// script, and every wait is recorded instead of taken.
#include "tests/support/LineInMemory.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class ScriptedSerialLine : public LineInMemory {
public:
    using Bytes = std::vector<uint8_t>;
    // Called with each frame written; what it returns arrives on the line.
    std::function<Bytes(const Bytes&)> respond;
    // At most this many bytes per Receive (0: as many as asked).
    uint32_t chunk = 0;

    std::vector<Bytes> written;
    std::vector<int> waits;   // the time-out of every Receive, in order
    std::vector<int> pauses;  // every DelaymSec
    std::deque<uint8_t> input;

    bool Write(const uint8_t* buffer, uint32_t n) override
    {
        if (!m_open)
            return false;
        written.emplace_back(buffer, buffer + n);
        if (respond) {
            const Bytes reply = respond(written.back());
            input.insert(input.end(), reply.begin(), reply.end());
        }
        return true;
    }
    int Receive(uint8_t* buffer, uint32_t n, int timeoutMs) override
    {
        if (!m_open)
            return -1;
        waits.push_back(timeoutMs);
        uint32_t take = std::min<uint32_t>(n, uint32_t(input.size()));
        if (chunk != 0)
            take = std::min(take, chunk);
        for (uint32_t i = 0; i < take; ++i) {
            buffer[i] = input.front();
            input.pop_front();
        }
        return int(take);
    }
    void Purge(bool in, bool) override
    {
        if (in)
            input.clear();
    }
    void DelaymSec(int ms) override { pauses.push_back(ms); }
};
