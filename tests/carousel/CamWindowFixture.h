#pragma once
// The carousel window on a simulated carousel board, on a fake clock, with
// scripted boxes.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamParams.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"

class CamWindowBase : public ServicesBase {
protected:
    void OpenWindow(Link link)
    {
        ResetCamParams();
        SetClock(&m_clock);
        StartServices(link, "carousel");
        CAM_Editor = new TCAM_Editor;
        CAM_Editor->show();
    }
    void TearDown() override
    {
        delete CAM_Editor;
        CAM_Editor = nullptr;
        ResetCamParams();
        ServicesBase::TearDown();
    }
    TCAM_Editor& W() { return *CAM_Editor; }

    FakeClock m_clock;
    ScriptedUi m_ui;
};
