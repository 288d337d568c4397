#pragma once
// The carousel program's two calibration procedures, as the board runs them.
//
// Machine zero (command 0x60DD, state 0x60DE, carousel position 0x6051 in
// hundredths of a degree):
//  - 1 written to 0x60DD starts it: state 1 ("wait two carousel turns") while
//    the carousel turns (each read of the state moves the position on by 45
//    degrees), then, after TurnReads() reads of the state, state 2 ("move the
//    carousel to zero");
//  - 2 stores the position as the master encoder offset when it is 0..36000
//    (state 0 again), else state 3 (not a valid carousel position);
//  - 0xFFFF aborts (state 0).
// Absolute encoder (bit 2 of the command word 0x6000, state 0x6197, absolute
// value 0x6198, incremental value 0x6199):
//  - the bit set starts it: state 1, then one step per read of the state: 2
//    when the machine is Online (bit 0 of 0x6040), 3 without an absolute
//    encoder, else 5 .. 10 (standstill, running, the two zero signals,
//    standstill, programming), 11 (completed) and 12 (waiting for the command
//    to end) while the bit stays set; the incremental value counts while the
//    carousel runs, and from the programming on the absolute value equals it;
//  - the bit cleared ends it: state 4 (aborted) when it was still running,
//    else 0; a state 4 reads 0 after one more read.
#include "sim/SimUnit.h"

#include <cstdint>

class SimCarouselCalibration : public RegisterBehaviour {
public:
    static constexpr uint16_t kCommandWord = 0x6000;
    static constexpr uint16_t kMachineStatus = 0x6040;
    static constexpr uint16_t kPosition = 0x6051;
    static constexpr uint16_t kZeroCommand = 0x60DD;
    static constexpr uint16_t kZeroState = 0x60DE;
    static constexpr uint16_t kAbsState = 0x6197;
    static constexpr uint16_t kAbsActual = 0x6198;
    static constexpr uint16_t kIncActual = 0x6199;
    static constexpr uint16_t kAbsCommandBit = 1u << 2;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // Reads of the machine-zero state that see the carousel turning (default 4).
    void SetTurnReads(int reads) { m_turnReads = reads; }
    int TurnReads() const { return m_turnReads; }
    // Without an absolute encoder the procedure stops at state 3.
    void SetAbsoluteEncoder(bool present) { m_absPresent = present; }

    // What the board did: the stores with the offset they took, the aborts,
    // and the absolute-encoder calibrations that completed.
    int ZeroStores() const { return m_zeroStores; }
    int StoredOffset() const { return m_storedOffset; }
    int ZeroAborts() const { return m_zeroAborts; }
    int AbsCompleted() const { return m_absCompleted; }

private:
    void ZeroCommand(SimUnit& unit);
    void StepZero(SimUnit& unit);
    void AbsCommand(SimUnit& unit);
    void StepAbs(SimUnit& unit);

    int m_turnReads = 4;
    bool m_absPresent = true;
    int m_zeroReads = 0;
    bool m_absCommand = false;
    int m_zeroStores = 0;
    int m_storedOffset = -1;
    int m_zeroAborts = 0;
    int m_absCompleted = 0;
};

// Attaches the calibrations to a carousel unit.
void AttachCarouselCalibration(SimUnit& unit);
