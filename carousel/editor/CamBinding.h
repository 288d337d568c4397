#pragma once
#include "carousel/editor/CamControlTable.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// How each parameter control of the carousel window stands for its record word.
enum class CamConv {
    Decimal,  // the word as a signed decimal number
    S16,      // the low 16 bits as a signed number
    Combo,    // item index
    Check,    // ticked = non-zero
    Plates,   // up-down position 1..30
    Bit,      // one bit of a word shared by several boxes
    Octet,    // one octet of a network address word
    Homing,   // the homing mode word (enable box and offset type combo)
    Vision,   // the vision word (enable box, check type and manufacturer combos)
};

struct CamBinding {
    const CamControlSpec* spec;
    CamConv conv;
    std::string_view field; // the record field
    int offset;   // record word
    int arg;      // bit number, or octet (3 = first written)
    int64_t min;  // the range a typed value must lie in
    int64_t max;
};

// One row per bound control, in the order of the control table (controls
// bound to no word, such as CAM_FEEDBACK_SS_KP, have none).
const std::vector<CamBinding>& CamBindings();
// The rows that the shared control binding walks (decimal edits, combos, the
// plate count, the bits of the dispenser words); the window takes the others
// (signed 16-bit edits, check boxes, address octets, the homing and vision
// words) itself.
bool CamBindingIsShared(const CamBinding& b);
struct Binding;
std::vector<Binding> CamSharedBindingRows();
// How a message names a control: its caption and component name.
QString CamControlLabel(const CamControlSpec& spec);
// The range a typed value of a record word may take: its register's range
// (one register -32768..65535, taken as typed or as read back; two registers
// the 32-bit range).
void CamWordRange(int offset, int64_t& min, int64_t& max);

// A typed whole number: blanks around it, an optional sign, digits only; none otherwise.
std::optional<int64_t> ParseWholeNumber(const QString& text);
// "Invalid value "x" for Plates #: (CAM_NUM_PLATES)! Enter a whole number from 1 to 30."
QString InvalidValueText(const QString& what, const QString& text, int64_t min, int64_t max);
