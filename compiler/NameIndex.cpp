/*
 * An open-addressing index with linear probing over record numbers, in which each slot holds
 * record + 1 so that 0 marks a free slot. Add writes into m_storage, first copying in any attached
 * prebuilt slots. Grow doubles the slots in use and places the records again. Probe walks from the
 * name's hash until it reaches a match or a free slot. Clear zeroes only the slots that were in
 * use.
 */
#include "compiler/NameIndex.h"

#include <algorithm>
#include <cassert>
#include <vector>

void NameIndex::Clear()
{
    // Attached prebuilt slots are not the storage, and slots past m_slotCount are already free, so
    // only storage slots that held records need zeroing.
    if (m_count != 0 && m_slots == m_storage)
        std::fill(m_storage, m_storage + m_slotCount, 0);
    m_slots = m_storage;
    m_slotCount = std::min(m_storageSlots, kFirstSlots);
    m_count = 0;
    m_firstLetters = 0;
}

void NameIndex::Attach(const PrebuiltSlots& built)
{
    // x & (x - 1) is zero only for a power of two (or 0).
    assert(built.Slots.size() <= m_storageSlots && (built.Slots.size() & (built.Slots.size() - 1)) == 0);
    Clear();
    m_slots = built.Slots.data();
    m_slotCount = built.Slots.size();
    m_count = built.Count;
    m_firstLetters = built.FirstLetters;
}

void NameIndex::Add(int record)
{
    // Keeping record below half the storage keeps record + 1 within int16_t, as the constructor's
    // static_assert requires.
    assert(record >= 0 && size_t(record) < m_storageSlots / 2);
    const char* stored = m_nameOf(record);
    if (stored == nullptr || stored[0] == 0)
        return;
    if (m_slots != m_storage) { // slots built beforehand: from now on the storage's
        std::copy(m_slots, m_slots + m_slotCount, m_storage);
        m_slots = m_storage;
    }
    const std::string_view name(stored); // measured once for the hash and every comparison
    // Slots double once one more record would take more than a quarter of them: with 512 slots,
    // the 129th record grows them to 1024.
    if (size_t(m_count + 1) * 4 > m_slotCount && m_slotCount < m_storageSlots)
        Grow();
    // Half the slots at most are used, so a free slot always ends the probe.
    if (size_t(m_count + 1) * 2 > m_slotCount) {
        assert(!"name index full");
        return;
    }
    // Place returns false for a name already present, so the count and first-letter bits change
    // only for a new name.
    if (Place(std::span(m_storage, m_slotCount), record, name, m_nameOf)) {
        ++m_count;
        m_firstLetters |= FirstLetterBit(name[0]);
    }
}

void NameIndex::Reserve(int records)
{
    const size_t wanted = SlotsFor(records, m_storageSlots);
    // An empty index reading its own storage can simply widen, because the slots past those in use
    // are all free; otherwise Grow places the records again.
    if (m_count == 0 && m_slots == m_storage)
        m_slotCount = std::max(m_slotCount, wanted); // the slots past those in use are free
    while (m_slotCount < wanted)
        Grow();
}

void NameIndex::PlaceNew(int record, std::string_view name)
{
    const size_t mask = m_slotCount - 1;
    size_t i = NameHash(name) & mask;
    // No name comparison is made: PlaceNew is called only from Grow, for records that are already
    // distinct.
    while (m_storage[i] != 0)
        i = (i + 1) & mask;
    m_storage[i] = int16_t(record + 1);
}

void NameIndex::Grow()
{
    std::vector<int16_t> placed;
    placed.reserve(size_t(m_count));
    for (size_t i = 0; i < m_slotCount; ++i) {
        if (m_slots[i] != 0)
            placed.push_back(m_slots[i]);
    }
    // The records are collected before this point because m_slots may be prebuilt slots. The new
    // upper half lay past m_slotCount and is already free.
    std::fill(m_storage, m_storage + m_slotCount, 0);
    m_slots = m_storage;
    m_slotCount *= 2;
    for (const int16_t slot : placed) {
        // Names are read as they are now, so a record is placed again under its current name, and
        // one whose name reads null is dropped.
        if (const char* name = m_nameOf(slot - 1))
            PlaceNew(slot - 1, name);
    }
}

int NameIndex::Probe(std::string_view name) const
{
    const size_t mask = m_slotCount - 1;
    for (size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
        const int32_t slot = m_slots[i];
        // At most half the slots are taken, so a free slot always ends a probe for a missing name.
        if (slot == 0)
            return -1;
        const char* other = m_nameOf(slot - 1);
        if (other != nullptr && SameName(other, name))
            return slot - 1;
    }
}
