// Pictures of the carousel window's Calibration page during both
// calibrations, on the simulated board with the calibration's ticks run by hand.
#include "tests/carousel/CamWindowFixture.h"
#include "tests/shots/ShotsDir.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

namespace {

class CalibrationShots : public CamWindowBase {
protected:
    // Every test here opens the window on the TCP link before its body runs.
    void SetUp() override { OpenWindow(Link::Tcp); }
};

TEST_F(CalibrationShots, PageDuringEachCalibration)
{
    const QString dir = ShotsDir();
    ASSERT_FALSE(dir.isEmpty()) << kShotsDirMissing;
    W().PageControl1->setCurrentIndex(TCAM_Editor::PageCalibration);
    // The start button asks for confirmation, and the queued Yes answers it so the calibration
    // starts.
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    W().Find<QPushButton>("ButtonZeroCalib")->click();
    // Calling the timer handler by hand runs five calibration ticks with no waiting.
    for (int tick = 0; tick < 5; ++tick)
        W().TimerCalibTimer();
    // Lets the window repaint before grab() takes the picture.
    QApplication::processEvents();
    W().grab().save(dir + "/39-calibration-machine-zero.png");
    // Aborted so the second calibration starts from idle.
    W().Find<QPushButton>("ButtonAbortMZC")->click();
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    W().Find<QPushButton>("ButtonAbsEncCalib")->click();
    for (int tick = 0; tick < 4; ++tick)
        W().TimerCalibTimer();
    QApplication::processEvents();
    W().grab().save(dir + "/39-calibration-absolute-encoder.png");
    W().Find<QPushButton>("ButtonAbortAEC")->click();
}

} // namespace
