/*
 * Runs the scan and the drive configuration over the board's link. Each run opens a LinkForCommand
 * and may switch the board's CAN baud register to the chosen rate, writing the board's rate back
 * at its end. It then works node by node through SDO transfers. Lines, progress and control state
 * go out through the sinks, and errors through message boxes. m_found links the two operations,
 * since Configure accepts only nodes the last scan found.
 */
#include "config/canscan/NetworkScan.h"

#include "platform/settings/ProgramSettings.h"
#include "platform/settings/Settings.h"
#include "config/canscan/CanScan.h"
#include "config/sdo/RemoteSdo.h"
#include "link/Exchange.h"
#include "link/LinkForCommand.h"
#include "platform/Clock.h"
#include "platform/Pump.h"
#include "platform/UiService.h"

const QString kScanInfoText = QStringLiteral(
    "The CANopen Network Scan only operates at the current KXR CAN bus baud rate and is able\nto detect only the "
    "devices identified from 1 to 32 on CAN 1 and from 33 to 64 on CAN 2.");
const QString kScanNotStartedText = QStringLiteral(
    "Cannot start CANopen Network Scan. Possible reasons: KXR board not ready or firmware older than V1.07!");
const QString kScanBaudText = QStringLiteral(
    "Cannot change CANopen Baud Rate. Possible reasons: KXR board not ready or firmware older than V1.15!");
const QString kConfigBaudText = QStringLiteral(
    "Cannot change CANopen Baud Rate. Possible reasons: Board not ready or firmware older than V1.15 (KXR Only)!");
const QString kScanAbortedText = QStringLiteral("Unable to read/write data to KXR! Network Scan Aborted!");

namespace {

// Pauses after a baud register write and after a drive node id write, before the next exchange.
constexpr uint32_t kAfterBaudChangeMs = 100;
constexpr uint32_t kAfterNodeIdChangeMs = 500;

// The board's address from the settings; every register access here uses it.
uint8_t Unit() { return uint8_t(Settings.BoardNodeId); }

void Error(const QString& text) { ShowMessage(text, kCaptionError, MsgIcon::Error); }

// An unset sink is skipped, so the scan also runs with empty Sinks.
template <class F> void Call(const F& f) { if (f) f(); }
template <class F, class A> void Call(const F& f, const A& a) { if (f) f(a); }

} // namespace

bool CanNetworkScan::ReadBoardBaud()
{
    // Cleared first, so a failed read leaves the baud switch off for later runs.
    m_baudFeature = false;
    LinkForCommand link;
    uint32_t baud = 0;
    if (!link.Ok() || ReadRegValue(Unit(), kCanBaudRegister, 1, baud) != 0)
        return false;
    m_baudFeature = true;
    m_boardBaud = int(baud & 0xFFFF);
    return true;
}

bool CanNetworkScan::Found(int node) const
{
    // Ids outside 1..64 give false rather than indexing past the array.
    return node >= 1 && node <= kMaxScanNodes && m_found[node - 1];
}

void CanNetworkScan::ClearFound()
{
    for (bool& f : m_found)
        f = false;
}

int CanNetworkScan::SetTemporaryBaud(int chosenBaud, const QString& failureText)
{
    // No choice (the board's rate is none the list has) keeps the board's rate.
    if (!m_baudFeature || chosenBaud < 0 || chosenBaud == m_boardBaud)
        return 0;
    // Example: board code 1, chosen 2: 2 is written, 100 ms pass, and the caller later writes 1
    // back; chosen 1 writes nothing.
    const uint16_t value = uint16_t(chosenBaud);
    if (WriteRegs(Unit(), kCanBaudRegister, 1, &value) != 0) {
        Error(failureText);
        return -1;
    }
    TheClock().Sleep(kAfterBaudChangeMs);
    return 1;
}

void CanNetworkScan::RestoreBaud(const QString& failureText)
{
    const uint16_t value = uint16_t(m_boardBaud);
    if (WriteRegs(Unit(), kCanBaudRegister, 1, &value) != 0)
        Error(failureText);
}

void CanNetworkScan::Scan(int lastNode, int chosenBaud)
{
    // A Cancel left from an earlier scan must not stop this one.
    m_cancel = false;
    if (Settings.TargetBoard == 0)
        ShowMessage(kScanInfoText, kCaptionInformation, MsgIcon::Information);
    Call(m_sinks.clearLines);
    ClearFound();
    Call(m_sinks.setProgress, 0);
    Call(m_sinks.closeGateway);
    // Pumping lets the cleared list and the closed gateway window show before the link is opened.
    ProcessMessages();

    LinkForCommand link;
    if (!link.Ok()) {
        Error(LinkOpenFailureText());
        return;
    }
    if (ResetSdoChannel() != 0) {
        Error(kScanNotStartedText);
        return;
    }
    const int baud = SetTemporaryBaud(chosenBaud, kScanBaudText);
    if (baud < 0)
        return;
    // Only now, after every early return, are the controls disabled and the scan marked running.
    Call(m_sinks.setControlsEnabled, false);
    m_scanning = true;
    Call(m_sinks.setStatus, ProgramSettings::CanopenVendorId() ? QString() : VendorIdNotConfiguredText());
    ScanNodes(lastNode);
    // The board's rate is written back however ScanNodes ended: done, cancelled or aborted.
    if (baud > 0)
        RestoreBaud(kScanBaudText);
    m_scanning = false;
    Call(m_sinks.setControlsEnabled, true);
}

