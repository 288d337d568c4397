#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

#include <array>

class ControlBinding;
class LedIndicator;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
struct QptxPoll;

// The labelling-machine panel: the machine's settings (page 0) and its live
// state with the manual commands (page 1, "Debug").
class TFormQPTX : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TFormQPTX(QWidget* parent = nullptr);
    ~TFormQPTX() override;

    void ShowQptxSettings();
    // Controls to the record; false (record unchanged) when an edit holds no number.
    bool GatherQptxSettings();

    void ButtonReadClick();
    void ButtonWriteClick();
    void ButtonWriteDispClick();
    void ButtonOpenClick();
    void ButtonSaveClick();
    void ButtonDefaultsClick();
    void ButtonCloseClick();
    void PageControl1Change();
    void Timer1Timer();
    void QX_GATE_ON_OFFChange();
    void Button1Click();
    void EjectLabelClick(int head);
    void ManualBoxClick(bool threeRoll);
    void ManualBitClick(uint16_t reg, uint16_t bit, bool set);

    // True while a poll fills the controls.
    bool QptxUpdating = false;

    QTabWidget* PageControl1;
    QTabWidget* PageControl3;
    QTimer* Timer1;

protected:
    void OnShown() override;

private:
    QWidget* BuildSettingsPage();
    QWidget* BuildUnitSettings(int unit);
    QWidget* BuildSeparatorSettings();
    QWidget* BuildDebugPage();
    QWidget* BuildUnitDebug(int unit);
    QWidget* BuildBoardDebug();
    QWidget* BuildSeparatorDebug();
    void BindSettings();
    void EnableWrites();
    void ReadAndShow();
    void ShowPoll(const QptxPoll& poll);
    void StopPoll();
    void SetManualBox(QCheckBox* box, QGroupBox* commands, bool on);
    LedIndicator* Lamp(const QString& name);

    ControlBinding* m_binding = nullptr;
    QPushButton* ButtonRead;
    QPushButton* ButtonWrite;
    QPushButton* ButtonClose;
    QPushButton* ButtonOpen;
    QPushButton* ButtonSave;
    QPushButton* ButtonDefaults;
    QPushButton* ButtonWriteDisp;
    QLabel* QX_MACHINE_STATUS;
    QListWidget* QX_MACHINE_ALARM;
    QComboBox* QX_GATE_ON_OFF;
    QPushButton* Button1;
    QCheckBox* QX_3R_MAN_AUTO;
    QGroupBox* QX_3R_CMDS;
    QCheckBox* QX_SEP_MAN_AUTO;
    QGroupBox* QX_SEP_CMDS;
    QLabel* KXR_FW;
    QLabel* KXR_PROJ;
};

extern TFormQPTX* FormQPTX;
