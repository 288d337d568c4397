#pragma once
#include "carousel/params/CamParamTable.h"
#include "carousel/params/CamParams.h"

#include <cstdint>
#include <string>
#include <vector>

// The carousel's register map: where each parameter of the record lives on the
// board, in the order the panel transfers it (the board places of the
// parameter table, carousel/params/CamParamTable.h). Steps 1..106 are the
// machine part, 107..188 the dispenser part.

struct CamTransfer {
    int step;          // the step of the map
    uint16_t reg;      // the first register
    int count;         // 1 or 2 registers
    int offset;        // the record word's byte offset
    CamCoding coding;
    std::string field; // "CAM_NUM_PLATES", "CAM_HOMING_OFFSETS[3]", ...
    const RecordField* row; // its row of the record layout
    int index;              // the element of an array row
};

// The transfers in their order: a read follows the map; a write sends the
// per-plate nick-find adjusts (step 62) after step 66. dispenserOnly: the
// dispenser part alone.
enum class CamDirection { Read, Send };
std::vector<CamTransfer> CamTransferPlan(CamDirection direction, bool dispenserOnly);

// The second word that the nick-find mode travels with.
constexpr int kCamNickFindOddAnglesOffset = 5012;
constexpr int kCamNewConfOffset = 1152;
constexpr int kCamChangeIpOffset = 5328;
constexpr uint16_t kCamVariantZdtValue = 133;

// The record word(s) a register value read from the board gives.
void DecodeCamRegister(const CamTransfer& t, uint32_t registerValue, CamParamsRecord& record);
// The value a write sends for a transfer (the low 16 bits for one register).
uint32_t EncodeCamRegister(const CamTransfer& t, const CamParamsRecord& record);
// A write skips the network addresses unless the ZDT variant and the address change are both set.
bool CamTransferIsSent(const CamTransfer& t, const CamParamsRecord& record);

// Reads the whole set (dispenserOnly 0) or the dispenser part into CamParams:
// 0 ok, 1 a read failed. The whole set also takes the angle unit from the
// board's version text. The record and the unit change only when every read
// succeeded. failedStep (when given) := the step whose read failed, 0 when none.
int ReadCamParams(int dispenserOnly, int* failedStep = nullptr);
// Writes the whole set or the dispenser part from CamParams: 0 ok, 1 a write
// failed (the registers written before it stay written). failedStep (when
// given) := the step whose write failed, 0 when none.
int SendCamParams(int dispenserOnly, int* failedStep = nullptr);

// Store commands: 1 written to their register, then a wait; 0 ok, 1 the write failed (no wait).
int CommitCamParams();        // 0x60D9, 3000 ms
int StoreDispParams();        // 0x648A, 1000 ms
int RestoreFactoryDefaults(); // 0x60DA, 3000 ms

// Register numbers the panel's commands use beside the map.
constexpr uint16_t kCamCommandWord = 0x6000;
constexpr uint16_t kCamMachineStatus = 0x6040;
constexpr uint16_t kCamCommitRegister = 0x60D9;
constexpr uint16_t kCamStoreDispRegister = 0x648A;
constexpr uint16_t kCamFactoryRegister = 0x60DA;
