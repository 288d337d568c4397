/*
 * Supports the board's functional-test window. It turns a test status value into a text and a
 * background colour, picks black or white text for that background, and gives the field and LED
 * captions. The three commands each write one register pair through WriteXolRegs. The
 * guard-missing texts come from ProgramSettings::NeededText, each naming the settings key it
 * needs.
 */
#include "panels/xol/XolTest.h"

#include "platform/settings/ProgramSettings.h"
#include "panels/xol/XolDirCommands.h"

#include <QStringList>

#include <cmath>

XolTestState XolTestStateOf(uint32_t value)
{
    // Only the low two bits count; e.g. 0x06 gives 2, "PASS".
    switch (value & 3u) {
    case 1: return {QStringLiteral("RUN"), 0x00FF00};
    case 2: return {QStringLiteral("PASS"), 0x008000};
    case 3: return {QStringLiteral("FAIL"), 0xFF0000};
    default: return {QStringLiteral("NOT EXECUTED"), 0xFFFFFF};
    }
}

namespace {

// The relative luminance of an sRGB colour (0 black .. 1 white).
double Luminance(uint32_t rgb)
{
    // Undoes the sRGB gamma for one 8-bit channel; the caller's shifts select red, green or blue,
    // and the mask keeps that byte.
    const auto channel = [](uint32_t value) {
        const double c = double(value & 0xFFu) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

} // namespace

uint32_t ReadableTextColour(uint32_t background)
{
    const double l = Luminance(background);
    // Contrast ratios against black (luminance 0) and white (luminance 1). For the RUN green
    // 0x00FF00, l = 0.7152, so onBlack ≈ 15.3 and onWhite ≈ 1.37, which gives black text.
    const double onBlack = (l + 0.05) / 0.05;
    const double onWhite = 1.05 / (l + 0.05);
    // A tie gives black.
    return onWhite > onBlack ? 0xFFFFFFu : 0x000000u;
}

QString XolTestCaption(int k)
{
    static const QStringList captions{
        QStringLiteral("Test #1 (CAN) J3 J3A J3B:"),      QStringLiteral("Test #2 (DIG I/O) J15 J16 J17:"),
        QStringLiteral("Test #3 (DIG I NPN) J13 J31:"),   QStringLiteral("Test #4 (AN I/O) J32 J18 J19 J20:"),
        QStringLiteral("Test #5 (MOT STEPPER) J6 J12:"),  QStringLiteral("Test #6 (MOT BLDC) J7 J14:"),
        QStringLiteral("Test #7 (ALL MOTORS):"),          QStringLiteral("Test #8 (RS485) J4:")};
    // k counts from 1; any value outside 1..8 gives an empty caption.
    return k >= 1 && k <= captions.size() ? captions[k - 1] : QString();
}

QString XolResultBitCaption(int bit)
{
    static const QStringList captions{
        QStringLiteral("B0: U1 <-> U2 Communication"), QStringLiteral("B1: J5 <->J3 comunication"),
        QStringLiteral("B2: U2 Firmware"),             QStringLiteral("B3: J17_2->J17_3"),
        QStringLiteral("B4: J15_1->J15_3->J17_4"),     QStringLiteral("B5: J16_1->J16_3->J17_5"),
        QStringLiteral("B6: J13_1->J13_4"),            QStringLiteral("B7: J31_1->J31_4"),
        QStringLiteral("B8: J32->J18->J19->J20"),      QStringLiteral("B9: Motor M2 Stepper"),
        QStringLiteral("B10: J12 Encoder M2"),         QStringLiteral("B11: J7 Motor M1"),
        QStringLiteral("B12: J7 HallSensor"),          QStringLiteral("B13: J14 Encoder M1"),
        QStringLiteral("B14: All Motors"),             QStringLiteral("B15: J4_RS485")};
    // Bit numbers outside 0..15 give an empty caption.
    return bit >= 0 && bit < captions.size() ? captions[bit] : QString();
}

int ActivateXolTest(uint32_t guard)
{
    return WriteXolRegs(kXolTestActivateReg, 2, guard);
}

int RepeatXolTest()
{
    // Repeat and factory defaults share the command register pair: the value 1 repeats the test,
    // and a guard value restores the defaults.
    return WriteXolRegs(kXolTestCommandReg, 2, kXolRepeatTest);
}

int RestoreXolDefaults(uint32_t guard)
{
    return WriteXolRegs(kXolTestCommandReg, 2, guard);
}

QString XolActivationGuardMissingText()
{
    return ProgramSettings::NeededText(QStringLiteral("The test activation number in the program settings is not "
                                                      "valid: nothing was sent."),
                                       {QStringLiteral("XOL00/TestActivationGuard")});
}

QString XolDefaultsGuardMissingText()
{
    return ProgramSettings::NeededText(QStringLiteral("The factory defaults number in the program settings is not "
                                                      "valid: nothing was sent."),
                                       {QStringLiteral("XOL00/FactoryDefaultsGuard")});
}
