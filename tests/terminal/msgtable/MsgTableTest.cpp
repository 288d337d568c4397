// The message table's board image: packing, unpacking and the checksum.
#include "terminal/msgtable/MsgTable.h"

#include "terminal/msgtable/MsgTransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Reads a little-endian 16-bit word at byte position at.
uint16_t Word(size_t at)
{
    return uint16_t(MsgImage[at] | MsgImage[at + 1] << 8);
}

// The offset table holds one word per text, language by language: language 1 message 0 sits at
// kMsgOffsetsAt + 1024.
uint16_t Offset(int language, int message)
{
    return Word(kMsgOffsetsAt + 2 * size_t(512 * language + message));
}

void Put(int language, int message, const std::string& text)
{
    SetMsgText(language, message, text.data(), text.size());
}

class MsgImageTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMsgTable(); }
    void TearDown() override { ResetMsgTable(); }
};

// The only text gets offset 0, every other slot 0xFFFF, and each byte of the image after "Hi\0" is
// 0xFF.
TEST_F(MsgImageTest, OneShortTextPacksToTheSmallestImage)
{
    Put(0, 0, "Hi");
    ASSERT_EQ(PackMsgImage(), 0);
    EXPECT_EQ(Word(0), 1912);
    EXPECT_EQ(MsgImageSize, 8320u); // 3 pool bytes + 8196, rounded up to 128
    EXPECT_EQ(Offset(0, 0), 0);
    for (int l = 0; l < kMsgLanguages; ++l)
        for (int m = 0; m < kMsgCount; ++m) {
            if (l != 0 || m != 0)
                ASSERT_EQ(Offset(l, m), 0xFFFF) << l << " " << m;
        }
    EXPECT_EQ(std::memcmp(MsgImage + kMsgPoolAt, "Hi\0", 3), 0);
    for (size_t i = kMsgPoolAt + 3; i < kMsgImageBytes; ++i)
        ASSERT_EQ(MsgImage[i], 0xFF) << i;
}

// The pool goes message by message and, within a message, by language: message 0 language 1 at 0
// ("b\0"), message 0 language 7 at 2, message 1 language 0 at 4. Put order does not matter.
TEST_F(MsgImageTest, TextsArePooledMessageByMessageThenByLanguage)
{
    Put(1, 0, "b");   // message 0, language 1
    Put(0, 1, "cc");  // message 1, language 0
    Put(7, 0, "a");   // message 0, language 7
    ASSERT_EQ(PackMsgImage(), 0);
    EXPECT_EQ(Offset(1, 0), 0);
    EXPECT_EQ(Offset(7, 0), 2);
    EXPECT_EQ(Offset(0, 1), 4);
    EXPECT_EQ(std::memcmp(MsgImage + kMsgPoolAt, "b\0a\0cc\0", 7), 0);
}

// Fills the pool with n bytes of texts: 32-character texts (33 bytes each) and one shorter last one.
bool FillPool(size_t n)
{
    // Slots fill languages first: slot 9 is language 1 of message 1.
    int slot = 0;
    while (n > 0) {
        const size_t take = n >= 33 ? 33 : n;
        if (take < 2)
            return false; // a text needs at least 2 bytes
        // The letter changes with each slot, so neighbouring texts differ.
        Put(slot % kMsgLanguages, slot / kMsgLanguages, std::string(take - 1, char('A' + slot % 26)));
        n -= take;
        ++slot;
    }
    return true;
}

TEST_F(MsgImageTest, APoolOfExactly57340BytesPacksAndOneMoreFails)
{
    // 57340 = 1737 x 33 + 19
    ASSERT_TRUE(FillPool(kMsgPoolMax));
    // A pool of exactly kMsgPoolMax bytes fills the image up to kMsgImageBytes.
    ASSERT_EQ(PackMsgImage(), 0);
    EXPECT_EQ(MsgImageSize, kMsgImageBytes);
    EXPECT_EQ(MsgImage[kMsgImageBytes - 1], 0); // the last text's NUL ends the image

    ResetMsgTable();
    // One byte more makes the last text 20 bytes instead of 19, and PackMsgImage returns 1.
    ASSERT_TRUE(FillPool(kMsgPoolMax + 1));
    EXPECT_EQ(PackMsgImage(), 1);
}

// SetMsgText already cuts the text to 32 characters, so the pool puts the NUL at position 32 and
// unpacking gives back the same 32 characters.
TEST_F(MsgImageTest, ALongTextIsKeptAsItsFirst32Characters)
{
    const std::string forty(40, 'x');
    Put(3, 100, forty);
    EXPECT_EQ(std::string(MsgText[3][100]), forty.substr(0, 32));
    ASSERT_EQ(PackMsgImage(), 0);
    EXPECT_EQ(MsgImage[kMsgPoolAt + 32], 0);
    ClearMsgText();
    UnpackMsgImage();
    EXPECT_EQ(std::string(MsgText[3][100]), forty.substr(0, 32));
}

