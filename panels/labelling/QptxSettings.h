#pragma once
#include "platform/RecordLayout.h"

#include <QString>

#include <cstdint>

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

// The record: the ".llcfg" file byte for byte. Bytes 308..1331 belong to no
// field: they keep what the last opened file carried.
const RecordLayout& QptxLayout();
RecordImage& QptxSettingsRecord();
// Back to all zeros (program start; tests).
void ResetQptxSettings();

// A unit field on the board: its register in the unit's block and whether it
// belongs to the recipe (written by "Write Recipe" too) or to the machine.
struct QptxUnitRegister {
    std::string_view field;
    uint16_t offset;
    bool recipe;
    bool headsOnly;
};
// In the order they are read; the machine fields, then the recipe fields, are
// written in this order too.
const std::vector<QptxUnitRegister>& QptxUnitRegisters();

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
