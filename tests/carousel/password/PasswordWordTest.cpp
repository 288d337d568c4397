// The settings password word, the entries the prompt takes and the
// plausibility test before Write Settings.
#include "platform/settings/ProgramSettings.h"
#include "carousel/params/CamParams.h"
#include "carousel/password/PasswordWord.h"
#include "tests/support/ScriptedUi.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// The settings key MasterPasswordSetting values are stored under; SettingsPasswordTest uses the
// same key.
const QString kMasterKey = QStringLiteral("Carousel/MasterPassword");

class PasswordWord : public ::testing::Test {
protected:
    // Every test in this fixture removes the master password afterwards, because it is stored in
    // the program's settings file, which later tests also read.
    void TearDown() override { ClearMaster(); }
    static void ClearMaster()
    {
        QSettings file(ProgramSettings::FilePath(), QSettings::IniFormat);
        file.remove(kMasterKey);
    }
};

// PasswordAccepted takes an entry when it is a plain decimal number from 0 to 4294967295 whose
// bitwise complement equals the stored word, or when it is the master password, whatever the word.
// For example, "0" opens 0xFFFFFFFF, since ~0 is 0xFFFFFFFF, and "4294967294" opens 1. A leading
// zero is allowed; a sign, space, hex prefix, empty text, a value above 32 bits or eleven
// characters is refused.
TEST_F(PasswordWord, EntriesAgainstTheStoredWord)
{
    ProgramSettings::SetValue(kMasterKey, MasterPasswordSetting(777777));
    struct Case {
        const char* entry;
        uint32_t word;
        bool accepted;
    };
    const Case cases[] = {
        {"1234", ~1234u, true},
        {"01234", ~1234u, true},
        {"1235", ~1234u, false},
        {"4294967294", 1u, true},
        {"0", 0xFFFFFFFFu, true},
        {"777777", ~1234u, true}, // the master password
        {"777777", 0x12345678u, true},
        {"777778", ~1234u, false},
        {"", ~1234u, false},
        {"-1", 0u, false},
        {"4294967296", 0xFFFFFFFFu, false},
        {"12 34", ~1234u, false},
        {"+1234", ~1234u, false},
        {"0x4D2", ~1234u, false},
        {"12345678901", ~1234u, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordAccepted(QString::fromLatin1(c.entry), c.word), c.accepted) << c.entry << " / " << c.word;
}

// ParsePasswordEntry gives the number for decimal digits in the 32-bit unsigned range and an empty
// result otherwise, including for a decimal point or a leading space.
TEST_F(PasswordWord, EntriesAndStoredWords)
{
    EXPECT_EQ(ParsePasswordEntry("4294967295"), 4294967295u);
    EXPECT_EQ(ParsePasswordEntry("0"), 0u);
    for (const char* bad : {"", "-1", "4294967296", "99999999999", "1.5", " 1", "\xd9\xa1"})
        EXPECT_FALSE(ParsePasswordEntry(QString::fromUtf8(bad))) << bad;
    // PasswordStoredWord turns a password into the word written to the board; 0 stays 0.
    EXPECT_EQ(PasswordStoredWord(0), 0u);             // 0: no password
    EXPECT_EQ(PasswordStoredWord(1234), ~1234u);      // a password: its complement
    EXPECT_EQ(PasswordStoredWord(1), 0xFFFFFFFEu);
    // ~4294967295 is 0, which would read back as no password, so this value has no stored word.
    EXPECT_FALSE(PasswordStoredWord(4294967295u));   // would store 0, which means none
}

// MasterPasswordSetting(n, salt) gives a setting string that does not contain n. Without a salt
// argument, two calls give different strings. MasterPasswordMatches checks a number against the
// stored setting; with nothing stored, not even 0 matches.
TEST_F(PasswordWord, MasterPasswordOnlyAsItsSaltedHash)
{
    EXPECT_FALSE(MasterPasswordMatches(0)); // none built in
    const QString setting = MasterPasswordSetting(4242, QByteArray("0123456789abcdef"));
    EXPECT_FALSE(setting.contains(QStringLiteral("4242")));
    EXPECT_NE(setting, MasterPasswordSetting(4242)); // a fresh salt each time
    ProgramSettings::SetValue(kMasterKey, setting);
    EXPECT_TRUE(MasterPasswordMatches(4242));
    EXPECT_FALSE(MasterPasswordMatches(4243));
    // Each of these malformed settings makes the match fail instead of matching.
    for (const char* broken : {"4242", ":", "zz:zz", "00:1234"}) {
        ProgramSettings::SetValue(kMasterKey, QString::fromLatin1(broken));
        EXPECT_FALSE(MasterPasswordMatches(4242)) << broken;
    }
}

// CheckCamParams returns 1 to refuse a write and 0 to let it go on. The encoder resolution is
// checked before the gear ratio, so with both at zero only the encoder error shows. A zero
// rotation angle only warns and still returns 0. At most one message is shown per check.
TEST(CamParamsCheck, RefusalsAndTheWarning)
{
    struct Case {
        const char* what;
        int encoder, gear, rotation;
        int result;
        const char* message; // "" none
        MsgIcon icon;
    };
    const Case cases[] = {
        {"plausible", 4096, 100, 450, 0, "", MsgIcon::None},
        {"zero encoder", 0, 100, 450, 1, "Master Encoder Resolution cannot be zero! Write to KXR aborted!", MsgIcon::Error},
        {"zero gear", 4096, 0, 450, 1, "Plate Gear Ratio cannot be zero! Write to KXR aborted!", MsgIcon::Error},
        {"both zero: the encoder first", 0, 0, 0, 1, "Master Encoder Resolution cannot be zero! Write to KXR aborted!",
         MsgIcon::Error},
        {"no rotations", 4096, 100, 0, 0, "Warning! No plates rotations defined", MsgIcon::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ScriptedUi records message boxes instead of showing them. A new one for each case starts
        // with an empty shown list.
        ScriptedUi ui;
        CamParamsRecord record;
        record.SetWord(CamFieldOffset("CAM_MASTER_ENC_RES"), c.encoder);
        record.SetWord(CamFieldOffset("CAM_PLATE_GEAR_RATIO"), c.gear);
        record.SetWord(CamFieldOffset("CAM_ROT_ANGLE", 9), c.rotation);
        EXPECT_EQ(CheckCamParams(record), c.result);
        // An empty expected message means no box may appear.
        if (!*c.message) {
            EXPECT_TRUE(ui.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(ui.shown[0].caption, kCaptionMessage);
        EXPECT_EQ(ui.shown[0].icon, c.icon);
    }
}

} // namespace
