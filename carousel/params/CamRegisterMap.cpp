/*
 * Carries the record between the panel and the board's registers. The parameter table's transfer
 * plan becomes a list of CamTransfers. EncodeCamRegister turns each one into a register value, and
 * DecodeCamRegister turns a register value back into record words, according to its coding. A read
 * fills a copy and replaces CamParams only when every step succeeded. A write sends straight from
 * CamParams and stops at the first failed step. Every exchange goes to the unit numbered by
 * Settings.BoardNodeId, cut to 8 bits.
 */
#include "carousel/params/CamRegisterMap.h"

#include "platform/settings/Settings.h"
#include "carousel/params/CamAngleUnit.h"
#include "link/Exchange.h"
#include "platform/Clock.h"

#include <climits>

namespace {

using C = CamCoding;

CamTransfer TransferOf(const ParamTransfer& t)
{
    std::string name(t.field->name);
    // Array rows get their element in the name, as in "CAM_HOMING_OFFSETS[3]"; single fields keep
    // the bare name.
    if (t.field->count > 1)
        name += "[" + std::to_string(t.index) + "]";
    return {t.step, t.reg, t.count, t.field->ElementOffset(t.index), CamCoding(t.coding), std::move(name), t.field, t.index};
}

std::vector<CamTransfer> PlanOf(CamDirection direction, int firstStep, int lastStep)
{
    std::vector<CamTransfer> plan;
    const TransferDirection d = direction == CamDirection::Read ? TransferDirection::Read : TransferDirection::Send;
    for (const ParamTransfer& t : CamParamTable().Plan(d, firstStep, lastStep))
        plan.push_back(TransferOf(t));
    return plan;
}

uint8_t Unit()
{
    return uint8_t(Settings.BoardNodeId);
}

int WriteOne(uint16_t reg, uint16_t value)
{
    return WriteRegs(Unit(), reg, 1, &value);
}

// A failed write returns 1 at once, with no wait; otherwise the call blocks for waitMs before
// returning 0.
int StoreCommand(uint16_t reg, uint32_t waitMs)
{
    if (WriteOne(reg, 1) != 0)
        return 1;
    TheClock().Sleep(waitMs);
    return 0;
}

} // namespace

std::vector<CamTransfer> CamTransferPlan(CamDirection direction, bool dispenserOnly)
{
    return PlanOf(direction, dispenserOnly ? kCamFirstDispenserStep : 1, INT_MAX);
}

void DecodeCamRegister(const CamTransfer& t, uint32_t value, CamParamsRecord& record)
{
    const auto set = [&](int64_t word) { record.Set(*t.row, word, t.index); };
    switch (t.coding) {
    // Any nonzero value, such as the board's 133, becomes 1 in the record.
    case C::Variant:
        set(value != 0 ? 1 : 0);
        return;
    // One register fills two words: 0 gives 0 and 0, 1 gives 1 and 0, and 2 gives 1 and 1 in
    // CAM_NICK_FIND_ODD_ANGLES.
    case C::NickFind:
        set(value != 0 ? 1 : 0);
        record.Set("CAM_NICK_FIND_ODD_ANGLES", value == 2 ? 1 : 0);
        return;
    case C::SignExtended:
        set(int16_t(uint16_t(value)));
        return;
    case C::Plain:
    case C::Network:
        set(t.count == 1 ? int32_t(value & 0xFFFF) : int32_t(value));
        return;
    }
}

uint32_t EncodeCamRegister(const CamTransfer& t, const CamParamsRecord& record)
{
    const uint32_t word = uint32_t(record.Get(*t.row, t.index));
    switch (t.coding) {
    case C::Variant:
        return word != 0 ? kCamVariantZdtValue : 0;
    case C::NickFind:
        // This is the inverse of the decoding: a mode word of 0 sends 0; otherwise the value is 2
        // when the odd-angles word is set and 1 when it is not.
        if (word == 0)
            return 0;
        return record.Get("CAM_NICK_FIND_ODD_ANGLES") != 0 ? 2 : 1;
    case C::Plain:
    case C::SignExtended:
    case C::Network:
        break;
    }
    // One register sends the low 16 bits, so a record word of -2 goes out as 0xFFFE.
    return t.count == 1 ? (word & 0xFFFF) : word;
}

bool CamTransferIsSent(const CamTransfer& t, const CamParamsRecord& record)
{
    if (t.coding != C::Network)
        return true;
    return record.Get("CAM_NEW_CONF") != 0 && record.Get("CAM_ZDT_CHANGE_IP_ADDR") != 0;
}

int ReadCamParams(int dispenserOnly, int* failedStep)
{
    if (failedStep)
        *failedStep = 0;
    // Until every read succeeds, the words go into this copy and the unit into tenths, so a
    // failure leaves CamParams and CamAngleTenths untouched.
    CamParamsRecord copy = CamParams;
    int tenths = CamAngleTenths;
    const auto read = [&](const std::vector<CamTransfer>& plan) {
        for (const CamTransfer& t : plan) {
            uint32_t value = 0;
            if (ReadRegValue(Unit(), t.reg, uint16_t(t.count), value) != 0) {
                if (failedStep)
                    *failedStep = t.step;
                return false;
            }
            DecodeCamRegister(t, value, copy);
        }
        return true;
    };
    if (!dispenserOnly) {
        if (!read(PlanOf(CamDirection::Read, 1, kCamLastMachineStep)))
            return 1;
        // The angle unit is asked for only after the machine part has been read in full; a
        // dispenser-only read keeps the current unit.
        tenths = ReadAngleResolution();
    }
    if (!read(PlanOf(CamDirection::Read, kCamFirstDispenserStep, INT_MAX)))
        return 1;
    CamParams = copy;
    if (!dispenserOnly) {
        CamAngleTenths = uint8_t(tenths);
        NotifyAngleUnit(CamAngleTenths);
    }
    return 0;
}

int SendCamParams(int dispenserOnly, int* failedStep)
{
    if (failedStep)
        *failedStep = 0;
    // Network rows that CamTransferIsSent rejects are skipped with no write, and their step is
    // never reported as failed.
    for (const CamTransfer& t : CamTransferPlan(CamDirection::Send, dispenserOnly != 0)) {
        if (!CamTransferIsSent(t, CamParams))
            continue;
        const uint32_t value = EncodeCamRegister(t, CamParams);
        int result;
        if (t.count == 1) {
            const uint16_t one = uint16_t(value);
            result = WriteRegs(Unit(), t.reg, 1, &one);
        } else {
            result = WriteRegs(Unit(), t.reg, 2, &value);
        }
        if (result != 0) {
            if (failedStep)
                *failedStep = t.step;
            return 1;
        }
    }
    return 0;
}

int CommitCamParams()
{
    return StoreCommand(kCamCommitRegister, 3000);
}

int StoreDispParams()
{
    return StoreCommand(kCamStoreDispRegister, 1000);
}

int RestoreFactoryDefaults()
{
    return StoreCommand(kCamFactoryRegister, 3000);
}
