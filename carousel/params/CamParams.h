#pragma once
#include "platform/RecordLayout.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The carousel machine's whole set-up as the panel keeps it: one record of
// 5344 bytes whose memory image is the ".ccfg" file. Every parameter is a
// signed 32-bit little-endian word at a fixed byte offset; the bytes that no
// parameter uses are kept as the last file left them.
constexpr int kCamParamsSize = 5344;
constexpr int kCamPlates = 30;
constexpr int kCamDispensers = 5;
constexpr int kCamRotationRows = 10;

// The record's layout: every parameter a signed 32-bit word (the per-plate
// and rotation arrays one row each), from the parameter table
// (carousel/params/CamParamTable.h).
const RecordLayout& CamParamsLayout();

class CamParamsRecord : public RecordImage {
public:
    CamParamsRecord() : RecordImage(CamParamsLayout()) {}
    // The word at a byte offset (the field that starts there).
    int32_t Word(int offset) const;
    void SetWord(int offset, int32_t value);
};

// The panel's record, zero at start; it changes only by a read from the board,
// by the controls' values being taken, or by opening a file.
extern CamParamsRecord CamParams;
// 1 while the status poll fills controls (handlers that write on a change do nothing then).
extern uint8_t CamUpdating;
// 1: angles are in tenths of a degree; 0: whole degrees.
extern uint8_t CamAngleTenths;
// 1 after a correct settings password in this showing of the window.
extern uint8_t CamPasswordGiven;

// Back to the state at program start (for tests).
void ResetCamParams();

// One parameter of the record: its name, byte offset and number of words
// (30 for the per-plate arrays, 16 for the rotation columns, of which 10 are used).
struct CamField {
    const char* name;
    int offset;
    int words = 1;
};

// Every parameter of the record, in offset order.
const std::vector<CamField>& CamFields();
// The field of that name (an array's name without an index), or null.
const CamField* FindCamField(const std::string& name);
// The byte offset of a field's word index (0 for a plain field); -1 for an unknown name
// or an index outside the field.
int CamFieldOffset(const std::string& name, int index = 0);

// Byte ranges [first, last] that hold no parameter and travel nowhere: the
// bytes no field of the layout takes, adjacent ones in one range.
struct CamReservedRange {
    int first;
    int last;
};
const std::vector<CamReservedRange>& CamReservedRanges();
// The same for another layout of the record (a table with a row more).
std::vector<CamReservedRange> CamReservedRangesOf(const RecordLayout& layout);

// Fields of dispenser d (0..4): block A word k at 1008 + 28d + 4k, block B word
// k at a base that puts dispensers 3..5 before 1 and 2.
int CamDispBlockAOffset(int d, int k);
int CamDispBlockBOffset(int d, int k);
