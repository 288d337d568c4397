/*
 * Seeds the QMZ NVRAM event ring with five days of events and installs a behaviour on register
 * 0x401F. Writing 0x8000 there zeroes every ring record and the newest index, then sets the
 * register back to 0. AttachEventRing does nothing when the unit has no SimMemoryWindow.
 */
#include "sim/EventRing.h"

#include "sim/MemoryWindow.h"

#include <memory>

void StoreEvent(SimMemoryWindow& memory, int slot, const SimEvent& e)
{
    // Each slot is 8 bytes; slot 3 starts at 0x210618.
    const uint32_t at = kSimEventRing + uint32_t(kSimEventSize * slot);
    memory.Store(at, 1, e.day);
    memory.Store(at + 1, 1, e.month);
    memory.Store(at + 2, 2, e.year);
    memory.Store(at + 4, 1, e.seconds);
    memory.Store(at + 5, 1, e.minutes);
    memory.Store(at + 6, 1, e.hours);
    memory.Store(at + 7, 1, e.code);
}

void SimEventRing::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Only a write that covers 0x401F and leaves 0x8000 in it clears the ring; any other value
    // simply stays in the register.
    if (first > kClearRegister || first + count <= kClearRegister || unit.Get(kClearRegister) != kClearCommand)
        return;
    m_memory->ClearRange(kSimEventRing, size_t(kSimEventSlots * kSimEventSize));
    m_memory->ClearRange(kSimEventNewest, 2);
    // Setting the register back to 0 lets a later write of 0x8000 clear the ring again, and each
    // clear is counted.
    unit.Set(kClearRegister, 0);
    ++m_clears;
}

void AttachEventRing(SimUnit& unit)
{
    SimMemoryWindow* memory = unit.FindBehaviour<SimMemoryWindow>();
    if (!memory)
        return;
    // Each morning the machine is switched on (state 128), runs (129) and
    // meets now and then a warning or an alarm.
    int slot = 0;
    // Five days of five events each fill slots 0..24, so the stored newest index + 1 is 25.
    for (uint8_t day = 4; day <= 8; ++day) {
        const SimEvent events[] = {
            {day, 3, 2024, 12, 58, 7, 128},
            {day, 3, 2024, 40, 2, 8, 129},
            {day, 3, 2024, 5, uint8_t(10 + day), 10, uint8_t(64 + day)},
            {day, 3, 2024, 33, 47, 11, uint8_t(day)},
            {day, 3, 2024, 0, 30, 17, 130},
        };
        for (const SimEvent& e : events)
            StoreEvent(*memory, slot++, e);
    }
    memory->Store(kSimEventNewest, 2, uint32_t(slot));
    unit.AddBehaviour(SimEventRing::kClearRegister, SimEventRing::kClearRegister,
                      std::make_shared<SimEventRing>(memory));
}
