#pragma once
// The carousel labelling machine's program on a KXR board, as far as its
// parameter set goes: the registers of the parameter map hold what was last
// written (plain registers); this behaviour adds
//  - the Online bit: bit 0 of the command word 0x6000 shows in bit 0 of the
//    machine status word 0x6040;
//  - the store commands (1 written to the register): 0x60D9 stores the whole
//    set, 0x648A the dispenser part, 0x60DA restores the factory set into the
//    map registers; each takes a snapshot of the map that tests can inspect,
//    and the command register reads 0 again afterwards;
//  - the ZDT network registers 0x3A80..0x3A85, which a board without them
//    refuses (illegal data address).
#include "sim/SimUnit.h"

#include <cstdint>
#include <map>
#include <vector>

class SimCarousel : public RegisterBehaviour {
public:
    static constexpr uint16_t kCommandWord = 0x6000;
    static constexpr uint16_t kMachineStatus = 0x6040;
    static constexpr uint16_t kStoreAll = 0x60D9;
    static constexpr uint16_t kFactory = 0x60DA;
    static constexpr uint16_t kStoreDispensers = 0x648A;
    static constexpr uint16_t kNetworkFirst = 0x3A80;
    static constexpr uint16_t kNetworkLast = 0x3A85;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    uint8_t BeforeWrite(SimUnit& unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    void SetNetworkRegisters(bool present) { m_network = present; }
    bool NetworkRegisters() const { return m_network; }

    int Commits() const { return m_commits; }
    int DispenserStores() const { return m_dispStores; }
    int FactoryRestores() const { return m_factory; }
    // The map registers as the last whole store (or dispenser store) found them.
    const std::map<uint16_t, uint16_t>& StoredSet() const { return m_stored; }
    const std::map<uint16_t, uint16_t>& StoredDispensers() const { return m_storedDisp; }

private:
    bool m_network = true;
    int m_commits = 0;
    int m_dispStores = 0;
    int m_factory = 0;
    std::map<uint16_t, uint16_t> m_stored;
    std::map<uint16_t, uint16_t> m_storedDisp;
};

// Every register of the parameter map, ascending: the machine part and the
// dispenser part (its registers are listed by SimCarouselDispenserRegisters).
const std::vector<uint16_t>& SimCarouselMapRegisters();
const std::vector<uint16_t>& SimCarouselDispenserRegisters();
// The factory set the restore command puts into the map (other registers 0).
const std::map<uint16_t, uint16_t>& SimCarouselFactorySet();

// Sets a KXR unit up as the carousel machine (the "carousel" board profile).
void AttachCarousel(SimUnit& unit);
