#include "compiler/Listing.h"

#include "compiler/BoardTables.h"
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/AnsiText.h"
#include "platform/FileReplace.h"
#include "compiler/MemoryPages.h"
#include "compiler/OutputNames.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>

namespace {

// The listing's blocks on their way to its file, gathered into writes of up to
// a large page: the system takes one big write far quicker than many small
// ones, and flushes it to the disk quicker too. The storage is a large page
// of its own, asked for once a listing runs past one block.
class FileBlocks {
public:
    explicit FileBlocks(FileReplacement& file) : m_file(file) {}
    // The storage is scratch: the large page whole, or the small pages written.
    ~FileBlocks() { ReleasePages(s_storage.bytes, m_large ? sizeof s_storage.bytes : m_highest); }
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;

    bool Add(std::string_view block)
    {
        if (m_size + block.size() > sizeof s_storage.bytes && !WriteOut())
            return false;
        if (block.size() > sizeof s_storage.bytes)
            return m_file.Write(block);
        if (m_size + block.size() >= kBlockOfAListing && !m_large) {
            AskForLargePages(s_storage.bytes, sizeof s_storage.bytes);
            m_large = true;
        }
        std::memcpy(s_storage.bytes + m_size, block.data(), block.size());
        m_size += block.size();
        m_highest = std::max(m_highest, m_size);
        return true;
    }
    // Writes what is gathered.
    bool WriteOut()
    {
        const bool ok = m_size == 0 || m_file.Write(std::string_view(s_storage.bytes, m_size));
        m_size = 0;
        return ok;
    }

    // A listing's text is handed on in blocks of about this size.
    static constexpr size_t kBlockOfAListing = 64 * 1024;

private:
    struct alignas(kLargePageSize) Storage {
        char bytes[kLargePageSize];
    };
    static Storage s_storage;

    FileReplacement& m_file;
    size_t m_size = 0;
    size_t m_highest = 0; // bytes of the storage written
    bool m_large = false;
};

FileBlocks::Storage FileBlocks::s_storage;

// The listing as it is produced: text with CR LF line ends, handed on in
// blocks to where it goes (the file, or the whole text).
class ListingOut {
public:
    using Sink = std::function<bool(std::string_view)>;
    explicit ListingOut(Sink sink) : m_sink(std::move(sink)) { m_text.reserve(kBlock + 1024); }

    std::string& Text() { return m_text; }
    // Text from outside the compiler's own rows (paths, names, source lines):
    // a line end in it becomes CR LF too.
    void Append(std::string_view text)
    {
        for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
            m_text.append(text.data(), end);
            m_text += "\r\n";
        }
        m_text += text;
    }
    void EndLine()
    {
        m_text += "\r\n";
        if (m_text.size() >= kBlock)
            Flush();
    }
    bool Flush()
    {
        m_ok = m_ok && m_sink(m_text);
        m_text.clear();
        return m_ok;
    }

private:
    static constexpr size_t kBlock = FileBlocks::kBlockOfAListing;
    Sink m_sink;
    std::string m_text;
    bool m_ok = true;
};

__attribute__((format(printf, 2, 3))) void AppendF(ListingOut& out, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length > 0 && size_t(length) < sizeof text) {
        out.Append(std::string_view(text, size_t(length)));
    } else if (length > 0) {
        std::string wide(size_t(length) + 1, '\0');
        va_start(args, format);
        std::vsnprintf(wide.data(), wide.size(), format, args);
        va_end(args);
        wide.resize(size_t(length));
        out.Append(wide);
    }
}

// A row as it is formatted: its characters are gathered here and handed to
// the text in pieces (a string operand longer than the room goes straight on).
class RowText {
public:
    explicit RowText(std::string& out) : m_out(out) {}
    ~RowText() { Flush(); }
    RowText(const RowText&) = delete;
    RowText& operator=(const RowText&) = delete;

