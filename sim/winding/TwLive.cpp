/*
 * Simulates the head's live registers: head command and status, a command word echoed into
 * register 4, an M1 state, and drives 5..8, each with a 24-register block. AfterWrite turns writes
 * to the command registers into status bits, and BeforeRead refreshes each drive's actual velocity
 * and moves running drives on reads of their position. A drive whose bit is set in register 74
 * shows its own simulated speed and position instead. AttachTwLive installs one shared instance
 * and seeds the device mask, drive states and transmit status.
 */
#include "sim/winding/TwLive.h"

#include <memory>

namespace {

constexpr uint16_t kRxCommand = 4;
constexpr uint16_t kTxStatus = 14;
constexpr uint16_t kHeadCommand = 64;
constexpr uint16_t kHeadStatus = 66;
constexpr uint16_t kHeadAlarms = 68;
constexpr uint16_t kSimulation = 74;
constexpr uint16_t kCommandWord = 76;
constexpr uint16_t kM1Command = 78;
constexpr uint16_t kM1State = 80;
constexpr uint16_t kDevices = 82;
constexpr uint16_t kDriveFirst = 96;
// Drive 5 starts at 96, 6 at 120, 7 at 144 and 8 at 168.
constexpr uint16_t kDriveStride = 24;

// Offsets in a drive's block.
constexpr uint16_t kSimSpeed = 2;
constexpr uint16_t kSimPosition = 4;
constexpr uint16_t kSpeed = 10;
constexpr uint16_t kPosition = 12;
constexpr uint16_t kActualVelocity = 14;
constexpr uint16_t kActualPosition = 16;
constexpr uint16_t kState = 18;
constexpr uint16_t kDriveRegister = 20;
constexpr uint16_t kErrorRegister = 22;

// True when the range overlaps either half of the pair, so a write of only the low half counts:
// first 81, count 1 touches 80.
bool Touches(uint16_t first, uint16_t count, uint16_t reg)
{
    return first <= reg + 1 && uint32_t(first) + count > reg;
}

uint32_t Bit(uint32_t value, int bit)
{
    return (value >> bit) & 1u;
}

uint32_t WithBit(uint32_t value, int bit, bool on)
{
    return on ? value | 1u << bit : value & ~(1u << bit);
}

uint16_t DriveBase(int drive)
{
    return uint16_t(kDriveFirst + kDriveStride * (drive - 5));
}

// The bit index is the drive number, so drives 5..8 use bits 5..8.
bool Simulated(const SimUnit& unit, int drive)
{
    return Bit(unit.Value32(kSimulation), drive) != 0;
}

// Command 0x7 runs forward and 0xB runs in reverse; 0x3 does not run.
bool Running(uint32_t command)
{
    return Bit(command, 0) && Bit(command, 1) && (Bit(command, 2) || Bit(command, 3));
}

int32_t Velocity(const SimUnit& unit, uint16_t base)
{
    const uint32_t command = unit.Value32(base);
    if (!Running(command))
        return 0;
    const int32_t speed = int32_t(unit.Value32(uint16_t(base + kSpeed)));
    // When bits 2 and 3 are both set, bit 3 wins and the speed is negated.
    return Bit(command, 3) ? -speed : speed;
}

// The drive's answer to its command register.
void DriveCommand(SimUnit& unit, uint16_t base)
{
    const uint32_t command = unit.Value32(base);
    uint32_t state = unit.Value32(uint16_t(base + kState));
    uint32_t drive = unit.Value32(uint16_t(base + kDriveRegister));
    // Bit 15 clears exactly what RaiseDriveAlarm sets.
    if (Bit(command, 15)) {
        state = WithBit(state, 15, false);
        unit.SetValue32(uint16_t(base + kErrorRegister), 0);
        drive = WithBit(drive, 8, false);
    }
    const bool pulse = Bit(command, 4) || Bit(command, 5) || Bit(command, 6);
    // Acts only if state bit 2 was clear, so a held pulse moves once; a further pulse needs a
    // write with bits 4..6 clear first, which clears bit 2.
    if (pulse && !Bit(state, 2)) {
        // Go to position and absolute steps move there; set actual position takes it as it stands.
        unit.SetValue32(uint16_t(base + kActualPosition), unit.Value32(uint16_t(base + kPosition)));
        // Bit 12 is set for bits 4 or 5 and cleared for bit 6 alone.
        drive = WithBit(drive, 12, Bit(command, 4) || Bit(command, 5));
    }
    const bool running = Running(command);
    state = WithBit(state, 0, Bit(command, 0));
    state = WithBit(state, 1, running || pulse);
    state = WithBit(state, 2, pulse);
    state = WithBit(state, 9, true);
    drive = WithBit(drive, 0, running);
    drive = WithBit(drive, 1, running && Bit(command, 3));
    drive = WithBit(drive, 3, running);
    // A running command clears bit 12 even if a pulse set it in the same write.
    if (running)
        drive = WithBit(drive, 12, false);
    unit.SetValue32(uint16_t(base + kState), state);
    unit.SetValue32(uint16_t(base + kDriveRegister), drive);
    unit.SetValue32(uint16_t(base + kActualVelocity), uint32_t(Velocity(unit, base)));
}

void ClearHeadAlarms(SimUnit& unit)
{
    unit.SetValue32(kHeadAlarms, 0);
    unit.SetValue32(kHeadStatus, WithBit(unit.Value32(kHeadStatus), 15, false));
    unit.SetValue32(kTxStatus, WithBit(unit.Value32(kTxStatus), 15, false));
}

} // namespace

