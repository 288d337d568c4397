#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;

// "Board Real Time Clock": the board's clock shown live, every 500 ms, and set
// by hand or from the PC's clock. "Stop RTC" freezes the display for editing
// (the board's clock keeps running). Modeless, on top, created once; the
// terminal's menu shows it and its session end closes it.
class TRTC_Form : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TRTC_Form(QWidget* parent = nullptr);

    void FormShow();
    void CheckBox1Click(); // Stop RTC
    void Timer1Timer();
    void BitBtn3Click();   // PC Time
    void BitBtn2Click();   // Change
    void FormClose();

    bool Live() const;

    QGroupBox* GroupBox1; // Time
    QLineEdit* Edit1;     // hours
    QLineEdit* Edit2;     // minutes
    QLineEdit* Edit3;     // seconds
    QGroupBox* GroupBox2; // Date
    QLineEdit* Edit4;     // day
    QComboBox* ComboBox1; // month
    QLineEdit* Edit5;     // year
    QGroupBox* GroupBox3; // RTC Control
    QCheckBox* CheckBox1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QGroupBox* GroupBox4; // Flags
    QCheckBox* CheckBox2; // Battery Low
    QCheckBox* CheckBox3; // No Battery
    QCheckBox* CheckBox4; // No NVRAM
    QPushButton* BitBtn1; // Close
    QTimer* Timer1;

protected:
    void OnShown() override;
    void OnHidden() override;

private:
    void BuildControls();
    QGroupBox* BuildTimeGroup();
    QGroupBox* BuildDateGroup();
    QGroupBox* BuildControlGroup();
    QGroupBox* BuildFlagsGroup();
    // Live: timer on, editing off; else the reverse. The check box follows without its handler.
    void SetLive(bool live);
    void ShowRegister(uint16_t reg, uint16_t value);
};

extern TRTC_Form* RTC_Form;
