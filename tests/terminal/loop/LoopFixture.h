#pragma once
// The terminal loop against a simulated board, pass by pass, with a clock
// that only moves when the test moves it.
#include "terminal/loop/TerminalLoop.h"

#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "platform/Clock.h"
#include "terminal/reply/TermPrint.h"
#include "terminal/TerminalState.h"
#include "tests/link/ServicesFixture.h"
#include "tests/terminal/loop/RecordingView.h"
#include "tests/support/ScriptedUi.h"

#include <QList>
#include <QPair>
#include <vector>

class LoopBase : public ServicesBase {
protected:
    LoopBase() { m_view.output = &m_printed; }
    // The board on the link, the link closed again (the loop opens it), the
    // clock standing still.
    void StartLoopBoard(Link link, const std::string& board = "kxr")
    {
        StartServices(link, board);
        CloseComm();
        Settings.TargetBoard = board == "qmz" ? 1 : board == "xol00ct" ? 2 : 0;
        ResetTerminalState();
        ResetTerminalLineCounter();
        SetClock(&m_clock);
        m_board.ClearLog();
    }
    void TearDown() override
    {
        ResetTerminalState();
        ServicesBase::TearDown();
    }

    TerminalLoop& Loop()
    {
        if (!m_loop)
            m_loop = std::make_unique<TerminalLoop>(m_view, m_clock, [this](int waitMs) { m_waits.push_back(waitMs); });
        return *m_loop;
    }
    // Starts a run and lets the first poll (with the identification) happen.
    void StartAndIdentify(bool debug = true)
    {
        ASSERT_TRUE(Loop().Start(debug));
        m_clock.Advance(Loop().PollPeriod() + 1);
        ASSERT_EQ(Loop().RunPass(), TerminalLoop::Pass::Polled);
    }
    // Lets the poll period pass and runs the poll.
    TerminalLoop::Pass PollNow()
    {
        m_clock.Advance(Loop().PollPeriod() + 1);
        return Loop().RunPass();
    }
    // Requests whose first register is reg (function 3 reads, 16 writes; 0 both).
    int Count(uint16_t reg, int function = 0) const
    {
        int n = 0;
        for (const SimRequest& r : Requests())
            n += r.first == reg && (function == 0 || r.function == function);
        return n;
    }
    void ExpectOfflineWithItsLine()
    {
        EXPECT_EQ(TerminalOnline, 0);
        EXPECT_EQ(m_view.connection, kSystemDisconnected);
        EXPECT_FALSE(m_view.connectPressed);
        EXPECT_FALSE(m_view.canMenu);
        EXPECT_FALSE(m_view.watchTimer);
        EXPECT_EQ(m_view.names.board, kUnknownName);
        EXPECT_EQ(m_view.names.firmware, kUnknownName);
        ASSERT_FALSE(m_printed.lines.isEmpty());
        EXPECT_TRUE(m_printed.lines.last().first.endsWith(kNotResponding));
        EXPECT_EQ(m_printed.lines.last().second, TermColour::Red);
    }

    FakeClock m_clock{0};
    RecordingView m_view;
    PrintedLines m_printed;
    ScriptedUi m_ui;
    std::vector<int> m_waits;
    std::unique_ptr<TerminalLoop> m_loop;
};

class LoopOnSim : public LoopBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { StartLoopBoard(GetParam()); }
    bool Serial() const { return GetParam() == Link::Rtu; }
};
