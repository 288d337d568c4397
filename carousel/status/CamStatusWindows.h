#pragma once
#include "platform/ShownWindow.h"

#include <QDialog>

#include <cstdint>
#include <initializer_list>
#include <vector>

class LedIndicator;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// A carousel status window: it never reads the board, it redraws from what the
// status poll stored, on its Timer1, which runs while it is shown. Its "Tag"
// property (set by the carousel window's buttons) picks the plate or dispenser.
class CamStatusWindow : public ShownWindow<QDialog> {
    Q_OBJECT
public:
    CamStatusWindow(QWidget* parent, const char* name, const QString& caption, int intervalMs);
    virtual void Timer1Timer() = 0;
    int Tag() const;

    // An LED with its label: component name, bit, text (and the label's name where it has one).
    struct LampSpec {
        const char* name;
        int bit;
        const char* label;
        const char* labelName = nullptr;
    };

    QTimer* Timer1 = nullptr;

protected:
    // One LED per bit of a word, in the order they are switched.
    struct Lamp {
        LedIndicator* led;
        int bit;
    };
    using Lamps = std::vector<Lamp>;
    Lamps AddLamps(QGridLayout* grid, int row, int column, const LampSpec* specs, int n);
    static void ShowBits(const Lamps& lamps, uint32_t word);
    // A label's caption on each board variant of the carousel's master.
    struct VariantCaption {
        const char* label;
        const char* zdt;
        const char* kxr;
    };
    void ShowVariantCaptions(std::initializer_list<VariantCaption> captions, bool zdt);
    QLineEdit* AddValue(QGridLayout* grid, int row, const char* caption, const char* name, const char* unit = nullptr);
    QPushButton* AddButton(const char* caption, const char* name);

    // Centred and polling while it is on the screen.
    void OnShown() override;

    QGridLayout* m_buttons = nullptr;
};

// "Plate Status & Info": the status, info and input bits of one plate.
class TCAM_PLATE_STATUS : public CamStatusWindow {
    Q_OBJECT
public:
    explicit TCAM_PLATE_STATUS(QWidget* parent = nullptr);
    void Timer1Timer() override;
    // 0 go on, 1 refused (after its message).
    int CheckPlateOffline();
    void ButtonHomingClick();
    void ButtonNickFindClick();

    QLineEdit* CAM_PLATE_POS = nullptr;
    QLineEdit* CAM_PLATE_LABLEN = nullptr;
    QPushButton* ButtonHoming = nullptr;
    QPushButton* ButtonNickFind = nullptr;

private:
    void ForcePlate(uint16_t reg);
    Lamps m_status, m_info, m_inputs, m_infoHigh;
};

// "Dispenser Status & Info": one dispenser's inputs, status, error and drive registers.
class TCAM_DISPENSER_STATUS : public CamStatusWindow {
    Q_OBJECT
public:
    explicit TCAM_DISPENSER_STATUS(QWidget* parent = nullptr);
    void Timer1Timer() override;
    int CheckDispenserOffline();
    // kind 1 Eject, 2 Get Label Length, 3 Reset Labels Counter, 4 Alarm Reset.
    void DispenserCommand(int kind);
    // The controls and captions of the master's variant (the carousel
    // window's CAM_NEW_CONF): the ZDT board's, or the KXR board's.
    void ShowVariant(bool zdt);

    QTabWidget* PageControl1 = nullptr;
    QLineEdit* CAM_DISP_SPEED = nullptr;
    QLineEdit* CAM_DISP_LABCNT = nullptr;
    QLineEdit* CAM_DISP_LAB_LEN = nullptr;
    QLineEdit* CAM_DISP_ALCODE = nullptr;
    QLineEdit* CAM_DISP_ACTPHASE = nullptr;

private:
    Lamps m_status, m_inputs, m_error, m_drive;
};

// "KXR I/O": the board's digital inputs and outputs and the encoder pulse counter.
class TFormKXRIO : public CamStatusWindow {
    Q_OBJECT
public:
    explicit TFormKXRIO(QWidget* parent = nullptr);
    void Timer1Timer() override;
    void Button1Click();
    // The input captions of the master's variant, as the dispenser window's.
    void ShowVariant(bool zdt);

    QLineEdit* CAM_KXR_ENC_PULSE_CNT = nullptr;
    QLineEdit* CAM_KXR_ENC_PULSE_CNT_LAST = nullptr;
    QPushButton* Button1 = nullptr;

private:
    Lamps m_inputs, m_outputs;
};

extern TCAM_PLATE_STATUS* CAM_PLATE_STATUS;
extern TCAM_DISPENSER_STATUS* CAM_DISPENSER_STATUS;
extern TFormKXRIO* FormKXRIO;
