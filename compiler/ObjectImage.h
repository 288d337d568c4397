#pragma once
#include "platform/FileReplace.h"
#include "compiler/CompileStamp.h"
#include "compiler/Passes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The board image: the compiled program as the board's interpreter runs it, a
// little-endian block of bytes:
//   0x000 u16  checksum, the low 16 bits of the sum of bytes 0x002 .. last
//   0x002      program comment, 128 bytes
//   0x082      header text, 128 bytes
//   0x102 u32  offset of the operand area
//   0x106 u32  PWD_FILE value
//   0x10a u32  offset of the string pool
//   0x10e u32  offset of the image's last byte
//   0x112 u16  index of the last code record
//   0x114      code directory, 8 bytes per record: u16 opcode, u16 0, u32
//              word index of the record's first operand word
//   then the operand area (u16 words: per record its operand count, then per
//   slot its kind and one or two value words), then the string pool.
// The file holds the image padded with zero bytes to a multiple of 128.

constexpr int kObjectImageCapacity = 512 * 1024;
constexpr int kImageHeaderSize = 0x114;
constexpr int kImageCommentOffset = 0x002;
constexpr int kImageHeaderTextOffset = 0x082;
constexpr int kImageTextFieldSize = 128;
constexpr int kImageOperandOffsetField = 0x102;
constexpr int kImagePwdFileField = 0x106;
constexpr int kImagePoolOffsetField = 0x10a;
constexpr int kImageLastOffsetField = 0x10e;
constexpr int kImageLastCodeField = 0x112;
constexpr int kImageFileBlock = 128;
// The source name in the header text is cut to this many characters.
constexpr int kImageSourceNameLength = 80;

// The image of the last full compile, or of the file the download loaded. It
// lies at the start of a large page of its own, which a big image is given.
extern std::array<uint8_t, kObjectImageCapacity>& ObjectImage;
// After a successful write: the image's size in bytes (last offset + 1).
// After error 28: the size the image would need.
extern int32_t ObjectImageLast;
// After a successful write: the file's size (the image size rounded up to 128).
extern int32_t ObjectFileSize;

// The highest offset that the image's last byte may have on a board family:
// 0x7ffff for the QMZ board, 0x3ffff for the others.
int32_t BoardImageLimit(uint32_t targetBoard);

// What the header carries besides the tables.
struct ImageHeaderInfo {
    std::string_view Comment;    // the program comment, 8-bit; cut to 128 bytes
    uint32_t PwdFileValue = 0;
    std::string_view SourceName; // the source file's name without folder and extension, 8-bit
    CompileStamp Stamp;          // when the listing started
};

// The size in bytes of the image of the current tables (computed before
// anything is placed).
int64_t ObjectImageSize();

// Packs the current tables into ObjectImage. 0; or 28 when the image's last
// byte would lie beyond limit: ObjectImageLast then holds the size it needs and
// nothing is placed. progress gets 80..100 at every 32nd record.
int BuildObjectImage(const ImageHeaderInfo& header, int32_t limit, const CompileProgressFn& progress);

// Writes the image that BuildObjectImage left, with its padding, through a
// temporary file (a failure leaves an older file as it was), and sets
// ObjectImageLast and ObjectFileSize. 0, or 15 when the file cannot be written.
int WriteObjectImage(const std::string& path);
// The same in two steps, so that another output can go to the disk while this
// one is written: the bytes into a temporary file that file holds (0, or 15,
// with the system's cause in cause when given), then the file put in place and
// the sizes set (0, or 15 with the cause in file.Error()).
int WriteObjectImageFile(const std::string& path, std::optional<FileReplacement>& file, std::string* cause = nullptr);
int CommitObjectImage(FileReplacement& file);

// Both, one after the other: the board image file on its own.
int MakeObjectImageFile(const std::string& path, const ImageHeaderInfo& header, int32_t limit,
                        const CompileProgressFn& progress);

// Puts an image read from its file into ObjectImage, the rest of it zeros.
void PlaceObjectImage(const uint8_t* bytes, size_t size);

// Back to the state before the first compile (tests).
void ResetObjectImage();
