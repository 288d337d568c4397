// The board image: header fields, directory, operand words, string pool,
// checksum, padding, the board's size limit and the file.
#include "CompilerFixture.h"
#include "TableBuilders.h"

#include "compiler/CompilerErrors.h"
#include "compiler/ObjectImage.h"

#include <QFile>

#include <string>
#include <vector>

namespace {

// Reads are little-endian. U16 takes the byte at offset as the low half and the next byte as the
// high half. U32 joins two U16s, low half first, so the bytes 1c 01 00 00 read as 0x11c.
uint32_t U16(size_t offset) { return uint32_t(ObjectImage[offset]) | uint32_t(ObjectImage[offset + 1]) << 8; }
uint32_t U32(size_t offset) { return U16(offset) | U16(offset + 2) << 16; }

// The operand words of record i.
std::vector<uint32_t> OperandWords(int i, int count)
{
    // Record i's 8-byte directory entry starts at kImageHeaderSize + 8 * i. Its field at +4 is the
    // record's first word, indexed in 16-bit words from the operand area, so word w sits at byte
    // area + 2 * (first + w).
    const size_t area = U32(kImageOperandOffsetField);
    const size_t first = U32(size_t(kImageHeaderSize) + 8 * size_t(i) + 4);
    std::vector<uint32_t> words;
    for (int w = 0; w < count; ++w)
        words.push_back(U16(area + 2 * (first + size_t(w))));
    return words;
}

std::string Field(size_t offset)
{
    const char* text = reinterpret_cast<const char*>(ObjectImage.data() + offset);
    // strnlen stops at kImageTextFieldSize, so a field filled to its end without a terminator does
    // not run on into the next field.
    return std::string(text, strnlen(text, kImageTextFieldSize));
}

class ObjectImageFile : public CompilerFixture {
protected:
    int Build(const ImageHeaderInfo& header = {}, int32_t limit = 0x3ffff)
    {
        return BuildObjectImage(header, limit, {});
    }
    // Records of no operands until the image takes exactly size bytes (size - 276 must be even).
    static void FillToSize(int64_t size)
    {
        // Each BREAK adds 10 bytes: an 8-byte directory entry and a 2-byte count word. The loop
        // stops with fewer than 30 bytes left, and a string of rest - 1 characters plus its
        // terminator takes them. For 0x1000, rest is 3820, 380 records leave 20, and the string
        // has 19 characters.
        int64_t rest = size - kImageHeaderSize;
        while (rest >= 10 + 20) {
            AddCode(0, "BREAK");
            rest -= 10;
        }
        if (rest > 0)
            AddString(std::string(size_t(rest - 1), 'x'));
    }
};

TEST_F(ObjectImageFile, OneBreakRecordLaysOutAsTheBoardExpects)
{
    // The header ends at 0x114 and the entry fills 0x114 to 0x11b. The operand area at 0x11c holds
    // only the count word, and the empty pool begins at 0x11e, which is also the image size.
    AddCode(0, "BREAK");
    ASSERT_EQ(Build(), CompileOk);
    EXPECT_EQ(U16(0x114), 37u);  // opcode
    EXPECT_EQ(U16(0x116), 0u);
    EXPECT_EQ(U32(0x118), 0u);   // first operand word
    EXPECT_EQ(U32(0x102), 0x11cu); // operand area
    EXPECT_EQ(U16(0x11c), 0u);   // its operand count
    EXPECT_EQ(U32(0x10a), 0x11eu); // string pool
    EXPECT_EQ(U32(0x10e), 0x11du); // last byte
    EXPECT_EQ(U16(0x112), 0u);   // last code index
    EXPECT_EQ(ObjectImageSize(), 286);

    ASSERT_EQ(WriteObjectImage(Path(QStringLiteral("p.BOBJ")).toStdString()), CompileOk);
    // The file is the 286 image bytes followed by zeros up to 384. ObjectImageLast keeps the
    // image's own size.
    EXPECT_EQ(ObjectImageLast, 286);
    EXPECT_EQ(ObjectFileSize, 384);
    const QByteArray file = Bytes(Path(QStringLiteral("p.BOBJ")));
    ASSERT_EQ(file.size(), 384);
    EXPECT_EQ(file.mid(286), QByteArray(384 - 286, '\0'));
    EXPECT_EQ(file.left(286), QByteArray(reinterpret_cast<const char*>(ObjectImage.data()), 286));
}

TEST_F(ObjectImageFile, ChecksumIsTheLow16BitsOfTheByteSumFromOffset2)
{
    // The 0xff bytes and the all-ones password push the sum past 0xffff, so the check can tell a
    // stored 16-bit sum from a wider one.
    AddString(std::string(300, '\xff'));
    AddCode(0, "SET", {Int(Tdint, -1), Int(Tdint, -1)});
    const ImageHeaderInfo header{"comment", 0xffffffff, "prog", FixedStamp()};
    ASSERT_EQ(Build(header), CompileOk);
    const int64_t size = ObjectImageSize();
    uint32_t sum = 0;
    for (int64_t i = 2; i < size; ++i)
        sum += ObjectImage[size_t(i)];
    EXPECT_GT(sum, 0xffffu);
    EXPECT_EQ(U16(0), sum & 0xffff);
}

struct WordsCase {
    const char* name;
    const char* mnemonic;
    std::vector<SlotSpec> operands;
    std::vector<uint32_t> words; // count word, then kind and value words per slot
};

TEST_F(ObjectImageFile, OperandWordsByKind)
{
    // Each slot writes its kind word and then its value. A variable, small constant, object,
    // string or jump takes one value word. A real, double word or address takes two, low half
    // first: real 1.0 gives 0x0000, 0x3f80, and -40000 gives 0x63c0, 0xffff.
    const WordsCase cases[] = {
        {"variable and small constant", "SETBIT", {Int(Tvar, 0), Int(Tsnt, 3)}, {2, 6, 0, 0, 3}},
        {"real 1.0", "SET", {Int(Tvar, 128), Real(1.0f)}, {2, 6, 128, 5, 0x0000, 0x3f80}},
        {"double word address", "SET", {Int(Tadrl, 0x100), Int(Tsnt, -1)}, {2, 13, 0x0100, 0x0000, 0, 0xffff}},
        {"negative double word", "SET", {Int(Tadrw, 0x1a), Int(Tdint, -40000)}, {2, 12, 0x1a, 0, 4, 0x63c0, 0xffff}},
        {"jump, object, string", "IF", {Int(Tobj, 317), Int(Tsnt, 5), Int(Tstrg, 3), Int(Tjump, 12), Int(Tjump, 40000)},
         {5, 8, 317, 0, 5, 9, 3, 10, 12, 10, 40000}},
        {"no operands", "RET", {}, {0}},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing per case makes the record index 0 and the pool empty, which the pool offset
        // below depends on.
        ClearCompileTables();
        const int i = AddCode(0, c.mnemonic);
        for (size_t slot = 0; slot < c.operands.size(); ++slot) {
            CodeTable[size_t(i)].Kind[slot] = c.operands[slot].Kind;
            CodeTable[size_t(i)].Value[slot] = c.operands[slot].Value;
            CodeTable[size_t(i)].Real[slot] = c.operands[slot].Real;
        }
        ASSERT_EQ(Build(), CompileOk);
        EXPECT_EQ(OperandWords(0, int(c.words.size())), c.words);
        EXPECT_EQ(U32(0x10a), 0x11c + 2 * c.words.size()); // the pool follows the last word
    }
}

TEST_F(ObjectImageFile, DirectoryIndexesCountWordsFromTheOperandArea)
{
    // PRINT takes 5 words, BREAK 1, and SET 6 (count, variable pair, real kind and two halves), so
    // the records start at words 0, 5 and 6. Three entries put the operand area at 0x12c.
    AddString("Hi");
    AddCode(0, "PRINT", {Int(Tstrg, 0), Int(Tsnt, 0)});
    AddCode(1, "BREAK");
    AddCode(2, "SET", {Int(Tvar, 128), Real(2.5f)});
    ASSERT_EQ(Build(), CompileOk);
    EXPECT_EQ(U32(0x114 + 4), 0u);
    EXPECT_EQ(U32(0x11c + 4), 5u);
    EXPECT_EQ(U32(0x124 + 4), 6u);
    EXPECT_EQ(U32(0x102), 0x12cu);
    const size_t pool = U32(0x10a);
    EXPECT_EQ(pool, 0x12cu + 2 * (6 + 6));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ObjectImage.data() + pool), 3), std::string("Hi\0", 3));
    EXPECT_EQ(U32(0x10e), pool + 2);
    EXPECT_EQ(U16(0x112), 2u);
}

