#pragma once
#include "config/boardcfg/ConfDialog.h"
#include "platform/ShownWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;

// "More CANopen Master Options": SYNC, SDO and heartbeat options of the KXR
// record, shown modally; OK stores them, any other close discards.
class TConf_COP : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TConf_COP(QWidget* parent = nullptr);
    void FormShow();
    void BitBtn1Click(); // OK
    QPushButton* BitBtn1 = nullptr;
    ControlBinding* Binding() const { return m_binding; }

protected:
    void OnShown() override;

private:
    // The three option groups, the OK button and their binding.
    void BuildContents();
    ControlBinding* m_binding = nullptr;
};

// "Board Configuration": the KXR family's record (Profibus-DP, CANopen master,
// DeviceNet, the two Modbus interfaces, internal resources), its files and its
// exchange with the board.
class TConf_KXR : public TConfDialogBase {
    Q_OBJECT
public:
    explicit TConf_KXR(QWidget* parent = nullptr);

    // Captions and groups of the board variant: 0 KXR/ZDT, 1 YZK (not stored).
    void SetKxrBoardVariant(int variant);
    void PDO_CH0Click() { OpenPdoWindow(0); }
    void PDO_CH1Click() { OpenPdoWindow(1); }
    void COP_MOREClick();
    // The GSD file for the sizes in the controls, the EDS file for the I/O size chosen.
    void PROFI_CREATE_GSDClick();
    void DNET_CREATE_EDSClick();

    QRadioButton* KXR_BRD = nullptr;
    QRadioButton* YZK_BRD = nullptr;
    QLineEdit* CFGVERSION = nullptr;
    QGroupBox* GroupInternal = nullptr;
    QCheckBox* MUV_NVRAM = nullptr;
    QSlider* MORVAN_PRI = nullptr;
    QGroupBox* GroupProfibus = nullptr;
    QCheckBox* PROFI_ENABLE = nullptr;
    QSpinBox* PROFI_IN_SIZE = nullptr;
    QSpinBox* PROFI_OUT_SIZE = nullptr;
    QComboBox* PROFI_TASK_PRI = nullptr;
    QCheckBox* PROFI_SERVICE_ENABLE = nullptr;
    QPushButton* PROFI_CREATE_GSD = nullptr;
    QGroupBox* GroupCanopen = nullptr;
    QCheckBox* COP_ENABLE = nullptr;
    QComboBox* COP_BAUD = nullptr;
    QRadioButton* COP_32S = nullptr;
    QRadioButton* COP_64S = nullptr;
    QPushButton* COP_MORE = nullptr;
    QPushButton* PDO_CH0 = nullptr;
    QPushButton* PDO_CH1 = nullptr;
    QGroupBox* GroupDevicenet = nullptr;
    QCheckBox* DNET_ENABLE = nullptr;
    QComboBox* DNET_BAUD = nullptr;
    QComboBox* DNET_TASK_PRI = nullptr;
    QComboBox* DNET_IO_SIZE = nullptr;
    QCheckBox* DNET_SERVICE_ENABLE = nullptr;
    QPushButton* DNET_CREATE_EDS = nullptr;
    QGroupBox* GroupModbusSlave = nullptr;
    QCheckBox* MBS_ENABLE = nullptr;
    QComboBox* MBS_BAUD = nullptr;
    QComboBox* MBS_FORMAT = nullptr;
    QGroupBox* GroupModbusMaster = nullptr;
    QCheckBox* MBM_ENABLE = nullptr;
    QComboBox* MBM_BAUD = nullptr;
    QComboBox* MBM_FORMAT = nullptr;
    QCheckBox* MBM_MASTER = nullptr;
    QCheckBox* MBM_LITTLE = nullptr;

protected:
    void ApplyRules() override;
    // The YZK board's fewer groups make the dialog smaller, the KXR board's
    // larger again: it is centred on the screen again.
    void resizeEvent(QResizeEvent* event) override;

private:
    // The three columns of groups, the command buttons and the binding table.
    void BuildContents();
    QWidget* BuildLeft();
    QWidget* BuildMiddle();
    QWidget* BuildRight();
};

extern TConf_KXR* Conf_KXR;
extern TConf_COP* Conf_COP;
