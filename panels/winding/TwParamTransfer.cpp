#include "panels/winding/TwParamTransfer.h"

#include "link/Exchange.h"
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
    for (uint32_t passed = 0; passed < ms; passed = TheClock().TickMs() - start) {
        ProcessMessages();
        TheClock().Sleep(std::min(kStepMs, ms - passed));
    }
}

} // namespace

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
    for (int row = 0; row < kTwParamRows; ++row) {
        const TwParamEntry& e = TwParamTable[row];
        if (e.grid && !withTables)
            continue;
        int32_t value = 0;
        if (ReadTwRegister(uint16_t(e.reg), value) != 0)
            return 1;
        SetTwSlotValue(row, value);
    }
    return 0;
}

int WriteTwParamRows(bool withTables)
{
    for (int row = 0; row < kTwParamRows; ++row) {
        const TwParamEntry& e = TwParamTable[row];
        if (e.noWrite || (e.grid && !withTables))
            continue;
        if (WriteTwRegister(uint16_t(e.reg), TwSlotValue(row)) != 0)
            return 1;
    }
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
