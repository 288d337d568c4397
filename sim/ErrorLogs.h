#pragma once
// The board's error log: its last errors with their program position and time
// stamp.
//
// The KXR family and XOL00CT boards show it in 66 holding registers from
// 0x4020, read in one request: a little-endian byte image in wire order (byte
// 2i = high byte of register i): u16 newest record index + 1, two reserved
// bytes, then 8 records of 16 bytes (u32 position, u16 error code, u16 position
// kind (0 source line, else address), u8 day, u8 month, u16 year, u8 seconds,
// u8 minutes, u8 hours, u8 reserved). A board of older firmware answers only
// 34 registers (a longer read is refused with an exception): 8 packed u32
// entries (bits 0-23 position, 24-30 error code, bit 31 address) at bytes
// 0..31 and the newest entry index + 1 in byte 64. The image overlays the
// block-transfer registers from 0x4040 on: whatever they held before the log
// was read is back for the next request that touches them.
//
// The QMZ board keeps 16 such records in its NVRAM, seen through the memory
// window: u16 newest index + 1 at 0x2104FE, the records at 0x210500..0x2105FF.
#include "sim/SimUnit.h"

#include <array>
#include <cstdint>
#include <vector>

class SimMemoryWindow;

struct SimErrorEntry {
    uint32_t position = 0;
    uint16_t code = 0;      // 0: an empty slot
    uint16_t kind = 0;      // 0 source line, else code address
    uint8_t day = 0, month = 0;
    uint16_t year = 0;
    uint8_t seconds = 0, minutes = 0, hours = 0;
};

// The 16-byte record.
std::vector<uint8_t> EncodeErrorRecord(const SimErrorEntry& entry);

class SimErrorLogRegisters : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 0x4020;
    static constexpr uint16_t kLast = 0x4064;  // as far as the registers it overlays
    static constexpr int kRecords = 8;
    static constexpr int kCurrentCount = 66;
    static constexpr int kOlderCount = 34;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;

    void SetEntry(int slot, const SimErrorEntry& entry) { m_entries.at(size_t(slot)) = entry; }
    // The value the board keeps as newest index + 1 (any value, to play a broken log).
    void SetNewest(uint16_t newestPlusOne) { m_newest = newestPlusOne; }
    void SetOlderFirmware(bool older) { m_older = older; }

    // The register image as the board shows it.
    std::vector<uint8_t> Image() const;

private:
    void Restore(SimUnit& unit);

    std::array<SimErrorEntry, kRecords> m_entries{};
    uint16_t m_newest = 0;
    bool m_older = false;
    std::vector<uint8_t> m_overlaid; // the registers the image covered, until they are given back
};

// QMZ: writes record slot (0..15) and the newest index + 1 into the NVRAM.
constexpr uint32_t kSimQmzErrorNewest = 0x2104FE;
constexpr uint32_t kSimQmzErrorRecords = 0x210500;
constexpr int kSimQmzErrorSlots = 16;
void StoreQmzError(SimMemoryWindow& memory, int slot, const SimErrorEntry& entry);

// A few errors since the last start-up, in the form of the board type.
void AttachErrorLogRegisters(SimUnit& unit);
void FillQmzErrorLog(SimUnit& unit);
