/*
 * Builds the head status/alarm window, the drive register window and the load-cell debug window.
 * The two status windows share TimedStatusWindow: on each tick of its poll timer, a window builds
 * its contents if needed and shows the bits of TwHeadStatus, TwHeadAlarms or the selected drive's
 * registers on LED grids. Polling starts once the window is shown. The load-cell window has
 * read-only fields, a double-click editor for its first register and a calibration button that
 * needs a guard value.
 */
#include "panels/winding/TwStatusWindows.h"

#include "link/LinkForCommand.h"
#include "link/RegisterEditWidget.h"
#include "panels/winding/TwCommands.h"
#include "platform/LedIndicator.h"
#include "platform/Named.h"
#include "platform/UiService.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

TFormTWStatus* FormTWStatus = nullptr;
TDrvStatus* DrvStatus = nullptr;
TDebug_LoadCell* Debug_LoadCell = nullptr;

// Index 0 is the register that a double-click on the first load-cell field edits.
const uint16_t kTwLoadCellRegisters[6] = {0x3794, 0x379E, 0x3792, 0x3796, 0x3798, 0x379A};

namespace {

constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint;

// One label per bit of the 32-bit word, starting at bit 0; LedPage indexes this array up to N-1.
const char* const kStatusLabels[32] = {
    "H_Power On/Off ", "H_RUN/STOP ", "H_Init", "Free", "M2_Busy", "M2_PL", "M2_P0", "M2_P1",
    "M2_Warning ErrOnBord_sx", "M2_Warning ErrOnBord_dx", "M2_WarningReached_MaxSpeed", "Reserved", "Reserved",
    "Reserved", "Reserved", "H_Alarm", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved",
};
const char* const kAlarmLabels[32] = {
    "H_Thread_Break", "H_Emergency_Input", "H_MaxDiameterReached", "H_YarnMeasureReached", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "M2_Homing_Fail", "Reserved", "M2_Taper_Overflow", "Reserved",
    "Impact_Alarm", "Reserved", "M1_Drive_Alarm", "M2_Drive_Alarm", "M3_Drive_Alarm", "M4_Drive_Alarm",
    "M5_Drive_Alarm", "M6_Drive_Alarm", "M7_Drive_Alarm", "M8_Drive_Alarm", "M9_Drive_Alarm", "M10_Drive_Alarm",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
};
// One label per bit of the 16-bit drive register, starting at bit 0.
const char* const kDriveLabels[16] = {
    "Motor Running", "Motor Direction", "Motor Feedback Error", "Motor Busy", "Motor Impacted", "Motor Overrun",
    "Limit Switch Not Found", "Motor Movement not Executed", "Drive Protection", "SYNC Armed",
    "Start Trigger Armed", "Stop Trigger Armed", "Target Reached", "Motor Stand By", "Master Watchdog Timeout",
    "Drive Watchdog",
};
const char* const kErrorLabels[16] = {
    "Thermal Protection", "Voltage Protection", "Current Protection", "Open Phase", "Missing Torque Enable",
    "Feedback Error", "Current Regulation out of range", "Open Transistor", "vxPLC User Program",
    "Internal Software Error", "vxPLC Software Protection", "Missing Calibration", "Watchdog Occurred",
    "EEprom Fail", "I2T Protection", "Feature Unavailable",
};

// LEDs with their labels, named prefix + bit, in columns of 16.
template <size_t N>
QWidget* LedPage(std::array<LedIndicator*, N>& leds, const char* prefix, const char* const* labels, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* grid = new QGridLayout(page);
    for (size_t bit = 0; bit < N; ++bit) {
        const QString name = QString::fromLatin1(prefix) + QString::number(bit);
        leds[bit] = new LedIndicator(page);
        leds[bit]->setObjectName(name);
        const int row = int(bit % 16);
        // Bits go in columns of 16, each LED with its label to its right: bit 17 is at row 1, with
        // its LED in column 2 and its label in column 3.
        const int column = 2 * int(bit / 16);
        grid->addWidget(leds[bit], row, column);
        grid->addWidget(new QLabel(QString::fromLatin1(labels[bit]), page), row, column + 1);
    }
    return page;
}

template <size_t N> void ShowBits(const std::array<LedIndicator*, N>& leds, uint32_t word, bool second)
{
    for (size_t bit = 0; bit < N; ++bit)
        (second ? SetLedState2 : SetLedState)(((word >> bit) & 1u) != 0, leds[bit]);
}

} // namespace

