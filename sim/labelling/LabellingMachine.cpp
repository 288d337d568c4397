/*
 * Gives the labelling machine its register behaviour. FactoryDefaults fills the five setting
 * blocks and the presence and separator registers, and LiveState presets a running machine.
 * AfterWrite acts on command, apply, eject and debug-start writes and counts them in the public
 * counters. AttachLabellingMachine hooks one shared instance over the settings range and the
 * debug-start register, then writes the defaults and the live state.
 */
#include "sim/labelling/LabellingMachine.h"

#include "sim/VariableMirror.h"

namespace {

// Unit u's settings block; for example unit 2 starts at 0x3400.
uint16_t Block(int unit) { return uint16_t(0x3300 + 0x80 * unit); }

// Offsets in a unit's block and the factory value of each.
struct Default {
    uint16_t offset;
    uint32_t value;
};
constexpr Default kDefaults[] = {
    {0x02, 20},   {0x04, 40},  {0x06, 750}, {0x08, 2500}, {0x0A, 10}, {0x00, 300},  {0x0E, 2500},
    {0x10, 150},  {0x0C, 60},  {0x2E, 1},   {0x12, 25},   {0x20, 5},  {0x26, 30},   {0x28, 80},
};

bool Touches(uint16_t first, uint16_t count, uint16_t reg) { return reg >= first && reg < first + count; }

} // namespace

void SimLabellingMachine::FactoryDefaults(SimUnit& unit)
{
    // Blocks 0..3 get all fourteen values; block 4 gets every one but offset 0x28, which keeps
    // what it held.
    for (int u = 0; u < 5; ++u)
        for (const Default& d : kDefaults)
            if (u < 4 || d.offset != 0x28)
                unit.SetValue32(uint16_t(Block(u) + d.offset), d.value);
    unit.Set(0x3701, 0x80 | 0x1F);
    unit.Set(0x3702, 1);
    unit.Set(0x3711, 120);
    unit.Set(0x3713, 80);
}

void SimLabellingMachine::SetMachine(SimUnit& unit, uint32_t state, uint32_t alarmsA, uint32_t alarmsB)
{
    unit.SetValue32(SimVariableMirror::VariableRegister(8), state);
    unit.SetValue32(SimVariableMirror::VariableRegister(4), alarmsA);
    unit.SetValue32(SimVariableMirror::VariableRegister(12), alarmsB);
}

void SimLabellingMachine::LiveState(SimUnit& unit)
{
    SetMachine(unit, 3, 0x00000100, 0x00000001);
    unit.Set(0x3720, 0x1F);
    for (int u = 0; u < 5; ++u) {
        // Each unit has five registers of drive data from 0x6100 and eight from 0x6000; unit 3
        // uses 0x610F..0x6113 and 0x6018..0x601F.
        const uint16_t info = uint16_t(0x6100 + 5 * u);
        unit.Set(info, uint16_t(0x0210 + u));
        unit.Set(uint16_t(info + 1), 0x0A01);
        unit.Set(uint16_t(info + 2), 0x0003);
        unit.Set(uint16_t(info + 3), 0x1234);
        unit.Set(uint16_t(info + 4), 0x5678);
        const uint16_t drive = uint16_t(0x6000 + 8 * u);
        unit.Set(drive, 0x2009);
        unit.Set(uint16_t(drive + 1), 0x0000);
        unit.Set(uint16_t(drive + 5), 0);
        unit.Set(uint16_t(drive + 6), 0x0109);
    }
    unit.Set(0x6138, 0x0006);
    unit.Set(0x6139, 0x0002);
}

void SimLabellingMachine::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    if (Touches(first, count, kCommand)) {
        const uint16_t command = unit.Get(kCommand);
        if (command == 1)
            FactoryDefaults(unit);
        else if (command == 0x8000)
            SetMachine(unit, 2, 0, 0);
        // The command word is cleared after any write touching it, whatever its value, so unknown
        // commands vanish too.
        unit.Set(kCommand, 0);
    }
    // A zero written to an apply or eject register is neither counted nor cleared.
    for (int u = 0; u < 5; ++u)
        if (Touches(first, count, uint16_t(kApplyFirst + u)) && unit.Get(uint16_t(kApplyFirst + u)) != 0) {
            ++applied[u];
            unit.Set(uint16_t(kApplyFirst + u), 0);
        }
    for (int h = 0; h < 4; ++h)
        if (Touches(first, count, uint16_t(kEjectFirst + h)) && unit.Get(uint16_t(kEjectFirst + h)) != 0) {
            ++ejected[h];
            unit.Set(uint16_t(kEjectFirst + h), 0);
            const uint16_t phase = uint16_t(0x6006 + 8 * h);
            // Sets the high byte of the head's phase word to 0x02 and keeps the low byte, so
            // LiveState's 0x0109 becomes 0x0209.
            unit.Set(phase, uint16_t(0x0200 | (unit.Get(phase) & 0xFF)));
        }
    // Counted for every write that touches the register, whatever the value.
    if (Touches(first, count, kDebugStart))
        ++debugStarts;
}

void AttachLabellingMachine(SimUnit& unit)
{
    auto machine = std::make_shared<SimLabellingMachine>();
    unit.AddBehaviour(SimLabellingMachine::kSettingsFirst, SimLabellingMachine::kSettingsLast, machine);
    unit.AddBehaviour(SimLabellingMachine::kDebugStart, SimLabellingMachine::kDebugStart, machine);
    SimLabellingMachine::FactoryDefaults(unit);
    SimLabellingMachine::LiveState(unit);
}
