#pragma once
// The QMZ board's NVRAM (board memory 0x210000..0x211FEF, 8176 bytes, seen
// through the memory window) and its copy in the internal flash, with the two
// commands that move it:
//
//   0x2300-2301  high half first: 4 stores the NVRAM into flash
//   0x2302-2303  high half first: 4 restores the NVRAM from flash
//
// The command registers read 0 again once the board has done the copy. Other
// values of 0x2300-2301 belong to other services (3 stores the arrays) and are
// left to them. At start the flash copy holds zeros unless a test fills it.
#include "sim/SimUnit.h"

#include <memory>
#include <vector>

class SimMemoryWindow;

class SimNvramFlash : public RegisterBehaviour {
public:
    static constexpr uint16_t kStoreRegister = 0x2300;
    static constexpr uint16_t kRestoreRegister = 0x2302;
    static constexpr uint32_t kCopyCommand = 4;
    static constexpr uint32_t kAddress = 0x210000;
    static constexpr size_t kBytes = 8176;

    // memory: the unit's own memory window, which lives as long as this does.
    explicit SimNvramFlash(SimMemoryWindow* memory);

    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // The NVRAM as the memory window holds it, and the flash copy.
    std::vector<uint8_t> Nvram() const;
    void SetNvram(const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& Flash() const { return m_flash; }
    void SetFlash(std::vector<uint8_t> bytes);
    int Stores() const { return m_stores; }
    int Restores() const { return m_restores; }

private:
    SimMemoryWindow* m_memory;
    std::vector<uint8_t> m_flash;
    int m_stores = 0;
    int m_restores = 0;
};

// Hooks the NVRAM's flash commands on a unit that has the memory window
// (nothing for one without); returns the behaviour or null.
std::shared_ptr<SimNvramFlash> AttachNvramFlash(SimUnit& unit);
