/*
 * Fills a memory window with the task table. Each task's status entry and performance entry are
 * written as little-endian u16 fields: five tasks are running and the rest are killed.
 */
#include "sim/TaskBlocks.h"

#include "sim/MemoryWindow.h"

namespace {

constexpr uint32_t kStatusEntrySize = 4;
constexpr uint32_t kPerfEntrySize = 32;

// What a program of five tasks shows after a while.
const SimTask kRunningTasks[] = {
    {1, 1, 3, 27, 7, 6},
    {3, 2, 12, 95, 40, 38},
    {2, 3, 1, 7, 2, 2},
    {3, 4, 0xFFFF, 0, 0, 0},
    {1, 5, 50, 65534, 310, 120},
};

} // namespace

void StoreSimTask(SimMemoryWindow& memory, int task, const SimTask& data)
{
    // Task 2, for example, has its status entry at 0x300008 and its performance entry at 0x310040.
    const uint32_t status = kSimTaskStatusAddress + uint32_t(task) * kStatusEntrySize;
    const uint32_t perf = kSimTaskPerfAddress + uint32_t(task) * kPerfEntrySize;
    // The first u16 of a status entry is always written as zero.
    memory.Store(status, 2, 0);
    memory.Store(status + 2, 2, data.state);
    memory.Store(perf + 8, 2, data.priority);
    memory.Store(perf + 14, 2, data.minTime);
    memory.Store(perf + 16, 2, data.maxTime);
    memory.Store(perf + 18, 2, data.avgTime);
    memory.Store(perf + 20, 2, data.curTime);
}

void AttachTaskBlocks(SimUnit& unit)
{
    SimMemoryWindow* memory = unit.FindBehaviour<SimMemoryWindow>();
    // A unit without a memory window gets no task blocks.
    if (!memory)
        return;
    for (int t = 0; t < kSimTaskCount; ++t) {
        const bool running = t < int(std::size(kRunningTasks));
        // Tasks 5..63 take the defaults of SimTask: state 0 and a minimum of 0xFFFF.
        StoreSimTask(*memory, t, running ? kRunningTasks[t] : SimTask{});
    }
}
