#pragma once
// The board's task blocks in its memory, as the memory window shows them:
// 64 status entries of 4 bytes at 0x300000 (the u16 at byte 2 is the
// scheduler state: 0 killed, 1 ready, 2 waiting for a signal, 3 waiting for a
// time-out) and 64 performance entries of 32 bytes at 0x310000 (u16 at byte 8
// the priority, at 14, 16, 18, 20 the minimum, maximum, average and current
// run time in 0.2 ms units; a minimum of 0xFFFF: never measured). All
// little-endian.
#include <cstdint>

class SimMemoryWindow;
class SimUnit;

struct SimTask {
    uint16_t state = 0;
    uint16_t priority = 0;
    uint16_t minTime = 0xFFFF;
    uint16_t maxTime = 0;
    uint16_t avgTime = 0;
    uint16_t curTime = 0;
};

constexpr uint32_t kSimTaskStatusAddress = 0x300000;
constexpr uint32_t kSimTaskPerfAddress = 0x310000;
constexpr int kSimTaskCount = 64;

// Writes task t's two entries into the memory.
void StoreSimTask(SimMemoryWindow& memory, int task, const SimTask& data);

// A running program of a few tasks (the others killed, never measured), in the
// memory window of a unit that has one.
void AttachTaskBlocks(SimUnit& unit);
