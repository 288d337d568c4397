#pragma once
#include "platform/ParamTable.h"
#include "platform/RecordLayout.h"

#include <QString>

#include <cstdint>
#include <utility>

// The labelling machine's settings: four labelling heads (units 0..3) and a
// three-roll unit (unit 4), each a 60-byte block of 32-bit words in the
// record and a block of registers on the board, plus the separator.

constexpr int kQptxRecordSize = 1332;
constexpr int kQptxUnits = 5;
constexpr int kQptxHeads = 4;
constexpr int kQptxThreeRoll = 4;
constexpr int kQptxUnitBlock = 60;

constexpr uint16_t kQptxPresenceRegister = 0x3701;
constexpr uint16_t kQptxSeparatorRegister = 0x3702;
constexpr uint16_t kQptxCloseGateRegister = 0x3711;
constexpr uint16_t kQptxOpenGateRegister = 0x3713;
constexpr uint16_t kQptxCommandRegister = 0x3730;
constexpr uint16_t kQptxApplyRegister = 0x3731; // + unit
constexpr uint16_t kQptxPresenceWritten = 0x80;

// The first register of a unit's block.
constexpr uint16_t QptxUnitBase(int unit) { return uint16_t(0x3300 + 0x80 * unit); }

// The record's parameters, one row each: the field, its registers and its
// control (panels/labelling/QptxSettings.cpp). The record: the ".llcfg" file
// byte for byte. Bytes 308..1331 belong to no field: they keep what the last
// opened file carried.
const ParamTable& QptxParams();
const RecordLayout& QptxLayout();
RecordImage& QptxSettingsRecord();
// Back to all zeros (program start; tests).
void ResetQptxSettings();

// The transfer steps: a unit's machine parameters, its recipe parameters (also
// written by "Write Recipe"; the units travel one after the other), the
// separator's presence, and from kQptxSeparatorValuesStep on its values (the
// gates), written while it is present. The panels the controls sit on.
constexpr std::pair<int, int> kQptxMachineSteps{2, 10};
constexpr std::pair<int, int> kQptxRecipeSteps{11, 15};
constexpr int kQptxSeparatorStep = 16;
constexpr int kQptxSeparatorValuesStep = 17;
constexpr uint8_t kQptxFlagCoding = 1; // written as 1 when not 0
constexpr const char* kQptxRecipe = "recipe";
constexpr const char* kQptxSeparator = "separator";

// The name part of a unit's controls (H1..H4, 3R) and a control's name: QX_H1_G1.
QString QptxUnitTag(int unit);
QString QptxUnitControl(int unit, const char* name);

bool QptxUnitPresent(int unit);

// 0, or 1 at the first failed read (fields read before it keep their new values).
int ReadQptxSettings();
enum class QptxWriteMode { Everything = 0, RecipeOnly = 1 };
// 0, or 1 at the first failed write (the registers written before it stay written).
int WriteQptxSettings(QptxWriteMode mode);
// 0x3730 := 1, then 3000 ms: 0, or 1 when the write failed.
int QptxRestoreDefaults();

// ".llcfg" files: exactly the record's bytes. Opening reads up to 1332 bytes
// into the start of the record (a shorter file changes only its start); saving
// writes through a temporary file. Empty on success, else the reason.
QString LoadQptxFile(const QString& path);
// A file's bytes already read, over the start of the record.
void TakeQptxBytes(const QByteArray& bytes);
QString SaveQptxFile(const QString& path);
