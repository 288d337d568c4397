/*
 * Holds one unit's 65536 registers and the behaviours hooked on ranges of them. Around each
 * request the board calls RunBeforeRead, or RunBeforeWrite and then RunAfterWrite. Each of these
 * walks the hooks in the order they were added and calls only those whose range the request
 * touches. AddBehaviour allows one owner per register and collects its refusals in m_error, while
 * AddSharedBehaviour skips that check. The 32-bit and byte-image helpers index registers as
 * uint16_t, so a value that starts at 0xFFFF continues at register 0.
 */
#include "sim/SimUnit.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

// The default hooks do nothing and return 0, so a behaviour overrides only the hooks it needs.
uint8_t RegisterBehaviour::BeforeRead(SimUnit&, uint16_t, uint16_t) { return 0; }
uint8_t RegisterBehaviour::BeforeWrite(SimUnit&, uint16_t, uint16_t, const uint16_t*) { return 0; }
void RegisterBehaviour::AfterWrite(SimUnit&, uint16_t, uint16_t) {}

SimUnit::SimUnit(uint8_t id, std::string board) : m_id(id), m_board(std::move(board)) {}

uint32_t SimUnit::Value32(uint16_t reg) const
{
    // The high half is at reg and the low half at reg + 1: registers 0x1234 and 0x5678 give
    // 0x12345678.
    return uint32_t(m_registers[reg]) << 16 | m_registers[uint16_t(reg + 1)];
}

void SimUnit::SetValue32(uint16_t reg, uint32_t value)
{
    m_registers[reg] = uint16_t(value >> 16);
    m_registers[uint16_t(reg + 1)] = uint16_t(value);
}

std::vector<uint8_t> SimUnit::Bytes(uint16_t reg, int n) const
{
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const uint16_t word = m_registers[uint16_t(reg + i / 2)];
        // Even bytes are the high byte of their register and odd bytes the low one, so register
        // 0xABCD at reg gives the bytes 0xAB, 0xCD.
        bytes[size_t(i)] = uint8_t(i % 2 == 0 ? word >> 8 : word);
    }
    return bytes;
}

void SimUnit::SetBytes(uint16_t reg, const std::vector<uint8_t>& bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint16_t& word = m_registers[uint16_t(reg + i / 2)];
        // Only the addressed byte changes, so an odd count leaves the low byte of the last
        // register as it was.
        word = i % 2 == 0 ? uint16_t((word & 0x00FF) | bytes[i] << 8) : uint16_t((word & 0xFF00) | bytes[i]);
    }
}

uint32_t SimUnit::BytesLE(uint16_t reg, int offset, int width) const
{
    // The image is read from byte 0 so that offset may point into any register.
    const std::vector<uint8_t> bytes = Bytes(reg, offset + width);
    uint32_t value = 0;
    // The loop builds the value from the last byte down, which makes bytes[offset] the least
    // significant. Registers 0x3412 and 0x7856 at offset 0 with width 4 give 0x56781234.
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes[size_t(offset + i)];
    return value;
}

void SimUnit::SetBytesLE(uint16_t reg, int offset, int width, uint32_t value)
{
    std::vector<uint8_t> bytes = Bytes(reg, offset + width);
    for (int i = 0; i < width; ++i)
        bytes[size_t(offset + i)] = uint8_t(value >> (8 * i));
    // The whole image up to offset + width is written back, and the bytes before offset go back
    // unchanged.
    SetBytes(reg, bytes);
}

namespace {

// The class name of a behaviour, as its owner is told.
std::string OwnerName(const RegisterBehaviour& behaviour)
{
    const char* mangled = typeid(behaviour).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, which std::free releases here. typeid on the
    // reference yields the derived class.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string RangeText(uint16_t first, uint16_t last)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%04X-0x%04X", unsigned(first), unsigned(last));
    return text;
}

} // namespace

bool SimUnit::AddBehaviour(uint16_t first, uint16_t last, std::shared_ptr<RegisterBehaviour> behaviour)
{
    const Hooked added{first, last, std::move(behaviour)};
    // Two inclusive ranges conflict when they overlap. A range held by the same behaviour object
    // never conflicts, and ranges hooked with AddSharedBehaviour count as held too.
    for (const Hooked& h : m_behaviours)
        if (h.behaviour != added.behaviour && first <= h.last && h.first <= last) {
            if (!m_error.empty())
                m_error += '\n';
            // Each refusal adds one line naming the board, the unit and both owners, and the
            // refused behaviour is not hooked.
            m_error += "board \"" + m_board + "\" unit " + std::to_string(m_id) + ": " +
                       OwnerName(*added.behaviour) + " asks for registers " + RangeText(first, last) + ", but " +
                       OwnerName(*h.behaviour) + " holds " + RangeText(h.first, h.last);
            return false;
        }
    m_behaviours.push_back(added);
    return true;
}

void SimUnit::AddSharedBehaviour(uint16_t first, uint16_t last, std::shared_ptr<RegisterBehaviour> behaviour)
{
    m_behaviours.push_back({first, last, std::move(behaviour)});
}

uint8_t SimUnit::RunBeforeRead(uint16_t first, uint16_t count)
{
    // The first non-zero code stops the walk, so behaviours added later are not asked.
    for (const Hooked& h : m_behaviours)
        if (h.Touches(first, count))
            if (const uint8_t code = h.behaviour->BeforeRead(*this, first, count))
                return code;
    return 0;
}

uint8_t SimUnit::RunBeforeWrite(uint16_t first, uint16_t count, const uint16_t* values)
{
    for (const Hooked& h : m_behaviours)
        if (h.Touches(first, count))
            if (const uint8_t code = h.behaviour->BeforeWrite(*this, first, count, values))
                return code;
    return 0;
}

void SimUnit::RunAfterWrite(uint16_t first, uint16_t count)
{
    // Unlike the Before hooks, every touching behaviour runs here, because nothing can be refused
    // at this point.
    for (const Hooked& h : m_behaviours)
        if (h.Touches(first, count))
            h.behaviour->AfterWrite(*this, first, count);
}