TEST_F(ObjectImageFile, HeaderCarriesCommentPasswordNameAndStamp)
{
    AddCode(0, "BREAK");
    ImageHeaderInfo header{"Line sorter", 1234, "prog", FixedStamp()};
    ASSERT_EQ(Build(header), CompileOk);
    EXPECT_EQ(Field(kImageCommentOffset), "Line sorter");
    EXPECT_EQ(Field(kImageHeaderTextOffset), "prog.MRV Date: 05-03-2024 Time: 14:07:09 Ck:");
    EXPECT_EQ(U32(kImagePwdFileField), 1234u);

    const std::string longName(90, 'n');
    const std::string longComment(200, 'c');
    header = {longComment, 0, longName, FixedStamp()};
    ASSERT_EQ(Build(header), CompileOk);
    // A 200-character comment keeps its first 128 characters, and a 90-character name keeps its
    // first 80.
    EXPECT_EQ(Field(kImageCommentOffset), std::string(128, 'c'));
    EXPECT_EQ(Field(kImageHeaderTextOffset), std::string(80, 'n') + ".MRV Date: 05-03-2024 Time: 14:07:09 Ck:");
}

TEST_F(ObjectImageFile, AProgramWithoutCodeHasAnEmptyDirectory)
{
    ASSERT_EQ(Build(), CompileOk);
    EXPECT_EQ(ObjectImageSize(), kImageHeaderSize);
    // With no records, the operand area and the pool both start where the header ends. The last
    // code index is -1 written in 16 bits.
    EXPECT_EQ(U32(0x102), 0x114u);
    EXPECT_EQ(U32(0x10a), 0x114u);
    EXPECT_EQ(U32(0x10e), 0x113u);
    EXPECT_EQ(U16(0x112), 0xffffu);
}