    void Put(char c)
    {
        Room(1);
        m_chars[m_size++] = c;
    }
    // A text whose size is known here (a literal, a kind name): copied without
    // a call.
    template <size_t N> void Put(const char (&text)[N]) { PutExactly<N - 1>(text); }
    template <size_t N> void PutExactly(const char* text)
    {
        Room(N);
        std::memcpy(m_chars + m_size, text, N);
        m_size += N;
    }
    // The first length characters of a buffer of kShortBuffer bytes (digits).
    static constexpr size_t kShortBuffer = 16;
    void PutShort(const char (&buffer)[kShortBuffer], size_t length)
    {
        Room(kShortBuffer);
        std::memcpy(m_chars + m_size, buffer, kShortBuffer);
        m_size += length;
    }
    void Put(std::string_view text)
    {
        if (text.size() > kRoom) {
            Flush();
            m_out.append(text);
            return;
        }
        Room(text.size());
        std::memcpy(m_chars + m_size, text.data(), text.size());
        m_size += text.size();
    }
    void Repeat(size_t count, char c)
    {
        Room(count);
        for (size_t i = 0; i < count; ++i)
            m_chars[m_size++] = c;
    }
    void Flush()
    {
        m_out.append(m_chars, m_size);
        m_size = 0;
    }

private:
    static constexpr size_t kRoom = 512;
    void Room(size_t count)
    {
        if (m_size + count > kRoom)
            Flush();
    }

    std::string& m_out;
    char m_chars[kRoom];
    size_t m_size = 0;
};

// value's digits, preceded by fill characters up to width (as "%*d", "%0*d"
// for value >= 0, "%*X").
void AppendNumber(RowText& out, int32_t value, int width, char fill)
{
    char digits[RowText::kShortBuffer];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const int length = int(end - digits);
    if (length < width && (fill == ' ' || value >= 0))
        out.Repeat(size_t(width - length), fill);
    out.PutShort(digits, size_t(length));
}

// value in decimal, right-aligned in width characters (as "%*d").
void AppendDecimal(RowText& out, int32_t value, int width) { AppendNumber(out, value, width, ' '); }

// value in decimal with leading zeros to width digits (as "%0*d" for value >= 0).
void AppendZeroPadded(RowText& out, int32_t value, int width) { AppendNumber(out, value, width, '0'); }

// value in upper-case hexadecimal, right-aligned in width characters (as "%*X").
void AppendHex(RowText& out, uint32_t value, int width)
{
    char digits[RowText::kShortBuffer];
    char* end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    for (char* c = digits; c < end; ++c)
        if (*c >= 'a')
            *c = char(*c - 'a' + 'A');
    const int length = int(end - digits);
    if (length < width)
        out.Repeat(size_t(width - length), ' ');
    out.PutShort(digits, size_t(length));
}

// Every kind's name has this many characters (LanguageTables.h).
constexpr size_t kKindNameLength = 5;

const char* KindName(uint32_t kind) { return kind < uint32_t(kOperandKindCount) ? OperandKindNames[kind] : "?????"; }

const char* TypeName(uint8_t type) { return type < kTypeNameCount ? TypeNameTable[type] : ""; }

// The instruction row of an opcode; null for an opcode outside the table.
const InstructionInfo* Instruction(uint32_t opcode)
{
    if (opcode >= uint32_t(kInstructionTableSize) || !InstructionTable[opcode].Mnemonic)
        return nullptr;
    return &InstructionTable[opcode];
}

int OperandCount(uint32_t opcode)
{
    const InstructionInfo* info = Instruction(opcode);
    return info ? std::clamp(info->OperandCount, 0, kOperandSlots) : 0;
}

// The zero-terminated string at offset of the string pool (empty outside it).
std::string_view PoolString(int32_t offset)
{
    if (offset < 0 || offset >= StringPoolSize)
        return {};
    const char* start = StringPool.data() + offset;
    const size_t room = size_t(kStringPoolCapacity - offset);
    return std::string_view(start, strnlen(start, room));
}