// The checksum is the 16-bit wrapping sum of every word from byte 4 to the end of the image; bytes
// 0 to 3 hold the signature and the stored checksum.
TEST_F(MsgImageTest, ChecksumIsTheSumOfTheWordsBehindIt)
{
    Put(0, 0, "Hi");
    ASSERT_EQ(PackMsgImage(), 0);
    uint32_t sum = 0;
    for (size_t at = 4; at < kMsgImageBytes; at += 2)
        sum += Word(at);
    EXPECT_EQ(MsgImageChecksum(), uint16_t(sum));
    EXPECT_EQ(MsgImageStoredChecksum(), MsgImageChecksum());
    // Signature and checksum themselves are outside it.
    MsgImage[0] ^= 0x55;
    MsgImage[2] ^= 0x55;
    EXPECT_EQ(MsgImageChecksum(), uint16_t(sum));
    MsgImage[kMsgImageBytes - 1] = 0xFE; // one less in the last word's high byte
    EXPECT_EQ(MsgImageChecksum(), uint16_t(sum - 0x100));
}

// Every 7th message in languages 0, 3 and 6 gets a text; the whole array must come back byte for
// byte.
TEST_F(MsgImageTest, PackThenUnpackGivesTheSameTable)
{
    for (int m = 0; m < kMsgCount; m += 7)
        for (int l = 0; l < kMsgLanguages; l += 3)
            Put(l, m, "M" + std::to_string(m) + "L" + std::to_string(l) + "\xE8\x80");
    char before[sizeof MsgText];
    std::memcpy(before, MsgText, sizeof MsgText);
    ASSERT_EQ(PackMsgImage(), 0);
    ClearMsgText();
    UnpackMsgImage();
    EXPECT_EQ(std::memcmp(before, MsgText, sizeof MsgText), 0);
}

struct UnpackCase {
    const char* name;
    uint16_t offset;
    std::string poolBytes; // written at the offset (no NUL added)
    std::string expected;
};

class UnpackCases : public MsgImageTest, public ::testing::WithParamInterface<UnpackCase> {};

// The image starts erased to 0xFF; bytes 4 and 5 get the offset that unpacking reads for
// MsgText[0][0], and bytes that would lie past the image are not written.
TEST_P(UnpackCases, TextIsCutTo32AndToTheImage)
{
    const UnpackCase& c = GetParam();
    std::memset(MsgImage, 0xFF, sizeof MsgImage);
    MsgImage[4] = uint8_t(c.offset);
    MsgImage[5] = uint8_t(c.offset >> 8);
    const size_t at = kMsgPoolAt + c.offset;
    for (size_t i = 0; i < c.poolBytes.size() && at + i < kMsgImageBytes; ++i)
        MsgImage[at + i] = uint8_t(c.poolBytes[i]);
    // A text set before unpacking shows that unpacking clears every slot the image does not fill.
    Put(5, 5, "stale");
    UnpackMsgImage();
    EXPECT_EQ(std::string(MsgText[0][0]), c.expected);
    EXPECT_EQ(std::string(MsgText[5][5]), ""); // everything else is cleared
}

// In RunsIntoTheImageEnd the five bytes end on the image's last byte with no NUL and still read as
// all five; an offset at kMsgPoolMax or 0xFFFF gives an empty text.
INSTANTIATE_TEST_SUITE_P(Images, UnpackCases,
    ::testing::Values(
        UnpackCase{"NulEnded", 10, std::string("abc\0zz", 6), "abc"},
        UnpackCase{"NoNulWithin32", 0, std::string(40, 'q'), std::string(32, 'q')},
        UnpackCase{"RunsIntoTheImageEnd", uint16_t(kMsgPoolMax - 5), "tail!", "tail!"},
        UnpackCase{"OffsetBeyondThePool", uint16_t(kMsgPoolMax), "x", ""},
        UnpackCase{"NoText", 0xFFFF, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What a fetched image must pass before it replaces the table.
struct CheckCase {
    const char* name;
    std::function<void()> spoil;
    MsgTransferResult expected;
};

class FetchedImageChecks : public MsgImageTest, public ::testing::WithParamInterface<CheckCase> {};

// Each spoil changes a freshly packed image: a changed signature gives NotCompatible even when the
// checksum is also wrong, because the signature is checked first; a change only to the stored
// checksum or to the covered bytes gives Corrupted.
TEST_P(FetchedImageChecks, SignatureThenChecksum)
{
    Put(0, 0, "Hi");
    Put(7, 511, "last");
    ASSERT_EQ(PackMsgImage(), 0);
    GetParam().spoil();
    EXPECT_EQ(CheckFetchedMsgImage(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Images, FetchedImageChecks,
    ::testing::Values(
        CheckCase{"Intact", [] {}, MsgTransferResult::Done},
        CheckCase{"SignatureOneMore", [] { MsgImage[0] = 0x79; }, MsgTransferResult::NotCompatible},
        CheckCase{"ErasedImage", [] { std::memset(MsgImage, 0xFF, sizeof MsgImage); }, MsgTransferResult::NotCompatible},
        CheckCase{"SignatureWithBadChecksum", [] { MsgImage[0] = 0; MsgImage[2] ^= 1; }, MsgTransferResult::NotCompatible},
        CheckCase{"StoredChecksumChanged", [] { MsgImage[3] ^= 0x80; }, MsgTransferResult::Corrupted},
        CheckCase{"OffsetChanged", [] { MsgImage[4] = 1; }, MsgTransferResult::Corrupted},
        CheckCase{"LastByteChanged", [] { MsgImage[kMsgImageBytes - 1] = 0; }, MsgTransferResult::Corrupted}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
