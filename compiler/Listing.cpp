#include "compiler/Listing.h"

#include "compiler/BoardTables.h"
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/AnsiText.h"
#include "compiler/FileReplace.h"
#include "compiler/OutputNames.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

__attribute__((format(printf, 2, 3))) void AppendF(std::string& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length > 0) {
        const size_t start = out.size();
        out.resize(start + size_t(length) + 1);
        std::vsnprintf(out.data() + start, size_t(length) + 1, format, args);
        out.resize(start + size_t(length));
    }
    va_end(args);
}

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
std::string_view ListedLine(const std::string& line)
{
    std::string_view text(line);
    text = text.substr(0, std::min(text.find('\0'), size_t(kListingLineLength)));
    return text;
}

void AppendBanner(std::string& out, std::string_view listingPath, const CompileStamp& stamp)
{
    out += "                       ******************************************\n";
    out += "                       **       MORVAN FOR KXR COMPILER        **\n";
    out += "                       **             VERSION 2.36             **\n";
    out += "                       ******************************************\n\n";
    AppendF(out, "       FILE: %s\n", AnsiFromUtf8(listingPath).c_str());
    AppendF(out, "       DATE: %02d-%02d-%d.\n", stamp.Day, stamp.Month, stamp.Year);
    AppendF(out, "       TIME: %02d:%02d:%02d.\n\n", stamp.Hour, stamp.Minute, stamp.Second);
}

void AppendVariables(std::string& out)
{
    out += "---------------------------- VARIABLES ALLOCATION -----------------------------\n\n";
    out += "- NUMBER -                   NAME                   -  TYPE  - STARTING VALUE -\n\n";
    if (LastIntVar < 0 && LastRealVar < 0)
        out += "- NO VARIABLE DECLARED\n";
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
    out += "\n-------------------------------------------------------------------------------\n\n";
}

// Prints the source lines from next up to and including last; next moves past them.
void AppendSourceLines(std::string& out, const SourceLines& lines, size_t& next, size_t last)
{
    for (; next <= last && next < lines.size(); ++next) {
        const std::string_view text = ListedLine(lines[next]);
        AppendF(out, "+%05d : %.*s\n", int(next + 1), int(text.size()), text.data());
    }
}

// The listing's text with bare "\n" line ends, as a text-mode stream takes it.
std::string ListingBody(const SourceLines& lines, std::string_view listingPath, const CompileStamp& stamp,
                        const CompileProgressFn& progress)
{
    std::string out;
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
        out += ListingCodeRow(i);
        out += '\n';
    }
    if (!lines.empty())
        AppendSourceLines(out, lines, next, lines.size() - 1);
    out += "\nEnd of program\n";
    return out;
}

} // namespace

std::string PrintfReal(double value, bool exponent)
{
    char text[400];
    const auto format = exponent ? std::chars_format::scientific : std::chars_format::fixed;
    const auto result = std::to_chars(text, text + sizeof text, value, format, 6);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::string ListingItem(const CodeRecord& record, int slot)
{
    std::string item;
    if (slot < 0 || slot >= kOperandSlots)
        return item;
    const uint32_t kind = record.Kind[slot];
    const int32_t value = record.Value[slot];
    switch (kind) {
    case Treal:
        AppendF(item, " %s %s ", KindName(kind), PrintfReal(record.Real[slot], UseExpNotation(record.Real[slot])).c_str());
        break;
    case Tvar:
    case Txvar:
    case Tjump:
        AppendF(item, " %s %4d ", KindName(kind), int(value));
        break;
    case Tstrg: {
        const std::string_view text = PoolString(value);
        AppendF(item, " %s '%.*s' ", KindName(kind), int(text.size()), text.data());
        break;
    }
    default:
        AppendF(item, " %s %4XH ", KindName(kind), unsigned(uint32_t(value)));
        break;
    }
    return item;
}

std::string ListingCodeRow(int i)
{
    std::string row;
    if (i < 0 || i >= kCodeCapacity)
        return row;
    const CodeRecord& record = CodeTable[size_t(i)];
    const InstructionInfo* info = Instruction(record.Opcode);
    AppendF(row, "*      : %04d : %-4s", i, info ? info->Mnemonic : "");
    for (int slot = 0; slot < OperandCount(record.Opcode); ++slot)
        row += ListingItem(record, slot);
    return row;
}

std::string ListingText(const SourceLines& lines, std::string_view listingPath, const CompileStamp& stamp,
                        const CompileProgressFn& progress)
{
    const std::string body = ListingBody(lines, listingPath, stamp, progress);
    std::string text;
    text.reserve(body.size() + body.size() / 32);
    for (const char c : body) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return text;
}

int WriteListing(const SourceLines& lines, const std::string& listingPath, const CompileStamp& stamp,
                 const CompileProgressFn& progress)
{
    const std::string text = ListingText(lines, listingPath, stamp, progress);
    const std::string target = AbsoluteCleanPath(listingPath);
    std::error_code error;
    if (const std::string folder = FolderPart(target); std::filesystem::is_directory(folder, error))
        std::filesystem::current_path(folder, error);
    return ReplaceFile(target, text) ? CompileOk : ErrOpenFile;
}
