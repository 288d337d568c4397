#pragma once
#include "config/boardcfg/ConfDialog.h"

// "QMZ Board CAN Configuration": the QMZ board's CANopen master settings.
class TConf_QMZCAN : public TConfDialogBase {
    Q_OBJECT
public:
    explicit TConf_QMZCAN(QWidget* parent = nullptr);
    void PDO_CH0Click() { OpenPdoWindow(0); }
    QPushButton* PDO_CH0 = nullptr;

private:
    // The CANopen group, the version, the command buttons and the binding table.
    void BuildContents();
};

extern TConf_QMZCAN* Conf_QMZCAN;
