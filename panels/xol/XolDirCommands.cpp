/*
 * Turns the motor-drive feedback settings register into list choices and back, and supplies the
 * item lists shown for it. It wraps register reads and writes to the current unit, including
 * single-bit read-modify-writes and the three-step motor command. It also keeps a settable probe
 * for the terminal's online state.
 */
#include "panels/xol/XolDirCommands.h"

#include "link/Exchange.h"
#include "link/LinkState.h"
#include "platform/TypedNumber.h"

#include <QStringList>


namespace {

constexpr uint16_t kKeptBits = 0xE070;
constexpr uint16_t kTorqueLimitBit = 0x2000;
constexpr uint16_t kCalibrationMomentBit = 0x0080;
constexpr uint16_t kCalibrationKindBit = 0x1000;
constexpr int kSensorShift = 8;
constexpr uint16_t kSensorBits = 0x0F00;
constexpr int kSensorItems = 9;
constexpr int kAlarmResetBit = 2;

// Every read and write goes to the unit selected in CurrentUnit at the time of the call.
uint8_t Unit() { return uint8_t(CurrentUnit); }

} // namespace

XolFeedbackView DecodeFeedbackSettings(uint16_t word)
{
    XolFeedbackView view;
    // The low nibble selects the feedback type and whether the error list is set. For example,
    // 0x0304 gives velocity with error 1, and the sensor bits 3 give "Incremental Encoder + Zero".
    // Nibbles 6 to 15 leave the type at the view's default.
    switch (word & 0x000F) {
    case 0:
    case 1: view.type = kXolFdbPosition; break;
    case 2: view.type = kXolFdbPosition; view.error = 1; break;
    case 3: view.type = kXolFdbVelocity; break;
    case 4: view.type = kXolFdbVelocity; view.error = 1; break;
    case 5: view.type = kXolFdbTorque; break;
    default: break;
    }
    view.errorShown = view.type != kXolFdbTorque;
    // The error list is shown for position and velocity, and the torque-limit box only for torque.
    view.torqueLimitShown = !view.errorShown;
    view.torqueLimit = (word & kTorqueLimitBit) != 0;
    view.calibrationMoment = (word & kCalibrationMomentBit) ? 1 : 0;
    const int sensor = (word & kSensorBits) >> kSensorShift;
    // Sensor values beyond the nine items give -1, so 0x0C00 (sensor 12) shows no sensor chosen.
    view.sensor = sensor < kSensorItems ? sensor : -1;
    view.calibrationKind = (word & kCalibrationKindBit) ? 1 : 0;
    return view;
}

uint16_t EncodeFeedbackSettings(uint16_t read, const XolFeedbackChoice& choice)
{
    uint16_t word = read & kKeptBits;
    const bool keep = choice.error == 1;
    if (choice.type == kXolFdbPosition)
        word = keep ? 2 : 1;
    else if (choice.type == kXolFdbVelocity)
        word = keep ? 4 : 3;
    else if (choice.type == kXolFdbTorque)
        word = 5;
    if (choice.torqueLimit)
        word |= kTorqueLimitBit;
    // A list with nothing chosen (none of them is before the page's first
    // poll) leaves its bits as the board holds them.
    if (choice.calibrationMoment > 0 || (choice.calibrationMoment < 0 && (read & kCalibrationMomentBit)))
        word |= kCalibrationMomentBit;
    if (choice.calibrationKind > 0 || (choice.calibrationKind < 0 && (read & kCalibrationKindBit)))
        word |= kCalibrationKindBit;
    // A sensor of -1 keeps the board's sensor bits.
    if (choice.sensor >= 0)
        word |= uint16_t((choice.sensor << kSensorShift) & kSensorBits);
    else
        word |= read & kSensorBits;
    return word;
}

QStringList XolFeedbackTypeItems()
{
    return {QStringLiteral("Position Control"), QStringLiteral("Velocity Control"), QStringLiteral("Torque Control")};
}

QStringList XolFeedbackErrorItems()
{
    return {QStringLiteral("Disable Feedback on error"), QStringLiteral("Keep Feedback enabled on error")};
}

QStringList XolCalibrationMomentItems()
{
    return {QStringLiteral("Calibrate at every Enable"), QStringLiteral("Calibrate just at drive startup")};
}

