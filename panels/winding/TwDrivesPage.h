#pragma once
#include "panels/winding/TwCommands.h"

#include <QWidget>

#include <array>
#include <functional>

class LedIndicator;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The controls of one additional drive's page ("Drive 5" .. "Drive 10"),
// named with the drive's prefix (D5_ .. D10_).
struct TwDriveControls {
    int drive = 0;
    QCheckBox* ENABLE_COMMAND = nullptr;
    QCheckBox* CheckSIM = nullptr;  // CheckSIM_Dn
    QPushButton* JOG_FW = nullptr;
    QPushButton* JOG_BW = nullptr;
    QPushButton* ALARM_RESET = nullptr;
    QPushButton* StatusButton = nullptr;  // BitBtn13 .. BitBtn23
    // STS_B0, B1, B2, B8, B9, B15, IN0..IN3, OUT0, OUT1.
    std::array<LedIndicator*, 12> Leds{};
};

// The panel's "Additional Motors" page: drives 5..10, each on its sub-page
// with its commands, set points and live values. The poll reads the devices,
// the simulation flags and the drive whose sub-page is shown (drives 5..8).
// Jog and alarm-reset bits are set while their button is held down; whatever
// a button still holds is cleared when the panel loses the user.
class TwDrivesPage : public QWidget {
    Q_OBJECT
public:
    explicit TwDrivesPage(QWidget* parent = nullptr);

    // One poll of the page, on the open link: 0, or 1 at the first failed read.
    int Poll();
    // The drive of the sub-page shown (5..10).
    int SelectedDrive() const;
    // Clears the bits the buttons still hold on the board; failures are reported.
    void ReleaseHeldBits();
    const TwHeldDriveBits& Held() const { return m_held; }

    QTabWidget* DrivePages = nullptr;
    std::array<TwDriveControls, 6> Drives{};     // drives 5..10
    std::array<LedIndicator*, 4> PRESENT{};      // D5_PRESENT .. D8_PRESENT
    std::array<QCheckBox*, 6> CheckSIM_D{};      // CheckSIM_D5 .. CheckSIM_D10
    QPushButton* BitBtn24 = nullptr;             // Head Status

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildDrive(int drive);
    QLineEdit* Value(int drive, const char* suffix) const;
    // The command on drive's bit, with "Unable send command!" on a failure.
    void Command(const std::function<int()>& command);
    void Hold(int drive, int bit, bool down);

    TwHeldDriveBits m_held;
    bool m_releasing = false;
};
