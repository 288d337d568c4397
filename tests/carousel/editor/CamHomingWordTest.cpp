// The homing word (record offset 24) at the ends of its range: a .ccfg may hold
// any 32-bit value there. Show, take and save keep it as it was, whatever it is.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamEncodings.h"
#include "carousel/params/CamParams.h"
#include "platform/TextFile.h"
#include "tests/carousel/CamWindowFixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>

#include <climits>

namespace {

constexpr int kHomingOffset = 24;

// Word ends and small values, without zero: the tests expect each of these to read as homing
// enabled.
const int32_t kWords[] = {INT32_MIN, INT32_MIN + 1, -1, 1, 2, 3, INT32_MAX};

TEST(CamHomingWord, TypeAndWordGoBothWaysAtTheEnds)
{
    for (int32_t word : kWords) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(HomingEnabled(word));
        EXPECT_EQ(HomingWord(true, HomingOffsetType(word)), word);
    }
    // The round trip wraps at the ends: INT32_MIN gives type INT32_MAX, and type INT32_MAX gives
    // back INT32_MIN.
    EXPECT_EQ(HomingOffsetType(INT32_MIN), INT32_MAX);
    EXPECT_EQ(HomingOffsetType(1), 0);
    EXPECT_EQ(HomingWord(true, INT32_MAX), INT32_MIN);
}

class CamHomingFile : public CamWindowBase, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override { OpenWindow(Link::Tcp); }
};

TEST_P(CamHomingFile, OpenShowTakeAndSaveKeepTheWord)
{
    const int32_t word = GetParam();
    QTemporaryDir dir;
    // The image is zeroed apart from the plate count, and the word is stored low byte first; for
    // example, -1 becomes FF FF FF FF and 1 becomes 01 00 00 00.
    QByteArray image(kCamParamsSize, '\0');
    image[0] = 4; // 4 plates
    for (int i = 0; i < 4; ++i)
        image[kHomingOffset + i] = char(uint32_t(word) >> (8 * i) & 0xFF);
    const QString in = dir.filePath("homing.ccfg");
    ASSERT_TRUE(WriteFileAtomically(in, image));
    // The queued path answers the open dialog, so it must be queued before the click.
    m_ui.fileAnswers.enqueue(in);
    W().ButtonOpenClick();
    EXPECT_EQ(CamParams.Word(kHomingOffset), word);
    EXPECT_TRUE(W().Find<QCheckBox>("CAM_HOMING_ENABLE")->isChecked());
    QComboBox* type = W().Find<QComboBox>("CAM_HOMING_OFFSET_TYPE");
    // Only words 1 and 2 have a combo entry (indexes 0 and 1); any other word leaves the combo
    // with no selection.
    if (word == 1 || word == 2)
        EXPECT_EQ(type->currentIndex(), word - 1);
    else
        EXPECT_EQ(type->currentIndex(), -1) << "no choice stands for that word";

    // Taking the controls back must keep the word even when the combo shows nothing.
    ASSERT_TRUE(W().GetCamParams());
    EXPECT_EQ(CamParams.Word(kHomingOffset), word);
    const QString out = dir.filePath("saved.ccfg");
    m_ui.fileAnswers.enqueue(out);
    W().ButtonSaveClick();
    QByteArray saved;
    ASSERT_TRUE(ReadFileBytes(out, saved));
    ASSERT_EQ(saved.size(), kCamParamsSize);
    // The bytes are compared rather than the value, so byte order is checked as well.
    EXPECT_EQ(saved.mid(kHomingOffset, 4), image.mid(kHomingOffset, 4));
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Words, CamHomingFile, ::testing::ValuesIn(kWords));

} // namespace
