#pragma once
#include "platform/WindowContents.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QTimer>

#include <functional>
#include <utility>

// A window with a show action and, where it polls the board, a poll timer:
//
//     class TFormTestXOL : public ShownWindow<QDialog> {
//         Q_OBJECT
//         ...
//     protected:
//         void OnShown() override;             // centre, read, start polling
//     };
//     Timer1 = PollTimer();                    // in the constructor
//
// OnShown runs each time the program shows the window, never when the window
// system maps it again after a minimise (the window keeps its state then).
// OnHidden runs each time the program hides it: closed, rejected, done or
// hidden. The poll timer stops before OnHidden runs, so no tick of a window
// that is off the screen reaches the board. Base is QWidget, QDialog,
// QMainWindow or a class built on one (BusyDialog).
//
// A window whose pages, grids or charts cost time and memory hands their
// building to StartContents at the end of its constructor: they are built at
// once, or before the window's first show where the program asks so
// (platform/WindowContents.h). What other code may call before that first
// show calls EnsureContents first.
template <class Base>
class ShownWindow : public Base {
public:
    using Base::Base;

    void setVisible(bool visible) override
    {
        if (visible)
            m_contents.Ensure();
        Base::setVisible(visible);
    }

    // For what reaches the contents while the window may not have been shown
    // yet (a view the logic updates, a call of another window, a query).
    void EnsureContents() const { m_contents.Ensure(); }

protected:
    void StartContents(std::function<void()> build) { m_contents.Start(std::move(build)); }
    bool ContentsBuilt() const { return m_contents.Built(); }

    virtual void OnShown() {}
    virtual void OnHidden() {}

    // The window's poll timer, a child of the window, made at the first call.
    QTimer* PollTimer()
    {
        if (!m_pollTimer)
            m_pollTimer = new QTimer(this);
        return m_pollTimer;
    }
    // Starts the poll timer, or stops it (an On-Line box's click).
    void SetPolling(bool on)
    {
        if (on)
            PollTimer()->start();
        else if (m_pollTimer)
            m_pollTimer->stop();
    }

    void showEvent(QShowEvent* event) override
    {
        Base::showEvent(event);
        if (!event->spontaneous())
            OnShown();
    }
    void hideEvent(QHideEvent* event) override
    {
        if (!event->spontaneous()) {
            SetPolling(false);
            OnHidden();
        }
        Base::hideEvent(event);
    }

private:
    QTimer* m_pollTimer = nullptr;
    // Built when first needed, from const queries too.
    mutable WindowContents m_contents;
};
