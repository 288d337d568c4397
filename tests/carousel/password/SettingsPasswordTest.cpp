// The carousel window's settings password against the simulated board's
// memory word, on both links.
#include "platform/settings/ProgramSettings.h"
#include "carousel/password/FormPWD1.h"
#include "carousel/password/PasswordWord.h"
#include "sim/MemoryWindow.h"
#include "tests/carousel/CamWindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace {

const QString kMasterKey = QStringLiteral("Carousel/MasterPassword");
// The exact text the window reports after a successful Write Work Param; it is compared verbatim.
const QString kStored = QStringLiteral("New Dispensers parameters stored succesfully to KXR.");

// Every test runs once on each link, TCP and RTU.
class PasswordOnSim : public CamWindowBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        OpenWindow(GetParam(), true);
    }
    void TearDown() override
    {
        // The master password is removed before the base class closes the window, so it does not
        // carry into other tests.
        QSettings(ProgramSettings::FilePath(), QSettings::IniFormat).remove(kMasterKey);
        CamWindowBase::TearDown();
    }
    // The next prompts get these texts and OK, in order (a null text: closed without OK).
    void AnswerPrompts(QStringList texts)
    {
        // The answers are consumed front first, one per prompt.
        m_answers = std::move(texts);
        AnswerNext();
    }
    // The zero-delay timer re-arms itself until the shared prompt is visible, so an answer lands
    // inside the prompt's modal loop however many events come before it. The prompt's title is
    // recorded before answering.
    void AnswerNext()
    {
        QTimer::singleShot(0, [this] {
            if (!FormPWD->isVisible()) {
                AnswerNext();
                return;
            }
            m_prompts << FormPWD->windowTitle();
            // takeFirst needs a non-empty list; AnswerNext is only scheduled while answers remain.
            const QString text = m_answers.takeFirst();
            if (text.isNull())
                FormPWD->reject();
            else {
                FormPWD->EditPWD->setText(text);
                FormPWD->BitBtn1->click();
            }
            // OK and reject hide the prompt at once, so the next answer again waits for the prompt
            // to be shown.
            if (!m_answers.isEmpty())
                AnswerNext();
        });
    }
    uint32_t Word(uint32_t address)
    {
        uint32_t word = 0;
        // Reads a 4-byte word from the simulated memory window at the given address.
        With<SimMemoryWindow>([&](SimMemoryWindow& m) { word = m.Load(address, 4); });
        return word;
    }
    void SetWord(uint32_t address, uint32_t word)
    {
        With<SimMemoryWindow>([&](SimMemoryWindow& m) { m.Store(address, 4, word); });
    }
    // Write Work Param: the one write that asks for the password without other checks.
    QString WriteWorkParam()
    {
        // Clears earlier messages so the result holds only this write's messages, joined by " | ".
        m_ui.shown.clear();
        W().ButtonWriteDispClick();
        return m_ui.Messages().join(QStringLiteral(" | "));
    }

    QStringList m_answers;
    QStringList m_prompts;
};

// The password is asked once per showing of the window: a second write does not prompt. After hide
// and show it is asked again, and 4321 against the stored ~1234 gives both the wrong-password
// message and the write failure.
TEST_P(PasswordOnSim, AskedOncePerShowing)
{
    SetWord(kPasswordAddressKxr, ~1234u);
    AnswerPrompts({"1234"});
    EXPECT_EQ(WriteWorkParam(), kStored);
    EXPECT_EQ(m_prompts, QStringList{"Insert Password"});
    EXPECT_EQ(WriteWorkParam(), kStored);
    EXPECT_EQ(m_prompts.size(), 1);
    W().hide();
    W().show();
    AnswerPrompts({"4321"});
    EXPECT_EQ(WriteWorkParam(), QStringLiteral("Wrong Password! | Unable to write data to KXR"));
    EXPECT_EQ(m_prompts.size(), 2);
}

TEST_P(PasswordOnSim, NoPasswordAsksNothingAndReadsTheWordEachTime)
{
    // A stored word of 0 means no password, so the write goes through without a prompt. After the
    // word changes to ~99 the next write prompts, so the word is read from the board at each
    // write.
    SetWord(kPasswordAddressKxr, 0);
    EXPECT_EQ(WriteWorkParam(), kStored);
    SetWord(kPasswordAddressKxr, ~99u);
    AnswerPrompts({"99"});
    EXPECT_EQ(WriteWorkParam(), kStored);
    EXPECT_EQ(m_prompts, QStringList{"Insert Password"});
}

TEST_P(PasswordOnSim, SetPasswordStoresTheComplementTheMasterOpensIt)
{
    // The master password is 555 for this test. Set Password with no password stored asks only for
    // the new one and writes its complement.
    ProgramSettings::SetValue(kMasterKey, MasterPasswordSetting(555));
    SetWord(kPasswordAddressKxr, 0);
    AnswerPrompts({"1234"});
    W().ButtonPWDClick();
    EXPECT_EQ(m_prompts, QStringList{"Insert New Password"});
    EXPECT_EQ(m_ui.Messages(), QStringList{"Password changed succesfully."});
    EXPECT_EQ(Word(kPasswordAddressKxr), ~1234u);

    // Old password by the master, a new one that would store 0 refused.
    m_ui.shown.clear();
    // Rounds with a password stored ask for the old password first: the master 555 opens it.
    // 4294967295 is then refused as new because its stored word would be 0, and the board's word
    // stays ~1234.
    AnswerPrompts({"555", "4294967295"});
    W().ButtonPWDClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Invalid Password"});
    EXPECT_EQ(Word(kPasswordAddressKxr), ~1234u);
    m_ui.shown.clear();
    // A wrong old password ends the change after a single prompt.
    AnswerPrompts({"1111"});
    W().ButtonPWDClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Wrong Password!"});
    // 0 means no password.
    m_ui.shown.clear();
    // A new password of 0 stores 0, which the window then treats as no password.
    AnswerPrompts({"1234", "0"});
    W().ButtonPWDClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{"Password changed succesfully."});
    EXPECT_EQ(Word(kPasswordAddressKxr), 0u);
}

// Index 1 of CAM_NEW_CONF switches the password to kPasswordAddressZdt. The KXR address holds 0,
// which would mean no prompt, so the prompt proves the shown variant picks the address.
TEST_P(PasswordOnSim, AddressFollowsTheVariantAsShown)
{
    SetWord(kPasswordAddressKxr, 0);
    SetWord(kPasswordAddressZdt, ~42u);
    W().Find<QComboBox>("CAM_NEW_CONF")->setCurrentIndex(1);
    AnswerPrompts({"42"});
    EXPECT_EQ(WriteWorkParam(), kStored);
    EXPECT_EQ(m_prompts, QStringList{"Insert Password"});
}

// LinkName names each instantiation after its link.
INSTANTIATE_TEST_SUITE_P(Links, PasswordOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
