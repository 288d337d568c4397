#pragma once
// A labelling machine run by a KXR board: four labelling heads and a three-roll
// unit whose settings live in register blocks 0x3300 + 0x80 u (32-bit values,
// the high half first), the presence word 0x3701, the separator registers
// 0x3702/0x3711/0x3713, the command word 0x3730 (1 = factory defaults, 0x8000 =
// alarm reset), the apply registers 0x3731 + u and the eject registers
// 0x3738 + head - 1 (both cleared once taken), and the live state the panel's
// Debug page reads: machine state and alarm words (program variables 4, 2 and
// 6, i.e. registers 8, 4 and 12), the CAN nodes 0x3720, drive data at
// 0x6100 + 5 u and 0x6000 + 8 u, the manual words 0x6168/0x6169 and the remote
// I/O 0x6138/0x6139.
#include "sim/SimUnit.h"

class SimLabellingMachine : public RegisterBehaviour {
public:
    static constexpr uint16_t kSettingsFirst = 0x3300;
    static constexpr uint16_t kSettingsLast = 0x373F;
    static constexpr uint16_t kCommand = 0x3730;
    static constexpr uint16_t kApplyFirst = 0x3731;
    static constexpr uint16_t kEjectFirst = 0x3738;
    static constexpr uint16_t kDebugStart = 0x6128;

    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // Factory settings: every unit present and filled with its defaults.
    static void FactoryDefaults(SimUnit& unit);
    // A running machine with two alarms and live drive data.
    static void LiveState(SimUnit& unit);
    // The machine state and alarm words, as the board program keeps them.
    static void SetMachine(SimUnit& unit, uint32_t state, uint32_t alarmsA, uint32_t alarmsB);

    int applied[5] = {};  // apply writes taken, per unit
    int ejected[4] = {};  // eject writes taken, per head
    int debugStarts = 0;
};

void AttachLabellingMachine(SimUnit& unit);
