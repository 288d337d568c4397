#pragma once
#include <QDialog>

class QCloseEvent;

// A dialog that runs jobs of its own (a transfer, a board read) and refuses to
// close while one runs: its close box, Esc, reject and done do nothing then,
// so the job is never cut off half-way. The window says when a job starts
// and ends with SetBusyFlag, or a window whose job says so itself gives
// Busy() from it.
class BusyDialog : public QDialog {
public:
    using QDialog::QDialog;
    // Whether a job of the window runs now.
    virtual bool Busy() const { return m_busy; }

    void reject() override;
    void done(int result) override;

protected:
    void SetBusyFlag(bool busy) { m_busy = busy; }
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_busy = false;
};
