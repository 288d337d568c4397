#include "compiler/NameArena.h"

#include <cassert>
#include <cstring>

NameArena::NameArena(std::span<char> storage)
    : m_storage(storage)
{
}

const char* NameArena::Keep(std::string_view text)
{
    if (m_used + text.size() + 1 > m_storage.size()) {
        assert(!"name arena full");
        return "";
    }
    char* copy = m_storage.data() + m_used;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    m_used += text.size() + 1;
    return copy;
}

void NameArena::Reset()
{
    m_used = 0;
}
