#pragma once
// The boot code's side of a firmware update, on the block-transfer command
// register 0x4063 (beside the block-transfer areas, which store the image):
//   - the open of the firmware area (0x0101) erases the firmware; a board whose
//     boot code talks at 57600 baud switches its serial line to that rate with
//     it (the reply to the open is lost when the request came at another rate;
//     from then on only frames sent at 57600 are understood);
//   - the end command of the firmware area (0x0100) is answered, then the board
//     restarts: for the restart time it answers nothing, then it runs the new
//     firmware (boot mode off) and its line takes any rate again.
// Which boards switch: kxr and qmz; zdt, yzk and xol00ct keep the line's rate.
// The restart takes 2 s, 6 s on the boards whose new firmware is activated
// after the restart (zdt, yzk, qmz).
#include "sim/SimUnit.h"

class SimFirmwareBoot : public RegisterBehaviour {
public:
    static constexpr uint16_t kCommand = 0x4063;
    static constexpr int kBootBaud = 57600;
    static constexpr int kRestartMs = 2000;
    static constexpr int kRestartWithActivationMs = 6000;

    SimFirmwareBoot(bool switchesSpeed, int restartMs);

    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    bool SwitchesSpeed() const { return m_switchesSpeed; }
    void SetSwitchesSpeed(bool on) { m_switchesSpeed = on; }
    // 0: the board restarts at once (it answers the next request).
    void SetRestartMs(int ms) { m_restartMs = ms; }
    int RestartMs() const { return m_restartMs; }
    // How many firmware opens and restarts the board has seen.
    int Erases() const { return m_erases; }
    int Restarts() const { return m_restarts; }

private:
    bool m_switchesSpeed;
    int m_restartMs;
    bool m_erased = false;
    int m_erases = 0;
    int m_restarts = 0;
};

// Attaches it as the unit's board type says (see above).
void AttachFirmwareBoot(SimUnit& unit);
