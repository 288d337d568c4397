// The carousel window's commands: the parameter set, files, the machine
// commands of the Debug page and the status-window buttons.
#include "carousel/editor/CAM_Editor1.h"

#include "platform/settings/Settings.h"
#include "carousel/params/CamFiles.h"
#include "carousel/params/CamParams.h"
#include "carousel/params/CamRegisterMap.h"
#include "carousel/password/SettingsPassword.h"
#include "carousel/status/CamStatusWindows.h"
#include "link/Exchange.h"
#include "link/LinkForCommand.h"
#include "platform/Clock.h"
#include "platform/NamedWindows.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

const QString kReadFailed = QStringLiteral("Unable to read data from KXR");
const QString kWriteFailed = QStringLiteral("Unable to write data to KXR");

constexpr uint16_t kInhibitBus = 0x60D8;
constexpr uint16_t kResetDispCounter = 0x6482;
constexpr uint16_t kResetProdCounter = 0x648B;
constexpr uint16_t kVisionCommand = 0x6140;
constexpr int kOnlineBit = 0;
constexpr int kAlarmResetBit = 7;
constexpr uint32_t kAlarmResetPulseMs = 1500;
constexpr uint32_t kVisionPulseMs = 100;

uint8_t Unit()
{
    return uint8_t(Settings.BoardNodeId);
}

void Error(const QString& text)
{
    ShowMessage(text, kCaptionError, MsgIcon::Error);
}

void Information(const QString& text)
{
    ShowMessage(text, kCaptionInformation, MsgIcon::Information);
}

// The link for a command, or false after telling why it could not be opened.
bool LinkUp(const LinkForCommand& link)
{
    if (!link.Ok())
        Error(LinkOpenFailureText());
    return link.Ok();
}

int WriteWord(uint16_t reg, uint16_t value)
{
    return WriteRegs(Unit(), reg, 1, &value);
}

// A command that needs the machine off-line reads its Online bit first: true
// (after telling why) when the command must not go on, because the status could
// not be read or the machine is on-line (refusal says so).
bool RefuseWhileOnline(const QString& refusal)
{
    uint32_t status = 0;
    if (ReadRegValue(Unit(), kCamMachineStatus, 1, status) != 0) {
        Error(kReadFailed);
        return true;
    }
    if (status >> kOnlineBit & 1u) {
        Error(refusal);
        return true;
    }
    return false;
}

FileDialogRequest CcfgDialog(const QString& title)
{
    FileDialogRequest request;
    request.title = title;
    request.filter = kCcfgFilter;
    request.defaultExt = kCcfgExtension;
    return request;
}

} // namespace

// ---- parameter set ----------------------------------------------------------------

void TCAM_Editor::ButtonReadClick()
{
    LinkForCommand link;
    if (!LinkUp(link))
        return;
    if (ReadCamParams(0) != 0) {
        Error(kReadFailed);
        return;
    }
    ButtonWrite->setEnabled(true);
    ButtonWriteDisp->setEnabled(true);
    ShowCamParams();
}

// The two write commands: the whole set, checked and refused while the
// machine is on-line, then committed; or the dispenser part, then stored.
struct CamWriteCommand {
    int dispenserOnly;
    bool checkedOffline; // the record is checked and the machine must be off-line
    int (*store)();      // the store command after the send
    const char* stored;  // the message at the end
};

namespace {

constexpr CamWriteCommand kWriteSettings = {0, true, &CommitCamParams, "New CAM parameters stored succesfully to KXR."};
constexpr CamWriteCommand kWriteWorkParam = {1, false, &StoreDispParams,
                                             "New Dispensers parameters stored succesfully to KXR."};

} // namespace

void TCAM_Editor::WriteCamParams(const CamWriteCommand& command)
{
    if (!GetCamParams() || (command.checkedOffline && CheckCamParams(CamParams) != 0))
        return;
    LinkForCommand link;
    if (!LinkUp(link))
        return;
    const QString online = QStringLiteral("Cannot send new CAM parameters while in Online Mode. Switch KXR to Offline!");
    if (command.checkedOffline && RefuseWhileOnline(online))
        return;
    if (CheckSettingsPassword() != 0 || SendCamParams(command.dispenserOnly) != 0 || command.store() != 0) {
        Error(kWriteFailed);
        return;
    }
    Information(QString::fromLatin1(command.stored));
}

