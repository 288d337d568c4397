/*
 * Hands out zero-terminated texts from one caller-owned buffer by advancing an offset. Reset makes
 * the whole buffer reusable again, which invalidates every text handed out before it.
 */
#include "compiler/NameArena.h"

#include <cassert>
#include <cstring>

NameArena::NameArena(std::span<char> storage)
    : m_storage(storage)
{
}

const char* NameArena::Join(std::initializer_list<std::string_view> parts)
{
    size_t size = 0;
    for (const std::string_view part : parts)
        size += part.size();
    // The + 1 leaves room for the terminating zero.
    if (m_used + size + 1 > m_storage.size()) {
        assert(!"name arena full");
        return "";
    }
    char* copy = m_storage.data() + m_used;
    char* end = copy;
    for (const std::string_view part : parts) {
        if (!part.empty())
            std::memcpy(end, part.data(), part.size());
        end += part.size();
    }
    *end = 0;
    m_used += size + 1;
    return copy;
}

void NameArena::Reset()
{
    m_used = 0;
}
