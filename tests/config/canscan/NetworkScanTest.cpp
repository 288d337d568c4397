/*
 * Drives CanNetworkScan against the simulated CANopen network behind the board, over both the TCP
 * and the RTU link, and checks the lines, progress, messages and requests it produces. Each
 * parameterised fixture starts through ScanBase::StartScan with its link and, for ranges, its
 * board, so every test begins with no CANopen keys in the program settings file. Settings written
 * with SetCanSettings are read during Scan or Configure, so they are set before those calls.
 * Configure acts on nodes that a Scan earlier in the same test found, which is why most Configure
 * tests scan first.
 */
#include "tests/config/canscan/ScanFixture.h"

#include <optional>

namespace {

class ScanOnSim : public ScanBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override { StartScan(GetParam()); }
};

// A profile number is the low 16 bits of the device type: 0x00020192 gives 0x0192 = 402, and
// 0x000003E7 gives 999. An unlisted number such as 999 or 65535 finds entry 0, the generic one.
// The third argument picks the maker's name or Unknown before the profile name.
TEST(DeviceProfileTest, TableLookupAndLines)
{
    EXPECT_EQ(FindDeviceProfile(402), 2);
    EXPECT_STREQ(DeviceProfileName[FindDeviceProfile(401)].name, "I//O Module");
    EXPECT_EQ(FindDeviceProfile(999), 0);
    EXPECT_EQ(FindDeviceProfile(65535), 0);
    EXPECT_EQ(DeviceLine(3, 0x00020192, true), QStringLiteral("Id 003: Device Type: 402 (ZUNA Motion Module)"));
    EXPECT_EQ(DeviceLine(44, 0x000003E7, false), QStringLiteral("Id 044: Device Type: 999 (Unknown Generic Device)"));
    EXPECT_EQ(DeviceLine(1, 0, true), QStringLiteral("Id 001: Device Type: 000 (ZUNA Generic Device)"));
    EXPECT_EQ(NotFoundLine(7), QStringLiteral("Id 007: Not Found!"));
    // The last node scanned is 32 or 64 on board 0, by whether only the first channel is scanned,
    // and 7 on board 2 either way.
    EXPECT_EQ(ScanLastNode(0, true), 32);
    EXPECT_EQ(ScanLastNode(0, false), 64);
    EXPECT_EQ(ScanLastNode(1, true), 32);
    EXPECT_EQ(ScanLastNode(2, false), 7);
    EXPECT_EQ(ScanLastNode(2, true), 7);
}

// The default network: a drive at 3, another maker's I/O module at 5, an
// encoder without a vendor id at 12.
TEST_P(ScanOnSim, LinesOfTheFourForms)
{
    // With the vendor id set, node 3 is named as the maker's device and node 5 is not; the baud
    // read beforehand lets Scan run at the board's own rate, so no baud is written.
    SetCanSettings("0x29A", nullptr, nullptr);
    ASSERT_TRUE(m_scan.ReadBoardBaud());
    m_scan.Scan(12, m_scan.BoardBaud());
    // Nodes 1 to 12 give one line each, found or not, and progress ends at the last node.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral("Id 001: Not Found!"));
    EXPECT_EQ(lines[2], QStringLiteral("Id 003: Device Type: 402 (ZUNA Motion Module)"));
    EXPECT_EQ(lines[4], QStringLiteral("Id 005: Device Type: 401 (Unknown I//O Module)"));
    EXPECT_EQ(lines[11], QStringLiteral("Id 012: Device Type: 406 (Unknown Encoder Device)"));
    EXPECT_TRUE(m_scan.Found(3));
    EXPECT_FALSE(m_scan.Found(4));
    EXPECT_EQ(progress, 12);
    EXPECT_EQ(gatewayCloses, 1);
    // The scan disables its controls at the start, enables them again at the end and closes the
    // gateway once.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_FALSE(m_scan.Scanning());
    EXPECT_TRUE(status.isEmpty());
    // The KXR board's note comes first.
    ASSERT_FALSE(m_ui.shown.isEmpty());
    EXPECT_EQ(m_ui.shown[0].text, kScanInfoText);
    EXPECT_EQ(m_ui.shown.size(), 1);
    EXPECT_TRUE(BaudWrites().empty());
}

