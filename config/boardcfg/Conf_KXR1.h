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
    QPushButton* BitBtn1;
    ControlBinding* Binding() const { return m_binding; }

protected:
    void OnShown() override;

private:
    ControlBinding* m_binding;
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

    QRadioButton* KXR_BRD;
    QRadioButton* YZK_BRD;
    QLineEdit* CFGVERSION;
    QGroupBox* GroupInternal;
    QCheckBox* MUV_NVRAM;
    QSlider* MORVAN_PRI;
    QGroupBox* GroupProfibus;
    QCheckBox* PROFI_ENABLE;
    QSpinBox* PROFI_IN_SIZE;
    QSpinBox* PROFI_OUT_SIZE;
    QComboBox* PROFI_TASK_PRI;
    QCheckBox* PROFI_SERVICE_ENABLE;
    QPushButton* PROFI_CREATE_GSD;
    QGroupBox* GroupCanopen;
    QCheckBox* COP_ENABLE;
    QComboBox* COP_BAUD;
    QRadioButton* COP_32S;
    QRadioButton* COP_64S;
    QPushButton* COP_MORE;
    QPushButton* PDO_CH0;
    QPushButton* PDO_CH1;
    QGroupBox* GroupDevicenet;
    QCheckBox* DNET_ENABLE;
    QComboBox* DNET_BAUD;
    QComboBox* DNET_TASK_PRI;
    QComboBox* DNET_IO_SIZE;
    QCheckBox* DNET_SERVICE_ENABLE;
    QPushButton* DNET_CREATE_EDS;
    QGroupBox* GroupModbusSlave;
    QCheckBox* MBS_ENABLE;
    QComboBox* MBS_BAUD;
    QComboBox* MBS_FORMAT;
    QGroupBox* GroupModbusMaster;
    QCheckBox* MBM_ENABLE;
    QComboBox* MBM_BAUD;
    QComboBox* MBM_FORMAT;
    QCheckBox* MBM_MASTER;
    QCheckBox* MBM_LITTLE;

protected:
    void ApplyRules() override;

private:
    QWidget* BuildLeft();
    QWidget* BuildMiddle();
    QWidget* BuildRight();
};

extern TConf_KXR* Conf_KXR;
extern TConf_COP* Conf_COP;
