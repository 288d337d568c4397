/*
 * Copies the NVRAM's bytes between the memory window and a flash buffer when the copy command
 * value is written into either 32-bit command pair. After each copy it sets that pair back to 0
 * and counts the copy.
 */
#include "sim/NvramFlash.h"

#include "sim/MemoryWindow.h"

namespace {

// True only when both reg and reg + 1 lie in the request, so a write of one half of a command pair
// starts no copy.
bool CoversPair(uint16_t first, uint16_t count, uint16_t reg)
{
    return first <= reg && uint32_t(first) + count > uint32_t(reg) + 1;
}

} // namespace

SimNvramFlash::SimNvramFlash(SimMemoryWindow* memory) : m_memory(memory), m_flash(kBytes, 0) {}

std::vector<uint8_t> SimNvramFlash::Nvram() const
{
    return m_memory->LoadBytes(kAddress, kBytes);
}

void SimNvramFlash::SetNvram(const std::vector<uint8_t>& bytes)
{
    m_memory->StoreBytes(kAddress, bytes);
}

void SimNvramFlash::SetFlash(std::vector<uint8_t> bytes)
{
    // The flash copy is always kBytes long: shorter input is padded with zeros, longer input cut
    // off.
    bytes.resize(kBytes, 0);
    m_flash = std::move(bytes);
}

void SimNvramFlash::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    // Store is checked before restore, so one write commanding both copies the NVRAM into flash
    // and straight back, leaving the NVRAM unchanged.
    if (CoversPair(first, count, kStoreRegister) && unit.Value32(kStoreRegister) == kCopyCommand) {
        m_flash = Nvram();
        ++m_stores;
        unit.SetValue32(kStoreRegister, 0);
    }
    if (CoversPair(first, count, kRestoreRegister) && unit.Value32(kRestoreRegister) == kCopyCommand) {
        SetNvram(m_flash);
        ++m_restores;
        unit.SetValue32(kRestoreRegister, 0);
    }
}

std::shared_ptr<SimNvramFlash> AttachNvramFlash(SimUnit& unit)
{
    // The NVRAM lives in the memory window's byte map, so without a window there is nothing to
    // copy.
    SimMemoryWindow* window = unit.FindBehaviour<SimMemoryWindow>();
    if (!window)
        return nullptr;
    auto nvram = std::make_shared<SimNvramFlash>(window);
    // The store command 0x2300-0x2301 (value 4) is the board's one store
    // command, which the array store (ArrayMemory, value 3) writes too.
    unit.AddSharedBehaviour(SimNvramFlash::kStoreRegister, SimNvramFlash::kRestoreRegister + 1, nvram);
    return nvram;
}
