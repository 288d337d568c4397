#pragma once
// The QMZ board's event history in its NVRAM, seen through the memory window:
// 320 records of 8 bytes as a ring at 0x210600..0x210FFF (u8 day, u8 month,
// u16 year little-endian, u8 seconds, u8 minutes, u8 hours, u8 event code;
// code 0 = empty slot, 1..63 alarms, 64..127 warnings, 128..255 states) and
// the newest record index + 1 as a u16 at 0x2104FC. Writing 0x8000 to
// register 0x401F clears the ring (every record and the index).
#include "sim/SimUnit.h"

#include <cstdint>

class SimMemoryWindow;

struct SimEvent {
    uint8_t day = 0, month = 0;
    uint16_t year = 0;
    uint8_t seconds = 0, minutes = 0, hours = 0;
    uint8_t code = 0;
};

constexpr uint32_t kSimEventNewest = 0x2104FC;
constexpr uint32_t kSimEventRing = 0x210600;
constexpr int kSimEventSlots = 320;
constexpr int kSimEventSize = 8;

void StoreEvent(SimMemoryWindow& memory, int slot, const SimEvent& event);

class SimEventRing : public RegisterBehaviour {
public:
    static constexpr uint16_t kClearRegister = 0x401F;
    static constexpr uint16_t kClearCommand = 0x8000;

    explicit SimEventRing(SimMemoryWindow* memory) : m_memory(memory) {}
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;
    int Clears() const { return m_clears; }

private:
    SimMemoryWindow* m_memory;
    int m_clears = 0;
};

// A ring with the events of a few working days, and its clear register.
void AttachEventRing(SimUnit& unit);
