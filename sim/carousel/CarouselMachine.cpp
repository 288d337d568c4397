/*
 * Models the carousel program's parameter map and its store commands. The register lists are built
 * once into function-local statics: fixed machine ranges plus computed dispenser blocks, sorted
 * ascending. SimCarousel is hooked on the command word, the three store commands and the network
 * registers. AfterWrite mirrors the Online bit and, for commands written as 1, snapshots or resets
 * the map and then clears the command register. AttachCarousel loads the factory set into the unit
 * at the start.
 */
#include "sim/carousel/CarouselMachine.h"

#include <algorithm>

namespace {

constexpr uint8_t kIllegalAddress = 2;

struct Range {
    uint16_t first;
    uint16_t last;
};

// The machine part of the map, as register ranges.
constexpr Range kMachineRanges[] = {
    {0x3A80, 0x3A85}, // IP address, gateway, net mask (two registers each)
    {0x6001, 0x602C}, // encoder offset, homing and nick-find angles, rotation rows, label length, orientations
    {0x602F, 0x6030}, // odd plates' nick-find angles
    {0x6080, 0x6085},
    {0x6088, 0x6089},
    {0x608C, 0x608E},
    {0x6091, 0x6096},
    {0x609B, 0x609F},
    {0x60A1, 0x60AC},
    {0x60B0, 0x60B6},
    {0x60B8, 0x60BB},
    {0x60BD, 0x60C6},
    {0x60C8, 0x60D1},
    {0x6143, 0x6146},
    {0x614A, 0x614B},
    {0x6150, 0x616D}, // per-plate homing offsets
    {0x6401, 0x6404}, // carousel circumference, machine master, carousel control and speed
    {0x64B8, 0x64D5}, // per-plate nick-find adjusts
    {0x676E, 0x676E},
    {0x6800, 0x680B},
};

// The dispenser part: the common registers and the two blocks of seven words
// per dispenser, nine registers apart.
std::vector<uint16_t> DispenserRegisters()
{
    std::vector<uint16_t> regs = {0x6400, 0x632F};
    for (uint16_t r = 0x6410; r <= 0x6417; ++r)
        regs.push_back(r);
    for (uint16_t r = 0x6980; r <= 0x6983; ++r)
        regs.push_back(r);
    // Dispenser 1 gives 0x630B..0x6311 and 0x6339..0x633F, which places 0x6311 of the factory set
    // in its first block.
    for (int d = 0; d < 5; ++d)
        for (int k = 0; k < 7; ++k) {
            regs.push_back(uint16_t(0x6302 + 9 * d + k));
            regs.push_back(uint16_t(0x6330 + 9 * d + k));
        }
    // Sorting puts the dispenser list in ascending order after the interleaved pushes.
    std::sort(regs.begin(), regs.end());
    return regs;
}

std::map<uint16_t, uint16_t> Snapshot(const SimUnit& unit, const std::vector<uint16_t>& regs)
{
    std::map<uint16_t, uint16_t> values;
    // Copies current values keyed by register, so a later write does not change a snapshot.
    for (uint16_t r : regs)
        values[r] = unit.Get(r);
    return values;
}

bool Touches(uint16_t first, uint16_t count, uint16_t reg)
{
    return first <= reg && uint32_t(first) + count > reg;
}

bool TouchesNetwork(uint16_t first, uint16_t count)
{
    // True when the block overlaps any of 0x3A80..0x3A85.
    return first <= SimCarousel::kNetworkLast && uint32_t(first) + count > SimCarousel::kNetworkFirst;
}

} // namespace

const std::vector<uint16_t>& SimCarouselDispenserRegisters()
{
    // Built on the first call only; every later call returns the same vector.
    static const std::vector<uint16_t> regs = DispenserRegisters();
    return regs;
}

const std::vector<uint16_t>& SimCarouselMapRegisters()
{
    static const std::vector<uint16_t> regs = [] {
        std::vector<uint16_t> all = SimCarouselDispenserRegisters();
        // The loop variable is 32 bits so `reg <= r.last` ends even for a range ending at 0xFFFF.
        for (const Range& r : kMachineRanges)
            for (uint32_t reg = r.first; reg <= r.last; ++reg)
                all.push_back(uint16_t(reg));
        std::sort(all.begin(), all.end());
        return all;
    }();
    return regs;
}

