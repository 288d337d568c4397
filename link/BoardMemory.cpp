#include "link/BoardMemory.h"

#include "platform/settings/Settings.h"
#include "link/BlockTransfer.h"
#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "link/Exchange.h"
#include "platform/Clock.h"
#include "platform/Pump.h"

namespace {

constexpr uint32_t kPumpIntervalMs = 1000;

bool ValidWidth(uint16_t width) { return width == 1 || width == 2 || width == 4; }

void PutWord(uint8_t* wire, int index, uint16_t value)
{
    wire[2 * index] = uint8_t(value >> 8);
    wire[2 * index + 1] = uint8_t(value);
}

// Reads size bytes from address on, one word of width bytes after another
// through readWord(address, value) (0 = read), each value stored low byte
// first into dest; afterEach runs after every word.
template <class ReadWord>
int ReadWords(uint32_t address, uint16_t width, uint8_t* dest, size_t size, ReadWord&& readWord,
              const std::function<void()>& afterEach)
{
    for (size_t done = 0; done < size; done += width) {
        uint32_t value = 0;
        if (readWord(address + uint32_t(done), value) != 0)
            return 1;
        for (size_t i = 0; i < width && done + i < size; ++i)
            dest[done + i] = uint8_t(value >> (8 * i));
        if (afterEach)
            afterEach();
    }
    return 0;
}

} // namespace

int ReadBoardMem(uint8_t unit, uint32_t address, uint16_t width, uint32_t* out)
{
    if (!ValidWidth(width) || !out)
        return 1;
    uint8_t request[6];
    PutWord(request, 0, width);
    PutWord(request, 1, uint16_t(address >> 16));
    PutWord(request, 2, uint16_t(address));
    if (WriteRegs(unit, kRegMemWidth, 3, request) != 0)
        return 1;
    return ReadRegValue(unit, kRegMemValue, 2, *out) != 0 ? 1 : 0;
}

int WriteBoardMem(uint8_t unit, uint32_t address, uint16_t width, const uint32_t* value)
{
    if (!ValidWidth(width) || !value)
        return 1;
    uint8_t request[10];
    PutWord(request, 0, width);
    PutWord(request, 1, uint16_t(address >> 16));
    PutWord(request, 2, uint16_t(address));
    PutWord(request, 3, uint16_t(*value >> 16));
    PutWord(request, 4, uint16_t(*value));
    return WriteRegs(unit, kRegMemWidth, 5, request) != 0 ? 1 : 0;
}

int ReadBoardMemBlock(uint8_t unit, uint32_t address, uint16_t width, uint8_t* dest, size_t size,
                      const std::function<void()>& afterEach)
{
    if (!ValidWidth(width) || (!dest && size != 0))
        return 1;
    return ReadWords(address, width, dest, size,
                     [&](uint32_t at, uint32_t& value) { return ReadBoardMem(unit, at, width, &value); }, afterEach);
}

int ClearPerformanceData()
{
    const uint16_t command = BlockCommand(kAreaTaskData, kOpOpen);
    return WriteRegs(uint8_t(Settings.BoardNodeId), kRegBtCommand, 1, &command) != 0 ? 1 : 0;
}

// The width is written once, then each 32-bit word is its address and its
// value. Pumped messages may run another window's access through the same
// window with another width, so after a pump the width is written again
// before the next word.
int ReadPerformanceData(const std::function<void(int)>& advanceProgress)
{
    const uint8_t unit = uint8_t(Settings.BoardNodeId);
    constexpr uint16_t kWidth = 4;
    bool writeWidth = true;
    const auto readWord = [&](uint32_t address, uint32_t& value) {
        if (writeWidth && WriteRegs(unit, kRegMemWidth, 1, &kWidth) != 0)
            return 1;
        writeWidth = false;
        if (WriteRegs(unit, kRegMemAddress, 2, &address) != 0 || ReadRegValue(unit, kRegMemValue, 2, value) != 0)
            return 1;
        return 0;
    };
    uint32_t lastPump = TheClock().TickMs();
    const auto afterWord = [&] {
        if (advanceProgress)
            advanceProgress(kWidth);
        const uint32_t now = TheClock().TickMs();
        if (now - lastPump > kPumpIntervalMs) {
            lastPump = now;
            ProcessMessages();
            writeWidth = true;
        }
    };
    if (ReadWords(kTaskStatusAddress, kWidth, TaskStatusBlock, sizeof TaskStatusBlock, readWord, afterWord) != 0)
        return 1;
    return ReadWords(kTaskPerfAddress, kWidth, TaskPerfBlock, sizeof TaskPerfBlock, readWord, afterWord);
}
