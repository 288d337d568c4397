#pragma once
#include "config/boardcfg/ConfDialog.h"

// "XOL00 Board Configuration": the XOL00CT board's two CAN ports and its
// Modbus RTU master/slave interface.
class TConf_XOL00CT : public TConfDialogBase {
    Q_OBJECT
public:
    explicit TConf_XOL00CT(QWidget* parent = nullptr);
    void PDO_CH0Click() { OpenPdoWindow(0); }
    void PDO_CH1Click() { OpenPdoWindow(1); }
    QPushButton* PDO_CH0 = nullptr;
    QPushButton* PDO_CH1 = nullptr;

private:
    // The version, the CANopen and Modbus groups, the command buttons and the binding table.
    void BuildContents();
};

extern TConf_XOL00CT* Conf_XOL00CT;
