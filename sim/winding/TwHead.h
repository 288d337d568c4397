#pragma once
// The thread-winding head of the "tarvo" board: its parameter set, 32-bit
// values of two registers each (the first holding the high half) at
// 0x3300-0x37D7, and the parameter-set commands at registers 0..1:
//   2  factory defaults: every parameter takes its default value; registers
//      64..65 read non-zero until the head is done (after DefaultsPolls()
//      reads, then 0)
//   3  store parameters: the values are kept as the stored set
// The command register reads 0 again once a command was taken.
#include "sim/SimUnit.h"

#include <map>

class SimTwHead : public RegisterBehaviour {
public:
    static constexpr uint16_t kCommandFirst = 0;
    static constexpr uint16_t kCommandLast = 1;
    static constexpr uint16_t kBusyFirst = 64;
    static constexpr uint16_t kBusyLast = 65;
    static constexpr uint32_t kDefaultsCommand = 2;
    static constexpr uint32_t kStoreCommand = 3;

    uint8_t BeforeRead(SimUnit& unit, uint16_t first, uint16_t count) override;
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t count) override;

    // How many reads of 64..65 see the head busy after a defaults command
    // (default 2: the third read sees 0); a negative number: always busy.
    void SetDefaultsPolls(int reads) { m_defaultsPolls = reads; }
    int DefaultsCommands() const { return m_defaults; }
    int StoreCommands() const { return m_stores; }
    // The stored set: register -> 32-bit value.
    const std::map<uint16_t, uint32_t>& Stored() const { return m_stored; }

    // Every parameter to its default value.
    static void LoadDefaults(SimUnit& unit);

private:
    int m_defaultsPolls = 2;
    int m_busyReads = 0;
    bool m_busy = false;
    int m_defaults = 0;
    int m_stores = 0;
    std::map<uint16_t, uint32_t> m_stored;
};

// Sets the unit up as a thread-winding head (parameters at their defaults).
void AttachTwHead(SimUnit& unit);
