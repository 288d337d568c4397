#pragma once
// The carousel window on a simulated carousel board, on a fake clock, with
// scripted boxes.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamAngleUnit.h"
#include "carousel/params/CamMotorTable.h"
#include "carousel/params/CamParams.h"
#include "carousel/password/FormPWD1.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"

class CamWindowBase : public ServicesBase {
protected:
    // withPrompt: the password prompt is made beforehand as a window of its
    // own (else the first command that asks makes it, owned by the window).
    void OpenWindow(Link link, bool withPrompt = false)
    {
        ResetCamParams();
        SetClock(&m_clock);
        StartServices(link, "carousel");
        if (withPrompt)
            FormPWD = new TFormPWD;
        CAM_Editor = new TCAM_Editor;
        SetAngleUnitHook(TCAM_Editor::ShowAngleUnit); // as the program installs it
        CAM_Editor->show();
    }
    void TearDown() override
    {
        // The prompt first: one the window owns would go with it.
        delete FormPWD;
        FormPWD = nullptr;
        delete CAM_Editor;
        CAM_Editor = nullptr;
        ResetCamParams();
        ResetCamMotorTable();
        ServicesBase::TearDown();
    }
    TCAM_Editor& W() { return *CAM_Editor; }

    FakeClock m_clock;
    ScriptedUi m_ui;
};
