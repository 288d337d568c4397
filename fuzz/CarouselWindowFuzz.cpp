// The carousel window with what it is given, offscreen. The first byte
// chooses: a ".ccfg" file (the rest) shown on the pages, taken back and shown
// again: the second taking gives the record the first gave, and a taking that
// refuses a value leaves the record as it was; or the calibrations and the
// Debug page's poll against a board whose replies are the rest.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamFiles.h"
#include "carousel/params/CamParams.h"
#include "carousel/status/CamStatusPage.h"
#include "fuzz/FuzzBoard.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <cstring>

namespace {

TCAM_Editor& Window()
{
    static int argc = 1;
    static char name[] = "fuzz_carousel_window";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    (void)app;
    static bool created = [] {
        CreateCarouselWindows(nullptr);
        return true;
    }();
    (void)created;
    return *CAM_Editor;
}

void ShowTakeShow(const uint8_t* data, size_t size)
{
    TCAM_Editor& window = Window();
    ResetCamParams();
    ReadCcfgBytes(FuzzBytes(data, size), CamParams);
    window.ShowCamParams();
    const QByteArray loaded = CamParams.ToByteArray();
    if (!window.GetCamParams()) {
        FUZZ_CHECK(CamParams.ToByteArray() == loaded);
        return;
    }
    const QByteArray taken = CamParams.ToByteArray();
    window.ShowCamParams();
    FUZZ_CHECK(window.GetCamParams());
    FUZZ_CHECK(CamParams.ToByteArray() == taken);
}

void CalibrationsAndPoll(const uint8_t* data, size_t size)
{
    TCAM_Editor& window = Window();
    ScriptedUi ui;
    for (int i = 0; i < 8; ++i)
        ui.messageAnswers.enqueue(MsgResult::Yes);
    FuzzBoard board(data, size);
    window.EndCalibrationUi();
    // A button is clicked only where the user could click it: enabled, and in
    // a status group that is shown.
    const auto clickable = [&window](const char* button, const QGroupBox* group) {
        const auto* b = window.findChild<QPushButton*>(QString::fromLatin1(button));
        return b && b->isEnabled() && (!group || !group->isHidden());
    };
    for (int step = 0; step < 8 && board.InputLeft(); ++step) {
        switch (board.Take() % 9) {
        case 0:
            if (clickable("ButtonZeroCalib", nullptr))
                window.ButtonZeroCalibClick();
            break;
        case 1:
            if (clickable("ButtonZCalib", window.GroupBoxMZC))
                window.ButtonZCalibClick();
            break;
        case 2:
            if (clickable("ButtonAbortMZC", window.GroupBoxMZC))
                window.ButtonAbortMZCClick();
            break;
        case 3:
            if (clickable("ButtonAbsEncCalib", nullptr))
                window.ButtonAbsEncCalibClick();
            break;
        case 4:
            if (clickable("ButtonAbortAEC", window.GroupBoxAEC))
                window.ButtonAbortAECClick();
            break;
        case 5:
        case 6: window.TimerCalibTimer(); break;
        case 7: window.Timer1Timer(); break;
        case 8: window.Timer2Timer(); break;
        }
        // A calibration's state watch runs exactly while one of its groups is shown.
        const bool shown = !window.GroupBoxMZC->isHidden() || !window.GroupBoxAEC->isHidden();
        FUZZ_CHECK(window.TimerCalib->isActive() == shown);
    }
    window.EndCalibrationUi();
    CloseComm();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 4 != 3)
        ShowTakeShow(data + 1, size - 1);
    else
        CalibrationsAndPoll(data + 1, size - 1);
    ResetCamParams();
    return 0;
}