TEST_P(ScanOnSim, WithoutTheMakersVendorIdEveryDeviceIsUnknown)
{
    // With no vendor id in the settings even node 3 is listed as Unknown, and the status names the
    // key, its form and the settings file. A chosen baud of -1 writes no baud.
    m_scan.Scan(3, -1);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], QStringLiteral("Id 003: Device Type: 402 (Unknown Motion Module)"));
    EXPECT_EQ(status, VendorIdNotConfiguredText());
    EXPECT_EQ(status, QStringLiteral("CANopen vendor id not configured: set CANopen/VendorId = 0x0000029C (the maker's "
                                     "CANopen vendor id: a number 0..0xFFFFFFFF, decimal, or hexadecimal after 0x) in ") +
                          ProgramSettings::FilePath());
}

// One board and channel choice with the last node the scan must reach; name labels the instance.
struct RangeCase {
    const char* name;
    std::string board;
    bool firstOnly;
    int last;
};

class ScanRange : public ScanBase, public ::testing::WithParamInterface<std::tuple<Link, RangeCase>> {
protected:
    void SetUp() override { StartScan(std::get<0>(GetParam()), std::get<1>(GetParam()).board); }
};

// Device type is asked of every node from 1 to last, in order, and each node gives one line.
TEST_P(ScanRange, NodeRangeByBoardAndChannels)
{
    const RangeCase& c = std::get<1>(GetParam());
    m_scan.Scan(ScanLastNode(Settings.TargetBoard, c.firstOnly), -1);
    std::vector<int> expected;
    for (int n = 1; n <= c.last; ++n)
        expected.push_back(n);
    EXPECT_EQ(DeviceTypeRequests(), expected);
    EXPECT_EQ(lines.size(), c.last);
    // Only the KXR family is told about the channels' ranges.
    EXPECT_EQ(m_ui.Messages().contains(kScanInfoText), c.board == "kxr");
}

INSTANTIATE_TEST_SUITE_P(Boards, ScanRange,
                         ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu),
                                            ::testing::Values(RangeCase{"KxrCan1", "kxr", true, 32},
                                                              RangeCase{"KxrBoth", "kxr", false, 64},
                                                              RangeCase{"Qmz", "qmz", true, 32},
                                                              RangeCase{"Xol00ct", "xol00ct", false, 7})),
                         TableCaseName<RangeCase>);

TEST_P(ScanOnSim, ChannelThatCannotBeResetRefusesToStart)
{
    // The simulated unit is made absent for SDO, so the channel cannot be reset: the scan shows
    // kScanNotStartedText and asks no node.
    Network([](SimUnit& u, SimCanNetwork& n) {
        SimSdoFaults f;
        f.absent = true;
        n.SetFaults(u, f);
    });
    m_scan.Scan(32, -1);
    EXPECT_EQ(m_ui.Messages().last(), kScanNotStartedText);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(DeviceTypeRequests().empty());
}

TEST_P(ScanOnSim, LinkFailureAbortsAndKeepsTheLinesPrinted)
{
    int pumps = 0;
    // The hook runs at each event pump; on the third, after node 2's line, the unit starts
    // refusing index 0x1000, so node 3's request fails and the scan aborts keeping the two lines.
    SetProcessMessagesHook([&] {
        if (++pumps == 3) // after node 2
            WithUnit([&](SimUnit&) { m_refuse->refuseIndex = 0x1000; });
    });
    m_scan.Scan(8, -1);
    EXPECT_EQ(m_ui.Messages().last(), kScanAbortedText);
    EXPECT_EQ(lines.size(), 2);
    EXPECT_FALSE(m_scan.Scanning());
}

// A failed vendor read on the link leaves its result unacknowledged: the scan
// stops there instead of sending the next node's request over it.
TEST_P(ScanOnSim, FailedVendorReadAbortsLikeAnyLinkFailure)
{
    // Nodes 1 and 2 have no device; node 3, the drive, answers its device-type request but its
    // 0x1018 read is refused, so it gets no line and node 4 is never asked.
    m_refuse->refuseIndex = 0x1018;
    m_scan.Scan(5, -1);
    EXPECT_EQ(m_ui.Messages().last(), kScanAbortedText);
    EXPECT_EQ(lines, QStringList({QStringLiteral("Id 001: Not Found!"), QStringLiteral("Id 002: Not Found!")}));
    EXPECT_EQ(DeviceTypeRequests(), (std::vector<int>{1, 2, 3}));
}

TEST_P(ScanOnSim, CancelStopsAfterTheNodeInProgressAndRestoresTheBaud)
{
    // Reading the board's baud first lets the scan restore it: it writes the chosen code 0, then
    // the board's 2 after Cancel. Cancel on the third pump still lets node 2 finish.
    ASSERT_TRUE(m_scan.ReadBoardBaud());
    int pumps = 0;
    SetProcessMessagesHook([&] {
        if (++pumps == 3) // the first pump is before the scan starts
            m_scan.Cancel();
    });
    m_scan.Scan(32, 0);
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(BaudWrites(), (std::vector<uint16_t>{0, 2}));
    EXPECT_FALSE(m_scan.Scanning());
}