// A source line as the compiler reads it: cut to 255 characters, up to a NUL.
std::string_view ListedLine(std::string_view text)
{
    text = text.substr(0, std::min(text.find('\0'), size_t(kListingLineLength)));
    return text;
}

void AppendBanner(ListingOut& out, std::string_view listingPath, const CompileStamp& stamp)
{
    out.Append("                       ******************************************\n");
    out.Append("                       **       MORVAN FOR KXR COMPILER        **\n");
    out.Append("                       **             VERSION 2.36             **\n");
    out.Append("                       ******************************************\n\n");
    out.Append("       FILE: ");
    out.Append(AnsiFromUtf8(listingPath));
    out.Append("\n");
    AppendF(out, "       DATE: %02d-%02d-%d.\n", stamp.Day, stamp.Month, stamp.Year);
    AppendF(out, "       TIME: %02d:%02d:%02d.\n\n", stamp.Hour, stamp.Minute, stamp.Second);
}

void AppendVariables(ListingOut& out)
{
    out.Append("---------------------------- VARIABLES ALLOCATION -----------------------------\n\n");
    out.Append("- NUMBER -                   NAME                   -  TYPE  - STARTING VALUE -\n\n");
    if (LastIntVar < 0 && LastRealVar < 0)
        out.Append("- NO VARIABLE DECLARED\n");
    for (int i = 0; i <= std::min(LastIntVar, kVarsPerKind - 1); ++i) {
        const SymbolRecord& var = VarTable[size_t(i)];
        const long value = var.HasInitial ? long(var.InitialValue) : 0L;
        AppendF(out, "   %03d     %-40s   %5s          %9ld\n", i, var.Name, TypeName(var.Type), value);
    }
    for (int i = 0; i <= std::min(LastRealVar, kVarsPerKind - 1); ++i) {
        const SymbolRecord& var = VarTable[size_t(kFirstRealVar + i)];
        const float value = var.HasInitial ? var.RealInitialValue : 0.0f;
        const std::string text = PrintfReal(value, UseExpNotation(value));
        if (UseExpNotation(value))
            AppendF(out, "   %03d     %-40s   %5s          %s\n", i + kFirstRealVar, var.Name, TypeName(var.Type), text.c_str());
        else
            AppendF(out, "   %03d     %-40s   %5s          %9s\n", i + kFirstRealVar, var.Name, TypeName(var.Type), text.c_str());
    }
    out.Append("\n-------------------------------------------------------------------------------\n\n");
}

// Prints the source lines from next up to and including last; next moves past them.
void AppendSourceLines(ListingOut& out, const SourceLines& lines, size_t& next, size_t last)
{
    for (; next <= last && next < lines.size(); ++next) {
        {
            RowText text(out.Text());
            text.Put('+');
            AppendZeroPadded(text, int32_t(next + 1), 5);
            text.Put(" : ");
        }
        out.Append(ListedLine(lines[next]));
        out.EndLine();
    }
}

void AppendReal(RowText& out, double value, bool exponent)
{
    char text[400];
    const auto format = exponent ? std::chars_format::scientific : std::chars_format::fixed;
    const auto result = std::to_chars(text, text + sizeof text, value, format, 6);
    if (result.ec == std::errc())
        out.Put(std::string_view(text, size_t(result.ptr - text)));
}

// One operand item; crlf: a line end inside a string becomes CR LF, as
// everywhere in the listing file.
void AppendItem(RowText& out, const CodeRecord& record, int slot, bool crlf)
{
    const uint32_t kind = record.Kind[slot];
    const int32_t value = record.Value[slot];
    out.Put(' ');
    out.PutExactly<kKindNameLength>(KindName(kind));
    out.Put(' ');
    switch (kind) {
    case Treal:
        AppendReal(out, record.Real[slot], UseExpNotation(record.Real[slot]));
        break;
    case Tvar:
    case Txvar:
    case Tjump:
        AppendDecimal(out, value, 4);
        break;
    case Tstrg: {
        std::string_view text = PoolString(value);
        out.Put('\'');
        if (crlf) {
            for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
                out.Put(text.substr(0, end));
                out.Put("\r\n");
            }
        }
        out.Put(text);
        out.Put('\'');
        break;
    }
    default:
        AppendHex(out, uint32_t(value), 4);
        out.Put('H');
        break;
    }
    out.Put(' ');
}

