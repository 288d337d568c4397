// The head status, drive status and load-cell windows.
#include "panels/winding/TwStatusWindows.h"

#include "platform/settings/ProgramSettings.h"
#include "panels/winding/TwCommands.h"
#include "platform/LedIndicator.h"
#include "sim/winding/TwLoadCell.h"
#include "tests/panels/winding/TwFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace {

TEST(TwHeadStatusWindow, LedsFollowTheWords)
{
    ResetTwCommandState();
    TFormTWStatus w;
    w.show();
    // Showing the window starts the 1 s poll, and closing it must stop the poll again.
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 1000);
    // This sets bits 0 and 16 of the alarm word and bit 15 of the status word. After one tick,
    // exactly those LEDs must light among the 32 in each array.
    TwHeadAlarms = 1u | 1u << 16;
    TwHeadStatus = 1u << 15;
    // The slot is called directly rather than waiting a second for the timer.
    w.Timer1Timer();
    for (int bit = 0; bit < 32; ++bit) {
        EXPECT_EQ(w.HEAD_ALARM[size_t(bit)]->IsOn(), bit == 0 || bit == 16) << bit;
        EXPECT_EQ(w.HEAD_STATUS[size_t(bit)]->IsOn(), bit == 15) << bit;
    }
    // The LEDs also carry object names, with HEAD_ALARM_B16 standing for bit 16 of the alarm row.
    EXPECT_NE(w.findChild<LedIndicator*>(QStringLiteral("HEAD_ALARM_B16")), nullptr);
    w.close();
    EXPECT_FALSE(w.Timer1->isActive());
    ResetTwCommandState();
}

TEST(TwStatusWindowsPolling, EscStopsThePollAsTheCloseBoxDoes)
{
    ResetTwCommandState();
    TFormTWStatus head;
    TDrvStatus drive;
    // Both windows are checked the same way through QDialog. Each must own a child QTimer named
    // Timer1, and the loop stops with the window's name if one is missing.
    for (QDialog* w : {static_cast<QDialog*>(&head), static_cast<QDialog*>(&drive)}) {
        QTimer* timer = w->findChild<QTimer*>(QStringLiteral("Timer1"));
        ASSERT_NE(timer, nullptr) << w->objectName().toStdString();
        w->show();
        EXPECT_TRUE(timer->isActive()) << w->objectName().toStdString();
        // reject is what Esc does on a QDialog. It must stop the poll just as the close box does,
        // and the next show must start it again.
        w->reject();
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_FALSE(timer->isActive()) << w->objectName().toStdString() << ": no poll of a window off the screen";
        w->show();
        EXPECT_TRUE(timer->isActive()) << w->objectName().toStdString() << ": polling again when shown again";
        w->close();
    }
    ResetTwCommandState();
}

TEST(TwDriveStatusWindow, ShowsTheDriveOfItsTag)
{
    ResetTwCommandState();
    // 0x00011001 sets bits 0, 12 and 16. Only the low 16 bits have LEDs, so just bits 0 and 12
    // light. 0x8000 lights error bit 15 only.
    DrvDriveRegister[3] = 0x00011001;
    DrvErrorRegister[3] = 0x8000;
    TDrvStatus w;
    // Tag 3 picks index 3 of both register arrays. For that tag the title must end in "Drive 8".
    w.Tag = 3;
    w.show();
    // The drive window polls every 500 ms, twice as often as the head window.
    EXPECT_EQ(w.Timer1->interval(), 500);
    w.Timer1Timer();
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("Drive 8")));
    for (int bit = 0; bit < 16; ++bit) {
        EXPECT_EQ(w.DR[size_t(bit)]->IsOn(), bit == 0 || bit == 12) << bit;
        EXPECT_EQ(w.ER[size_t(bit)]->IsOn(), bit == 15) << bit;
    }
    ResetTwCommandState();
}

