#pragma once
#include <QWidget>

#include <array>

class LedIndicator;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The panel's "Command/Status TW" page: the M1 and M2 commands, the head
// commands, the simulation boxes, and the head's live values, which the
// panel's poll reads while the page is shown.
class TwCommandPage : public QWidget {
    Q_OBJECT
public:
    explicit TwCommandPage(QWidget* parent = nullptr);

    // One poll of the page, on the open link: 0, or 1 at the first failed read
    // (the received command and status words excepted: their reads end quietly).
    int Poll();

    // Shows or hides the motor's page of commands (0..3); the pages' frame is
    // shown only while one of them is.
    void ShowMotorCommands(int motor, bool shown);
    // The page's minimum size with every page of commands shown: the room it
    // needs at most.
    QSize LargestMinimumSize();

    QTabWidget* CommandPages = nullptr;  // M1..M4 Commands
    std::array<QCheckBox*, 4> CheckSIM_M{};
    QComboBox* WINDING_MODALITY = nullptr;
    QComboBox* CMD_WINDING_MODALITY = nullptr;
    QComboBox* CMD_MOTOR_ROTATION = nullptr;
    QCheckBox* CMD_Disable_FFSX = nullptr;
    QCheckBox* CMD_Disable_FFDX = nullptr;
    std::array<LedIndicator*, 16> TW_CMD{};
    std::array<LedIndicator*, 16> TW_STS{};
    std::array<LedIndicator*, 7> HEAD_DEV_COM{};  // bit 2, bits 5..10
    QPushButton* BitBtn6 = nullptr;
    QPushButton* ButtonLoadCell = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page's parts, built in this order: the tabs of motor commands (M1,
    // M2, then M3 and M4's values), the simulation boxes, the head's commands,
    // the live values and the command and status LEDs.
    void BuildCommandPages();
    QWidget* BuildM1Page();
    QWidget* BuildM2Page();
    QWidget* BuildSimulation();
    QWidget* BuildHead();
    QWidget* BuildStatus();
    QWidget* BuildLeds();
    QLineEdit* Value(const char* name) const;
    void SendCommand(uint32_t base);
    void HeadBit(int bit, bool on);
    void RefreshTwCommand();
    bool ReadTwRxPdo();
    bool ReadTwTxPdo();
};
