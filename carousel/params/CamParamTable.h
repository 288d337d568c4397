#pragma once
#include "platform/ParamTable.h"

#include <cstdint>
#include <vector>

// How a register's value and its record word relate.
enum class CamCoding : uint8_t {
    Plain,        // one register read zero-extended, or two registers (R = bits 16..31)
    SignExtended, // one register read as a signed 16-bit number
    Variant,      // 0x676E: the ZDT variant is 133 on the board, 1 in the record
    NickFind,     // 0x60B3: the mode 0/1/2 from two record words
    Network,      // a ZDT network address: written only when the change is asked for
};

// The carousel's parameters, one row each: the record word (every parameter a
// signed 32-bit word at its byte offset; the per-plate and rotation arrays one
// row each), its registers and transfer step (steps 1..106 the machine part,
// 107..188 the dispenser part), and its control on the carousel window with the
// panel it sits on. The record layout, the register map and the window's
// controls and bindings are all derived from this one table.
const ParamTable& CamParamTable();

// The machine part's rows and the dispensers' common rows, in the order the
// window shows their controls (a parameter is added there).
std::vector<ParamRow> CamMachineRows();
// A table from these machine rows, with the five dispensers' rows, the grids
// and the register ranges of typed values added (CamParamTable() is the one
// from CamMachineRows()).
ParamTable BuildCamParamTable(std::vector<ParamRow> machineRows);

constexpr int kCamFirstDispenserStep = 107;
constexpr int kCamLastMachineStep = kCamFirstDispenserStep - 1;
