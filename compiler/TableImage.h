#pragma once
// Tables of names built when the program is built: a board's vectors,
// symbolic arguments and system objects are written as rows (a name and a
// value) by a constexpr function, into an image that holds the names one
// after the other, zero-terminated, and each row's name as an offset in them.
// LoadBoardTables only copies the rows of the chosen board.
#include "compiler/NameIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

struct ImageRow {
    uint32_t Name; // offset of the zero-terminated name in the image's names
    int32_t Value;
};

// A row writer that measures the rows (made without storage) or writes them.
class ImageWriter {
public:
    struct Size {
        size_t Chars = 0;
        size_t Rows = 0;
    };

    constexpr ImageWriter() = default;
    constexpr ImageWriter(std::span<char> chars, std::span<ImageRow> rows) : m_chars(chars), m_rows(rows), m_writes(true)
    {
    }

    // A row whose name is the parts written one after the other.
    constexpr void Add(std::initializer_list<std::string_view> parts, int32_t value)
    {
        if (m_writes)
            m_rows[m_size.Rows] = {uint32_t(m_size.Chars), value};
        ++m_size.Rows;
        for (const std::string_view part : parts) {
            for (const char c : part)
                Put(c);
        }
        Put(0);
    }
    constexpr void Add(std::string_view name, int32_t value) { Add({name}, value); }
    constexpr Size Written() const { return m_size; }

private:
    constexpr void Put(char c)
    {
        if (m_writes)
            m_chars[m_size.Chars] = c;
        ++m_size.Chars;
    }

    std::span<char> m_chars;
    std::span<ImageRow> m_rows;
    bool m_writes = false;
    Size m_size;
};

template <size_t NameBytes, size_t RowCount>
struct TableImage {
    std::array<char, NameBytes> Names{};
    std::array<ImageRow, RowCount> Rows{};

    constexpr int Count() const { return int(RowCount); }
    // The name of a row, or null past the last row (as the working tables end).
    constexpr const char* NameOf(int row) const
    {
        return row < int(RowCount) ? Names.data() + Rows[size_t(row)].Name : nullptr;
    }
};

// The image of the rows that write(writer) writes: measured first, then
// written into an image of that size.
//     constexpr auto kImage = MakeTableImage<WriteMyRows>();
template <auto Write>
constexpr auto MakeTableImage()
{
    constexpr ImageWriter::Size size = [] {
        ImageWriter measure;
        Write(measure);
        return measure.Written();
    }();
    TableImage<size.Chars, size.Rows> image;
    ImageWriter writer(image.Names, image.Rows);
    Write(writer);
    return image;
}

// A constexpr number's decimal digits, without a string of its own.
class DecimalDigits {
public:
    constexpr explicit DecimalDigits(int value)
    {
        char reversed[12] = {};
        size_t count = 0;
        const bool negative = value < 0;
        unsigned magnitude = negative ? 0u - unsigned(value) : unsigned(value);
        do {
            reversed[count++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative)
            m_text[m_size++] = '-';
        while (count > 0)
            m_text[m_size++] = reversed[--count];
    }
    constexpr operator std::string_view() const { return {m_text, m_size}; }

private:
    char m_text[12] = {};
    size_t m_size = 0;
};

// A board's table as LoadBoardTables copies it: the image's names and rows,
// and the slots of its name index, built with them.
struct BoardTableImage {
    const char* Names = nullptr;
    std::span<const ImageRow> Rows;
    PrebuiltSlots Index;
};

// The slots of an image's name index over storage of StorageSlots slots,
// built with the image.
template <const auto& Image, size_t StorageSlots>
inline constexpr auto kImageIndex = PrebuiltIndex<NameIndex::SlotsFor(Image.Count(), StorageSlots)>(
    Image.Count(), [](int row) { return Image.NameOf(row); });

template <const auto& Image, size_t StorageSlots>
constexpr BoardTableImage ImageOf()
{
    return {Image.Names.data(), Image.Rows, kImageIndex<Image, StorageSlots>.View()};
}
