// The compiler core's conversion of UTF-8 paths to Windows-1252 against the
// program's own text codec, which the editor's files go through.
#include "compiler/AnsiText.h"
#include "platform/TextFile.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(AnsiText, EveryCharacterBecomesTheByteTheTextCodecGives)
{
    // Starts at U+0001 and skips U+D800 to U+DFFF, the surrogate halves, which have no UTF-8 form
    // on their own. Every other 16-bit code point must match the program's codec byte for byte.
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString text = QString(QChar(char16_t(c)));
        const QByteArray utf8 = text.toUtf8();
        const QByteArray expected = ToAnsi(text);
        ASSERT_EQ(AnsiFromUtf8(std::string_view(utf8.constData(), size_t(utf8.size()))),
                  std::string(expected.constData(), size_t(expected.size())))
            << "U+" << std::hex << uint32_t(c);
    }
}

TEST(AnsiText, WhatIsNoCharacterOfTheCodePage)
{
    // Bytes that make no character become '?'. A four-byte sequence gives two, one per UTF-16
    // unit, and every stray, cut-off or overlong byte gives one. The euro sign and curly quotes
    // map to their code-page bytes.
    struct Case {
        const char* what;
        std::string utf8;
        std::string ansi;
    } const cases[] = {
        {"a character beyond 16 bits takes two", "a\xF0\x9F\x98\x80z", "a??z"},
        {"a lone continuation byte", "a\x80z", "a?z"},
        {"a sequence cut short at the end", "ab\xE2\x82", "ab??"},
        {"an overlong lead byte", "\xC0\xAF", "??"},
        {"the euro sign and the quotes", "\xE2\x82\xAC \xE2\x80\x9C", "\x80 \x93"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnsiFromUtf8(c.utf8), c.ansi) << c.what;
}

} // namespace
