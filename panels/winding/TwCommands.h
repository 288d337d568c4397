#pragma once
#include <QString>
#include <cstdint>
#include <set>
#include <utility>

// The thread-winding head's live commands and the words its status windows
// show, on the open link, to unit CurrentUnit. Each command returns 0, or 1
// when an exchange failed.

// The head command word last sent (registers 76..77).
extern uint32_t TwCommandWord;
// The head status (66..67) and alarm (68..69) words of the last poll.
extern uint32_t TwHeadStatus;
extern uint32_t TwHeadAlarms;
// Drive and error registers of the additional drives 5..10 (index drive - 5).
constexpr int kTwDrives = 6;
extern uint32_t DrvDriveRegister[kTwDrives];
extern uint32_t DrvErrorRegister[kTwDrives];
// Start-up values of all of them (for tests).
void ResetTwCommandState();

// Command word bases.
constexpr uint32_t kTwIdle = 0;
constexpr uint32_t kTwRun = 4;
constexpr uint32_t kTwAlarmReset = 0x8000;

// base | rotation << 14 | winding mode << 8 | FF SX << 7 | FF DX << 13.
uint32_t BuildTwCommandWord(uint32_t base, int rotation, int windingMode, bool ffSx, bool ffDx);
// Builds the word into TwCommandWord and writes it to 76..77.
int SendTwCommand(uint32_t base, int rotation, int windingMode, bool ffSx, bool ffDx);
// Writes an M1 command code to 78..79.
int SendM1Command(uint32_t code);

// The value with one bit set or cleared; clearing touches that bit only.
uint32_t WithCommandBit(uint32_t value, int bit, bool on);
// Read-modify-write of one bit of the head command (64..65).
int SetHeadCommandBit(int bit, bool on);
// The same on drive n's command register (drives 5..8; others do nothing, 0).
int SetDriveCommandBit(int drive, int bit, bool on);
// First register of drive n (5..8), or 0 for another drive.
uint16_t TwDriveBase(int drive);

// Drive command bits that stay set only while a button holds them down (the
// jogs, the alarm reset) and the moves' pulses. Every bit set through here is
// remembered until a clear of it went through, so a window that loses the
// user (a release, a hide, a deactivation, a close) clears whatever is still
// set and no drive is left jogging. Drives 9 and 10 have no registers: their
// bits are neither written nor remembered.
class TwHeldDriveBits {
public:
    // Sets the bit; it is remembered even when the write failed.
    int Press(int drive, int bit);
    // Clears the bit; forgotten once the clear went through.
    int Release(int drive, int bit);
    // Set, 100 ms, clear; a bit whose clear failed stays remembered.
    int Pulse(int drive, int bit);
    // Clears every remembered bit; 1 when a clear failed (those stay remembered).
    int ReleaseAll();
    bool Holds(int drive, int bit) const { return m_held.count({drive, bit}) != 0; }
    bool Empty() const { return m_held.empty(); }

private:
    std::set<std::pair<int, int>> m_held;
};

// Simulation flags (74..75): bits 1..4 from motors M1..M4, bits 5..8 from
// drives 5..8, every other bit as the board holds it.
uint32_t WithSimulationFlags(uint32_t value, const bool motors[4], const bool drives[4]);
int WriteSimulationFlags(const bool motors[4], const bool drives[4]);

// A value in upper-case hexadecimal, at least digits digits, and "H".
QString TwHexText(uint32_t value, int digits);

// A value in hundredths (divisor 100) or thousandths (1000) as a real in its
// shortest general form: "123.45", "-0.005", "1000000", "0".
QString TwScaledText(int32_t value, int divisor);

// The text of an M1 state ("<< Unknown >>" from 15 on).
QString TwM1StateText(uint32_t state);

// The service code that opens the XOL00 test panel: a setting (default
// "VONKEPA"); typed text matches when its upper-case form equals it. A code
// set empty matches nothing and is told as not configured.
QString TwServiceCode();
bool TwServiceCodeMatches(const QString& typed);
QString TwServiceCodeMissingText();

// The load-cell calibration guard number, a setting with a built-in value:
// false when the settings hold it in another form.
bool TwCalibrationGuard(uint32_t& guard);
QString TwCalibrationGuardMissingText();
// Writes the guard to 0x379C..0x379D.
int SendLoadCellCalibration(uint32_t guard);
