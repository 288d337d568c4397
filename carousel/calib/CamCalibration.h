#pragma once
#include <QString>

#include <cstdint>

// The registers of the carousel's two calibration procedures. The board runs
// them; the window starts one, shows the state the board reports and ends it.
constexpr uint16_t kCamInhibitBus = 0x60D8;       // PLC bus refresh inhibit, 1 = inhibited
constexpr uint16_t kCamZeroCommand = 0x60DD;      // machine zero: 1 start, 2 store, 0xFFFF abort
constexpr uint16_t kCamZeroState = 0x60DE;        // machine-zero state
constexpr uint16_t kCamCarouselPosition = 0x6051; // hundredths of a degree
constexpr uint16_t kCamAbsEncState = 0x6197;      // absolute-encoder calibration state
constexpr uint16_t kCamAbsEncActual = 0x6198;     // absolute encoder actual value
constexpr uint16_t kCamIncEncActual = 0x6199;     // incremental encoder actual value
constexpr uint16_t kCamAbsEncCommandBit = 1u << 2; // in the command word 0x6000

constexpr uint16_t kCamZeroStart = 1;
constexpr uint16_t kCamZeroStore = 2;
constexpr uint16_t kCamZeroAbort = 0xFFFF;
// The machine-zero state in which the board waits for the store.
constexpr uint16_t kCamZeroStoreAsked = 2;
// The largest carousel position that can be stored as the zero.
constexpr int kCamLargestZeroPosition = 36000;

constexpr int kCamZeroCalibStates = 4;
constexpr int kCamAbsEncCalibStates = 13;
extern const char* const CamZeroCalibText[kCamZeroCalibStates];
extern const char* const CamAbsEncCalibText[kCamAbsEncCalibStates];

// The text of a state the board reports; "Undefined!" for a value past the table.
QString ZeroCalibStateText(uint32_t state);
QString AbsEncCalibStateText(uint32_t state);

// True when the carousel position register's value can be stored as the zero.
bool ZeroPositionStorable(uint32_t position);
// The carousel position as the window shows it: degrees with two decimals.
QString CarouselPositionText(uint32_t position);
