#pragma once
#include "config/firmware/FirmwareFile.h"

#include "platform/BusyDialog.h"

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

struct FirmwareIdRule;

// "Update Firmware": loads a firmware file, checks that it is meant for the
// selected board family and for the connected board, and writes it into the
// board's firmware flash. Created once; shown from the main window's Tools
// menu (after the terminal session has been ended) and stays on top. While it
// programs it is modal, owns the link and cannot be closed; Abort stops the
// transfer before its next block.
class TDOWNLOAD : public BusyDialog {
    Q_OBJECT
public:
    explicit TDOWNLOAD(QWidget* parent = nullptr);

    void FormShow();
    void BitBtn1Click(); // Open
    void BitBtn2Click(); // Start
    void BitBtn3Click(); // Abort

    // Loads and checks the file as Open does (without the dialog): true when
    // it was loaded; otherwise its box was shown and nothing is loaded.
    bool LoadFirmware(const QString& path);

    bool Loaded() const { return m_loaded; }
    const FirmwareFile& File() const { return m_file; }
    // The id of the loaded file keeps the link's baud rate (no switch to 57600).
    bool NoBaudSwitch() const { return m_noBaudSwitch; }

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QSpinBox* CSpinEdit1;
    QLineEdit* Edit2;
    QLineEdit* STATUS;
    QLabel* Label4;
    QProgressBar* CGauge1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads and checks the file: the box's text, or empty when it may be programmed.
    QString ReadChecked(const QString& path, FirmwareFile& file, const FirmwareIdRule*& rule) const;
    void Unload();
    void SetProgramming(bool on);
    // Steps 3-8 of Start, with the link open from step 4 on.
    void Program();
    void Fail(const QString& text, const QString& status);
    void WaitWithMessages(uint32_t ms);

    FirmwareFile m_file;
    QString m_path;
    bool m_loaded = false;
    bool m_noBaudSwitch = false;
    bool m_activationWait = false;
    bool m_reshowing = false; // shown again for another modality: not a new showing
};

extern TDOWNLOAD* DOWNLOAD;

// How the window ends a terminal session that was started while it was open
// (the window list installs it; until then nothing is ended).
void SetEndTerminalSession(std::function<void()> end);
