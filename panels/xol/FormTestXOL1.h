#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>

class LedIndicator;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;

// "Test XOL": drives the XOL00 board's built-in functional test and, while
// "On-Line" is checked, shows its results once a second.
class TFormTestXOL : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    explicit TFormTestXOL(QWidget* parent = nullptr);

    void ONLINEClick();
    void ButtonCloseClick();
    // One update of the results: false after a failed read (reported, On-Line unchecked).
    bool Timer1Timer();
    void ButtonActivateClick();
    void ButtonRepeatClick();
    void ButtonDefaultsClick();

    std::array<QLineEdit*, 8> TEST_STS{};
    std::array<LedIndicator*, 16> TW_STS{};
    QLineEdit* TEST_AN_OUT_0 = nullptr;
    std::array<QLineEdit*, 3> TEST_AN_IN{};
    QPushButton* ButtonActivate = nullptr;
    QPushButton* ButtonRepeat = nullptr;
    QPushButton* ButtonDefaults = nullptr;
    QPushButton* ButtonClose = nullptr;
    QCheckBox* ONLINE = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    // Centred, polling when On-Line is ticked; the timer stops when it is closed (Esc too).
    void OnShown() override;

private:
    // The test fields, the analog values, the buttons and the result LEDs.
    void BuildContents();
    bool ReadResults();
    void ShowTestState(int k, uint32_t value);
    // Writes through command on the link; failure tells text.
    void Command(int (*command)(uint32_t), uint32_t value, const QString& failure);
    // As Command with a guard from the settings: none configured tells missing and writes nothing.
    void GuardedCommand(const std::optional<uint32_t>& guard, const QString& missing, int (*command)(uint32_t),
                        const QString& failure);
};

extern TFormTestXOL* FormTestXOL;
