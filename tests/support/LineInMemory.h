#pragma once
// What every serial line of the tests shares: opened by name and rate, always
// with success (the rate it was opened at is kept), closed at will.
#include "link/SerialLine.h"

#include <cstdint>

class LineInMemory : public SerialLine {
public:
    bool Open(const QString&, uint32_t baud) override
    {
        openedAt = baud;
        m_open = true;
        return true;
    }
    bool Close() override
    {
        m_open = false;
        return true;
    }
    bool IsOpen() const override { return m_open; }

    uint32_t openedAt = 0;

protected:
    bool m_open = false;
};