void TCAM_Editor::ButtonWriteClick()
{
    WriteCamParams(kWriteSettings);
}

void TCAM_Editor::ButtonWriteDispClick()
{
    WriteCamParams(kWriteWorkParam);
}

void TCAM_Editor::ButtonOpenClick()
{
    QString path;
    if (!Ui().OpenFileName(CcfgDialog(QStringLiteral("Load Carousel Application Configuration File")), path))
        return;
    switch (ReadCcfgFile(path, CamParams)) {
    case CcfgReadResult::CannotOpen:
        Error(QStringLiteral("Unable to open file"));
        return;
    case CcfgReadResult::Empty:
        Error(QStringLiteral("The file %1 is empty: nothing was loaded.").arg(path));
        return;
    case CcfgReadResult::Ok:
        break;
    }
    ShowCamParams();
    ButtonWrite->setEnabled(true);
    ButtonWriteDisp->setEnabled(true);
}

void TCAM_Editor::ButtonSaveClick()
{
    if (!GetCamParams())
        return;
    QString path;
    if (!AskSaveFile(CcfgDialog(QStringLiteral("Save Carousel Application Configuration File")), path))
        return;
    if (!WriteCcfgFile(path, CamParams))
        Error(QStringLiteral("Unable to open file"));
}

void TCAM_Editor::ButtonDefaultsClick()
{
    {
        LinkForCommand link;
        if (!LinkUp(link))
            return;
        const QString online = QStringLiteral("Cannot restory Factory Defaults while in Online Mode. Switch KXR to Offline!");
        if (RefuseWhileOnline(online))
            return;
        if (!AskYesNo(QStringLiteral("Restore Factory Defaults?"), kCaptionRequest, MsgIcon::Warning))
            return;
        if (RestoreFactoryDefaults() != 0) {
            Error(kWriteFailed);
            return;
        }
    }
    ButtonReadClick();
    Information(QStringLiteral("Factory Defaults Restored!"));
}

void TCAM_Editor::ButtonPWDClick()
{
    SetSettingsPassword();
}

// ---- machine commands --------------------------------------------------------------

// Read-modify-write of a command word: 0, or 1 after "Unable to write data to KXR".
int TCAM_Editor::WriteCommandBits(uint16_t reg, uint16_t setMask, uint16_t clearMask)
{
    LinkForCommand link;
    if (!LinkUp(link))
        return 1;
    uint32_t word = 0;
    if (ReadRegValue(Unit(), reg, 1, word) != 0 || WriteWord(reg, uint16_t((word & ~clearMask) | setMask)) != 0) {
        Error(kWriteFailed);
        return 1;
    }
    return 0;
}

// Sets a bit of a command word, waits, and clears it again.
void TCAM_Editor::PulseCommandBit(uint16_t reg, int bit, uint32_t ms)
{
    LinkForCommand link;
    if (!LinkUp(link))
        return;
    uint32_t value = 0;
    if (ReadRegValue(Unit(), reg, 1, value) != 0) {
        Error(kWriteFailed);
        return;
    }
    const uint16_t word = uint16_t(value);
    const uint16_t mask = uint16_t(1u << bit);
    if (WriteWord(reg, word | mask) != 0) {
        Error(kWriteFailed);
        return;
    }
    TheClock().Sleep(ms);
    if (WriteWord(reg, word & ~mask) != 0)
        Error(kWriteFailed);
}

void TCAM_Editor::CAM_OnlineClick()
{
    WriteCommandBits(kCamCommandWord, 1u << kOnlineBit, 0);
}

void TCAM_Editor::CAM_OfflineClick()
{
    WriteCommandBits(kCamCommandWord, 0, 1u << kOnlineBit);
}

