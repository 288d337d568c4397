// Pictures of the rotation chart and of the Calibration page during both
// calibrations, against a morvan-sim that runs apart (a "carousel" board on
// 127.0.0.1:MORVAN_SIM_TCP_PORT), written to MORVAN_SHOTS_DIR.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamParams.h"
#include "link/Exchange.h"
#include "tests/support/ScriptedUi.h"
#include "tests/shots/CamChartExample.h"
#include "tests/shots/SimApartShots.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

TEST(CamCalibShots, ChartAndCalibrationsOnMorvanSim)
{
    const QString dir = ShotsAgainstSimApart();
    if (dir.isEmpty())
        FAIL() << kShotsSkipText;
    ScriptedUi ui;
    ResetCamParams();
    CAM_Editor = new TCAM_Editor;
    TCAM_Editor& w = *CAM_Editor;
    w.resize(1180, 900);
    w.show();
    w.ButtonReadClick();
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join(" | ").toStdString();
    DrawExampleRotation(w);
    RunEventsFor(300);
    w.grab().save(dir + "/39-rotation-chart.png");

    w.resize(1180, 760);
    w.PageControl1->setCurrentIndex(TCAM_Editor::PageCalibration);
    ui.messageAnswers.enqueue(MsgResult::Yes);
    w.Find<QPushButton>("ButtonZeroCalib")->click();
    RunEventsFor(2700); // the watch's ticks: the carousel turns, then the board asks for the zero
    w.grab().save(dir + "/39-calibration-machine-zero.png");
    w.Find<QPushButton>("ButtonAbortMZC")->click();
    ui.messageAnswers.enqueue(MsgResult::Yes);
    w.Find<QPushButton>("ButtonAbsEncCalib")->click();
    RunEventsFor(2200);
    w.grab().save(dir + "/39-calibration-absolute-encoder.png");
    w.Find<QPushButton>("ButtonAbortAEC")->click();
    EXPECT_EQ(ui.Messages(), (QStringList{"Are you sure to start Machine Zero Calibration?",
                                          "Are you sure to start Absolute Encoder Calibration?"}));

    delete CAM_Editor;
    CAM_Editor = nullptr;
    CloseComm();
    ResetLink();
}

} // namespace
