#pragma once
// The carousel machine's live state as its KXR board shows it: the status
// registers are plain registers that tests set (machine status 0x6040, plate
// node mask 0x6062/0x6063 low word first, plate status 0x6041.. and 0x6052..,
// plate info 0x6100.., positions 0x6120.., label lengths 0x64D8.., carousel
// position 0x6051, dispenser mask 0x63AC/0x63AD, dispenser blocks 0x6380 + 8d,
// label counters 0x6910 + 2d high word first, vision 0x6140.., encoder pulse
// counters 0x6068..0x606B low word first ...). This behaviour adds
//  - while the machine is Online (bit 0 of 0x6040) the carousel turns: each
//    read of the carousel position or of the plate positions moves them on by
//    the time passed (the carousel one turn in 10 s, the present plates one
//    turn in 4 s);
//  - the counter resets of the status windows: 1 written to 0x648C clears the
//    encoder pulse counters, n (1..5) written to 0x6482 clears dispenser n's
//    label counter (the command registers keep what was written).
// AttachCarouselStatus also gives the board a running machine's state to show:
// twelve plates and two dispensers with the inverter on the network.
#include "sim/SimUnit.h"

#include <chrono>

class SimCarouselStatus : public RegisterBehaviour {
public:
    static constexpr uint16_t kMachineStatus = 0x6040;
    static constexpr uint16_t kCarouselPosition = 0x6051;
    static constexpr uint16_t kPlateNodes = 0x6062;
    static constexpr uint16_t kPulseCounters = 0x6068; // 4 registers
    static constexpr uint16_t kPlatePositions = 0x6120;
    static constexpr uint16_t kResetLabelCounter = 0x6482;
    static constexpr uint16_t kResetPulseCounter = 0x648C;
    static constexpr uint16_t kLabelCounters = 0x6910;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

private:
    void Turn(SimUnit& unit);

    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
};

// Hooks the behaviour on a carousel unit and fills in the demonstration state.
void AttachCarouselStatus(SimUnit& unit);