TEST_F(ObjectImageFile, TheLastByteMayLieExactlyAtTheBoardLimit)
{
    // The limit names the last allowed offset, so a 0x40000-byte image ending at 0x3ffff fits, and
    // its file gets no padding.
    FillToSize(0x40000);
    ASSERT_EQ(ObjectImageSize(), 0x40000);
    EXPECT_EQ(Build({}, BoardImageLimit(kBoardKxr)), CompileOk);
    EXPECT_EQ(U32(0x10e), 0x3ffffu);
    EXPECT_EQ(MakeObjectImageFile(Path(QStringLiteral("p.BOBJ")).toStdString(), {}, 0x3ffff, {}), CompileOk);
    EXPECT_EQ(ObjectImageLast, 0x40000);
    EXPECT_EQ(ObjectFileSize, 0x40000);
}

TEST_F(ObjectImageFile, OneByteMoreIsTooBigAndLeavesThePreviousFile)
{
    const QString path = Path(QStringLiteral("p.BOBJ"));
    // The old file is written first so it can be seen to survive. The empty string adds only its
    // terminator. The 0xa5 fill shows the size is checked before anything is placed. Qmz's larger
    // limit then accepts the same image.
    ASSERT_TRUE(WriteFileAtomically(path, "previous image"));
    FillToSize(0x40000);
    AddString("");
    ASSERT_EQ(ObjectImageSize(), 0x40001);
    ObjectImage.fill(0xa5);
    EXPECT_EQ(MakeObjectImageFile(path.toStdString(), {}, BoardImageLimit(kBoardKxr), {}), ErrImageTooBig);
    EXPECT_EQ(ObjectImageLast, 0x40001);
    EXPECT_EQ(Bytes(path), "previous image");
    EXPECT_EQ(ObjectImage[0], 0xa5); // nothing was placed
    EXPECT_EQ(MakeObjectImageFile(path.toStdString(), {}, BoardImageLimit(kBoardQmz), {}), CompileOk);
}

