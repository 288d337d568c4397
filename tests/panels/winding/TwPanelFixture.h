/*
 * TwPanel starts the board and installs a fake clock, so waits in the panel cost no real time. It
 * then clears the command state and builds the panel and the three forms that are handed that
 * panel. It shows the panel on its command page and clears the request log, so each test's log
 * holds only the traffic it causes. TearDown deletes the panel, nulls the four globals and clears
 * the command state again before the services stop. The helpers find the pages, edits and buttons
 * by object name.
 */
#pragma once
// The thread-winding panel shown against the simulated head, for the window tests.
#include "tests/carousel/password/AnswerPrompt.h"
#include "panels/winding/TwCommandPage.h"
#include "panels/winding/TwCommands.h"
#include "panels/winding/TwDrivesPage.h"
#include "panels/winding/TwStatusWindows.h"
#include "panels/winding/VCustomTarvo1.h"
#include "platform/Clock.h"
#include "tests/panels/winding/TwFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

class TwPanel : public TwBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartTw(GetParam());
        SetClock(&m_clock);
        ResetTwCommandState();
        VCustomTarvo = new TVCustomTarvo;
        FormTWStatus = new TFormTWStatus(VCustomTarvo);
        DrvStatus = new TDrvStatus(VCustomTarvo);
        FormPWD = new TFormPWD(VCustomTarvo);
        VCustomTarvo->show();
        VCustomTarvo->PageControl1->setCurrentWidget(VCustomTarvo->CommandPage);
        // Showing the panel may already send reads; clearing here keeps them out of the test's
        // log.
        m_board.ClearLog();
    }
    void TearDown() override
    {
        delete VCustomTarvo;
        VCustomTarvo = nullptr;
        FormTWStatus = nullptr;
        DrvStatus = nullptr;
        FormPWD = nullptr;
        ResetTwCommandState();
        TwBase::TearDown();
    }
    TwCommandPage& P() { return *VCustomTarvo->CommandPage; }
    TwDrivesPage& D() { return *VCustomTarvo->DrivesPage; }
    QLineEdit* Value(const char* name) { return VCustomTarvo->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPushButton* Button(const QString& name) { return VCustomTarvo->findChild<QPushButton*>(name); }
    // Page 4 with drive n's sub-page.
    void ShowDrive(int drive)
    {
        VCustomTarvo->PageControl1->setCurrentWidget(VCustomTarvo->DrivesPage);
        // Sub-page index is drive minus 5, so drive 5 is sub-page 0 and drive 7 is sub-page 2.
        D().DrivePages->setCurrentIndex(drive - 5);
        // Switching pages can itself send requests, so the log is cleared after the switch.
        m_board.ClearLog();
    }
    FakeClock m_clock;
    ScriptedUi m_ui;
};
