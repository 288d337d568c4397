#pragma once
// The live command and status registers of the "tarvo" board's thread-winding
// head and its additional drives (32-bit values, two registers each, the first
// holding the high half):
//   64..65  head command: bit 0 power, bit 1 run (head status 66..67 bits 0
//           and 1 follow), bit 15 alarm reset (clears the alarm word 68..69
//           and status bit 15)
//   76..77  command word: copied to the received command word 4..5; the
//           status word 14..15 shows Init (bit 1), Idle (2) or Run (3) from
//           bit 2; bit 15 clears the alarms and the status word's bit 15
//   78..79  M1 command: codes 0..4, 10 and 11 become the M1 state 80..81
//   82..83  devices: the head (bit 2) and drives 5..8 (bits 5..8) present
//   drive n = 5..8 at B = 96 + 24 (n - 5): command B (bit 0 power, 1 enable,
//           2 jog forward, 3 jog backward, 4 go to position, 5 absolute
//           steps, 6 set actual position, 15 alarm reset); B+10 speed, B+12
//           position; the drive answers with its actual velocity B+14 and
//           position B+16 (moving on every read of it while it jogs), its
//           state B+18 (0 Ready, 1 Busy, 2 ACK, 9 Init, 15 Alarm), drive
//           register B+20 (0 running, 1 backward, 3 busy, 12 target reached)
//           and error register B+22 (cleared by an alarm reset). With its
//           simulation flag (bit n of 74..75) set it answers B+2 and B+4 as
//           its actual velocity and position.
#include "sim/SimUnit.h"

class SimTwLive : public RegisterBehaviour {
public:
    static constexpr uint16_t kFirst = 4;
    static constexpr uint16_t kLast = 96 + 4 * 24 - 1;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // Sets a drive's alarm (state bit 15) with an error register value.
    static void RaiseDriveAlarm(SimUnit& unit, int drive, uint32_t errors);
};

// Hooks the live registers on the unit, with their start-up values.
void AttachTwLive(SimUnit& unit);
