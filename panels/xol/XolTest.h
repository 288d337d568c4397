#pragma once
// The XOL00 board's built-in functional test, without its window: the test
// registers, the result texts and colours, and the three commands. Every
// exchange addresses unit CurrentUnit; results are 0 for success.
#include <QString>

#include <cstdint>

constexpr uint16_t kXolTestActivateReg = 0x3800; // two registers: the activation guard
constexpr uint16_t kXolTestResultReg = 0x3802;   // two registers: the LEDs show the second
constexpr uint16_t kXolTestCommandReg = 0x3804;  // two registers: 1 repeat, the defaults guard
constexpr uint16_t kXolTestFirstStatusReg = 0x381A;
constexpr uint16_t kXolAnalogOutReg = 0x3830;    // two registers, signed
constexpr uint16_t kXolAnalogInRegs[3] = {0x3832, 0x3834, 0x3836};
constexpr int kXolTestCount = 8;
constexpr uint32_t kXolRepeatTest = 1;

// The first of the two registers holding test k (1..8).
constexpr uint16_t XolTestStatusReg(int k) { return uint16_t(kXolTestFirstStatusReg + 2 * (k - 1)); }

// A test's state as its field shows it: the text and the background (0xRRGGBB),
// from the low two bits of the value read.
struct XolTestState {
    QString text;
    uint32_t background;
};
XolTestState XolTestStateOf(uint32_t value);

// The text colour (black or white, 0xRRGGBB) that reads best on a background:
// the one of higher contrast with it.
uint32_t ReadableTextColour(uint32_t background);

// The caption of test k's field and of result bit n's LED.
QString XolTestCaption(int k);
QString XolResultBitCaption(int bit);

// The commands: each writes two registers.
int ActivateXolTest(uint32_t guard);
int RepeatXolTest();
int RestoreXolDefaults(uint32_t guard);

// The guard values come from the program settings, with built-in values; the
// text a command shows when the settings hold one in another form.
QString XolActivationGuardMissingText();
QString XolDefaultsGuardMissingText();
