#pragma once
// Every window of the program created as at start-up for one board type (the
// test's parameter, or the first of a pair: 0 KXR, 1 QMZ, 2 XOL00CT), with
// the main window shown. The link is a serial port that cannot be opened, so
// every link open fails at once; boxes are answered by the scripted UI service.
#include "app/Forms.h"
#include "platform/settings/Settings.h"
#include "ide/main/Main.h"
#include "link/Serial.h"
#include "platform/Clock.h"
#include "platform/WindowContents.h"
#include "terminal/TerminalState.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

// The board type a test's parameter names: the parameter itself, or the
// first of a (board, case) pair.
inline uint32_t BoardOf(uint32_t board) { return board; }
template <class Case>
uint32_t BoardOf(const std::tuple<uint32_t, Case>& param)
{
    return std::get<0>(param);
}

template <class Param>
class BoardWindowsOf : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override { OpenWindows(false); }
    // contentsAtFirstShow: the big windows build their pages at their first
    // show, as the program has them; splash: when the splash first shows.
    void OpenWindows(bool contentsAtFirstShow, SplashTime splash = SplashTime::AfterTheWindows)
    {
        ResetTerminalState();
        DefaultSettings();
        Settings.TargetBoard = BoardOf(this->GetParam());
        Settings.ComPort = 256; // no such port here: every link open fails at once
        EXPECT_TRUE(SaveSettings());
        SetClock(&m_clock);
        m_serial = std::make_unique<TSerial>();
        SerialPort = m_serial.get();
        SetContentsBuiltAtFirstShow(contentsAtFirstShow);
        CreateForms(splash);
        Form1->show();
    }
    void TearDown() override
    {
        delete Form1; // owns every other window
        Form1 = nullptr;
        SetContentsBuiltAtFirstShow(false);
        SerialPort = nullptr;
        SetClock(nullptr);
    }

    ScriptedUi m_ui;
    FakeClock m_clock{10};
    std::unique_ptr<TSerial> m_serial;
};

using BoardWindows = BoardWindowsOf<uint32_t>;

inline std::string BoardName(const ::testing::TestParamInfo<uint32_t>& info)
{
    static const char* const kNames[] = {"KXR", "QMZ", "XOL00CT"};
    return kNames[info.param];
}
