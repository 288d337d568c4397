#pragma once
#include <QString>

#include <functional>
#include <optional>

// The CANopen network scan and the configuration of one of the maker's drives,
// as the scan window runs them: the board's CAN baud rate read when the window
// shows (and, from firmware V1.15 on, set for one scan or one configuration
// and restored at its end), the device type and vendor id of each node id in
// range, and the drive's node id and baud code read, edited and written with
// their guard bytes. Messages go through the UI service; the window gives the
// sinks for its list, progress bar and controls.
class CanNetworkScan {
public:
    struct Sinks {
        std::function<void()> clearLines;
        std::function<void(const QString&)> appendLine;
        std::function<void(int)> setProgress;
        std::function<void(bool)> setControlsEnabled;
        std::function<void()> closeGateway;
        std::function<void(const QString&)> setStatus;
    };

    // What the configuration dialog shows and gives back: the values read and,
    // for each value the user changed, the new one.
    struct DriveValues {
        int nodeId = 0;
        int baud = 0;
        std::optional<int> newNodeId;
        std::optional<int> newBaud;
    };
    // Shows the dialog; true when the user stored.
    using DriveDialog = std::function<bool(DriveValues&)>;

    void SetSinks(Sinks sinks) { m_sinks = std::move(sinks); }

    // When the window shows: reads the board's baud rate; true when the board
    // has the register (the baud choice is then offered).
    bool ReadBoardBaud();
    bool BaudFeature() const { return m_baudFeature; }
    int BoardBaud() const { return m_boardBaud; }

    // Scans node ids 1..lastNode at the chosen baud rate (index 0..3).
    void Scan(int lastNode, int chosenBaud);
    // Asks a running scan to stop after the node in progress.
    void Cancel() { m_cancel = true; }
    bool Scanning() const { return m_scanning; }
    bool Found(int node) const;
    void ClearFound();

    // Configures the node of list row selectedRow (-1: none selected) of a
    // list of rowCount lines.
    void Configure(int selectedRow, int rowCount, int chosenBaud, const DriveDialog& dialog);

private:
    // Sets the chosen baud rate for one command when it differs from the
    // board's: 0 not needed, 1 set, -1 the write failed (reported with text).
    int SetTemporaryBaud(int chosenBaud, const QString& failureText);
    void RestoreBaud(const QString& failureText);
    void ScanNodes(int lastNode);
    void ConfigureNode(int node, const DriveDialog& dialog);
    void WriteChanges(int node, const DriveValues& values);

    Sinks m_sinks;
    bool m_found[64] = {};
    bool m_baudFeature = false;
    int m_boardBaud = 0;
    bool m_scanning = false;
    bool m_cancel = false;
};

// The messages of the scan.
extern const QString kScanInfoText;
extern const QString kScanNotStartedText;
extern const QString kScanBaudText;
extern const QString kConfigBaudText;
extern const QString kScanAbortedText;
