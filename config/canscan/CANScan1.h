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

    // The scan, whose lines and progress go to the window's controls.
    CanNetworkScan& Scanner()
    {
        EnsureContents();
        return m_scan;
    }
    // While a scan runs.
    bool Busy() const override { return m_scan.Scanning(); }

    QListWidget* ListBox1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CANBR = nullptr;
    QRadioButton* CN2Only = nullptr;
    QRadioButton* CN2CN3 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;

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
