#pragma once
#include <QString>

#include <cstdint>
#include <functional>

// The board clock window's logic (the window: Rtc.h, TRTC_Form).
// The board's real-time clock, without its window: one-register reads and
// writes of unit BoardNodeId.

constexpr uint16_t kRtcFlagsRegister = 0x3098;   // bit 0 NVRAM present, bit 1 battery present, bit 4 battery low
constexpr uint16_t kRtcControlRegister = 0x3099; // 128 while the clock is being set, 0 afterwards
constexpr uint16_t kRtcSecondsRegister = 0x309A;
constexpr uint16_t kRtcMinutesRegister = 0x309B;
constexpr uint16_t kRtcHoursRegister = 0x309C;
constexpr uint16_t kRtcDayRegister = 0x309D;
constexpr uint16_t kRtcMonthRegister = 0x309E;   // 1..12
constexpr uint16_t kRtcYearRegister = 0x309F;    // the full year
constexpr uint16_t kRtcSetMode = 128;
constexpr uint16_t kRtcRunMode = 0;

// What the three flag boxes show.
struct RtcFlags {
    bool batteryLow = false;
    bool noBattery = false;
    bool noNvram = false;
};
RtcFlags DecodeRtcFlags(uint16_t flags);

// The clock's registers in the order a live tick reads them: flags, seconds,
// minutes, hours, day, month, year.
constexpr uint16_t kRtcReadOrder[] = {kRtcFlagsRegister, kRtcSecondsRegister, kRtcMinutesRegister,
                                      kRtcHoursRegister, kRtcDayRegister, kRtcMonthRegister,
                                      kRtcYearRegister};

// One live tick: reads each register of kRtcReadOrder with its own ReadRegs
// and hands it to shown at once, so a failure leaves what was read before it
// shown. 0 ok, 1 at the first failed read.
int ReadRtc(const std::function<void(uint16_t reg, uint16_t value)>& shown);

// "%02d" of a time or day register.
QString RtcFieldText(uint16_t value);
// The month box's item for a month register: 0..11, or -1 (no selection) for
// anything outside 1..12.
int RtcMonthItem(uint16_t month);

// The values that Change writes.
struct RtcSetting {
    uint16_t seconds = 0;
    uint16_t minutes = 0;
    uint16_t hours = 0;
    uint16_t day = 1;
    uint16_t month = 1;
    uint16_t year = 2000;
};

// The window's fields as typed. monthItem is the month box's selection (-1: none).
struct RtcFieldTexts {
    QString hours, minutes, seconds, day, year;
    int monthItem = -1;
};

// Checks all six fields before anything is written: each must be a decimal
// number in its range (hours 0..23, minutes and seconds 0..59, day 1..31, year
// 1..9999); no month selected gives month 1. False with the reason in error.
bool ParseRtcFields(const RtcFieldTexts& fields, RtcSetting& setting, QString& error);

// Change: 0x3099 := 128, seconds, minutes, hours, day, month and year, then
// 0x3099 := 0, one WriteRegs of one register each, stopping at the first
// failure. After a failure 0x3099 := 0 is still tried once, so that the board's
// clock is not left in set mode. 0 ok, 1 a write failed.
int WriteRtc(const RtcSetting& setting);
