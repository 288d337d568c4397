/*
 * Gives a simulated unit the head's parameter set and answers the two commands written to
 * registers 0..1. A defaults command reloads every parameter and marks 64..65 busy; BeforeRead
 * counts reads of that pair and clears it once the set number of polls has passed. A store command
 * copies every parameter pair into a map. AttachTwHead hooks one instance on both ranges and loads
 * the defaults, so a fresh unit starts with them.
 */
#include "sim/winding/TwHead.h"

#include <memory>
#include <utility>

namespace {

// The single parameters and their factory values.
constexpr std::pair<uint16_t, int32_t> kDefaults[] = {
    {0x3300, 500}, {0x3302, 3000}, {0x3304, 4000}, {0x3306, 2500}, {0x3308, 1200}, {0x330A, 850},
    {0x330C, 8}, {0x330E, 6000}, {0x3310, 4096}, {0x3312, 120}, {0x3314, 40}, {0x3316, 15},
    {0x3318, 2000}, {0x331A, 100}, {0x331C, 5}, {0x331E, 64}, {0x3320, 32}, {0x3322, 10},
    {0x3324, 500}, {0x3326, 250}, {0x3328, 1500}, {0x332A, 3}, {0x332C, 1},
    {0x3330, 15000}, {0x3332, 8000}, {0x3334, 4200}, {0x3336, 50}, {0x3338, 400}, {0x333A, 16000},
    {0x333C, 3200}, {0x333E, 7500}, {0x3340, 500}, {0x3342, 14500}, {0x3344, 1200}, {0x3346, 3500},
    {0x3348, 3}, {0x334A, 150}, {0x334C, 20}, {0x334E, 100}, {0x3350, 4}, {0x3352, 6},
    {0x3354, 100}, {0x3356, 100}, {0x3358, 25000}, {0x335A, 450}, {0x335C, 450},
    {0x3580, 600}, {0x3582, 30}, {0x3584, 60}, {0x3586, 0x0111}, {0x358A, 1250},
    {0x358E, 4}, {0x3590, 5000}, {0x3592, 6000}, {0x3594, 3000}, {0x3596, 250},
    {0x3700, 0x00010001}, {0x3702, 800}, {0x3704, 5000}, {0x370A, 1500},
    {0x3710, 1}, {0x3712, 10500}, {0x3714, 4000},
    {0x3788, 0}, {0x378A, 65535}, {0x378C, 0}, {0x378E, 10000}, {0x3790, 50000}, {0x3794, 1500},
};

// The taper and load-cell tables hold 20 pairs each and the ratio table 201, each entry two
// registers apart; the last load-cell pair is 0x37B0 + 38 = 0x37D6-0x37D7, the end of the
// parameter range.
constexpr uint16_t kTaperFirst = 0x3360;
constexpr uint16_t kRatioFirst = 0x33A0;
constexpr uint16_t kLoadCellFirst = 0x37B0;

} // namespace

void SimTwHead::LoadDefaults(SimUnit& unit)
{
    for (const auto& [reg, value] : kDefaults)
        unit.SetValue32(reg, uint32_t(value));
    // Linear fill: entry k = 3 puts 30 at 0x3366 and 150 at 0x37B6.
    for (int k = 0; k < 20; ++k) {
        unit.SetValue32(uint16_t(kTaperFirst + 2 * k), uint32_t(10 * k));
        unit.SetValue32(uint16_t(kLoadCellFirst + 2 * k), uint32_t(50 * k));
    }
    // A wrapping ratio beyond 16 bits among them.
    for (int k = 0; k < 201; ++k)
        unit.SetValue32(uint16_t(kRatioFirst + 2 * k), k == 2 ? 40000u : uint32_t(1000 + 10 * k));
}

uint8_t SimTwHead::BeforeRead(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Only while a defaults command is pending, so later reads of 64..65 leave the register alone.
    if (m_busy && first <= kBusyLast && uint32_t(first) + count > kBusyFirst) {
        // With the default 2 polls, the first two reads write 1 and count to 2, and the third
        // clears busy and writes 0; 0 polls ends on the first read, and a negative number never
        // ends.
        if (m_defaultsPolls >= 0 && m_busyReads >= m_defaultsPolls) {
            m_busy = false;
            unit.SetValue32(kBusyFirst, 0);
        } else {
            ++m_busyReads;
            unit.SetValue32(kBusyFirst, 1);
        }
    }
    return 0;
}

void SimTwHead::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (first > kCommandLast || uint32_t(first) + count <= kCommandFirst)
        return;
    const uint32_t command = unit.Value32(kCommandFirst);
    if (command == kDefaultsCommand) {
        ++m_defaults;
        LoadDefaults(unit);
        // The count is reset so that a repeated defaults command restarts the polling.
        m_busy = true;
        m_busyReads = 0;
        unit.SetValue32(kBusyFirst, 1);
    } else if (command == kStoreCommand) {
        ++m_stores;
        m_stored.clear();
        // Takes every even register up to 0x37D6, including those with no default, and replaces
        // the previous set.
        for (uint32_t reg = 0x3300; reg < 0x37D8; reg += 2)
            m_stored[uint16_t(reg)] = unit.Value32(uint16_t(reg));
    } else {
        // Unknown commands stay in the register, since only recognised ones are zeroed.
        return;
    }
    unit.SetValue32(kCommandFirst, 0);
}

void AttachTwHead(SimUnit& unit)
{
    auto head = std::make_shared<SimTwHead>();
    unit.AddBehaviour(SimTwHead::kCommandFirst, SimTwHead::kCommandLast, head);
    unit.AddBehaviour(SimTwHead::kBusyFirst, SimTwHead::kBusyLast, head);
    // Loads the values without the busy state, because the static LoadDefaults does not touch the
    // instance.
    SimTwHead::LoadDefaults(unit);
}