void CanNetworkScan::ScanNodes(int lastNode)
{
    const std::optional<uint32_t> maker = ProgramSettings::CanopenVendorId();
    // Capped at kMaxScanNodes so m_found is never indexed past its end.
    for (int node = 1; node <= lastNode && node <= kMaxScanNodes; ++node) {
        uint32_t deviceType = 0;
        // CANopen object 0x1000 sub 0 is the device type; -1 aborts, -2 is listed as not found,
        // any other result as found.
        const int result = RemoteSdoUpload(uint8_t(node), 0x1000, 0, 4, deviceType);
        if (result == -1) {
            // Lines so far stay; later nodes remain not found from the earlier ClearFound.
            Error(kScanAbortedText);
            return;
        }
        QString line;
        if (result == -2) {
            m_found[node - 1] = false;
            line = NotFoundLine(node);
        } else {
            m_found[node - 1] = true;
            uint32_t vendor = 0;
            // A vendor read that failed on the link leaves the channel unacknowledged: stop as for the device type.
            if (RemoteSdoUpload(uint8_t(node), 0x1018, 1, 4, vendor) == -1) {
                Error(kScanAbortedText);
                return;
            }
            // With no vendor id in the settings, no node is the maker's.
            line = DeviceLine(node, deviceType, maker && vendor == *maker);
        }
        Call(m_sinks.appendLine, line);
        Call(m_sinks.setProgress, node);
        // The pump lets a Cancel click in; the node just asked is already listed.
        ProcessMessages();
        if (m_cancel)
            return;
    }
}

void CanNetworkScan::Configure(int selectedRow, int rowCount, int chosenBaud, const DriveDialog& dialog)
{
    // Example: an empty list gives the first warning, and row 4 of a list gives node 5.
    if (selectedRow < 0) {
        ShowMessage(rowCount == 0 ? QStringLiteral("Start the Network Scan first!")
                                  : QStringLiteral("Select a CANopen device from the list!"),
                    kCaptionMessage, MsgIcon::Warning);
        return;
    }
    const int node = selectedRow + 1;
    if (!Found(node)) {
        ShowMessage(QStringLiteral("Select a CANopen device found!"), kCaptionMessage, MsgIcon::Warning);
        return;
    }
    LinkForCommand link;
    if (!link.Ok()) {
        Error(LinkOpenFailureText());
        return;
    }
    // The board's rate is switched for the drive exchange too, and restored even when the dialog
    // is cancelled.
    const int baud = SetTemporaryBaud(chosenBaud, kConfigBaudText);
    if (baud < 0)
        return;
    ConfigureNode(node, dialog);
    if (baud > 0)
        RestoreBaud(kConfigBaudText);
}

void CanNetworkScan::ConfigureNode(int node, const DriveDialog& dialog)
{
    DriveValues values;
    values.nodeId = ReadDriveNodeId(node);
    if (values.nodeId < 0) {
        Error(QStringLiteral("Unable to read device NodeId! May not be a ZUNA device!"));
        return;
    }
    values.baud = ReadDriveBaudRate(node);
    if (values.baud < 0) {
        Error(QStringLiteral("Unable to read device BaudRate! May not be a ZUNA device!"));
        return;
    }
    // With no dialog, or when the user did not store, nothing is written.
    if (!dialog || !dialog(values))
        return;
    WriteChanges(node, values);
}

void CanNetworkScan::WriteChanges(int node, const DriveValues& values)
{
    // Both guards are checked before any write, so a missing one sends nothing at all.
    if ((values.newNodeId && !ProgramSettings::DriveNodeIdGuard())
        || (values.newBaud && !ProgramSettings::DriveBaudGuard())) {
        Error(GuardsNotConfiguredText());
        return;
    }
    // The two changes are independent: a refused node id still lets the baud
    // code go out, and either one stored is told.
    bool stored = false;
    if (values.newNodeId) {
        if (WriteDriveNodeId(node, *values.newNodeId) == 0)
            stored = true;
        else
            Error(QStringLiteral("Unable to change device NodeId! May not be a ZUNA device!"));
        // The wait follows the node id write whether it succeeded or not.
        TheClock().Sleep(kAfterNodeIdChangeMs);
    }
    if (values.newBaud) {
        if (WriteDriveBaudRate(node, *values.newBaud) == 0)
            stored = true;
        else
            Error(QStringLiteral("Unable to change device BaudRate! May not be a ZUNA device!"));
    }
    if (stored)
        ShowMessage(QStringLiteral("New Configuration stored succesfully!"), kCaptionMessage, MsgIcon::Information);
}
