// The array window's element views, cell scanning and the clamping of its
// start and count controls.
#include "ide/array/ArrayData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the float's bytes into a 32-bit word, so a Real element can be written as the exact bit
// pattern that FormatElement and ScanCell work on; memcpy avoids reading a float through an
// integer pointer.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// One row of the format table: the raw element, the view it is shown in and the text expected;
// name labels a failing row.
struct FormatCase {
    const char* name;
    uint32_t element;
    ArrayView view;
    const char* text;
};

// Worked rows: 70000 is 0x11170, whose low 16 bits 0x1170 show as 4464 in Int; 0x0001FFFF has low
// bits 0xFFFF, read signed as -1; Sint reads only the low byte, so 0x...80 gives -128. Real prints
// up to fifteen significant digits (0.1f shows as 0.100000001490116). It stays in fixed notation
// at 2e-5 but switches to an E exponent at 1.5e-7 and at 1e20. The all-ones pattern is a NaN and
// shows as NAN.
const FormatCase kFormats[] = {
    {"IntShowsLow16Bits", 70000, ArrayView::Int, "4464"},
    {"IntIsSigned", 0x0001FFFF, ArrayView::Int, "-1"},
    {"SintShowsLow8BitsSigned", 0x12345680, ArrayView::Sint, "-128"},
    {"SintPositive", 0x0000017F, ArrayView::Sint, "127"},
    {"DintAll32BitsSigned", 0xFFFFFFFE, ArrayView::Dint, "-2"},
    {"DintLarge", 70000, ArrayView::Dint, "70000"},
    {"RealOne", Bits(1.0f), ArrayView::Real, "1"},
    {"RealFraction", Bits(2.5f), ArrayView::Real, "2.5"},
    {"RealFifteenDigits", Bits(0.1f), ArrayView::Real, "0.100000001490116"},
    {"RealNegative", Bits(-3.75f), ArrayView::Real, "-3.75"},
    {"RealSmallStaysFixed", Bits(0.00002f), ArrayView::Real, "0.0000199999994947575"},
    {"RealBelowOneE5IsScientific", Bits(1.5e-7f), ArrayView::Real, "1.50000005305628E-7"},
    {"RealLargeIsScientific", Bits(1e20f), ArrayView::Real, "1.00000002004088E20"},
    {"RealZero", 0, ArrayView::Real, "0"},
    {"RealNan", 0xFFFFFFFF, ArrayView::Real, "NAN"},
};

TEST(ArrayViews, FormatElement)
{
    // EXPECT rather than ASSERT, so one bad row does not hide the rest; the streamed name tells
    // which row failed.
    for (const FormatCase& c : kFormats)
        EXPECT_EQ(FormatElement(c.element, c.view), QString::fromLatin1(c.text)) << c.name;
}

// textAfter is the cell text as ScanCell leaves it on success, because the scan may rewrite the
// text it was given.
struct ScanCase {
    const char* name;
    const char* text;
    ArrayView view;
    CellScan scan;
    uint32_t element; // when Ok
    const char* textAfter;
};

// Integer views store the parsed value whole, whatever the view's width: 300 in Sint stays 300,
// and -5 becomes 0xFFFFFFFB. The parse allows leading blanks and a plus sign and stops at the
// first character it cannot use ("12abc" gives 12, "2.9" in Int gives 2). Values outside the
// signed 32-bit range are OutOfRange. For Real, only the first comma is turned into a point
// ("1,5,2" becomes "1.5,2"), and 1e50, beyond float range, is refused.
const ScanCase kScans[] = {
    {"IntStoresTheValueWhole", "70000", ArrayView::Int, CellScan::Ok, 70000, "70000"},
    {"SintStoresTheValueWhole", "300", ArrayView::Sint, CellScan::Ok, 300, "300"},
    {"Negative", "-5", ArrayView::Dint, CellScan::Ok, 0xFFFFFFFB, "-5"},
    {"LeadingBlanksAndPlus", "  +12", ArrayView::Int, CellScan::Ok, 12, "  +12"},
    {"TrailingTextIgnored", "12abc", ArrayView::Int, CellScan::Ok, 12, "12abc"},
    {"Int32Min", "-2147483648", ArrayView::Dint, CellScan::Ok, 0x80000000, "-2147483648"},
    {"BeyondInt32", "2147483648", ArrayView::Dint, CellScan::OutOfRange, 0, ""},
    {"BeyondInt64", "99999999999999999999", ArrayView::Int, CellScan::OutOfRange, 0, ""},
    {"Letters", "abc", ArrayView::Int, CellScan::NoNumber, 0, ""},
    {"Empty", "", ArrayView::Int, CellScan::NoNumber, 0, ""},
    {"SignAlone", "-", ArrayView::Int, CellScan::NoNumber, 0, ""},
    {"RealDecimalComma", "1,5", ArrayView::Real, CellScan::Ok, Bits(1.5f), "1.5"},
    {"RealOnlyFirstComma", "1,5,2", ArrayView::Real, CellScan::Ok, Bits(1.5f), "1.5,2"},
    {"RealExponent", "-2.5E3", ArrayView::Real, CellScan::Ok, Bits(-2500.0f), "-2.5E3"},
    {"RealInteger", "1", ArrayView::Real, CellScan::Ok, Bits(1.0f), "1"},
    {"RealBeyondF32", "1e50", ArrayView::Real, CellScan::OutOfRange, 0, ""},
    {"RealNotANumber", "x1", ArrayView::Real, CellScan::NoNumber, 0, ""},
    {"IntFromRealText", "2.9", ArrayView::Int, CellScan::Ok, 2, "2.9"},
};

