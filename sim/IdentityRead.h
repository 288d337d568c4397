#pragma once
// A board whose firmware identification text (16 registers at 0x4088) cannot
// be read: while switched on, every read that touches it is answered with
// exception 4 (server failure). The other identification registers still read.
#include "sim/SimUnit.h"

class SimIdentityRead : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 0x4088;
    static constexpr uint16_t kLast = 0x4097;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;

    void SetUnreadable(bool on) { m_unreadable = on; }
    bool Unreadable() const { return m_unreadable; }

private:
    bool m_unreadable = false;
};
