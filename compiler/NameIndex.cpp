#include "compiler/NameIndex.h"

#include <algorithm>
#include <cassert>
#include <vector>

void NameIndex::Clear()
{
    if (m_count != 0)
        std::fill(m_slots, m_slots + m_slotCount, 0);
    m_slotCount = std::min(m_storageSlots, kFirstSlots);
    m_count = 0;
    m_firstLetters = 0;
}

namespace {

// AsciiUpper of every byte, looked up instead of tested.
constexpr std::array<uint8_t, 256> kUpper = [] {
    std::array<uint8_t, 256> upper{};
    for (size_t c = 0; c < upper.size(); ++c)
        upper[c] = uint8_t(AsciiUpper(char(c)));
    return upper;
}();

} // namespace

uint32_t NameHash(std::string_view name)
{
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= kUpper[uint8_t(c)];
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

void NameIndex::Add(int record)
{
    assert(record >= 0 && size_t(record) < m_storageSlots / 2);
    const char* stored = m_nameOf(record);
    if (stored == nullptr || stored[0] == 0)
        return;
    const std::string_view name(stored); // measured once for the hash and every comparison
    if (size_t(m_count + 1) * 4 > m_slotCount && m_slotCount < m_storageSlots)
        Grow();
    // Half the slots at most are used, so a free slot always ends the probe.
    if (size_t(m_count + 1) * 2 > m_slotCount) {
        assert(!"name index full");
        return;
    }
    const size_t mask = m_slotCount - 1;
    for (size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
        const int32_t slot = m_slots[i];
        if (slot == 0) {
            m_slots[i] = int16_t(record + 1);
            ++m_count;
            m_firstLetters |= FirstLetterBit(name[0]);
            return;
        }
        const char* other = m_nameOf(slot - 1);
        if (other != nullptr && SameName(other, name))
            return;
    }
}

void NameIndex::Reserve(int records)
{
    size_t wanted = std::min(m_storageSlots, kFirstSlots);
    while (wanted < m_storageSlots && size_t(std::max(records, 0)) * 4 > wanted)
        wanted *= 2;
    if (m_count == 0)
        m_slotCount = std::max(m_slotCount, wanted); // the slots past those in use are free
    while (m_slotCount < wanted)
        Grow();
}

void NameIndex::Place(int record, std::string_view name)
{
    const size_t mask = m_slotCount - 1;
    size_t i = NameHash(name) & mask;
    while (m_slots[i] != 0)
        i = (i + 1) & mask;
    m_slots[i] = int16_t(record + 1);
}

void NameIndex::Grow()
{
    std::vector<int16_t> placed;
    placed.reserve(size_t(m_count));
    for (size_t i = 0; i < m_slotCount; ++i) {
        if (m_slots[i] != 0)
            placed.push_back(m_slots[i]);
    }
    std::fill(m_slots, m_slots + m_slotCount, 0);
    m_slotCount *= 2;
    for (const int16_t slot : placed) {
        if (const char* name = m_nameOf(slot - 1))
            Place(slot - 1, name);
    }
}

int NameIndex::Probe(std::string_view name) const
{
    const size_t mask = m_slotCount - 1;
    for (size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
        const int32_t slot = m_slots[i];
        if (slot == 0)
            return -1;
        const char* other = m_nameOf(slot - 1);
        if (other != nullptr && SameName(other, name))
            return slot - 1;
    }
}