uint8_t SimTwLive::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Every read refreshes all four drives, whatever range is read.
    for (int drive = 5; drive <= 8; ++drive) {
        const uint16_t base = DriveBase(drive);
        if (Simulated(unit, drive)) {
            unit.SetValue32(uint16_t(base + kActualVelocity), unit.Value32(uint16_t(base + kSimSpeed)));
            unit.SetValue32(uint16_t(base + kActualPosition), unit.Value32(uint16_t(base + kSimPosition)));
            continue;
        }
        const int32_t velocity = Velocity(unit, base);
        unit.SetValue32(uint16_t(base + kActualVelocity), uint32_t(velocity));
        // A second's worth of movement (the speed in 0.01 RPM) on every read of the position.
        if (velocity != 0 && Touches(first, count, uint16_t(base + kActualPosition))) {
            const uint32_t position = unit.Value32(uint16_t(base + kActualPosition));
            // Truncates toward zero: speed 250 adds 2 and -250 subtracts 2 through unsigned wrap,
            // while speeds under 100 never move the drive.
            unit.SetValue32(uint16_t(base + kActualPosition), position + uint32_t(velocity / 100));
        }
    }
    return 0;
}

void SimTwLive::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Status bit 1 needs both command bits 0 and 1.
    if (Touches(first, count, kHeadCommand)) {
        const uint32_t command = unit.Value32(kHeadCommand);
        uint32_t status = unit.Value32(kHeadStatus);
        status = WithBit(status, 0, Bit(command, 0));
        status = WithBit(status, 1, Bit(command, 0) && Bit(command, 1));
        unit.SetValue32(kHeadStatus, status);
        if (Bit(command, 15))
            ClearHeadAlarms(unit);
    }
    if (Touches(first, count, kCommandWord)) {
        const uint32_t word = unit.Value32(kCommandWord);
        // Transmit status bits 2 and 3 are exclusive and chosen by word bit 2.
        unit.SetValue32(kRxCommand, word);
        uint32_t status = unit.Value32(kTxStatus);
        status = WithBit(status, 1, true);
        status = WithBit(status, 2, !Bit(word, 2));
        status = WithBit(status, 3, Bit(word, 2));
        unit.SetValue32(kTxStatus, status);
        if (Bit(word, 15))
            ClearHeadAlarms(unit);
    }
    if (Touches(first, count, kM1Command)) {
        const uint32_t code = unit.Value32(kM1Command);
        // Other codes leave the M1 state as it was.
        if (code <= 4 || code == 10 || code == 11)
            unit.SetValue32(kM1State, code);
    }
    for (int drive = 5; drive <= 8; ++drive)
        if (Touches(first, count, DriveBase(drive)))
            DriveCommand(unit, DriveBase(drive));
}

void SimTwLive::RaiseDriveAlarm(SimUnit& unit, int drive, uint32_t errors)
{
    const uint16_t base = DriveBase(drive);
    unit.SetValue32(uint16_t(base + kState), WithBit(unit.Value32(uint16_t(base + kState)), 15, true));
    unit.SetValue32(uint16_t(base + kErrorRegister), errors);
    unit.SetValue32(uint16_t(base + kDriveRegister), WithBit(unit.Value32(uint16_t(base + kDriveRegister)), 8, true));
}

void AttachTwLive(SimUnit& unit)
{
    // The live block spans the head's busy registers 0x0040-0x0041 (SimTwHead),
    // which the panel reads with it.
    unit.AddSharedBehaviour(SimTwLive::kFirst, SimTwLive::kLast, std::make_shared<SimTwLive>());
    // Bit 2 plus bits 5..8 gives the mask 0x1E4.
    uint32_t devices = 1u << 2;
    for (int drive = 5; drive <= 8; ++drive) {
        devices |= 1u << drive;
        unit.SetValue32(uint16_t(DriveBase(drive) + kState), 1u << 9);
    }
    unit.SetValue32(kDevices, devices);
    // Bits 1 and 2, the same status a command word with bit 2 clear would give.
    unit.SetValue32(kTxStatus, 1u << 1 | 1u << 2);
}