// One baud situation: whether the board has the register, the list's choice (-1 for none), what
// the configuration dialog returns, and the baud writes expected for one command.
struct BaudCase {
    const char* name;
    bool registerPresent;
    int chosen;          // the list's choice
    bool store;          // the configuration dialog: Store or closed
    std::vector<uint16_t> writes;
};

class BaudRegister : public ScanBase, public ::testing::WithParamInterface<std::tuple<Link, BaudCase>> {
protected:
    void SetUp() override { StartScan(std::get<0>(GetParam())); }
    const BaudCase& C() const { return std::get<1>(GetParam()); }
};

// The board's baud register (2 = 500K) for a scan and for a configuration:
// absent, the same baud, another one, a configuration left without Store, and
// no choice in the list (a board rate the list does not have).
TEST_P(BaudRegister, WrittenForOneCommandAndRestored)
{
    // Without the register ReadBoardBaud returns false and nothing is written later.
    if (!C().registerPresent) {
        SimSdoFaults f;
        f.noBaudRegister = true;
        Network([&](SimUnit& u, SimCanNetwork& n) { n.SetFaults(u, f); });
    }
    EXPECT_EQ(m_scan.ReadBoardBaud(), C().registerPresent);
    // With the board at 2: choosing 2 writes nothing, choosing 3 writes 3 then restores 2, and -1
    // writes nothing.
    m_scan.Scan(3, C().chosen);
    EXPECT_EQ(BaudWrites(), C().writes);
    // The drive at 3 found at the board's own rate, then configured at the one chosen.
    m_scan.Scan(3, 2);
    ASSERT_TRUE(m_scan.Found(3));
    // Node 3 is moved to the rate the configuration is sent at, or to the board's 2 when nothing
    // is chosen or the register is absent.
    Network([&](SimUnit&, SimCanNetwork& n) { n.Node(3)->baud = C().registerPresent && C().chosen >= 0 ? C().chosen : 2; });
    // ClearLog drops the scan's requests, so BaudWrites now sees only Configure's writes, which
    // must match the scan's.
    m_board.ClearLog();
    bool shown = false;
    // The callback's result is the Store choice; even when it is false (Cancelled) the chosen baud
    // was already written and is restored.
    m_scan.Configure(2, 3, C().chosen, [&](CanNetworkScan::DriveValues&) {
        shown = true;
        return C().store;
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(BaudWrites(), C().writes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BaudRegister,
    ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu),
                       ::testing::Values(BaudCase{"Absent", false, 0, true, {}},
                                         BaudCase{"Same", true, 2, true, {}},
                                         BaudCase{"Different", true, 3, true, {3, 2}},
                                         BaudCase{"Cancelled", true, 1, false, {1, 2}},
                                         BaudCase{"NoneChosen", true, -1, true, {}})),
    TableCaseName<BaudCase>);

TEST_P(ScanOnSim, ConfigNeedsAFoundNodeSelected)
{
    // No scan has run; the three row and node pairs draw the three refusals below in turn, each a
    // warning under kCaptionMessage.
    m_scan.Configure(-1, 0, -1, nullptr);
    m_scan.Configure(-1, 4, -1, nullptr);
    m_scan.Configure(0, 4, -1, nullptr);
    EXPECT_EQ(m_ui.Messages(), QStringList({QStringLiteral("Start the Network Scan first!"),
                                            QStringLiteral("Select a CANopen device from the list!"),
                                            QStringLiteral("Select a CANopen device found!")}));
    EXPECT_EQ(m_ui.shown[0].caption, kCaptionMessage);
    EXPECT_EQ(m_ui.shown[0].icon, MsgIcon::Warning);
}

// Node id and baud code written with their guard bytes; after a node-id change
// the drive is given 500 ms, after a baud-only change nothing.
TEST_P(ScanOnSim, DriveChangesCarryTheirGuardBytes)
{
    SetCanSettings(nullptr, "0x5A", "0xA5");
    m_scan.Scan(3, -1);
    int shownNode = 0, shownBaud = 0;
    m_waits.waits.clear();
    // Configure reads the drive's node id and baud code into the callback (3 and 1 here); only
    // newBaud is set, so only the baud is written.
    m_scan.Configure(2, 3, -1, [&](CanNetworkScan::DriveValues& v) {
        shownNode = v.nodeId;
        shownBaud = v.baud;
        v.newBaud = 3;
        return true;
    });
    EXPECT_EQ(shownNode, 3);
    EXPECT_EQ(shownBaud, 1);
    EXPECT_EQ(std::count(m_waits.waits.begin(), m_waits.waits.end(), 500u), 0);
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("New Configuration stored succesfully!"));
    const auto writes = BlockWrites();
    // The second-to-last block write is the baud write. Its third word holds sub-index 8 high and
    // node 3 low: 8 << 8 | 3 = 0x0803; its fourth is 0x03A5, code 3 high and guard 0xA5 low.
    const SimRequest& baudWrite = writes[writes.size() - 2];
    EXPECT_EQ(baudWrite.values[2], 8 << 8 | 3);     // 0x4000 sub 8 of node 3
    EXPECT_EQ(baudWrite.values[3], 0x03A5);         // code 3, guard 0xA5, low byte first

    m_waits.waits.clear();
    m_scan.Configure(2, 3, -1, [&](CanNetworkScan::DriveValues& v) {
        // A node-id change to 9, with baud code 0, is followed by one 500 ms wait.
        v.newNodeId = 9;
        v.newBaud = 0;
        return true;
    });
    EXPECT_EQ(std::count(m_waits.waits.begin(), m_waits.waits.end(), 500u), 1);
    Network([](SimUnit&, SimCanNetwork& n) {
        // Three guarded writes over both Configure calls: the earlier baud write and these two.
        EXPECT_EQ(n.Node(3)->guardedWrites, 3);
        EXPECT_EQ(n.Node(3)->refusedWrites, 0);
    });
    // Both writes went to the node's present id.
    const auto all = BlockWrites();
    // The node-id write, four from the end, uses sub-index 7 of node 3; its value 0x095A holds new
    // id 9 high and guard 0x5A low.
    EXPECT_EQ(all[all.size() - 4].values[2], 7 << 8 | 3);
    EXPECT_EQ(all[all.size() - 4].values[3], 0x095A);
    EXPECT_EQ(all[all.size() - 2].values[2], 8 << 8 | 3);
}