TEST_F(ObjectImageFile, TheLargestProgramCannotOverrunTheBuffer)
{
    // The widest operands in every record plus a full pool exceed kObjectImageCapacity.
    // ObjectImageLast is still set to the computed size.
    for (int i = 0; i < kCodeCapacity; ++i)
        AddCode(0, "IF", {Int(Tdint, 1 << 20), Int(Tsnt, 0), Int(Tdint, -1), Int(Tjump, 0), Int(Tjump, 0)});
    AddString(std::string(kStringPoolCapacity - 1, 's'));
    EXPECT_GT(ObjectImageSize(), kObjectImageCapacity);
    EXPECT_EQ(Build({}, BoardImageLimit(kBoardQmz)), ErrImageTooBig);
    EXPECT_EQ(ObjectImageLast, ObjectImageSize());
}

TEST_F(ObjectImageFile, ProgressGoes80To100AndStaysPutForOneRecord)
{
    std::vector<int> seen;
    const CompileProgressFn record = [&seen](int percent) { seen.push_back(percent); };
    AddCode(0, "BREAK");
    ASSERT_EQ(BuildObjectImage({}, 0x3ffff, record), CompileOk);
    EXPECT_EQ(seen, std::vector<int>{80});
    seen.clear();
    for (int i = 1; i < 65; ++i)
        AddCode(0, "BREAK");
    ASSERT_EQ(BuildObjectImage({}, 0x3ffff, record), CompileOk);
    EXPECT_EQ(seen, (std::vector<int>{80, 90, 100}));
}

TEST_F(ObjectImageFile, AFileThatCannotBeWrittenIsAnOpenErrorAndKeepsTheOldOne)
{
    AddCode(0, "BREAK");
    // A plain file named file means the path file/p.BOBJ has no directory to go in.
    QFile blocker(Path(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_EQ(Build(), CompileOk);
    // No image is only 7 bytes, so an unchanged 7 shows the failed write left ObjectImageLast
    // alone.
    ObjectImageLast = 7;
    EXPECT_EQ(WriteObjectImage(Path(QStringLiteral("file/p.BOBJ")).toStdString()), ErrOpenFile);
    EXPECT_EQ(ObjectImageLast, 7); // only a written image changes it
}

TEST_F(ObjectImageFile, ASmallerImageAfterALargerOneLeavesZerosAfterIt)
{
    // Building 0x1000 bytes first leaves old bytes behind the 286-byte image, and the check shows
    // they were zeroed. PlaceObjectImage likewise zeros everything after the loaded bytes.
    FillToSize(0x1000);
    ASSERT_EQ(Build(), CompileOk);
    ClearCompileTables();
    AddCode(0, "BREAK");
    ASSERT_EQ(Build(), CompileOk);
    const size_t size = size_t(ObjectImageSize());
    for (size_t i = size; i < 0x1000; ++i)
        ASSERT_EQ(ObjectImage[i], 0) << i;
    PlaceObjectImage(std::vector<uint8_t>(0x2000, 0x5a).data(), 0x2000);
    EXPECT_EQ(ObjectImage[0x1fff], 0x5a);
    const std::vector<uint8_t> loaded(300, 0x33);
    PlaceObjectImage(loaded.data(), loaded.size());
    EXPECT_EQ(std::vector<uint8_t>(ObjectImage.begin(), ObjectImage.begin() + 300), loaded);
    for (size_t i = 300; i < 0x2000; ++i)
        ASSERT_EQ(ObjectImage[i], 0) << i;
}

TEST_F(ObjectImageFile, BoardLimits)
{
    EXPECT_EQ(BoardImageLimit(kBoardKxr), 0x3ffff);
    EXPECT_EQ(BoardImageLimit(kBoardQmz), 0x7ffff);
    EXPECT_EQ(BoardImageLimit(kBoardXol), 0x3ffff);
    EXPECT_EQ(BoardImageLimit(7), 0x3ffff);
}

} // namespace
