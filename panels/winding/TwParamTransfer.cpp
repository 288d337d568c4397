/*
 * Moves parameter values between the board's registers and the image, two registers per value, to
 * the unit in CurrentUnit. Bulk reads and writes follow the parameter table's plan in order, drop
 * the table-page steps unless asked for them, and stop at the first failure. The single-parameter
 * helpers, the write-refusal check, the store command and the polled factory-defaults restore all
 * use the same two-register exchange.
 */
#include "panels/winding/TwParamTransfer.h"

#include "link/Exchange.h"
#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamImage.h"
#include "panels/winding/TwParamTable.h"
#include "panels/winding/TwRegisters.h"
#include "platform/Clock.h"
#include "platform/Pump.h"

#include <algorithm>

namespace {

uint8_t Unit()
{
    return uint8_t(CurrentUnit);
}

// Waits ms milliseconds of the clock, processing messages meanwhile.
void WaitProcessing(uint32_t ms)
{
    constexpr uint32_t kStepMs = 10;
    const uint32_t start = TheClock().TickMs();
    // The elapsed time is measured from the clock on every pass, and unsigned subtraction keeps it
    // right even if the tick count wraps. Each sleep is capped at the time left, so 25 ms gives
    // sleeps of 10, 10 and 5.
    for (uint32_t passed = 0; passed < ms; passed = TheClock().TickMs() - start) {
        ProcessMessages();
        TheClock().Sleep(std::min(kStepMs, ms - passed));
    }
}

// The value two registers read as or are written from, in the register order of a transfer.
int32_t InWordOrder(WordOrder order, int32_t value)
{
    const uint32_t v = uint32_t(value);
    // LowFirst swaps the two halves, so 0x00010002 becomes 0x00020001. Swapping twice gives back
    // the original value, which is why reads and writes can use the same function.
    return order == WordOrder::HighFirst ? value : int32_t((v << 16) | (v >> 16));
}

// The transfers of the parameter set's plan, the table pages' tables only withTables.
std::vector<ParamTransfer> PlanOf(TransferDirection direction, bool withTables)
{
    std::vector<ParamTransfer> plan;
    for (const ParamTransfer& t : TwParams().Plan(direction))
        if (withTables || !TwTablePageStep(t.step))
            plan.push_back(t);
    return plan;
}

} // namespace

int ReadTwTransfer(const ParamTransfer& t)
{
    int32_t value = 0;
    // When the read fails, the image slot keeps its previous value.
    if (ReadTwRegister(t.reg, value) != 0)
        return 1;
    TwParamImage.Set(*t.field, InWordOrder(t.order, value), t.index);
    return 0;
}

int WriteTwTransfer(const ParamTransfer& t, const RecordImage& from)
{
    return WriteTwRegister(t.reg, InWordOrder(t.order, int32_t(from.Get(*t.field, t.index))));
}

int ReadTwRegister(uint16_t reg, int32_t& value)
{
    uint32_t word = 0;
    if (ReadRegValue(Unit(), reg, 2, word) != 0)
        return 1;
    value = int32_t(word);
    return 0;
}

int WriteTwRegister(uint16_t reg, int32_t value)
{
    const uint32_t data = uint32_t(value);
    return WriteRegs(Unit(), reg, 2, &data) != 0 ? 1 : 0;
}

int ReadTwParamRows(bool withTables)
{
    for (const ParamTransfer& t : PlanOf(TransferDirection::Read, withTables))
        if (ReadTwTransfer(t) != 0)
            return 1;
    return 0;
}

int WriteTwParamRows(bool withTables)
{
    for (const ParamTransfer& t : PlanOf(TransferDirection::Send, withTables))
        if (WriteTwTransfer(t, TwParamImage) != 0)
            return 1;
    return 0;
}

QString TwWriteRefusal()
{
    if (TwParamValue(kTwCrossAngleMax) == 0)
        return QStringLiteral("The Cross Angle Max parameter must be different to 0!");
    if (TwParamValue(kTwPulleyDiameter) == 0)
        return QStringLiteral("The Thread Winding Pulley Diameter parameter must be different to 0!");
    return {};
}

int ReadTwParam(uint16_t reg, int32_t& value)
{
    if (ReadTwRegister(reg, value) != 0)
        return 1;
    SetTwParamValue(reg, value);
    return 0;
}

int WriteTwParam(uint16_t reg)
{
    return WriteTwRegister(reg, TwParamValue(reg));
}

int StoreTwParams()
{
    return WriteTwRegister(kTwRegCommand, int32_t(kTwCmdStoreParameters));
}

TwDefaultsResult RestoreTwDefaults()
{
    if (WriteTwRegister(kTwRegCommand, int32_t(kTwCmdFactoryDefaults)) != 0)
        return TwDefaultsResult::CommandFailed;
    // Each try reads first and then waits 100 ms, even when the value is already 0. The zero check
    // comes before the limit check, so a 0 on try 50 still counts as restored.
    for (int tries = 0;;) {
        int32_t value = 0;
        if (ReadTwRegister(kTwRegHeadCommand, value) != 0)
            return TwDefaultsResult::ReadFailed;
        WaitProcessing(kTwDefaultsPollMs);
        ++tries;
        if (value == 0)
            return TwDefaultsResult::Restored;
        if (tries >= kTwDefaultsPolls)
            return TwDefaultsResult::TimedOut;
    }
}
