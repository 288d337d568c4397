#pragma once
#include "platform/BusyDialog.h"
#include "platform/ShownWindow.h"

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "NVRAM Utility": saves the QMZ board's NVRAM to a ".nvram" file, writes such
// a file back, and has the board store its NVRAM in its internal flash or
// restore it from there. Shown modally; it refuses to close while words are
// being transferred.
class TNVRAMUtility : public ShownWindow<BusyDialog> {
    Q_OBJECT
public:
    explicit TNVRAMUtility(QWidget* parent = nullptr);

    void FormShow();
    void Button1Click(); // Store NVRAM content to disk
    void Button2Click(); // Store NVRAM content to Internal Flash
    void Button3Click(); // Restore NVRAM content from Internal Flash
    void Button4Click(); // Restore NVRAM content from disk
    void BitBtn1Click(); // Close

    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;

public slots:

protected:
    void OnShown() override;

private:
    void SetBusy(bool busy);
    void FlashCommand(const QString& question, bool store);

};

extern TNVRAMUtility* NVRAMUtility;
