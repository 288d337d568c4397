#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <string_view>

// ASCII letters compared without regard to case; other bytes as they are.
constexpr char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Names are mostly written in one case: equal bytes are taken as they are,
// and only bytes that differ are compared upper-cased.
constexpr bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    }
    return true;
}

// SameName against a zero-terminated name, without measuring it first.
constexpr bool SameName(const char* stored, std::string_view name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = stored[i];
        if (c == 0 || (c != name[i] && AsciiUpper(c) != AsciiUpper(name[i])))
            return false;
    }
    return stored[name.size()] == 0;
}

// FNV-1a over the upper-cased bytes, then mixed so that names differing only
// in their last characters spread over a whole table.
uint32_t NameHash(std::string_view name);

// Finds the first record of a table that carries a name, ignoring the case of
// ASCII letters. The index holds record numbers only: the names stay in the
// table and are read through the function given at construction, so a lookup
// always compares against the record as it is now. The slot storage is the
// caller's (static arrays); the indexes are constant-initialized. Only the
// first slots of the storage are used at first, and twice as many each time a
// quarter of them is taken: a table of few records touches few pages of it.
class NameIndex {
public:
    using NameOf = const char* (*)(int record);

    // Slots: a power of two, at least twice the table's capacity.
    template <size_t Slots>
    constexpr NameIndex(std::array<int16_t, Slots>& storage, NameOf nameOf)
        : m_slots(storage.data()), m_storageSlots(Slots), m_slotCount(std::min(Slots, kFirstSlots)), m_nameOf(nameOf)
    {
        static_assert(Slots > 0 && (Slots & (Slots - 1)) == 0, "a power of two");
        static_assert(Slots / 2 <= INT16_MAX, "every record + 1 fits a slot");
    }

    // Forgets every record.
    void Clear();
    // Adds a record under its current name. A record with an empty name, or
    // whose name an earlier record already carries, is not added: the first
    // record of a name wins, as in a scan from the first record up.
    void Add(int record);
    // Makes room for that many records before they are added: only a matter
    // of speed.
    void Reserve(int records);
    // The record of that name, -1 when none carries it (an empty name: -1).
    // A name whose first letter no record's name begins with is not looked
    // for in the slots.
    int Find(std::string_view name) const
    {
        if (name.empty() || (m_firstLetters & FirstLetterBit(name[0])) == 0)
            return -1;
        return Probe(name);
    }

private:
    // One bit per first character, without regard to case (by its low six bits).
    static constexpr uint64_t FirstLetterBit(char c) { return uint64_t(1) << (uint8_t(AsciiUpper(c)) & 63); }
    // The slots in use at first (1 KB).
    static constexpr size_t kFirstSlots = 512;
    int Probe(std::string_view name) const;
    // Puts a record known not to be in the index into its free slot.
    void Place(int record, std::string_view name);
    // Twice the slots in use, the records placed again.
    void Grow();

    int16_t* m_slots; // record + 1; 0 = free slot (small, so that probes stay in the cache)
    size_t m_storageSlots;
    size_t m_slotCount; // in use, a power of two; the slots past them are all free
    NameOf m_nameOf;
    int m_count = 0;
    uint64_t m_firstLetters = 0; // the FirstLetterBit of every name added
};
