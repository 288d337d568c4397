#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class UpDown;

// "Configure Device": the node id and the baud code of one of the maker's
// drives, as read from it. A value that no control can hold (a node id outside
// 1..64, a baud code above 3) is shown as the number it is, and counts as
// changed only when the user changes that control.
class TCANScanCfg1 : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TCANScanCfg1(QWidget* parent = nullptr);

    // Shows the values read from the drive.
    void SetValues(int nodeId, int baud);
    // The new values of the controls the user changed.
    std::optional<int> ChangedNodeId() const;
    std::optional<int> ChangedBaud() const;

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    UpDown* DevNodeId = nullptr;
    QComboBox* DevBaudRate = nullptr;
    QPushButton* BitBtn1 = nullptr; // Store

private:
    // The current configuration's group and the Store button.
    void BuildContents();
    int m_nodeId = 0;
    int m_baud = 0;
    bool m_loading = false;
    bool m_nodeIdTouched = false;
    bool m_baudTouched = false;
};

extern TCANScanCfg1* CANScanCfg1;
