#pragma once
// The drive gains that the scope window shows, and the free-memory figure of
// its caption.
#include <QString>

#include <array>
#include <cstdint>

struct FdbParamEntry {
    const char* field; // the field's component name
    uint16_t reg;
    uint16_t count; // 1 or 2 registers
};

inline constexpr std::array<FdbParamEntry, 8> kFdbParamEntries{{
    {"FDB_KI", 0x2804, 2},
    {"FDB_KP", 0x2800, 2},
    {"FDB_KT", 0x2815, 1},
    {"FDB_KV", 0x2802, 2},
    {"FDB_KFFW_ACC", 0x280C, 2},
    {"FDB_KFFW_DEC", 0x280E, 2},
    {"FDB_KFBW_ACC", 0x281C, 2},
    {"FDB_KFBW_DEC", 0x281E, 2},
}};

using FdbGainTexts = std::array<QString, kFdbParamEntries.size()>;

// Reads the gains from unit in table order: each text "????" first, then its
// value ("%ld": a 32-bit value, first register high, is signed). 0, or 1 at
// the first failed read (the later texts stay "????").
int ReadFdbGains(uint8_t unit, FdbGainTexts& texts);

// The memory load in percent (0..100) from /proc/meminfo: 100 less the share
// of available memory; 0 when it cannot be read.
uint32_t MemoryLoadPercent();
// Another source of the memory load for MemoryLoadPercent (tests); nullptr
// goes back to /proc/meminfo.
void SetMemoryLoadSource(uint32_t (*source)());
// Parses the text of /proc/meminfo (for tests).
uint32_t MemoryLoadFromMeminfo(const QByteArray& text);
// "Motor Feedback Tuning (N % free mem)".
QString FdbCaption(uint32_t memoryLoad);
