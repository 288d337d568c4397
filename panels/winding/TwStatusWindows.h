#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

#include <array>

class LedIndicator;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// A status window that redraws from the panel's words on its Timer1, which
// runs while the window is shown.
class TimedStatusWindow : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    TimedStatusWindow(QWidget* parent, const char* name, int intervalMs);
    virtual void Timer1Timer() = 0;

    QTimer* Timer1 = nullptr;

protected:
    // Polling while it is on the screen.
    void OnShown() override;
};

// "Head Status / Alarms": the head status and alarm words bit by bit, redrawn
// every second.
class TFormTWStatus : public TimedStatusWindow {
    Q_OBJECT
public:
    explicit TFormTWStatus(QWidget* parent = nullptr);
    void Timer1Timer() override;

    QTabWidget* PageControl1 = nullptr;
    std::array<LedIndicator*, 32> HEAD_STATUS{};  // HEAD_STATUS_B0..B31
    std::array<LedIndicator*, 32> HEAD_ALARM{};   // HEAD_ALARM_B0..B31

private:
    // The status and alarm pages with their LEDs.
    void BuildContents();
};

// The drive and error registers of one additional drive (Tag 0..5: drives
// 5..10), redrawn every half second.
class TDrvStatus : public TimedStatusWindow {
    Q_OBJECT
public:
    explicit TDrvStatus(QWidget* parent = nullptr);
    void Timer1Timer() override;

    int Tag = 0;
    std::array<LedIndicator*, 16> DR{};  // DR_B0..DR_B15
    std::array<LedIndicator*, 16> ER{};  // ER_B0..ER_B15

private:
    // The two register groups with their LEDs.
    void BuildContents();
};

// "LoadCell Debug": six load-cell values the panel's poll writes, and the
// calibration command.
class TDebug_LoadCell : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TDebug_LoadCell(QWidget* parent = nullptr);
    void ButtonLoadCellClick();

    // LOADCELL_TARGET, _TARGET_ADJ, _OFFSET_BIT, _TARGET_BIT, _ACTUAL_BIT, _ACTUAL_MV.
    std::array<QLineEdit*, 6> Values{};
    QPushButton* ButtonLoadCell = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The value rows and the calibration button.
    void BuildContents();
};

// The registers of the six load-cell values, in the order of Values.
extern const uint16_t kTwLoadCellRegisters[6];

extern TFormTWStatus* FormTWStatus;
extern TDrvStatus* DrvStatus;
extern TDebug_LoadCell* Debug_LoadCell;