// The labels beside the LEDs, in bit order.
template <size_t N> QStringList LabelTexts(const std::array<LedIndicator*, N>& leds)
{
    // Only direct QLabel children of the first LED's parent are taken, in child order. The
    // expected lists therefore rely on the labels being made in bit order, with no other labels
    // under that parent.
    QStringList texts;
    for (const QLabel* label : leds[0]->parentWidget()->template findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts << label->text();
    return texts;
}

// n copies of text; an n of zero or below gives an empty list.
QStringList Repeated(const char* text, int n)
{
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << QString::fromLatin1(text);
    return texts;
}

TEST(TwStatusWindows, BitLabels)
{
    // The status list is 11 named bits, 4 reserved, H_Alarm, then 16 reserved, which makes 32.
    // H_Alarm falls on bit 15, the bit the LED test lights.
    const QStringList status = QStringList{"H_Power On/Off ", "H_RUN/STOP ", "H_Init", "Free", "M2_Busy", "M2_PL",
                                           "M2_P0", "M2_P1", "M2_Warning ErrOnBord_sx", "M2_Warning ErrOnBord_dx",
                                           "M2_WarningReached_MaxSpeed"}
                               + Repeated("Reserved", 4) + QStringList{"H_Alarm"} + Repeated("Reserved", 16);
    // The alarm list is 4 named, 6 reserved and 6 mixed labels for bits 0–15, then M1..M10 drive
    // alarms on bits 16–25 and 6 reserved, which makes 32.
    QStringList alarms = QStringList{"H_Thread_Break", "H_Emergency_Input", "H_MaxDiameterReached",
                                     "H_YarnMeasureReached"}
                         + Repeated("Reserved", 6)
                         + QStringList{"M2_Homing_Fail", "Reserved", "M2_Taper_Overflow", "Reserved", "Impact_Alarm",
                                       "Reserved"};
    for (int m = 1; m <= 10; ++m)
        alarms << QStringLiteral("M%1_Drive_Alarm").arg(m);
    alarms += Repeated("Reserved", 6);
    TFormTWStatus head;
    EXPECT_EQ(LabelTexts(head.HEAD_STATUS), status);
    EXPECT_EQ(LabelTexts(head.HEAD_ALARM), alarms);
    const QStringList drive{"Motor Running", "Motor Direction", "Motor Feedback Error", "Motor Busy", "Motor Impacted",
                            "Motor Overrun", "Limit Switch Not Found", "Motor Movement not Executed",
                            "Drive Protection", "SYNC Armed", "Start Trigger Armed", "Stop Trigger Armed",
                            "Target Reached", "Motor Stand By", "Master Watchdog Timeout", "Drive Watchdog"};
    const QStringList error{"Thermal Protection", "Voltage Protection", "Current Protection", "Open Phase",
                            "Missing Torque Enable", "Feedback Error", "Current Regulation out of range",
                            "Open Transistor", "vxPLC User Program", "Internal Software Error",
                            "vxPLC Software Protection", "Missing Calibration", "Watchdog Occurred", "EEprom Fail",
                            "I2T Protection", "Feature Unavailable"};
    TDrvStatus drv;
    EXPECT_EQ(LabelTexts(drv.DR), drive);
    EXPECT_EQ(LabelTexts(drv.ER), error);
}

// The fixture starts the simulated head on the link given as the parameter. It removes the
// ThreadWinding group from the program's settings file before and after each test, so a guard key
// written by one test never reaches the next.
class TwLoadCell : public TwBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartTw(GetParam());
        ClearSettings();
    }
    void TearDown() override
    {
        ClearSettings();
        TwBase::TearDown();
    }
    static void ClearSettings()
    {
        QSettings(ProgramSettings::FilePath(), QSettings::IniFormat).remove(QStringLiteral("ThreadWinding"));
    }
    ScriptedUi m_ui;
};

// Without a settings file the calibration writes the guard the head's
// firmware is built with, and the head takes it.
TEST_P(TwLoadCell, CalibrationWritesItsBuiltInGuard)
{
    TDebug_LoadCell w;
    w.ButtonLoadCell->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(QLatin1Char('\n')).toStdString();
    // With no key, the built-in guard reaches the head as one 32-bit value at 0x379C, and the
    // simulated cell counts one calibration.
    EXPECT_EQ(Board32(0x379C), 0x4C43414Cu);
    With<SimTwLoadCell>([](SimTwLoadCell& c) { EXPECT_EQ(c.Calibrations(), 1); });
    // Once the board refuses that register, the same click shows "Unable send command!" under the
    // caption "System Message".
    RefuseAt(0x379C);
    w.ButtonLoadCell->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable send command!")});
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("System Message"));
}

// A head built with another guard gets it from the key; a key in another
// form is told with the file, the key and the form, and nothing is sent.
TEST_P(TwLoadCell, OtherGuardComesFromTheSettings)
{
    TDebug_LoadCell w;
    // The head now wants another guard, so the built-in one is refused until the key gives the
    // same number in decimal.
    With<SimTwLoadCell>([](SimTwLoadCell& c) { c.SetGuard(305419896); });
    w.ButtonLoadCell->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable send command!")});
    ProgramSettings::SetValue(QStringLiteral("ThreadWinding/LoadCellCalibrationGuard"), QStringLiteral("305419896"));
    // The recorded messages are cleared so that only the next click's messages are checked.
    m_ui.shown.clear();
    w.ButtonLoadCell->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_EQ(Board32(0x379C), 305419896u);
    With<SimTwLoadCell>([](SimTwLoadCell& c) { EXPECT_EQ(c.Calibrations(), 1); });

    // A key that is not a number makes the message name the file, the key with its built-in value
    // in hex, the forms accepted, and what the file holds. ClearLog before the click lets the
    // empty Requests show that this click sent nothing.
    ProgramSettings::SetValue(QStringLiteral("ThreadWinding/LoadCellCalibrationGuard"), QStringLiteral("calibrate"));
    m_board.ClearLog();
    w.ButtonLoadCell->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{TwCalibrationGuardMissingText()});
    const QString text = m_ui.Messages().value(0);
    EXPECT_TRUE(text.contains(ProgramSettings::FilePath()));
    EXPECT_TRUE(text.contains(QStringLiteral("ThreadWinding/LoadCellCalibrationGuard = 0x4C43414C")));
    EXPECT_TRUE(text.contains(QStringLiteral("a number 0..0xFFFFFFFF, decimal, or hexadecimal after 0x")));
    EXPECT_TRUE(text.contains(QStringLiteral("The file holds: calibrate")));
    EXPECT_TRUE(Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Links, TwLoadCell, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
