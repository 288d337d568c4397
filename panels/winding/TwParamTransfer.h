#pragma once
#include "platform/ParamTable.h"

#include <QString>
#include <cstdint>

// The parameter set between the board and the image, on the open link, to
// unit CurrentUnit. Each returns 0, or 1 at the first failed exchange (the
// values moved so far stay moved, on the board and in the image).

// One two-register value: first register = high half.
int ReadTwRegister(uint16_t reg, int32_t& value);
int WriteTwRegister(uint16_t reg, int32_t value);

// One transfer of the parameter table's plans: its element read into the
// image, or written from record (the image or a copy of it).
int ReadTwTransfer(const ParamTransfer& t);
int WriteTwTransfer(const ParamTransfer& t, const RecordImage& from);

// Reads every row with grid flag 0 (withTables: every row) into its slot, in row order.
int ReadTwParamRows(bool withTables);
// Writes, in row order, every row whose no-write flag is 0 and, unless
// withTables, whose grid flag is 0, from its slot.
int WriteTwParamRows(bool withTables);

// Why the image may not be written: the Cross Angle Max refusal, then the
// pulley diameter one; empty when it may.
QString TwWriteRefusal();

// Reads the parameter at reg into its slot (and value).
int ReadTwParam(uint16_t reg, int32_t& value);
// Writes the slot of the parameter at reg.
int WriteTwParam(uint16_t reg);

// "Store Parameters": the store command.
int StoreTwParams();

enum class TwDefaultsResult { Restored, CommandFailed, ReadFailed, TimedOut };
// "Factory Defaults" once confirmed: the defaults command, then up to 50
// reads of the head command value, 100 ms apart with the messages processed,
// until it reads 0 (a value of 0 on the last try counts as restored).
constexpr int kTwDefaultsPolls = 50;
constexpr uint32_t kTwDefaultsPollMs = 100;
TwDefaultsResult RestoreTwDefaults();
