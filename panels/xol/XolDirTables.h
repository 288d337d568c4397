#pragma once
// The registers that the XOL00 direct-commands window shows, page by page, in
// the order the poll reads them, and the lists whose items stand for
// register values.
#include "link/ValueHelpers.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// How a row shows its register.
enum class XolRow : uint8_t {
    Edit,        // decimal text; a double click edits the register
    Shown,       // decimal text, read only
    HexEdit,     // "%04XH" text; a double click edits the register
    HexShown,    // "%04XH" text, read only
    OverCurrent, // over-current list: item index = register value
    StepList,    // step list: item = the key table's index of the register value
    Bit,         // a check box that follows one bit of the register
    Feedback,    // the feedback settings word and its five lists
    Leds,        // 16 LEDs, one per bit (control = name pattern with %1 for the bit)
};

struct XolRegRow {
    XolRow kind = XolRow::Shown;
    uint16_t reg = 0;
    uint8_t count = 1; // 1 or 2 registers
    QString control;   // component name (Leds: pattern)
    QString label;     // the label beside it (Bit: the box's caption)
    QString group;     // the group box it sits in
    int bit = 0;       // Bit
    const KeyPair* keys = nullptr; // StepList
    QStringList bitLabels;        // Leds
};

// The motor pages of the window.
enum XolMotorPage { kXolPageM1 = 0, kXolPageM3 = 1, kXolPageM4 = 2 };
// The sub-pages of M1 (M3 and M4 have Commands 0 and Drive / Error Register 1).
enum XolM1SubPage { kXolM1Commands = 0, kXolM1Feedback, kXolM1MotorSensors, kXolM1FeedbackStatus, kXolM1DriveError };

// The sub-page captions of a motor page, and the motor page captions.
QStringList XolSubPageCaptions(int motorPage);
QStringList XolMotorPageCaptions();
// The suffix of a motor's control names: "_C" (M1), "_A" (M3), "_B" (M4).
QString XolMotorSuffix(int motorPage);

// The rows of a page in poll order (an empty list for a page that does not exist).
const std::vector<XolRegRow>& XolPageRows(int motorPage, int subPage);

// The text a row shows for the value read (one register: 0..65535, two: signed
// 32 bits; hexadecimal rows upper case, at least 4 digits, then "H").
QString XolValueText(const XolRegRow& row, uint32_t value);

// Over-current list: 16 items "375 mA" .. "6000 mA"; the item of a register
// value (-1, no selection, at or above the item count).
QStringList XolOverCurrentItems();
int XolOverCurrentIndex(uint32_t value);

// Step keys: the pairs {text, key} ending with an empty text.
extern const KeyPair kXolStepperStepKeys[]; // M3 and M4
extern const KeyPair kXolBldcStepKeys[];    // M1
QStringList XolStepItems(const KeyPair* keys);

// The registers of a motor's drive / error page and its alarm-reset control.
struct XolDriveRegisters {
    uint16_t drive;
    uint16_t error;
    uint16_t control;
};
XolDriveRegisters XolDriveRegistersOf(int motorPage);

// Move and stop: the lists' {text, code} pairs and the command registers.
struct XolCodeItem {
    const char* text;
    uint16_t code;
};
const std::vector<XolCodeItem>& XolMoveTypes();
const std::vector<XolCodeItem>& XolStopTypes(int motorPage);
// The items of a motor's stop list: the texts of its stop types; M1's list
// ends with an empty item that stands for no stop type.
QStringList XolStopItems(int motorPage);
