// The terminal's "CANopen Network Scan" item shows the scan window modally;
// a scan of the simulated network from there.
#include "config/canscan/CANScan1.h"
#include "config/canscan/CANScanCfg1.h"
#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"
#include "tests/config/canscan/ScanFixture.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {

class ScanMenu : public ScanBase {
protected:
    // The terminal owns the scan window, which owns its configuration window, so resetting the
    // terminal in TearDown deletes both and the globals are then only cleared.
    void SetUp() override
    {
        StartScan(Link::Tcp);
        CloseComm();
        ResetTerminalState();
        m_terminal = std::make_unique<TTerminal>();
        InstallTerminalView(m_terminal.get()); // as the program installs it
        CANScan1 = new TCANScan1(m_terminal.get());
        CANScanCfg1 = new TCANScanCfg1(CANScan1);
        m_terminal->show();
    }
    void TearDown() override
    {
        m_terminal.reset();
        CANScan1 = nullptr;
        CANScanCfg1 = nullptr;
        ScanBase::TearDown();
    }
    std::unique_ptr<TTerminal> m_terminal;
};

TEST_F(ScanMenu, ItemShowsTheScanModallyAndScans)
{
    SetCanSettings("0x29A", nullptr, nullptr);
    bool wasModal = false;
    // Queued before trigger, since the item shows the window modally and trigger returns only once
    // it closes. Both channels are chosen, so the scan runs over nodes 1 to 64.
    QTimer::singleShot(0, CANScan1, [&] {
        wasModal = CANScan1->isVisible() && CANScan1->isModal();
        CANScan1->CN2CN3->setChecked(true);
        CANScan1->BitBtn1->click();
        CANScan1->ListBox1->setCurrentRow(2);
        CANScan1->BitBtn2->click();
    });
    m_terminal->CANopenNetworkScan1->trigger();
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(CANScan1->isVisible());
    EXPECT_EQ(CANScan1->ListBox1->count(), 64);
}

} // namespace
