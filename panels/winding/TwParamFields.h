#pragma once
#include "platform/RecordLayout.h"

#include <QString>
#include <cstdint>

// Where each parameter stands in the thread-winding panel: the 65 edits and
// the combos that show whole values or bit fields of a parameter.

enum class TwPage : uint8_t {
    M2Motor, M2Feedback, Textile, Mechanical, OtherHead, Motors34, LoadCell, Feeder,  // Parameters
    Tapering, WrappingRatio,
};

struct TwEditField {
    const char* control;
    uint16_t reg;
    const char* label;
    const char* unit;
    TwPage page;
};

constexpr int kTwEditCount = 65;
extern const TwEditField TwEditFields[kTwEditCount];

// A combo that stands for bits lowBit..lowBit+bits-1 of a parameter (bits 0:
// the whole value); its item index is the field's value. signedHigh: the
// field is the top half read with the sign (value >> 16, arithmetic).
struct TwComboField {
    const char* control;
    uint16_t reg;
    int lowBit;
    int bits;
    bool signedHigh;
    const char* label;
    TwPage page;
    const char* const* items;
    int itemCount;
};

constexpr int kTwComboCount = 10;
extern const TwComboField TwComboFields[kTwComboCount];

const TwComboField* FindTwCombo(const char* control);

// The combos' item indexes as a small record of their own, one 32-bit field
// per combo, named as the combo (-1: the parameter's field has no item), so
// the combos bind to it like any record.
const RecordLayout& TwComboViewLayout();

// The item index a combo shows for a parameter's value: -1 when the field's
// value is no item of the combo (then nothing is selected).
int TwComboIndex(const TwComboField& field, int32_t value);
// The parameter's value with the field set to index; a combo with nothing
// selected (index -1) leaves the value as it was. Other bits are kept.
int32_t TwComboGather(const TwComboField& field, int32_t value, int index);

// The decimal number a control's text starts with (blanks before it skipped,
// an optional sign, what follows the digits ignored): false when the text
// does not start with a number or the number does not fit 32 bits.
bool ParseTwValue(const QString& text, int32_t& value);
