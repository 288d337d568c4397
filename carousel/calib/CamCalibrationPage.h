#pragma once
#include <QObject>
#include <QWidget>
#include <QWidgetList>

class QGroupBox;
class QTimer;

// The "Calibration" page of the carousel window: the machine-zero and the
// absolute-encoder procedures. The board runs them; the page starts one,
// watches its state every 500 ms (TimerCalib) and ends it. Its controls are
// children of the window, known by their component names.
class CamCalibrationPage : public QObject {
    Q_OBJECT
public:
    // Builds the page's controls into `area` (a panel of the window's page).
    CamCalibrationPage(QWidget* window, QWidget* area);

    // The page's named controls (for the window's lookup by name).
    QWidgetList Controls() const;
    // True while a procedure is shown: the window keeps the page and stays open.
    bool InProgress() const;

    void ButtonZeroCalibClick();
    void ButtonZCalibClick();
    void ButtonAbortMZCClick();
    void ButtonAbsEncCalibClick();
    void ButtonAbortAECClick();
    void TimerCalibTimer();
    // Stops the state watch, hides both status groups and enables both starts.
    void EndCalibrationUi();
    // Tells that a page change or a close was refused because a procedure is
    // in progress. The box comes once the refused action has returned, never
    // from inside the tab bar's or the close's own handling: a box's event
    // loop there would leave that handling half done, and a close arriving
    // meanwhile (the window manager's) would be let through unasked. One box
    // at a time; the state watch is held while it is up.
    void TellInProgress();

    QTimer* TimerCalib;
    QGroupBox* GroupBoxMZC;
    QGroupBox* GroupBoxAEC;

private:
    template <class W> W* Find(const char* name) const { return m_window->findChild<W*>(QString::fromLatin1(name)); }

    QWidget* m_window;
    bool m_telling = false;
};
