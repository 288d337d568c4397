#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The one set of little-endian helpers for every file and image the program
// packs: the low byte first, field by field, never a struct dump. They take any
// byte pointer (uint8_t, char, unsigned char), so a std::array, a std::vector or
// a QByteArray's data() all work:
//
//     uint8_t head[6];
//     le::PutU16(head, 0x1234);        // 34 12
//     le::PutU32(head + 2, 0xFFFFFFFF);
//     const int16_t delta = le::GetS16(frame.constData() + 4);
//
// GetUnsigned/GetSigned/PutUnsigned take the width (1, 2 or 4) at run time, for
// the record-layout table.
namespace le {

template <typename B>
concept BytePointee = sizeof(B) == 1 && (std::is_integral_v<B> || std::is_same_v<B, std::byte>);

template <BytePointee B>
constexpr uint8_t GetU8(const B* p)
{
    return static_cast<uint8_t>(p[0]);
}

template <BytePointee B>
constexpr uint16_t GetU16(const B* p)
{
    return static_cast<uint16_t>(uint16_t(static_cast<uint8_t>(p[0])) | uint16_t(static_cast<uint8_t>(p[1])) << 8);
}

template <BytePointee B>
constexpr uint32_t GetU32(const B* p)
{
    return uint32_t(GetU16(p)) | uint32_t(GetU16(p + 2)) << 16;
}

template <BytePointee B>
constexpr uint64_t GetU64(const B* p)
{
    return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
}

template <BytePointee B>
constexpr int8_t GetS8(const B* p)
{
    return static_cast<int8_t>(GetU8(p));
}

template <BytePointee B>
constexpr int16_t GetS16(const B* p)
{
    return static_cast<int16_t>(GetU16(p));
}

template <BytePointee B>
constexpr int32_t GetS32(const B* p)
{
    return static_cast<int32_t>(GetU32(p));
}

template <BytePointee B>
constexpr void PutU8(B* p, uint8_t v)
{
    p[0] = static_cast<B>(v);
}

template <BytePointee B>
constexpr void PutU16(B* p, uint16_t v)
{
    p[0] = static_cast<B>(v & 0xFF);
    p[1] = static_cast<B>(v >> 8);
}

template <BytePointee B>
constexpr void PutU32(B* p, uint32_t v)
{
    PutU16(p, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(p + 2, static_cast<uint16_t>(v >> 16));
}

template <BytePointee B>
constexpr void PutU64(B* p, uint64_t v)
{
    PutU32(p, static_cast<uint32_t>(v & 0xFFFFFFFF));
    PutU32(p + 4, static_cast<uint32_t>(v >> 32));
}

template <BytePointee B>
constexpr void PutS8(B* p, int8_t v)
{
    PutU8(p, static_cast<uint8_t>(v));
}

template <BytePointee B>
constexpr void PutS16(B* p, int16_t v)
{
    PutU16(p, static_cast<uint16_t>(v));
}

template <BytePointee B>
constexpr void PutS32(B* p, int32_t v)
{
    PutU32(p, static_cast<uint32_t>(v));
}

// Width 1, 2 or 4 (any other width reads 0 and writes nothing).
template <BytePointee B>
constexpr uint32_t GetUnsigned(const B* p, int width)
{
    switch (width) {
    case 1: return GetU8(p);
    case 2: return GetU16(p);
    case 4: return GetU32(p);
    default: return 0;
    }
}

// The value sign-extended from its width.
template <BytePointee B>
constexpr int32_t GetSigned(const B* p, int width)
{
    switch (width) {
    case 1: return GetS8(p);
    case 2: return GetS16(p);
    case 4: return GetS32(p);
    default: return 0;
    }
}

// The low `width` bytes of v.
template <BytePointee B>
constexpr void PutUnsigned(B* p, int width, uint32_t v)
{
    switch (width) {
    case 1: PutU8(p, static_cast<uint8_t>(v)); break;
    case 2: PutU16(p, static_cast<uint16_t>(v)); break;
    case 4: PutU32(p, v); break;
    default: break;
    }
}

// Appending to a growing buffer (std::vector<uint8_t>, QByteArray, std::string).
template <typename Buffer>
void AppendU16(Buffer& out, uint16_t v)
{
    out.push_back(static_cast<typename Buffer::value_type>(v & 0xFF));
    out.push_back(static_cast<typename Buffer::value_type>(v >> 8));
}

template <typename Buffer>
void AppendU32(Buffer& out, uint32_t v)
{
    AppendU16(out, static_cast<uint16_t>(v & 0xFFFF));
    AppendU16(out, static_cast<uint16_t>(v >> 16));
}

} // namespace le
