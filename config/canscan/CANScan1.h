#pragma once
#include "config/canscan/NetworkScan.h"
#include "platform/BusyDialog.h"
#include "platform/ShownWindow.h"

class PanelStatusBar;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "CANopen Network Scan": the nodes of the board's CANopen network, one line
// each, and the configuration of a drive found ("Config" or a double click).
// Shown modally by the terminal's menu; on top, centred; closing is refused
// while a scan runs.
class TCANScan1 : public ShownWindow<BusyDialog> {
    Q_OBJECT
public:
    explicit TCANScan1(QWidget* parent = nullptr);

    void FormShow();
    void BitBtn1Click(); // Scan
    void BitBtn2Click(); // Cancel
    void BitBtn3Click(); // Config
    void ListBox1DblClick();

    CanNetworkScan& Scanner() { return m_scan; }
    // While a scan runs.
    bool Busy() const override { return m_scan.Scanning(); }

    QListWidget* ListBox1;
    QProgressBar* ProgressBar1;
    PanelStatusBar* StatusBar1;
    QLabel* Label1;
    QComboBox* CANBR;
    QRadioButton* CN2Only;
    QRadioButton* CN2CN3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

protected:
    void OnShown() override;

private:
    void BuildControls();
    void AppendLine(const QString& line);
    void SetControlsEnabled(bool enabled);
    bool RunDriveDialog(CanNetworkScan::DriveValues& values);

    CanNetworkScan m_scan;
};

extern TCANScan1* CANScan1;
