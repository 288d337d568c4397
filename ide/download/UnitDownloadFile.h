#pragma once
#include "platform/BusyDialog.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

// "Download Morvan Application By File": sends a board image file that the
// user picks into the board's application flash, without compiling and
// without initial values. Modal, from the Tools menu; created once. It keeps
// the loaded file (name, size, bytes) until the next Open; Start can be
// repeated. Abort stops a running download before its next block.
class TFormDownloadFile : public BusyDialog {
    Q_OBJECT
public:
    explicit TFormDownloadFile(QWidget* parent = nullptr);

    void FormShow();
    void BitBtn3Click();    // Open
    void BitBtn2Click();    // Start
    void BitBtnAbortClick(); // Abort

    // Loads the file into the window's buffer: 0, or 1 (nothing loaded).
    int LoadApplicationFile(const QString& path);
    // Sends the loaded image to unit (the link open): kProgramDone and the
    // other results of ProgramApplication in ide/download/Download.h.
    int ProgramApplication(uint8_t unit);

    bool FileLoaded() const { return m_loaded; }
    size_t ImageSize() const { return m_size; }

    QLabel* MORVAN_APP;
    QLabel* PROG_SIZE;
    QLabel* DRV_ID;
    QLabel* COMM_INT;
    QLabel* SPEED;
    QLabel* STATUS;
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn3;
    QPushButton* BitBtn2;
    QPushButton* BitBtnAbort;

public slots:
    // Escape and the close button do nothing while a download runs.

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetRunning(bool running);
    void Finished(int result, const QString& failure);

    std::vector<uint8_t> m_image;
    size_t m_size = 0;
    bool m_loaded = false;
    QString m_loadError;
    QString m_lastFailure;
};

extern TFormDownloadFile* FormDownloadFile;