QStringList XolFeedbackSensorItems()
{
    return {QStringLiteral("0 : Incremental Encoder"),
            QStringLiteral("1 : Hall Sensor"),
            QStringLiteral("2 : Incremental Encoder + Hall Sensor"),
            QStringLiteral("3 : Incremental Encoder + Zero"),
            QStringLiteral("4 : Multiturn Absolute Encoder SSI"),
            QStringLiteral("5 : Multiturn Abs. Enc. SSI + Inc. Enc."),
            QStringLiteral("6 : Multiturn Absolute Encoder BiSS"),
            QStringLiteral("7 : Multiturn Abs. Enc. BiSS + Inc. Enc."),
            QStringLiteral("8 : Singleturn Magnetic for UZAxx")};
}

QStringList XolCalibrationKindItems()
{
    return {QStringLiteral("Full Calibration"), QStringLiteral("Light Calibration")};
}

std::optional<int32_t> ParseXolSteps(const QString& text)
{
    // Asking for a value within the 32-bit signed range is what makes the narrowing cast below
    // lossless.
    const std::optional<int64_t> value = WholeNumber(text, INT32_MIN, INT32_MAX);
    if (!value)
        return std::nullopt;
    return int32_t(*value);
}

int ReadXolRegs(uint16_t reg, uint16_t count, uint32_t& value)
{
    return ReadRegValue(Unit(), reg, count, value);
}

int WriteXolRegs(uint16_t reg, uint16_t count, uint32_t value)
{
    // One register takes the low 16 bits of value. Any other count writes two registers from the
    // 32-bit value.
    if (count == 1) {
        const uint16_t one = uint16_t(value);
        return WriteRegs(Unit(), reg, 1, &one);
    }
    return WriteRegs(Unit(), reg, 2, &value);
}

XolBitResult ChangeXolBit(uint16_t reg, int bit, bool on)
{
    uint32_t value = 0;
    if (ReadXolRegs(reg, 1, value) != 0)
        return XolBitResult::ReadFailed;
    const uint32_t mask = 1u << bit;
    // For example, turning on bit 2 of 0x0001 writes 0x0005, and turning it off again writes
    // 0x0001.
    value = on ? (value | mask) : (value & ~mask);
    return WriteXolRegs(reg, 1, value) == 0 ? XolBitResult::Ok : XolBitResult::WriteFailed;
}

XolBitResult WriteXolFeedbackSettings(const XolFeedbackChoice& choice)
{
    uint32_t read = 0;
    if (ReadXolRegs(kXolFeedbackSettingsReg, 1, read) != 0)
        return XolBitResult::ReadFailed;
    const uint16_t word = EncodeFeedbackSettings(uint16_t(read), choice);
    return WriteXolRegs(kXolFeedbackSettingsReg, 1, word) == 0 ? XolBitResult::Ok : XolBitResult::WriteFailed;
}

// The code goes first, then the steps in two registers, and go last. Each write happens only after
// the previous one succeeded. Any failure returns 1.
int SendXolMotorCommand(uint16_t code, int32_t steps, uint16_t go)
{
    if (WriteXolRegs(kXolCommandCodeReg, 1, code) != 0)
        return 1;
    if (WriteXolRegs(kXolCommandStepsReg, 2, uint32_t(steps)) != 0)
        return 1;
    return WriteXolRegs(kXolCommandGoReg, 1, go) != 0 ? 1 : 0;
}

int ResetXolAlarms(uint16_t controlReg)
{
    // Sets and then clears the reset bit, each a separate read-modify-write. If setting fails, the
    // clear is never attempted.
    for (const bool on : {true, false})
        if (ChangeXolBit(controlReg, kAlarmResetBit, on) != XolBitResult::Ok)
            return 1;
    return 0;
}

namespace {
std::function<bool()>& OnlineProbe()
{
    // Empty until SetXolTerminalOnlineProbe is called. Until then XolTerminalOnline returns false.
    static std::function<bool()> probe;
    return probe;
}
} // namespace

void SetXolTerminalOnlineProbe(std::function<bool()> probe) { OnlineProbe() = std::move(probe); }

bool XolTerminalOnline() { return OnlineProbe() && OnlineProbe()(); }