const QString kNodeIdRefused = QStringLiteral("Unable to change device NodeId! May not be a ZUNA device!");
const QString kBaudRefused = QStringLiteral("Unable to change device BaudRate! May not be a ZUNA device!");
const QString kStored = QStringLiteral("New Configuration stored succesfully!");

// The guard settings, the changes asked (nullopt for none), the messages expected after Configure
// and how many writes the drive accepts.
struct GuardCase {
    const char* name;
    const char* nodeIdGuard;
    const char* baudGuard;
    std::optional<int> newNodeId;
    std::optional<int> newBaud;
    QStringList messages;
    int guardedWrites;
};

class DriveGuards : public ScanBase, public ::testing::WithParamInterface<std::tuple<Link, GuardCase>> {
protected:
    void SetUp() override { StartScan(std::get<0>(GetParam())); }
    const GuardCase& C() const { return std::get<1>(GetParam()); }
};

// A change the drive refuses for its guard byte is told, and the other change
// is still written; the success is told when either one was stored.
TEST_P(DriveGuards, EachChangeWrittenAndToldOnItsOwn)
{
    SetCanSettings(nullptr, C().nodeIdGuard, C().baudGuard);
    m_scan.Scan(3, -1);
    const qsizetype before = m_ui.Messages().size();
    m_waits.waits.clear();
    m_scan.Configure(2, 3, -1, [&](CanNetworkScan::DriveValues& v) {
        // An engaged optional is a change even when its value is 0, as newBaud 0 is in these
        // cases.
        v.newNodeId = C().newNodeId;
        v.newBaud = C().newBaud;
        return true;
    });
    EXPECT_EQ(m_ui.Messages().mid(before), C().messages);
    // The 500 ms wait follows any asked node-id change, even one the drive refused.
    EXPECT_EQ(std::count(m_waits.waits.begin(), m_waits.waits.end(), 500u), C().newNodeId ? 1 : 0);
    Network([&](SimUnit&, SimCanNetwork& n) {
        EXPECT_EQ(n.Node(3)->guardedWrites, C().guardedWrites);
        // Each asked change reaches the drive once, either accepted or refused for its guard byte.
        EXPECT_EQ(n.Node(3)->guardedWrites + n.Node(3)->refusedWrites,
                  (C().newNodeId ? 1 : 0) + (C().newBaud ? 1 : 0));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriveGuards,
    ::testing::Combine(
        ::testing::Values(Link::Tcp, Link::Rtu),
        ::testing::Values(GuardCase{"NodeIdRefused", "0x11", "0x22", 4, std::nullopt, {kNodeIdRefused}, 0},
                          GuardCase{"BaudRefused", "0x11", "0x22", std::nullopt, 0, {kBaudRefused}, 0},
                          GuardCase{"BothRefused", "0x11", "0x22", 4, 0, {kNodeIdRefused, kBaudRefused}, 0},
                          GuardCase{"NodeIdRefusedBaudStored", "0x11", "0xA5", 4, 0, {kNodeIdRefused, kStored}, 1},
                          GuardCase{"BaudRefusedNodeIdStored", "0x5A", "0x22", 4, 0, {kBaudRefused, kStored}, 1},
                          GuardCase{"BothStored", "0x5A", "0xA5", 4, 0, {kStored}, 2})),
    TableCaseName<GuardCase>);

// With no settings file the drives' guard bytes are the built-in ones, which
// the simulated drives want: both changes are stored.
TEST_P(ScanOnSim, WithTheBuiltInGuardsTheDriveConfigurationStores)
{
    // StartScan cleared the CANopen keys, so the built-in guards are the ones sent.
    m_scan.Scan(3, -1);
    m_scan.Configure(2, 3, -1, [&](CanNetworkScan::DriveValues& v) {
        v.newNodeId = 9;
        v.newBaud = 3;
        return true;
    });
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("New Configuration stored succesfully!"));
    Network([](SimUnit&, SimCanNetwork& n) {
        EXPECT_EQ(n.Node(3)->guardedWrites, 2);
        EXPECT_EQ(n.Node(3)->refusedWrites, 0);
    });
}

// Guard settings in forms that are not a byte, and the keys the refusal must name.
struct FormCase {
    const char* name;
    const char* nodeIdGuard; // nullptr: not in the file
    const char* baudGuard;
    QStringList keys;        // the keys the refusal names
};

class GuardForms : public ScanBase, public ::testing::WithParamInterface<std::tuple<Link, FormCase>> {
protected:
    void SetUp() override { StartScan(std::get<0>(GetParam())); }
    const FormCase& C() const { return std::get<1>(GetParam()); }
};

// A guard byte that the file holds in another form is named with the file,
// the key and the form, and nothing is written to the drive.
TEST_P(GuardForms, RefusedWithFileKeyAndFormAndNothingWritten)
{
    // A nullptr guard leaves its key absent; an empty string is stored as an empty value.
    SetCanSettings(nullptr, C().nodeIdGuard, C().baudGuard);
    m_scan.Scan(3, -1);
    const size_t before = BlockWrites().size();
    m_scan.Configure(2, 3, -1, [&](CanNetworkScan::DriveValues& v) {
        v.newNodeId = 9;
        v.newBaud = 2;
        return true;
    });
    const QString text = m_ui.Messages().last();
    EXPECT_EQ(text, GuardsNotConfiguredText());
    EXPECT_TRUE(text.startsWith(QStringLiteral("The drives' guard bytes in the program settings are not valid: nothing "
                                               "was written to the device!")));
    EXPECT_TRUE(text.contains(ProgramSettings::FilePath()));
    for (const char* key : {"CANopen/DriveNodeIdGuard", "CANopen/DriveBaudGuard"}) {
        // Only a malformed key is named with its value; an absent key, as in the first two cases,
        // falls back without being named.
        const bool named = C().keys.contains(QString::fromLatin1(key));
        EXPECT_EQ(text.contains(QString::fromLatin1(key) + QStringLiteral(" = 0x")), named) << key;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("a number 0..0xFF, decimal, or hexadecimal after 0x")));
    // Only the two reads (request and acknowledge each) went out.
    EXPECT_EQ(BlockWrites().size(), before + 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuardForms,
    ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu),
                       ::testing::Values(FormCase{"NodeIdTooLarge", "0x15A", nullptr, {"CANopen/DriveNodeIdGuard"}},
                                         FormCase{"BaudEmpty", nullptr, "", {"CANopen/DriveBaudGuard"}},
                                         FormCase{"BothText", "guard", "-1",
                                                  {"CANopen/DriveNodeIdGuard", "CANopen/DriveBaudGuard"}})),
    TableCaseName<FormCase>);

TEST_P(ScanOnSim, DeviceThatIsNoDriveIsReported)
{
    // Node 5, the I/O module, is found but gives no node id, so the dialog callback is never
    // called.
    m_scan.Scan(5, -1);
    bool shown = false;
    m_scan.Configure(4, 5, -1, [&](CanNetworkScan::DriveValues&) { return shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Unable to read device NodeId! May not be a ZUNA device!"));
}

// Each ScanOnSim test runs once over TCP and once over RTU.
INSTANTIATE_TEST_SUITE_P(Links, ScanOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
