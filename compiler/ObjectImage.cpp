#include "compiler/ObjectImage.h"
#include "platform/LittleEndian.h"

#include "compiler/BoardTables.h"
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/SymbolTables.h"
#include "platform/FileReplace.h"
#include "compiler/MemoryPages.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

// The buffer and the rest of its large page, which nothing else shares.
struct alignas(kLargePageSize) ImageStorage {
    std::array<uint8_t, kObjectImageCapacity> image;
    uint8_t rest[kLargePageSize - kObjectImageCapacity]; // never used
};
ImageStorage s_imageStorage{};

// The image file's size: the image up to its whole last block.
int32_t FileSizeOf(int32_t imageSize)
{
    return (imageSize + kImageFileBlock - 1) / kImageFileBlock * kImageFileBlock;
}

} // namespace

std::array<uint8_t, kObjectImageCapacity>& ObjectImage = s_imageStorage.image;
int32_t ObjectImageLast = 0;
int32_t ObjectFileSize = 0;

namespace {

// The size of the image that BuildObjectImage placed last (0 = none).
int32_t s_builtSize = 0;
// How far ObjectImage may hold bytes other than 0; all after it are 0.
size_t s_usedSize = 0;

// Zeros over the first size bytes and whatever an earlier image left after
// them, without touching the untouched rest of the buffer. A big image is
// worth the buffer's large page.
void ClearObjectImage(size_t size)
{
    if (size >= kBytesWorthALargePage)
        AskForLargePages(&s_imageStorage, sizeof s_imageStorage);
    // Only the bytes a former image used are cleared; the pages past them,
    // still zero, are mapped in one call before the image is written there.
    std::memset(ObjectImage.data(), 0, s_usedSize);
    if (size > s_usedSize)
        MapPagesForWriting(ObjectImage.data() + s_usedSize, size - s_usedSize);
    s_usedSize = size;
}

int OperandCount(uint32_t opcode)
{
    if (opcode >= uint32_t(kInstructionTableSize) || !InstructionTable[opcode].Mnemonic)
        return 0;
    return std::clamp(InstructionTable[opcode].OperandCount, 0, kOperandSlots);
}

int ValueWords(uint32_t kind) { return kind < uint32_t(kOperandKindCount) ? OperandKindImageWords[kind] : 1; }

// The operand words of one record: its count word, then kind and value words per slot.
int64_t RecordWords(const CodeRecord& record)
{
    int64_t words = 1;
    for (int slot = 0; slot < OperandCount(record.Opcode); ++slot)
        words += 1 + ValueWords(record.Kind[slot]);
    return words;
}

int RecordCount() { return std::clamp(LastCode + 1, 0, kCodeCapacity); }

void PutU16(size_t offset, uint32_t value)
{
    le::PutU16(ObjectImage.data() + offset, uint16_t(value & 0xffff));
}

void PutU32(size_t offset, uint32_t value)
{
    le::PutU32(ObjectImage.data() + offset, value);
}

// The 32 bits that a slot's value takes in the image.
uint32_t SlotBits(const CodeRecord& record, int slot)
{
    if (record.Kind[slot] == Treal)
        return std::bit_cast<uint32_t>(record.Real[slot]);
    return uint32_t(record.Value[slot]);
}

// Writes one record's operand words at word; returns the word after them.
size_t PlaceOperands(const CodeRecord& record, size_t operandArea, size_t word)
{
    const int count = OperandCount(record.Opcode);
    PutU16(operandArea + 2 * word++, uint32_t(count));
    for (int slot = 0; slot < count; ++slot) {
        const uint32_t kind = record.Kind[slot];
        const uint32_t bits = SlotBits(record, slot);
        PutU16(operandArea + 2 * word++, kind);
        PutU16(operandArea + 2 * word++, bits & 0xffff);
        if (ValueWords(kind) == 2)
            PutU16(operandArea + 2 * word++, bits >> 16);
    }
    return word;
}

void PlaceText(size_t offset, std::string_view text)
{
    const size_t length = std::min(text.size(), size_t(kImageTextFieldSize));
    if (length > 0)
        std::memcpy(ObjectImage.data() + offset, text.data(), length);
}

void PlaceHeaderText(const ImageHeaderInfo& header)
{
    const std::string_view name = header.SourceName.substr(0, kImageSourceNameLength);
    char text[2 * kImageTextFieldSize];
    const CompileStamp& s = header.Stamp;
    const int length = std::snprintf(text, sizeof text, "%.*s.MRV Date: %02d-%02d-%d Time: %02d:%02d:%02d Ck:",
                                     int(name.size()), name.data(), s.Day, s.Month, s.Year, s.Hour, s.Minute, s.Second);
    PlaceText(kImageHeaderTextOffset, std::string_view(text, size_t(std::clamp(length, 0, int(sizeof text) - 1))));
}

uint16_t Checksum(size_t size)
{
    uint32_t sum = 0;
    for (size_t i = kImageCommentOffset; i < size; ++i)
        sum += ObjectImage[i];
    return uint16_t(sum);
}

} // namespace