const std::map<uint16_t, uint16_t>& SimCarouselFactorySet()
{
    // 12 plates, a 4 x 1024-pulse master encoder, plate gear ratio 1.00, a
    // 3140 mm carousel at up to 50 Hz, homing and nick find on, two dispensers
    // present and enabled, the carousel at 50 % speed, four rotation rows.
    static const std::map<uint16_t, uint16_t> set = {
        {0x6081, 12},   {0x6082, 4096}, {0x6083, 100},  {0x6401, 31400}, {0x6404, 5000}, {0x60B0, 1},
        {0x6002, 100},  {0x6003, 3500}, {0x6004, 150},  {0x6084, 200},   {0x6085, 200},  {0x6801, 90},
        {0x60B3, 1},    {0x6006, 200},  {0x6007, 3400}, {0x6009, 50},    {0x6088, 100},  {0x6089, 100},
        {0x6803, 180},  {0x6028, 4500}, {0x6096, 2500}, {0x6091, 100},   {0x6092, 100},  {0x680B, 720},
        {0x6400, 3},    {0x6410, 20},   {0x6411, 60},   {0x6412, 3000},  {0x6981, 30000}, {0x6983, 6000},
        {0x6308, 0x10}, {0x6311, 0x10}, {0x632F, 50},   {0x600A, 0},     {0x600B, 900},  {0x600C, 900},
        {0x600D, 900},  {0x600E, 1800}, {0x600F, 0xFC7C}, {0x6010, 1800}, {0x6011, 2700}, {0x6012, 900},
        {0x6013, 2700}, {0x6014, 3600}, {0x6015, 0xFC7C},
    };
    return set;
}

uint8_t SimCarousel::BeforeRead(SimUnit&, uint16_t first, uint16_t count)
{
    // Only the network registers are ever refused, and only while m_network is false.
    return !m_network && TouchesNetwork(first, count) ? kIllegalAddress : 0;
}

uint8_t SimCarousel::BeforeWrite(SimUnit&, uint16_t first, uint16_t count, const uint16_t*)
{
    return !m_network && TouchesNetwork(first, count) ? kIllegalAddress : 0;
}

void SimCarousel::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (Touches(first, count, kCommandWord))
        unit.Set(kMachineStatus, uint16_t((unit.Get(kMachineStatus) & ~1u) | (unit.Get(kCommandWord) & 1u)));
    // Only the value 1 triggers a store; any other value stays in the register untouched.
    if (Touches(first, count, kStoreAll) && unit.Get(kStoreAll) == 1) {
        ++m_commits;
        m_stored = Snapshot(unit, SimCarouselMapRegisters());
        unit.Set(kStoreAll, 0);
    }
    if (Touches(first, count, kStoreDispensers) && unit.Get(kStoreDispensers) == 1) {
        ++m_dispStores;
        m_storedDisp = Snapshot(unit, SimCarouselDispenserRegisters());
        unit.Set(kStoreDispensers, 0);
    }
    // Map registers are zeroed first so those missing from the factory set read 0. Network
    // registers keep their values, and registers outside the map are untouched.
    if (Touches(first, count, kFactory) && unit.Get(kFactory) == 1) {
        ++m_factory;
        for (uint16_t r : SimCarouselMapRegisters())
            if (r < kNetworkFirst || r > kNetworkLast)
                unit.Set(r, 0);
        for (const auto& [reg, value] : SimCarouselFactorySet())
            unit.Set(reg, value);
        unit.Set(kFactory, 0);
    }
}

void AttachCarousel(SimUnit& unit)
{
    auto machine = std::make_shared<SimCarousel>();
    unit.AddBehaviour(SimCarousel::kNetworkFirst, SimCarousel::kNetworkLast, machine);
    unit.AddBehaviour(SimCarousel::kCommandWord, SimCarousel::kCommandWord, machine);
    // 0x60D9..0x60DA covers both the whole-set store and the factory restore.
    unit.AddBehaviour(SimCarousel::kStoreAll, SimCarousel::kFactory, machine);
    unit.AddBehaviour(SimCarousel::kStoreDispensers, SimCarousel::kStoreDispensers, machine);
    // Only the factory registers are set here; other map registers keep whatever the unit already
    // held.
    for (const auto& [reg, value] : SimCarouselFactorySet())
        unit.Set(reg, value);
}
