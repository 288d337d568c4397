#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <span>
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

// AsciiUpper of every byte, looked up instead of tested.
inline constexpr std::array<uint8_t, 256> kAsciiUpper = [] {
    std::array<uint8_t, 256> upper{};
    for (size_t c = 0; c < upper.size(); ++c)
        upper[c] = uint8_t(AsciiUpper(char(c)));
    return upper;
}();

// FNV-1a over the upper-cased bytes, then mixed so that names differing only
// in their last characters spread over a whole table.
constexpr uint32_t NameHash(std::string_view name)
{
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= kAsciiUpper[uint8_t(c)];
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

// The slots of a name index built before the program runs (PrebuiltIndex).
struct PrebuiltSlots {
    std::span<const int16_t> Slots;
    int Count = 0;              // records placed
    uint64_t FirstLetters = 0;  // NameIndex's bits of their first letters
};

// Finds the first record of a table that carries a name, ignoring the case of
// ASCII letters. The index holds record numbers only: the names stay in the
// table and are read through the function given at construction, so a lookup
// always compares against the record as it is now. The slot storage is the
// caller's (static arrays); the indexes are constant-initialized. Only the
// first slots of the storage are used at first, and twice as many each time a
// quarter of them is taken: a table of few records touches few pages of it.
// A table that is known before the program runs takes slots built then
// (PrebuiltIndex), which the index reads in place of its storage.
class NameIndex {
public:
    using NameOf = const char* (*)(int record);

    // The slots in use at first (1 KB).
    static constexpr size_t kFirstSlots = 512;
    // The slots in use once that many records are added, for storage of
    // storageSlots: the first ones, twice as many while a quarter of them
    // would be taken.
    static constexpr size_t SlotsFor(int records, size_t storageSlots)
    {
        size_t wanted = std::min(storageSlots, kFirstSlots);
        while (wanted < storageSlots && size_t(std::max(records, 0)) * 4 > wanted)
            wanted *= 2;
        return wanted;
    }
    // Puts record, whose name is name, into the free slot of its probe in
    // slots (a power of two, fewer than half of them taken), unless a record
    // of that name is there already: false then. nameOf reads the names of
    // the records in the slots.
    template <class NameOfRecord>
    static constexpr bool Place(std::span<int16_t> slots, int record, std::string_view name, NameOfRecord nameOf)
    {
        const size_t mask = slots.size() - 1;
        for (size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
            const int32_t slot = slots[i];
            if (slot == 0) {
                slots[i] = int16_t(record + 1);
                return true;
            }
            const char* other = nameOf(slot - 1);
            if (other != nullptr && SameName(other, name))
                return false;
        }
    }
    // One bit per first character, without regard to case (by its low six bits).
    static constexpr uint64_t FirstLetterBit(char c) { return uint64_t(1) << (uint8_t(AsciiUpper(c)) & 63); }

    // Slots: a power of two, at least twice the table's capacity.
    template <size_t Slots>
    constexpr NameIndex(std::array<int16_t, Slots>& storage, NameOf nameOf)
        : m_storage(storage.data()), m_slots(storage.data()), m_storageSlots(Slots),
          m_slotCount(std::min(Slots, kFirstSlots)), m_nameOf(nameOf)
    {
        static_assert(Slots > 0 && (Slots & (Slots - 1)) == 0, "a power of two");
        static_assert(Slots / 2 <= INT16_MAX, "every record + 1 fits a slot");
    }

    // Forgets every record.
    void Clear();
    // Forgets every record and reads the slots built for the table's records
    // instead, until the next Clear; built for this index's storage size and
    // names, as an Add of every record would place them. An Add after it
    // first copies them into the storage.
    void Attach(const PrebuiltSlots& built);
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
    int Probe(std::string_view name) const;
    // Puts a record known not to be in the index into its free slot.
    void PlaceNew(int record, std::string_view name);
    // Twice the slots in use, the records placed again.
    void Grow();

    int16_t* m_storage;
    // The slots read: the storage, or slots built beforehand. Record + 1;
    // 0 = free slot (small, so that probes stay in the cache).
    const int16_t* m_slots;
    size_t m_storageSlots;
    size_t m_slotCount; // in use, a power of two; the slots past them are all free
    NameOf m_nameOf;
    int m_count = 0;
    uint64_t m_firstLetters = 0; // the FirstLetterBit of every name added
};

// The slots that an index of N slots holds once every record, 0 to
// records - 1, is added in turn (nameOf(record) its name, null or empty for
// none), computed when the program is built:
//     constexpr auto kIndex = PrebuiltIndex<NameIndex::SlotsFor(rows, storage)>(rows, nameOf);
template <size_t N>
struct PrebuiltIndexSlots {
    std::array<int16_t, N> Slots{};
    int Count = 0;
    uint64_t FirstLetters = 0;
    constexpr PrebuiltSlots View() const { return {Slots, Count, FirstLetters}; }
};

template <size_t N, class NameOfRecord>
constexpr PrebuiltIndexSlots<N> PrebuiltIndex(int records, NameOfRecord nameOf)
{
    static_assert(N > 0 && (N & (N - 1)) == 0, "a power of two");
    PrebuiltIndexSlots<N> built;
    for (int record = 0; record < records; ++record) {
        const char* stored = nameOf(record);
        if (stored == nullptr || stored[0] == 0)
            continue;
        const std::string_view name(stored);
        if (size_t(built.Count + 1) * 2 > N)
            throw "name index full"; // at build time: the table outgrew its storage
        if (NameIndex::Place(built.Slots, record, name, nameOf)) {
            ++built.Count;
            built.FirstLetters |= NameIndex::FirstLetterBit(name[0]);
        }
    }
    return built;
}
