#pragma once
// What the XOL00 direct-commands window does on the board, without the
// window: the feedback settings word, the move and stop commands, the bit
// switches and the alarm reset. Every exchange addresses unit CurrentUnit;
// results are 0 for success.
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

// The feedback settings word (one register).
constexpr uint16_t kXolFeedbackSettingsReg = 0x2820;
// The motor command registers, the same for the three motors.
constexpr uint16_t kXolCommandCodeReg = 0x4101;
constexpr uint16_t kXolCommandStepsReg = 0x4102; // two registers, high word first
constexpr uint16_t kXolCommandGoReg = 0x4105;    // 1 = move, 0 = stop

// The items of the feedback lists.
enum XolFeedbackType { kXolFdbNone = -1, kXolFdbPosition = 0, kXolFdbVelocity = 1, kXolFdbTorque = 2 };

// What the five lists and the torque-limit box show for a settings word.
struct XolFeedbackView {
    int type = kXolFdbNone;     // FDB_CTRL item
    int error = 0;              // FDB_SET_ERR: 0 Disable, 1 Keep
    bool errorShown = true;     // the error list and its label (hidden for torque control)
    bool torqueLimitShown = false;
    bool torqueLimit = false;   // FDB_SET_T_SPEED_EN
    int calibrationMoment = 0;  // FDB_SET_OPT2 item
    int sensor = -1;            // FDBSET_SENS item (-1: none of the nine)
    int calibrationKind = 0;    // FDB_SET_OPT1 item
};
XolFeedbackView DecodeFeedbackSettings(uint16_t word);

// What the lists and the box hold when the settings are written.
struct XolFeedbackChoice {
    int type = kXolFdbNone;
    int error = 0;
    bool torqueLimit = false;
    int calibrationMoment = 0;
    int sensor = -1;
    int calibrationKind = 0;
};
// The word written for the word read and the choices: the read word AND
// 0xE070, replaced by the type code when a type is chosen, then the option
// bits and the sensor ORed in. A list with nothing chosen (sensor, calibration
// moment or kind) keeps the read word's bits of that list.
uint16_t EncodeFeedbackSettings(uint16_t read, const XolFeedbackChoice& choice);

// Items of the feedback lists.
QStringList XolFeedbackTypeItems();
QStringList XolFeedbackErrorItems();
QStringList XolCalibrationMomentItems();
QStringList XolFeedbackSensorItems();
QStringList XolCalibrationKindItems();

// The number in a Steps/Position or Steps field: a signed decimal of 32 bits,
// blanks around it allowed; none for anything else (empty text included), so
// that a mistyped field never moves a motor by what its first digits say.
std::optional<int32_t> ParseXolSteps(const QString& text);

// Reads one register, or two (value high word first).
int ReadXolRegs(uint16_t reg, uint16_t count, uint32_t& value);
// Writes one register, or two (value high word first).
int WriteXolRegs(uint16_t reg, uint16_t count, uint32_t value);

// Read, change one bit, write back.
enum class XolBitResult { Ok, ReadFailed, WriteFailed };
XolBitResult ChangeXolBit(uint16_t reg, int bit, bool on);

// Reads the feedback settings word, encodes the choice over it and writes it.
XolBitResult WriteXolFeedbackSettings(const XolFeedbackChoice& choice);

// The command code, the steps (or position, or stop steps) and go: 1 move, 0 stop.
int SendXolMotorCommand(uint16_t code, int32_t steps, uint16_t go);

// Sets bit 2 of the motor's control register and clears it again, each by a
// read and a write.
int ResetXolAlarms(uint16_t controlReg);

// Whether the terminal polls the board (its online flag): the window list
// installs the probe; without one the terminal counts as offline.
void SetXolTerminalOnlineProbe(std::function<bool()> probe);
bool XolTerminalOnline();
