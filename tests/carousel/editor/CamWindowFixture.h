#pragma once
// The carousel window opened and shown against the simulated carousel board,
// with its password prompt, on a scripted clock and UI; closed and every
// carousel global reset after each test.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamMotorTable.h"
#include "carousel/params/CamParams.h"
#include "carousel/password/FormPWD1.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"

class CamWindowFixture : public ServicesBase {
protected:
    void Open(Link link)
    {
        ResetCamParams();
        SetClock(&m_clock);
        StartServices(link, "carousel");
        FormPWD = new TFormPWD;
        CAM_Editor = new TCAM_Editor;
        CAM_Editor->show();
        m_board.ClearLog();
    }
    void TearDown() override
    {
        delete CAM_Editor;
        CAM_Editor = nullptr;
        delete FormPWD;
        FormPWD = nullptr;
        ResetCamParams();
        ResetCamMotorTable();
        ServicesBase::TearDown();
    }

    FakeClock m_clock;
    ScriptedUi m_ui;
};
