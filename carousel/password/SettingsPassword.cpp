/*
 * Guards the carousel settings with the password word kept in board memory. Both entry points read
 * that word at the address the variant combo selects and ask through the shared FormPWD prompt.
 * CheckSettingsPassword remembers a correct answer in CamPasswordGiven, so the board is not asked
 * again in the same showing. SetSettingsPassword confirms any old password, writes the new stored
 * word and clears that flag, so the new password is asked for next time.
 */
#include "carousel/password/SettingsPassword.h"

#include "platform/settings/Settings.h"
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/password/FormPWD1.h"
#include "link/BoardMemory.h"
#include "link/Exchange.h"
#include "link/LinkForCommand.h"
#include "platform/UiService.h"

#include <QComboBox>

namespace {

const QString kLabel = QStringLiteral("Insert a number from 0 to 4294967295");
constexpr uint16_t kWordWidth = 4;

uint32_t Address()
{
    // Without the editor or its combo, the KXR address is used; combo index 1 selects the ZDT
    // address.
    const auto* combo = CAM_Editor ? CAM_Editor->Find<QComboBox>("CAM_NEW_CONF") : nullptr;
    return SettingsPasswordAddress(combo && combo->currentIndex() == 1);
}

bool ReadWord(uint32_t& word)
{
    if (ReadBoardMem(uint8_t(Settings.BoardNodeId), Address(), kWordWidth, &word) != 0) {
        ShowMessage(QStringLiteral("Unable to read data from KXR"), kCaptionError, MsgIcon::Error);
        return false;
    }
    return true;
}

bool Prompt(const QString& caption, QString& text)
{
    // The prompt is made once, over the carousel editor, and then used for every later question.
    if (!FormPWD)
        FormPWD = new TFormPWD(CAM_Editor);
    return FormPWD->Ask(caption, kLabel, text);
}

void WrongPassword()
{
    ShowMessage(QStringLiteral("Wrong Password!"), kCaptionMessage, MsgIcon::Error);
}

void InvalidPassword()
{
    ShowMessage(QStringLiteral("Invalid Password"), kCaptionError, MsgIcon::Error);
}

} // namespace

int CheckSettingsPassword()
{
    if (CamPasswordGiven)
        return 0;
    uint32_t word = 0;
    if (!ReadWord(word))
        return 1;
    // A word of 0 means there is no password, so the prompt is skipped.
    if (word == 0)
        return 0;
    QString entry;
    if (!Prompt(QStringLiteral("Insert Password"), entry))
        return 1;
    ReconnectEthernet();
    if (!PasswordAccepted(entry, word)) {
        WrongPassword();
        return 1;
    }
    CamPasswordGiven = 1;
    return 0;
}

void SetSettingsPassword()
{
    LinkForCommand link;
    if (!link.Ok()) {
        ShowMessage(LinkOpenFailureText(), kCaptionError, MsgIcon::Error);
        return;
    }
    uint32_t word = 0;
    if (!ReadWord(word))
        return;
    QString entry;
    // With no password on the board, the old one is not asked for.
    if (word != 0) {
        if (!Prompt(QStringLiteral("Insert Old Password"), entry)) {
            InvalidPassword();
            return;
        }
        if (!PasswordAccepted(entry, word)) {
            WrongPassword();
            return;
        }
    }
    if (!Prompt(QStringLiteral("Insert New Password"), entry)) {
        InvalidPassword();
        return;
    }
    const auto number = ParsePasswordEntry(entry);
    // An entry that is not a number, or is 4294967295, leaves stored empty and is reported as
    // invalid; 0 stores 0 and removes the password.
    const auto stored = number ? PasswordStoredWord(*number) : std::nullopt;
    if (!stored) {
        InvalidPassword();
        return;
    }
    ReconnectEthernet();
    const uint32_t value = *stored;
    if (WriteBoardMem(uint8_t(Settings.BoardNodeId), Address(), kWordWidth, &value) != 0) {
        ShowMessage(QStringLiteral("Unable to write data to KXR"), kCaptionError, MsgIcon::Error);
        return;
    }
    ShowMessage(QStringLiteral("Password changed succesfully."), kCaptionInformation, MsgIcon::Information);
    CamPasswordGiven = 0;
}
