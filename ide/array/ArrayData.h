#pragma once
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

// The board's arrays as the array window holds them: one 32-bit element per
// board array index, the part of them in hand, and the board's capacity.
// Global for the whole run (the window is created once and only hidden);
// ResetArrayData() puts them back as at start-up (for tests).

constexpr int kArrayBufferSize = 65536;
// Elements of the board's array memory: the QMZ board, the KXR family and XOL00CT.
constexpr int kQmzArrayCapacity = 65536;
constexpr int kKxrArrayCapacity = 49152;

extern std::array<uint32_t, kArrayBufferSize> ArrayBuffer;
// First index of the data in hand, and how many elements it holds.
extern int ArrayStart;
extern int ArrayCount;
// Elements of the board's array memory: set from the board type whenever the window is shown.
extern int ArrayCapacity;

// 65536 on the QMZ board (TargetBoard 1), 49152 on the others.
int CapacityForBoard(uint32_t targetBoard);

void ResetArrayData();

// How the elements are shown and typed.
enum class ArrayView { Sint, Int, Dint, Real };

// The element's text in the view: Sint its low 8 bits as a signed number, Int
// its low 16 bits as a signed number, Dint all 32 bits signed, Real the bits as
// an f32 in general form (up to 15 significant digits) with the locale's
// decimal separator.
QString FormatElement(uint32_t element, ArrayView view);

// Reading a typed value back.
enum class CellScan {
    Ok,
    NoNumber,   // nothing that reads as a number (also an empty cell)
    OutOfRange, // a number that a 32-bit element cannot hold
};

// Scans a cell by the rule of the view: Real: the first "," of text becomes
// "." (in text too, as the cell then shows it), then a real that must fit an
// f32, stored as its bit pattern; the integer views: a
// signed decimal number that must fit 32 bits, stored whole (a value typed in
// the Int view keeps its upper bits). As a C scanner does, white space before
// the number is skipped and what follows it is ignored.
CellScan ScanCell(QString& text, ArrayView view, uint32_t& element);

// The start of text read as scanf's "%d"/"%ld" and "%lf" do, in the C locale
// whatever the user's locale: leading white space, an optional sign, then the
// longest number; false when no number stands there or it does not fit.
bool ScanInteger(QStringView text, int64_t& value);
bool ScanReal(QStringView text, double& value);

// The window onto the elements: a first index and a number of elements.
struct ArrayWindow {
    int start = 0;
    int count = 1;
};

// The clamping of the two spin controls once one of them changed. After a new
// count: no more than the capacity, and the start moves down so the window
// ends within it. After a new start: at most capacity - 1, and the count
// shrinks so the window ends within it.
ArrayWindow ClampAfterCountChange(ArrayWindow window, int capacity);
ArrayWindow ClampAfterStartChange(ArrayWindow window, int capacity);
