#pragma once
#include "platform/RecordLayout.h"

#include <QString>
#include <cstdint>

// The values of the thread-winding parameters: 1024 slots of 12 bytes, slot i
// for row i of the parameter table, the value a little-endian 32-bit integer
// at byte 4 of its slot. The other bytes, and the slots past the table, are
// kept as a loaded file left them. Zero at start; it lives for the whole run.

constexpr int kTwImageSlots = 1024;
constexpr int kTwSlotSize = 12;
constexpr int kTwValueOffset = 4;
constexpr int kTwImageBytes = kTwImageSlots * kTwSlotSize;  // 12288

// The image's layout: the parameter table's fields (panels/winding/TwParamFields.h).
const RecordLayout& TwParamLayout();
// Every slot's value as one field, an element per parameter row.
const RecordField& TwValueField();

extern RecordImage TwParamImage;

// Puts the image back to zero (start-up; for tests).
void ResetTwParamImage();

// The value of row row (0..kTwParamRows-1) and its change.
int32_t TwSlotValue(int row);
void SetTwSlotValue(int row, int32_t value);

// The value of the parameter at register reg, found through FindTwParam:
// 0 (and nothing stored) for a register that is not a parameter.
int32_t TwParamValue(uint32_t reg);
void SetTwParamValue(uint32_t reg, int32_t value);

// The ".twcfg" file: the 12288 bytes of the image, nothing else.
// Load: up to 12288 bytes into the image (a shorter file fills only its
// length); false, image untouched, when the file cannot be opened for reading.
bool LoadTwParamFile(const QString& path);
// A file's bytes already read, over the start of the image.
void TakeTwParamBytes(const QByteArray& bytes);
// Save: the whole image, written through a temporary file; false with the
// reason in error when it cannot be written.
bool SaveTwParamFile(const QString& path, QString* error = nullptr);
