/*
 * Runs the carousel's two calibration procedures as register behaviour. Writes to the zero command
 * and to the command word start, store or end a procedure. Reads of the two state registers
 * advance the state machines one step each, so a poller sees progress only as fast as it reads.
 * State is split between unit registers (the states, the position and the two encoder values) and
 * members (the read counter, the last seen command bit and the tallies), so one object must serve
 * all the ranges that AttachCarouselCalibration registers.
 */
#include "sim/calib/CarouselCalibration.h"

namespace {

constexpr uint16_t kStart = 1;
constexpr uint16_t kStore = 2;
constexpr uint16_t kAbort = 0xFFFF;
constexpr int kFullTurn = 36000;
constexpr int kTurnStep = 4500;
constexpr uint16_t kEncoderStep = 2500;
// Before the calibration the absolute encoder is this far off the incremental one.
constexpr uint16_t kAbsMisalignment = 0x1234;

enum ZeroState : uint16_t { ZeroOff, ZeroTurning, ZeroWaitZero, ZeroBadPosition };
enum AbsState : uint16_t {
    AbsOff,
    AbsReceived,
    AbsOnline,
    AbsMissing,
    AbsAborted,
    AbsStandstill,
    AbsRunning,
    AbsFirstZero,
    AbsSecondZero,
    AbsStandstillAgain,
    AbsProgramming,
    AbsDone,
    AbsWaitCommandEnd,
};

// True when reg lies in [first, first + count); the sum is taken in 32 bits so a block ending at
// 0xFFFF does not wrap. For example, first 0x60DD with count 2 touches 0x60DE but not 0x60DF.
bool Touches(uint16_t first, uint16_t count, uint16_t reg)
{
    return first <= reg && uint32_t(first) + count > reg;
}

} // namespace

uint8_t SimCarouselCalibration::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Both checks run on the same read, so one block that spans both state registers steps each
    // machine once.
    if (Touches(first, count, kZeroState))
        StepZero(unit);
    if (Touches(first, count, kAbsState))
        StepAbs(unit);
    return 0;
}

void SimCarouselCalibration::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (Touches(first, count, kZeroCommand))
        ZeroCommand(unit);
    if (Touches(first, count, kCommandWord))
        AbsCommand(unit);
}

void SimCarouselCalibration::ZeroCommand(SimUnit& unit)
{
    // Any value other than 1, 2 or 0xFFFF leaves the state as it was.
    switch (unit.Get(kZeroCommand)) {
    case kStart:
        // Resetting the counter makes every start need m_turnReads fresh reads, even after an
        // earlier run.
        m_zeroReads = 0;
        unit.Set(kZeroState, ZeroTurning);
        break;
    case kStore: {
        const int position = unit.Get(kPosition);
        // The register is unsigned, so only values above 36000 are refused; 36000 itself is
        // stored.
        if (position > kFullTurn) {
            unit.Set(kZeroState, ZeroBadPosition);
            break;
        }
        ++m_zeroStores;
        m_storedOffset = position;
        unit.Set(kZeroState, ZeroOff);
        break;
    }
    case kAbort:
        ++m_zeroAborts;
        unit.Set(kZeroState, ZeroOff);
        break;
    default:
        break;
    }
}

void SimCarouselCalibration::StepZero(SimUnit& unit)
{
    if (unit.Get(kZeroState) != ZeroTurning)
        return;
    // Taking the modulo before adding keeps an out-of-range position within one turn: 35000
    // becomes 3500, and 40000 becomes 8500.
    unit.Set(kPosition, uint16_t((unit.Get(kPosition) % kFullTurn + kTurnStep) % kFullTurn));
    // With the default 4, the fourth read moves the position and then switches to state 2; later
    // reads no longer move it.
    if (++m_zeroReads >= m_turnReads)
        unit.Set(kZeroState, ZeroWaitZero);
}

void SimCarouselCalibration::AbsCommand(SimUnit& unit)
{
    const bool command = (unit.Get(kCommandWord) & kAbsCommandBit) != 0;
    // Only a change of bit 2 counts, so rewriting the command word with the bit still set does not
    // restart the procedure.
    if (command == m_absCommand)
        return;
    m_absCommand = command;
    const uint16_t state = unit.Get(kAbsState);
    if (command) {
        unit.Set(kAbsState, AbsReceived);
        // The 16-bit sum wraps. The absolute value differs from the incremental one until
        // programming copies it across.
        unit.Set(kAbsActual, uint16_t(unit.Get(kIncActual) + kAbsMisalignment));
        return;
    }
    // A clear from Online, Missing, Done, WaitCommandEnd or Aborted goes straight to Off.
    const bool running = state == AbsReceived || (state >= AbsStandstill && state <= AbsProgramming);
    unit.Set(kAbsState, running ? AbsAborted : AbsOff);
}

void SimCarouselCalibration::StepAbs(SimUnit& unit)
{
    const uint16_t state = unit.Get(kAbsState);
    uint16_t next = state;
    switch (state) {
    case AbsReceived:
        // Online is checked first, so an Online machine reports state 2 even without an absolute
        // encoder.
        next = (unit.Get(kMachineStatus) & 1u) ? AbsOnline : !m_absPresent ? AbsMissing : AbsStandstill;
        break;
    case AbsAborted:
        next = AbsOff;
        break;
    case AbsStandstill:
    case AbsRunning:
    case AbsFirstZero:
    case AbsSecondZero:
    case AbsStandstillAgain:
        // Each read moves one state on, so StandstillAgain leads to Programming.
        next = uint16_t(state + 1);
        break;
    case AbsProgramming:
        // Counted once, on the read that leaves Programming. Off, Online, Missing and
        // WaitCommandEnd stay put in the default case.
        ++m_absCompleted;
        next = AbsDone;
        break;
    case AbsDone:
        next = AbsWaitCommandEnd;
        break;
    default:
        break;
    }
    // Next is Running, FirstZero or SecondZero on three reads, so the incremental value gains 7500
    // in all.
    if (next >= AbsRunning && next <= AbsSecondZero)
        unit.Set(kIncActual, uint16_t(unit.Get(kIncActual) + kEncoderStep));
    // This covers Programming, Done and WaitCommandEnd, so from programming on the absolute value
    // reads equal to the incremental one.
    if (next >= AbsProgramming && next <= AbsWaitCommandEnd)
        unit.Set(kAbsActual, unit.Get(kIncActual));
    unit.Set(kAbsState, next);
}

void AttachCarouselCalibration(SimUnit& unit)
{
    // A single object backs all three ranges, so every range sees the same member state.
    auto calibration = std::make_shared<SimCarouselCalibration>();
    // The absolute-encoder calibration is bit 2 of the carousel's command word
    // (SimCarousel, which takes its other bits).
    unit.AddSharedBehaviour(SimCarouselCalibration::kCommandWord, SimCarouselCalibration::kCommandWord, calibration);
    unit.AddBehaviour(SimCarouselCalibration::kZeroCommand, SimCarouselCalibration::kZeroState, calibration);
    unit.AddBehaviour(SimCarouselCalibration::kAbsState, SimCarouselCalibration::kIncActual, calibration);
}
