#pragma once
#include "platform/BusyDialog.h"
#include "platform/ShownWindow.h"

class QListWidget;
class QProgressBar;
class QPushButton;

// "Board Events History": the QMZ board's event ring, newest first, each line
// in the colour of its class (states blue, alarms red, warnings green), read
// as soon as the window is shown; "&Clear History" clears the ring on the
// board. While the ring is read the window shows its progress, cannot be
// closed and offers no command; the read ends by closing the wait window
// ("WaitPlsForm") that the terminal's menu shows before it.
class TBrdEventHistory : public ShownWindow<BusyDialog> {
    Q_OBJECT
public:
    explicit TBrdEventHistory(QWidget* parent = nullptr);

    void FormShow();
    void BitBtn1Click(); // Clear History
    // Refused while a read runs.

    // The colour class of list line i (0 state, 1 alarm, 2 warning).
    int LineClass(int i) const;

    QListWidget* Lista;
    QPushButton* BitBtn1; // Clear History
    QPushButton* BitBtn2; // Close
    QProgressBar* ProgressBar1;

protected:
    void OnShown() override;

private:
    void SetBusy(bool busy);

};

extern TBrdEventHistory* BrdEventHistory;
