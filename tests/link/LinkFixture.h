/*
 * Fixtures that start the simulated board and point the global link Settings and SerialPort at it,
 * over TCP or RTU. StartBoard clears the link state and settings, starts the board, creates the
 * serial object, fills in the address, TCP port, COM port and baud index, and maps the COM port
 * onto the board's pseudo-terminal. TearDown closes the link and clears the same globals.
 * LinkOnSim also opens the link in SetUp. RtuOnSim and TcpOnSim leave OpenComm to the test, so it
 * can change settings first.
 */
#pragma once
// A register exchange against the simulated board, on either link.
#include "platform/settings/Settings.h"
#include "link/Exchange.h"
#include "link/Serial.h"
#include "sim/SimBoard.h"
#include "tests/support/ComPortEntry.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

enum class Link { Tcp, Rtu };

// Gives the test-name suffix "Tcp" or "Rtu" for parameterised suites.
inline std::string LinkName(const ::testing::TestParamInfo<Link>& info)
{
    return info.param == Link::Tcp ? "Tcp" : "Rtu";
}

inline void PrintTo(Link link, std::ostream* os) { *os << (link == Link::Tcp ? "Tcp" : "Rtu"); }

constexpr int kSimComPort = 7;

// Starts the board and sets the link settings for it; the test opens the link.
class SimLinkBase : public ::testing::Test {
protected:
    void StartBoard(Link link)
    {
        ResetLink();
        Settings = SettingsRecord{};
        ASSERT_TRUE(m_board.Start()) << m_board.Error();
        m_serial = std::make_unique<TSerial>();
        SerialPort = m_serial.get();
        Settings.LinkIsEthernet = link == Link::Tcp ? 1 : 0;
        SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
        Settings.TcpPort = m_board.TcpPort();
        Settings.ComPort = kSimComPort;
        Settings.BaudIndex = 4;
        // Opening COM port 7 by number then reaches the board's pseudo-terminal path.
        ASSERT_TRUE(PointComPortAt(kSimComPort, QString::fromStdString(m_board.PtyPath())));
    }
    void TearDown() override
    {
        CloseComm();
        ResetLink();
        SerialPort = nullptr;
        Settings = SettingsRecord{};
    }
    // The board's last logged request, or a default SimRequest when nothing has been received yet.
    SimRequest LastRequest() const
    {
        const auto log = m_board.Log();
        return log.empty() ? SimRequest{} : log.back();
    }

    SimBoard m_board;
    // Owns the TSerial that the global SerialPort points at; TearDown nulls that pointer before
    // this object is destroyed with the fixture.
    std::unique_ptr<TSerial> m_serial;
};

// Each test runs on both links, with the link open.
class LinkOnSim : public SimLinkBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartBoard(GetParam());
        ASSERT_EQ(OpenComm(), 0);
    }
    // True for the RTU parameter.
    bool Serial() const { return GetParam() == Link::Rtu; }
};

class RtuOnSim : public SimLinkBase {
protected:
    void SetUp() override { StartBoard(Link::Rtu); }
};

class TcpOnSim : public SimLinkBase {
protected:
    void SetUp() override { StartBoard(Link::Tcp); }
};
