/*
 * Declares the labelling-machine panel, a QDialog under ShownWindow, and the global pointer to its
 * instance. The private Build functions assemble a settings page and a Debug page that is split
 * into unit, board and separator parts. A ControlBinding pointer, a QTimer and the public handlers
 * sit beside those builders. Every Qt widget type and QptxPoll appear here only as pointers or
 * references, so they are forward-declared instead of included.
 */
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
// A forward declaration is enough because ShowPoll takes the poll only by const reference.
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

    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl3 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void OnShown() override;

private:
    void BuildContents();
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
    QPushButton* ButtonRead = nullptr;
    QPushButton* ButtonWrite = nullptr;
    QPushButton* ButtonClose = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonDefaults = nullptr;
    QPushButton* ButtonWriteDisp = nullptr;
    QLabel* QX_MACHINE_STATUS = nullptr;
    QListWidget* QX_MACHINE_ALARM = nullptr;
    QComboBox* QX_GATE_ON_OFF = nullptr;
    QPushButton* Button1 = nullptr;
    QCheckBox* QX_3R_MAN_AUTO = nullptr;
    QGroupBox* QX_3R_CMDS = nullptr;
    QCheckBox* QX_SEP_MAN_AUTO = nullptr;
    QGroupBox* QX_SEP_CMDS = nullptr;
    QLabel* KXR_FW = nullptr;
    QLabel* KXR_PROJ = nullptr;
};

// Declared extern, so exactly one source file must define this pointer to the panel.
extern TFormQPTX* FormQPTX;