int32_t BoardImageLimit(uint32_t targetBoard) { return targetBoard == kBoardQmz ? 0x7ffff : 0x3ffff; }

int64_t ObjectImageSize()
{
    const int records = RecordCount();
    int64_t words = 0;
    for (int i = 0; i < records; ++i)
        words += RecordWords(CodeTable[size_t(i)]);
    return kImageHeaderSize + 8 * int64_t(records) + 2 * words + std::clamp(StringPoolSize, 0, kStringPoolCapacity);
}

int BuildObjectImage(const ImageHeaderInfo& header, int32_t limit, const CompileProgressFn& progress)
{
    s_builtSize = 0;
    const int64_t size = ObjectImageSize();
    const int64_t allowed = std::min<int64_t>(limit, kObjectImageCapacity - 1);
    if (size - 1 > allowed) {
        ObjectImageLast = int32_t(std::min<int64_t>(size, INT32_MAX));
        return ErrImageTooBig;
    }
    ClearObjectImage(size_t(size));
    const int records = RecordCount();
    const size_t operandArea = size_t(kImageHeaderSize) + 8 * size_t(records);
    size_t word = 0;
    for (int i = 0; i < records; ++i) {
        if (i % 32 == 0 && progress)
            progress(LastCode > 0 ? 80 + 20 * i / LastCode : 80);
        const CodeRecord& record = CodeTable[size_t(i)];
        const size_t entry = size_t(kImageHeaderSize) + 8 * size_t(i);
        PutU16(entry, record.Opcode & 0xffff);
        PutU32(entry + 4, uint32_t(word));
        word = PlaceOperands(record, operandArea, word);
    }
    const size_t pool = operandArea + 2 * word;
    std::memcpy(ObjectImage.data() + pool, StringPool.data(), size_t(std::clamp(StringPoolSize, 0, kStringPoolCapacity)));
    PutU32(kImageOperandOffsetField, uint32_t(operandArea));
    PutU32(kImagePwdFileField, header.PwdFileValue);
    PutU32(kImagePoolOffsetField, uint32_t(pool));
    PutU32(kImageLastOffsetField, uint32_t(size - 1));
    PutU16(kImageLastCodeField, uint32_t(LastCode) & 0xffff);
    PlaceText(kImageCommentOffset, header.Comment);
    PlaceHeaderText(header);
    PutU16(0, Checksum(size_t(size)));
    s_builtSize = int32_t(size);
    return CompileOk;
}

int WriteObjectImageFile(const std::string& path, std::optional<FileReplacement>& file, std::string* cause)
{
    const int32_t size = s_builtSize;
    const int32_t fileSize = FileSizeOf(size);
    // The image as it stands, then zeros up to the whole block: in one write
    // where the storage holds the whole block (all past the image is zero).
    static constexpr char kZeros[kImageFileBlock] = {};
    const char* bytes = reinterpret_cast<const char*>(ObjectImage.data());
    const bool whole = size_t(fileSize) <= ObjectImage.size();
    file.emplace(path);
    const bool written = whole ? file->Write(std::string_view(bytes, size_t(fileSize)))
                               : file->Write(std::string_view(bytes, size_t(size))) &&
                                     file->Write(std::string_view(kZeros, size_t(fileSize - size)));
    if (written)
        return CompileOk;
    if (cause)
        *cause = file->Error();
    file.reset();
    return ErrOpenFile;
}

int CommitObjectImage(FileReplacement& file)
{
    if (!file.Commit())
        return ErrOpenFile;
    ObjectImageLast = s_builtSize;
    ObjectFileSize = FileSizeOf(s_builtSize);
    return CompileOk;
}

int WriteObjectImage(const std::string& path)
{
    std::optional<FileReplacement> file;
    if (const int error = WriteObjectImageFile(path, file); error != CompileOk)
        return error;
    return CommitObjectImage(*file);
}

int MakeObjectImageFile(const std::string& path, const ImageHeaderInfo& header, int32_t limit,
                        const CompileProgressFn& progress)
{
    if (const int error = BuildObjectImage(header, limit, progress); error != CompileOk)
        return error;
    return WriteObjectImage(path);
}

void PlaceObjectImage(const uint8_t* bytes, size_t size)
{
    size = std::min(size, ObjectImage.size());
    ClearObjectImage(size);
    if (size > 0)
        std::memcpy(ObjectImage.data(), bytes, size);
}

void ResetObjectImage()
{
    ObjectImage.fill(0);
    s_usedSize = 0;
    ObjectImageLast = 0;
    ObjectFileSize = 0;
    s_builtSize = 0;
}