TEST(ArrayViews, ScanCell)
{
    for (const ScanCase& c : kScans) {
        QString text = QString::fromLatin1(c.text);
        // A known sentinel word, so a refused scan can be shown not to have written the element.
        uint32_t element = 0xDEADBEEF;
        EXPECT_EQ(ScanCell(text, c.view, element), c.scan) << c.name;
        // Only successful scans compare the element and the rewritten text; a refused case only
        // checks that the element kept its sentinel.
        if (c.scan == CellScan::Ok) {
            EXPECT_EQ(element, c.element) << c.name;
            EXPECT_EQ(text, QString::fromLatin1(c.textAfter)) << c.name;
        } else {
            EXPECT_EQ(element, 0xDEADBEEFu) << c.name << ": a refused cell leaves the element alone";
        }
    }
}

// The fifteen-digit text must parse back to the identical bit pattern, including 2^24 and a tiny
// negative value.
TEST(ArrayViews, RealRoundTripsThroughItsText)
{
    for (float f : {0.1f, 3.14159274f, -1e-20f, 123456.789f, 16777216.0f}) {
        QString text = FormatElement(Bits(f), ArrayView::Real);
        uint32_t element = 0;
        // ASSERT, so a failed scan ends the test before the element it never wrote is compared.
        ASSERT_EQ(ScanCell(text, ArrayView::Real, element), CellScan::Ok) << text.toStdString();
        EXPECT_EQ(element, Bits(f)) << text.toStdString();
    }
}

// Only board 1 gets 65536 elements; boards 0 and 2 get 49152.
TEST(ArrayCapacity, ByBoard)
{
    EXPECT_EQ(CapacityForBoard(0), 49152);
    EXPECT_EQ(CapacityForBoard(1), 65536);
    EXPECT_EQ(CapacityForBoard(2), 49152);
}

// countChanged picks the clamp that runs: the one after the count control was edited, or the one
// after the start control was edited.
struct ClampCase {
    const char* name;
    bool countChanged;
    ArrayWindow in;
    int capacity;
    ArrayWindow out;
};

// Count edits keep the count and move the start: 60000 exceeds 49152, so the count becomes 49152
// at start 0, and 49000+200 passes the end, so the start moves to 49152-200 = 48952. Start edits
// keep the start and shrink the count: 49100+100 passes the end, so the count becomes 49152-49100
// = 52. A start at the capacity drops to 49151 with a count of 1.
const ClampCase kClamps[] = {
    {"CountAboveCapacityOnKxr", true, {0, 60000}, 49152, {0, 49152}},
    {"CountAboveCapacityMovesStartToZero", true, {1000, 60000}, 49152, {0, 49152}},
    {"CountPastTheEndMovesStart", true, {49000, 200}, 49152, {48952, 200}},
    {"CountWithinIsKept", true, {100, 200}, 49152, {100, 200}},
    {"QmzHoldsAll", true, {0, 65536}, 65536, {0, 65536}},
    {"StartAtCapacity", false, {49152, 1}, 49152, {49151, 1}},
    {"StartPastTheEndShrinksCount", false, {49100, 100}, 49152, {49100, 52}},
    {"StartWithinIsKept", false, {10, 100}, 49152, {10, 100}},
    {"StartAtCapacityShrinksCountToOne", false, {49152, 500}, 49152, {49151, 1}},
};

TEST(ArraySpins, Clamping)
{
    for (const ClampCase& c : kClamps) {
        const ArrayWindow w = c.countChanged ? ClampAfterCountChange(c.in, c.capacity)
                                             : ClampAfterStartChange(c.in, c.capacity);
        EXPECT_EQ(w.start, c.out.start) << c.name;
        EXPECT_EQ(w.count, c.out.count) << c.name;
    }
}

} // namespace