TimedStatusWindow::TimedStatusWindow(QWidget* parent, const char* name, int intervalMs) : ShownWindow(parent, kFlags)
{
    setObjectName(QString::fromLatin1(name));
    Timer1 = Named(PollTimer(), "Timer1");
    Timer1->setInterval(intervalMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TimedStatusWindow::OnShown()
{
    // The timer polls only after the window has been shown.
    SetPolling(true);
}

TFormTWStatus::TFormTWStatus(QWidget* parent) : TimedStatusWindow(parent, "FormTWStatus", 1000)
{
    setWindowTitle(QStringLiteral("Head Status / Alarms"));
    StartContents([this] { BuildContents(); });
}

void TFormTWStatus::BuildContents()
{
    auto* layout = new QVBoxLayout(this);
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(LedPage(HEAD_STATUS, "HEAD_STATUS_B", kStatusLabels, PageControl1), QStringLiteral("Status"));
    PageControl1->addTab(LedPage(HEAD_ALARM, "HEAD_ALARM_B", kAlarmLabels, PageControl1), QStringLiteral("Alarms"));
    layout->addWidget(PageControl1);
}

void TFormTWStatus::Timer1Timer()
{
    // Called before the LEDs are painted, so the arrays that BuildContents fills are in place.
    EnsureContents();
    ShowBits(HEAD_STATUS, TwHeadStatus, true);
    ShowBits(HEAD_ALARM, TwHeadAlarms, true);
}

TDrvStatus::TDrvStatus(QWidget* parent) : TimedStatusWindow(parent, "DrvStatus", 500)
{
    StartContents([this] { BuildContents(); });
}

void TDrvStatus::BuildContents()
{
    auto* layout = new QHBoxLayout(this);
    auto* drive = Named(new QGroupBox(QStringLiteral("Drive Register"), this), "GroupBox1");
    (new QVBoxLayout(drive))->addWidget(LedPage(DR, "DR_B", kDriveLabels, drive));
    auto* error = Named(new QGroupBox(QStringLiteral("Error Register"), this), "GroupBox2");
    (new QVBoxLayout(error))->addWidget(LedPage(ER, "ER_B", kErrorLabels, error));
    layout->addWidget(drive);
    layout->addWidget(error);
}

void TDrvStatus::Timer1Timer()
{
    EnsureContents();
    // A Tag outside 0..kTwDrives-1 falls back to drive index 0. The title adds 5 because drives
    // are numbered from 5, so Tag 2 shows "Drive 7".
    const int index = Tag >= 0 && Tag < kTwDrives ? Tag : 0;
    setWindowTitle(QStringLiteral("Drive Register & Error Register - Drive ") + QString::number(index + 5));
    ShowBits(DR, DrvDriveRegister[index], false);
    ShowBits(ER, DrvErrorRegister[index], false);
}

TDebug_LoadCell::TDebug_LoadCell(QWidget* parent) : ShownWindow(parent, kFlags)
{
    setObjectName(QStringLiteral("Debug_LoadCell"));
    setWindowTitle(QStringLiteral("LoadCell Debug"));
    StartContents([this] { BuildContents(); });
}

void TDebug_LoadCell::BuildContents()
{
    static const struct { const char* name; const char* label; const char* unit; } kRows[6] = {
        {"LOADCELL_TARGET", "P22.6 LoadCell Target:", "0.1 g"},
        {"LOADCELL_TARGET_ADJ", "P22.11 LoadCell Target Adj:", "0.1 g"},
        {"LOADCELL_OFFSET_BIT", "P22.05 LoadCell Offset Bit:", "bit"},
        {"LOADCELL_TARGET_BIT", "P22.07 LoadCell Target Bit:", "bit"},
        {"LOADCELL_ACTUAL_BIT", "P22.08 LoadCell Actual Bit:", "bit"},
        {"LOADCELL_ACTUAL_MV", "P22.08 LoadCell Actual mV:", "mV"},
    };
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(kRows[i].label), this), i, 0);
        Values[size_t(i)] = Named(new QLineEdit(this), kRows[i].name);
        Values[size_t(i)]->setReadOnly(true);
        Values[size_t(i)]->setAlignment(Qt::AlignRight);
        grid->addWidget(Values[size_t(i)], i, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(kRows[i].unit), this), i, 2);
    }
    // Only the first field, the load-cell target, takes a double-click edit.
    Values[0]->installEventFilter(this);
    ButtonLoadCell = Named(new QPushButton(QStringLiteral("LoadCell Calibration"), this), "ButtonLoadCell");
    grid->addWidget(ButtonLoadCell, 6, 0, 1, 3);
    connect(ButtonLoadCell, &QPushButton::clicked, this, &TDebug_LoadCell::ButtonLoadCellClick);
}

bool TDebug_LoadCell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Values[0] && event->type() == QEvent::MouseButtonDblClick) {
        // Opens the register editor on the first load-cell register, two registers wide. Returning
        // true keeps the double-click from reaching the line edit.
        EditRegisterValue(Values[0], kTwLoadCellRegisters[0], 2);
        return true;
    }
    return ShownWindow::eventFilter(watched, event);
}

void TDebug_LoadCell::ButtonLoadCellClick()
{
    uint32_t guard = 0;
    // Without the guard value, nothing is sent and only an error message is shown.
    if (!TwCalibrationGuard(guard)) {
        ShowMessage(TwCalibrationGuardMissingText(), kCaptionMessage, MsgIcon::Error);
        return;
    }
    // The send runs inside WithLinkForCommand, and any nonzero result from it is reported as a
    // failed command.
    const int result = WithLinkForCommand([&] { return SendLoadCellCalibration(guard); });
    if (result != 0)
        ShowMessage(QStringLiteral("Unable send command!"), kCaptionMessage, MsgIcon::Error);
}
