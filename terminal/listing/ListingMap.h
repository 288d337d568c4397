#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>

// The listing view's map from code indices to listing lines, and the
// breakpoint table (Breakpoints, BoardState.h) edited by listing line.

constexpr int kListingMapSize = 32768;
// Entry n: the 0-based listing line of code index n; 0 ends the map (listing
// line 0 is never a code line).
extern uint32_t ListingLineOfCode[kListingMapSize];

// Rebuilds the map: the n-th line that begins with '*' is code index n. Code
// lines beyond the map's size are left out.
void BuildListingLineMap(const QStringList& lines);

// The code index of a listing line, -1 when it is no code line.
int CodeIndexOfListingLine(int line);
// The listing line of a code index, -1 when the map has none for it.
int ListingLineOfCodeIndex(int64_t codeIndex);

// Adds a breakpoint at a listing line in the first free slot: false when the
// line is no code line or no slot is free.
bool AddBreakpointAtLine(int line);
// Frees every slot that holds the line's code index.
void RemoveBreakpointsAtLine(int line);
// Whether a slot holds the line's code index.
bool BreakpointAtLine(int line);
int FreeBreakpointCount();
void ClearAllBreakpointSlots();
// The listing lines of the used slots that the map knows, in slot order.
QList<int> BreakpointLines();

// A number typed into a go-to box: a decimal integer; any other text is 0.
int GoToNumber(const QString& text);
// The first listing line of source line n (1-based) or later: a line that
// begins with '+' carries its source line number in its characters 2 to 6.
// -1 when there is none.
int ListingLineOfEditorLine(const QStringList& lines, int n);

// Empties the map (tests).
void ResetListingMap();
