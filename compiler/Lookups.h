#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Name lookups in the board tables and the per-compile tables. Every one
// compares without regard to the case of ASCII letters and returns -1 when
// nothing matches (an empty name matches nothing). Where a table holds a name
// twice, the first record wins, as a scan from record 0 would find it.

int FindInstruction(std::string_view name);     // opcode ("---" gives 0)
int FindKeyword(std::string_view name);         // keyword code 0..14
int FindType(std::string_view name);            // type code
int FindDef(std::string_view name);             // DefTable record
int FindStringDefByValue(std::string_view text); // first STRING constant (type 9) with that text
int FindVariable(std::string_view name);        // variable number 0..255
int FindLabel(std::string_view name);           // LabelTable record, 0..LastLabel
int FindLabelEntry(std::string_view name);      // LabelTable record, up to the first free one
int FindLabelAddress(std::string_view name);    // the label's code index
int FindLabelLine(std::string_view name);       // the label's source line
int FindTaskLine(std::string_view name);        // the task label's source line
int FindSystemObject(std::string_view name);    // object number
int FindSystemObjectInfo(std::string_view name); // SystemObjectInfoTable row
int FindSystemDef(std::string_view name);       // SystemDefTable row (the value is in the row)
int FindVector(std::string_view name);          // VectorTable row
// Whether the name stands for an array of system objects (Analog_In for
// ANALOG_IN[0], ANALOG_IN[1] ...): it names no object itself, only its
// elements do, with an index.
bool SystemObjectNeedsIndex(std::string_view name);
// The elements of such an array, as written between the brackets of their
// names, in the order of the object table ("0", "1" for AUX_COUNTER on the KXR
// board); none for a name that is no array of objects.
std::vector<std::string> SystemObjectElements(std::string_view name);
// Those elements for a message: comma-separated, a run of three or more
// consecutive numbers as its first and last ("0..31"); empty for no array.
std::string SystemObjectElementsText(std::string_view name);

// The first of FindInstruction, FindType, FindDef, FindVariable,
// FindLabelEntry, FindSystemObject, FindKeyword that finds the name (an index
// into whichever table matched; callers test it against -1 only).
int FindAnyName(std::string_view name);
// FindAnyName, then FindSystemDef: whether the name is taken.
int FindAnyNameOrDef(std::string_view name);
// Whether TaskTable 0..LastTask holds that name.
bool IsTaskDefined(std::string_view name);

// The operand kind of an integer constant: the first of Tsnt, Tusnt, Tint,
// Tuint whose range holds v, else Tdint.
uint32_t IntOperandKind(int32_t v);
// Whether a REAL value is printed with "%e": 0 < |x| < 1e-5 or |x| > 1e9.
bool UseExpNotation(float x);
// The decimal value at the start of text: leading white space skipped, an
// optional sign, then digits up to the first other character; no digits give
// 0. A value beyond the 32-bit range gives the nearest 32-bit value.
int32_t ParseLong(std::string_view text);
// When token i ends with ';', removes that character and returns 1, else 0.
int StripTokenSemicolon(int i);
