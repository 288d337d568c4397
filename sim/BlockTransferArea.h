#pragma once
// The board's block-transfer registers (0x4040-0x4064) over its storage areas:
// firmware (0x01), application (0x02), configuration block (0x04), task data
// (0x08) and message table (0x10).
//
// The command register 0x4063 takes area << 8 | operation; the board does the
// operation before the write is answered (an open may take an erase delay):
//   0x01 open: erases the area (a firmware open also takes the offset registers
//        as the image length it was told); the status 0x4064 then reads area << 8;
//   0x02 write block: the block length 0x4062 (registers) of the data window
//        0x4040.. go to the area at the offset 0x4060-0x4061, which the board
//        advances; with a told length, a block that stops one byte short of it
//        takes that last byte too (an odd image);
//   0x04 read block: the next block length registers of the area into the
//        window, the offset advanced; a first read opens the area for reading;
//   0x00 end: closes the area.
// A block command for an area that is not open, or to an unknown area, is
// refused with an exception. Task data (0x08) only has the open, which clears
// the task performance data (onClearTaskData).
//
// Faults: the next n opens leave the area not ready (kAlways: every one), and
// every block command after the k-th block of a transfer is refused. An erase
// delay makes each open answer late, a block delay each block write (a board
// that programs its flash slowly).
#include "sim/SimUnit.h"

#include <functional>
#include <map>

class SimBlockTransfer : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 0x4040;
    static constexpr uint16_t kLast = 0x4064;
    static constexpr int kAlways = -1; // SetNotReadyOpens: every open
    static constexpr int kNever = -1;  // FailAfterBlocks: no block fails

    struct Area {
        std::vector<uint8_t> data; // what the area holds, up to the last byte written
        size_t capacity = 0;
        uint8_t erased = 0xFF;     // the value of bytes not written since the erase
        uint32_t toldLength = 0;   // the offset registers at the open (firmware)
        int opens = 0;
        int ends = 0;
        int blocksWritten = 0;
        int blocksRead = 0;
    };

    SimBlockTransfer();

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    const Area* Find(uint8_t area) const;
    void SetData(uint8_t area, std::vector<uint8_t> data);
    // The area open now (0: none) and whether it is ready.
    uint8_t OpenArea() const { return m_open; }
    bool Ready() const { return m_ready; }

    void SetEraseDelayMs(int ms) { m_eraseDelayMs = ms; }
    void SetBlockDelayMs(int ms) { m_blockDelayMs = ms; }
    void SetNotReadyOpens(int n) { m_notReadyOpens = n; }
    void FailAfterBlocks(int k) { m_failAfterBlocks = k; }
    void SetClearTaskDataHook(std::function<void()> hook) { m_clearTaskData = std::move(hook); }

private:
    void Open(SimUnit& unit, uint8_t area);
    void WriteBlock(SimUnit& unit, Area& area);
    void ReadBlock(SimUnit& unit, Area& area);

    std::map<uint8_t, Area> m_areas;
    uint8_t m_open = 0;
    bool m_ready = false;
    int m_blocksThisTransfer = 0;
    int m_eraseDelayMs = 0;
    int m_blockDelayMs = 0;
    int m_notReadyOpens = 0;
    int m_failAfterBlocks = kNever;
    std::function<void()> m_clearTaskData;
};