void AppendCodeRow(std::string& text, int i, bool crlf)
{
    RowText out(text);
    const CodeRecord& record = CodeTable[size_t(i)];
    const InstructionInfo* info = Instruction(record.Opcode);
    out.Put("*      : ");
    AppendZeroPadded(out, i, 4);
    out.Put(" : ");
    const std::string_view mnemonic = info ? info->Mnemonic : "";
    out.Put(mnemonic);
    if (mnemonic.size() < 4)
        out.Repeat(4 - mnemonic.size(), ' ');
    for (int slot = 0; slot < OperandCount(record.Opcode); ++slot)
        AppendItem(out, record, slot, crlf);
}

// The whole listing into out, block by block.
bool EmitListing(ListingOut& out, const SourceLines& lines, std::string_view listingPath, const CompileStamp& stamp,
                 const CompileProgressFn& progress)
{
    AppendBanner(out, listingPath, stamp);
    AppendVariables(out);
    const int last = std::min(LastCode, kCodeCapacity - 1);
    size_t next = 0;
    for (int i = 0; i <= last; ++i) {
        if (i % 32 == 0 && progress)
            progress(last > 0 ? 67 + 23 * i / last : 67);
        const int32_t line = CodeTable[size_t(i)].SourceLine;
        if (line >= 0)
            AppendSourceLines(out, lines, next, size_t(line));
        AppendCodeRow(out.Text(), i, true);
        out.EndLine();
    }
    if (!lines.empty())
        AppendSourceLines(out, lines, next, lines.size() - 1);
    out.Append("\nEnd of program\n");
    return out.Flush();
}

} // namespace

std::string PrintfReal(double value, bool exponent)
{
    std::string text;
    {
        RowText out(text);
        AppendReal(out, value, exponent);
    }
    return text;
}

std::string ListingItem(const CodeRecord& record, int slot)
{
    std::string item;
    if (slot >= 0 && slot < kOperandSlots) {
        RowText out(item);
        AppendItem(out, record, slot, false);
    }
    return item;
}

std::string ListingCodeRow(int i)
{
    std::string row;
    if (i >= 0 && i < kCodeCapacity)
        AppendCodeRow(row, i, false);
    return row;
}

std::string ListingText(const SourceLines& lines, std::string_view listingPath, const CompileStamp& stamp,
                        const CompileProgressFn& progress)
{
    std::string text;
    ListingOut out([&text](std::string_view block) {
        text += block;
        return true;
    });
    EmitListing(out, lines, listingPath, stamp, progress);
    return text;
}

int WriteListingFile(const SourceLines& lines, const std::string& listingPath, const CompileStamp& stamp,
                     const CompileProgressFn& progress, std::optional<FileReplacement>& file, std::string* cause)
{
    const std::string target = AbsoluteCleanPath(listingPath);
    std::error_code error;
    if (const std::string folder = FolderPart(target); std::filesystem::is_directory(folder, error))
        std::filesystem::current_path(folder, error);
    file.emplace(target);
    FileBlocks blocks(*file);
    ListingOut out([&blocks](std::string_view block) { return blocks.Add(block); });
    if (EmitListing(out, lines, listingPath, stamp, progress) && blocks.WriteOut())
        return CompileOk;
    if (cause)
        *cause = file->Error();
    file.reset();
    return ErrOpenFile;
}

int WriteListing(const SourceLines& lines, const std::string& listingPath, const CompileStamp& stamp,
                 const CompileProgressFn& progress)
{
    std::optional<FileReplacement> file;
    if (const int error = WriteListingFile(lines, listingPath, stamp, progress, file); error != CompileOk)
        return error;
    return file->Commit() ? CompileOk : ErrOpenFile;
}
