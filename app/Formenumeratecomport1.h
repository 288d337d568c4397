#pragma once
#include <QDialog>

class QListWidget;
class QListWidgetItem;

// "System COM Ports": the serial ports that exist, each free or in use.
class TFormEnumerateComPort : public QDialog {
    Q_OBJECT
public:
    explicit TFormEnumerateComPort(QWidget* parent = nullptr);

    void FormShow();
    void ListBox1DblClick();

    QListWidget* ListBox1;

protected:
    void showEvent(QShowEvent* event) override;
};

// One line of the list: "COM%-3d " then ": In Use" or ": Available".
QString ComPortListLine(int n, bool inUse);

extern TFormEnumerateComPort* FormEnumerateComPort;