void TCAM_Editor::CAM_Alarm_ResetClick()
{
    PulseCommandBit(kCamCommandWord, kAlarmResetBit, kAlarmResetPulseMs);
}

void TCAM_Editor::CAM_INHIBIT_BUSClick()
{
    if (CamUpdating)
        return;
    LinkForCommand link;
    if (!LinkUp(link))
        return;
    if (WriteWord(kInhibitBus, CAM_INHIBIT_BUS->isChecked() ? 1 : 0) != 0)
        Error(kWriteFailed);
}

void TCAM_Editor::ButtonResetCntClick(int dispenser)
{
    LinkForCommand link;
    if (!LinkUp(link))
        return;
    if (WriteWord(kResetDispCounter, uint16_t(dispenser)) != 0)
        Error(kWriteFailed);
}

// 1 resets the customer's product counter, 2 the maker's.
void TCAM_Editor::ResetProductCounter(uint16_t which)
{
    LinkForCommand link;
    if (LinkUp(link) && WriteWord(kResetProdCounter, which) != 0)
        Error(QStringLiteral("Unable to reset counter"));
}

void TCAM_Editor::Button1Click()
{
    ResetProductCounter(1);
}

void TCAM_Editor::Button2Click()
{
    ResetProductCounter(2);
}

// A vision command bit that follows its check box.
void TCAM_Editor::VisionBoxClick(const char* box, int bit)
{
    if (CamUpdating)
        return;
    const uint16_t mask = uint16_t(1u << bit);
    WriteCommandBits(kVisionCommand, Find<QCheckBox>(box)->isChecked() ? mask : 0, mask);
}

// A vision command pulse of 100 ms.
void TCAM_Editor::VisionPulse(int bit)
{
    if (!CamUpdating)
        PulseCommandBit(kVisionCommand, bit, kVisionPulseMs);
}

void TCAM_Editor::CAM_BOS_CMD_B1Click()
{
    VisionBoxClick("CAM_BOS_CMD_B1", 1);
}

void TCAM_Editor::CAM_BOS_CMD_B2Click()
{
    VisionPulse(2);
}

void TCAM_Editor::CAM_BOS_CMD_B3Click()
{
    VisionPulse(3);
}

void TCAM_Editor::CAM_BOS_CMD_B4Click()
{
    VisionBoxClick("CAM_BOS_CMD_B4", 4);
}

void TCAM_Editor::CAM_BOS_CMD_B5Click()
{
    VisionBoxClick("CAM_BOS_CMD_B5", 5);
}

void TCAM_Editor::CAM_BOS_CMD_B7Click()
{
    VisionPulse(7);
}

void TCAM_Editor::CAM_BOS_CMD_B8_B9Change()
{
    if (CamUpdating)
        return;
    const int index = CAM_BOS_CMD_B8_B9->currentIndex();
    if (index >= 0)
        WriteCommandBits(kVisionCommand, uint16_t(index << 8), 0x0300);
}

void TCAM_Editor::CAM_BOS_CMD_B8_B9DropDown()
{
    CAM_BOS_CMD_B8_B9->setProperty("Tag", 1);
}

void TCAM_Editor::CAM_BOS_CMD_B8_B9CloseUp()
{
    CAM_BOS_CMD_B8_B9->setProperty("Tag", 0);
}

// ---- status windows ----------------------------------------------------------------

// The status windows take what to show from their "Tag" property.
void TCAM_Editor::ShowStatusWindow(QWidget* window, int tag)
{
    if (window) {
        window->setProperty("Tag", tag);
        ShowWindow(window);
    }
}

void TCAM_Editor::PlateButtonClick(int plate)
{
    ShowStatusWindow(CAM_PLATE_STATUS, plate);
}

void TCAM_Editor::DispenserButtonClick(int dispenser)
{
    ShowStatusWindow(CAM_DISPENSER_STATUS, dispenser);
}

void TCAM_Editor::ButtonKXRIOClick()
{
    ShowWindow(FormKXRIO);
}
