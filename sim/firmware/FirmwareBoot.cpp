/*
 * Acts on writes that cover the block-transfer command register. The firmware open marks the
 * firmware erased and, on boards that switch, moves the serial line to 57600 baud. The end
 * command, when it follows an open, calls SetBoardStatus with whether bit 11 of 0x4001 is set,
 * then restarts the unit for m_restartMs. AttachFirmwareBoot derives both settings from the board
 * type.
 */
#include "sim/firmware/FirmwareBoot.h"

#include "sim/BoardIdentity.h"

#include <memory>
#include <string>

namespace {

constexpr uint16_t kOpenFirmware = 0x0101;
constexpr uint16_t kEndFirmware = 0x0100;
constexpr uint16_t kStatusWord = 0x4001;
constexpr uint16_t kProgramPresent = 1u << 11;

} // namespace

SimFirmwareBoot::SimFirmwareBoot(bool switchesSpeed, int restartMs)
    : m_switchesSpeed(switchesSpeed), m_restartMs(restartMs)
{
}

void SimFirmwareBoot::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (first > kCommand || uint32_t(first) + count <= kCommand)
        return;
    const uint16_t command = unit.Get(kCommand);
    if (command == kOpenFirmware) {
        m_erased = true;
        ++m_erases;
        if (m_switchesSpeed)
            unit.SwitchLineSpeed(kBootBaud);
    } else if (command == kEndFirmware && m_erased) {
        m_erased = false;
        ++m_restarts;
        SetBoardStatus(unit, false, (unit.Get(kStatusWord) & kProgramPresent) != 0, false);
        unit.Restart(m_restartMs);
    }
}

void AttachFirmwareBoot(SimUnit& unit)
{
    const std::string& board = unit.Board();
    const bool switches = board == "kxr" || board == "qmz";
    const bool activates = board == "zdt" || board == "yzk" || board == "qmz";
    // The boot command is written to the block transfer's command register
    // (SimBlockTransfer), which answers the transfer's commands there.
    unit.AddSharedBehaviour(SimFirmwareBoot::kCommand, SimFirmwareBoot::kCommand,
                            std::make_shared<SimFirmwareBoot>(switches, activates ? SimFirmwareBoot::kRestartWithActivationMs
                                                                                  : SimFirmwareBoot::kRestartMs));
}
