#pragma once
#include <QCloseEvent>
#include <QDialog>

// A window that runs jobs of its own (a transfer, a board read) and refuses
// to close while one runs, so the job is never cut off half-way. The window
// says when a job starts and ends with SetBusyFlag, or a window whose job
// says so itself gives Busy() from it. Base: QWidget or a class built on one.
template <class Base>
class BusyWindow : public Base {
public:
    using Base::Base;
    // Whether a job of the window runs now.
    virtual bool Busy() const { return m_busy; }

protected:
    void SetBusyFlag(bool busy) { m_busy = busy; }
    void closeEvent(QCloseEvent* event) override
    {
        if (Busy())
            event->ignore();
        else
            Base::closeEvent(event);
    }

private:
    bool m_busy = false;
};

// A dialog of that kind: its close box, Esc, reject and done do nothing while
// a job runs.
class BusyDialog : public BusyWindow<QDialog> {
public:
    using BusyWindow::BusyWindow;

    void reject() override;
    void done(int result) override;
};
