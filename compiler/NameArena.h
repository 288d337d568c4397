#pragma once
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

// Fixed storage for the hint texts that the board tables build when they are
// loaded. Everything is dropped at once when the tables are loaded again.
class NameArena {
public:
    explicit NameArena(std::span<char> storage);

    // A zero-terminated copy of the parts written one after the other, without
    // a copy of them put together first, that lives until the next Reset.
    // Returns an empty text when the storage is full (a programmer error: the
    // built-in tables are sized for it).
    const char* Join(std::initializer_list<std::string_view> parts);
    void Reset();
    size_t Used() const { return m_used; }

private:
    std::span<char> m_storage;
    size_t m_used = 0;
};
