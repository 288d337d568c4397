/*
 * Test base for the network scan: it starts the SDO simulation for a link and board, swaps in a
 * clock that records every wait, and routes the scan's output sinks into plain fields the tests
 * read. CANopen keys in the program settings file are cleared at start and at teardown, so a value
 * set by one test is not seen by the next. BaudWrites and DeviceTypeRequests filter the simulated
 * board's request log, so they see only requests made since it was last cleared.
 */
#pragma once
// The network scan against the simulated board's CANopen network.
#include "platform/settings/ProgramSettings.h"
#include "config/canscan/CanScan.h"
#include "config/canscan/NetworkScan.h"
#include "tests/config/sdo/SdoFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QSettings>
#include <QStringList>

#include <utility>
#include <vector>

// A clock that records every wait.
class RecordingClock : public FakeClock {
public:
    void Sleep(uint32_t ms) override
    {
        // Forwards to FakeClock so its time still advances, then records the wait.
        FakeClock::Sleep(ms);
        waits.push_back(ms);
    }
    std::vector<uint32_t> waits;
};

class ScanBase : public SdoBase {
protected:
    void StartScan(Link link, const std::string& board = "kxr")
    {
        StartSdo(link, board);
        SetClock(&m_waits);
        ClearCanSettings();
        // Sinks in order: clear the lines, add a line, progress, controls enabled, gateway closed,
        // status text.
        m_scan.SetSinks({[this] { lines.clear(); }, [this](const QString& l) { lines << l; },
                         [this](int p) { progress = p; }, [this](bool e) { enabled.push_back(e); },
                         [this] { ++gatewayCloses; }, [this](const QString& s) { status = s; }});
    }
    void TearDown() override
    {
        ClearCanSettings();
        SdoBase::TearDown();
    }
    static void ClearCanSettings()
    {
        QSettings file(ProgramSettings::FilePath(), QSettings::IniFormat);
        // Removes the whole CANopen group, so every key reads as absent.
        file.remove(QStringLiteral("CANopen"));
    }
    static void SetCanSettings(const char* vendor, const char* nodeIdGuard, const char* baudGuard)
    {
        if (vendor)
            ProgramSettings::SetValue(QStringLiteral("CANopen/VendorId"), QString::fromLatin1(vendor));
        if (nodeIdGuard)
            ProgramSettings::SetValue(QStringLiteral("CANopen/DriveNodeIdGuard"), QString::fromLatin1(nodeIdGuard));
        if (baudGuard)
            ProgramSettings::SetValue(QStringLiteral("CANopen/DriveBaudGuard"), QString::fromLatin1(baudGuard));
    }
    // The values written to the baud register, in order.
    std::vector<uint16_t> BaudWrites() const
    {
        std::vector<uint16_t> writes;
        for (const SimRequest& r : Requests())
            if (r.function == 16 && r.first == kCanBaudRegister && r.outcome == SimOutcome::Replied)
                writes.push_back(r.values[0]);
        return writes;
    }
    // The node ids asked for their device type.
    std::vector<int> DeviceTypeRequests() const
    {
        std::vector<int> nodes;
        for (const SimRequest& r : BlockWrites())
            if (r.values[0] >> 14 == 1 && r.values[1] == 0x0010 && r.values[2] >> 8 == 0)
                nodes.push_back(r.values[2] & 0xFF);
        return nodes;
    }

    RecordingClock m_waits;
    CanNetworkScan m_scan;
    ScriptedUi m_ui;
    QStringList lines;
    // Stays -1 until the scan reports progress.
    int progress = -1;
    std::vector<bool> enabled;
    int gatewayCloses = 0;
    QString status;
};
