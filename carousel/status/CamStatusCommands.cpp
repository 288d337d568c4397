/*
 * Sends the status windows' commands to the board at Settings.BoardNodeId. A fixed table maps each
 * dispenser command kind to its register and failure text, and single-register read and write
 * calls report failure as -1 or 1.
 */
#include "carousel/status/CamStatusCommands.h"

#include "platform/settings/Settings.h"
#include "carousel/params/CamRegisterMap.h"
#include "link/Exchange.h"

namespace {

uint8_t Unit()
{
    return uint8_t(Settings.BoardNodeId);
}

} // namespace

const CamDispenserCommandSpec* CamDispenserCommandOf(int kind)
{
    static const CamDispenserCommandSpec kCommands[] = {
        {0x6480, "Unable to execute Eject Label!"},
        {0x6481, "Unable to execute Get Label Length!"},
        {0x6482, "Unable to execute Reset Labels Counter"},
        {0x6483, "Unable to execute Alarm Reset"},
    };
    // Kind 1 is entry 0; kinds below 1 or above 4 give null.
    return kind >= 1 && kind <= 4 ? &kCommands[kind - 1] : nullptr;
}

int CamReadOnline()
{
    uint32_t status = 0;
    if (ReadRegValue(Unit(), kCamMachineStatus, 1, status) != 0)
        return -1;
    return int(status & 1u);
}

int CamWriteCommandRegister(uint16_t reg, uint16_t value)
{
    return WriteRegs(Unit(), reg, 1, &value) != 0 ? 1 : 0;
}
