#pragma once
#include "compiler/MemoryPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// The program text as the compiler reads it: the editor's lines, 8-bit text as
// the file holds it, taken once when a compile starts.
//
// The lines lie in one block of text, each found by where it starts and ends
// in it (8 bytes a line, up to 4 GiB of text): either the lines' own copy,
// filled line by line, or a text that stays elsewhere for as long as the lines
// are read (a file mapped into memory), split without a copy.
class SourceLines {
public:
    SourceLines() = default;
    explicit SourceLines(size_t count) : m_spans(count) {}
    SourceLines(size_t count, std::string_view line)
    {
        reserve(count);
        for (size_t i = 0; i < count; ++i)
            push_back(line);
    }
    SourceLines(std::initializer_list<std::string_view> lines)
    {
        reserve(lines.size());
        for (const std::string_view line : lines)
            push_back(line);
    }

    // The lines of text, which ends them with LF or CR LF (a last line without
    // an end is kept); they point into text, which must outlive them.
    static SourceLines Split(std::string_view text)
    {
        SourceLines lines;
        lines.m_external = text.data();
        lines.m_externalSize = text.size();
        // Room for every line at once: the spans are never moved to a bigger block.
        lines.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
        MapPagesForWriting(lines.m_spans.data(), lines.m_spans.capacity() * sizeof(Span));
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                lines.m_spans.push_back({uint32_t(start), uint32_t(text.size())});
                break;
            }
            const size_t last = end > start && text[end - 1] == '\r' ? end - 1 : end;
            lines.m_spans.push_back({uint32_t(start), uint32_t(last)});
            start = end + 1;
        }
        return lines;
    }

    size_t size() const { return m_spans.size(); }
    bool empty() const { return m_spans.empty(); }
    std::string_view operator[](size_t n) const
    {
        const Span span = m_spans[n];
        return {Text() + span.start, size_t(span.end - span.start)};
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }

    void reserve(size_t count) { m_spans.reserve(count); }
    void push_back(std::string_view line)
    {
        if (m_external)
            TakeText();
        const uint32_t start = uint32_t(m_text.size());
        m_text.append(line);
        m_spans.push_back({start, uint32_t(m_text.size())});
    }
    void emplace_back(std::string_view line = {}) { push_back(line); }
    void assign(size_t count, std::string_view line) { *this = SourceLines(count, line); }
    void pop_back() { m_spans.pop_back(); }
    // As many lines as count: the first ones kept, any more a copy of line.
    void resize(size_t count, std::string_view line = {})
    {
        if (count <= size()) {
            m_spans.resize(count);
            return;
        }
        reserve(count);
        while (size() < count)
            push_back(line);
    }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        const_iterator(const SourceLines* lines, size_t n) : m_lines(lines), m_n(n) {}
        std::string_view operator*() const { return (*m_lines)[m_n]; }
        const_iterator& operator++() { ++m_n; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++m_n; return old; }
        difference_type operator-(const const_iterator& other) const { return difference_type(m_n - other.m_n); }
        bool operator==(const const_iterator& other) const { return m_n == other.m_n; }
    private:
        const SourceLines* m_lines = nullptr;
        size_t m_n = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const SourceLines& a, const SourceLines& b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

private:
    struct Span {
        uint32_t start = 0;
        uint32_t end = 0;
    };

    const char* Text() const { return m_external ? m_external : m_text.data(); }
    // Lines added to lines split from a text elsewhere: that text is copied first.
    void TakeText()
    {
        m_text.assign(m_external, m_externalSize);
        m_external = nullptr;
        m_externalSize = 0;
    }

    const char* m_external = nullptr;
    size_t m_externalSize = 0;
    std::string m_text;
    std::vector<Span> m_spans;
};
