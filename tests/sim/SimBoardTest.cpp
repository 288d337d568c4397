// The simulated board seen through a plain libmodbus client (no code of the
// program): registers and behaviours, the unit filter and broadcast, faults,
// the log, a board that falls silent, the pseudo-terminal, and the morvan-sim
// executable.
#include "sim/BoardProfiles.h"
#include "sim/BoardServices.h"
#include "sim/SimBoard.h"
#include "sim/VariableRegisters.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <modbus.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct ModbusFree {
    void operator()(modbus_t* ctx) const
    {
        // The context is closed before it is freed.
        modbus_close(ctx);
        modbus_free(ctx);
    }
};
using Client = std::unique_ptr<modbus_t, ModbusFree>;

Client TcpClient(uint16_t port, int unit = 1)
{
    Client c(modbus_new_tcp("127.0.0.1", port));
    modbus_set_slave(c.get(), unit);
    // A 0.3 s response timeout makes an unanswered request fail quickly; a failed connect is
    // recorded, but the client is still returned.
    modbus_set_response_timeout(c.get(), 0, 300000);
    EXPECT_EQ(modbus_connect(c.get()), 0);
    return c;
}

Client RtuClient(const std::string& path, int baud, int unit = 1)
{
    // RTU framing at 8 data bits, no parity, 1 stop bit.
    Client c(modbus_new_rtu(path.c_str(), baud, 'N', 8, 1));
    modbus_set_slave(c.get(), unit);
    modbus_set_response_timeout(c.get(), 0, 300000);
    EXPECT_EQ(modbus_connect(c.get()), 0) << modbus_strerror(errno);
    return c;
}

class SimOnTcp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TCP on port 0 with no pseudo-terminal; the port actually served is read back with
        // TcpPort().
        ASSERT_TRUE(m_board.Start({0, false})) << m_board.Error();
        m_client = TcpClient(m_board.TcpPort());
    }
    SimBoard m_board;
    Client m_client;
};

// A status register that counts its reads, and a command register that copies a
// block when 1 is written to it and then reads back 0.
class CountingStatus : public RegisterBehaviour {
public:
    uint8_t BeforeRead(SimUnit& unit, uint16_t, uint16_t) override
    {
        // Each read that touches 0x100 adds one to its own value.
        unit.Set(0x100, uint16_t(unit.Get(0x100) + 1));
        return 0;
    }
};

class CopyCommand : public RegisterBehaviour {
public:
    uint8_t BeforeWrite(SimUnit&, uint16_t, uint16_t, const uint16_t* values) override
    {
        // Values above 1 are refused with ILLEGAL DATA VALUE before anything is stored.
        return values[0] > 1 ? MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE : 0;
    }
    void AfterWrite(SimUnit& unit, uint16_t first, uint16_t) override
    {
        // Writing 1 copies 0x220..0x223 into 0x210..0x213; any write then clears the command
        // register to 0.
        if (unit.Get(0x200) == 1)
            for (int i = 0; i < 4; ++i)
                unit.Set(uint16_t(0x210 + i), unit.Get(uint16_t(0x220 + i)));
        unit.Set(0x200, 0);
        ++writes;
        lastFirst = first;
    }
    int writes = 0;
    uint16_t lastFirst = 0;
};

TEST_F(SimOnTcp, BehavioursRunAroundTheRegisters)
{
    auto copy = std::make_shared<CopyCommand>();
    m_board.WithUnit(1, [&](SimUnit& u) {
        u.AddBehaviour(0x100, 0x100, std::make_shared<CountingStatus>());
        u.AddBehaviour(0x200, 0x200, copy);
    });
    uint16_t v[4] = {};
    // The first read gives 1; the read at 0xFF covers 0x100 and gives 2 in v[1]; the read at 0x101
    // misses it, so the count stays 2.
    ASSERT_EQ(modbus_read_registers(m_client.get(), 0x100, 1, v), 1);
    EXPECT_EQ(v[0], 1);
    ASSERT_EQ(modbus_read_registers(m_client.get(), 0xFF, 2, v), 2);
    EXPECT_EQ(v[1], 2) << "a read that overlaps the range runs the hook";
    ASSERT_EQ(modbus_read_registers(m_client.get(), 0x101, 1, v), 1);
    EXPECT_EQ(m_board.Register(1, 0x100), 2) << "one that does not, does not";

    const uint16_t block[4] = {0xA, 0xB, 0xC, 0xD};
    ASSERT_EQ(modbus_write_registers(m_client.get(), 0x220, 4, block), 4);
    const uint16_t go[1] = {1};
    ASSERT_EQ(modbus_write_registers(m_client.get(), 0x200, 1, go), 1);
    EXPECT_EQ(m_board.Register(1, 0x213), 0xD);
    EXPECT_EQ(m_board.Register(1, 0x200), 0) << "the command register reads back 0";
    const uint16_t bad[1] = {7};
    // libmodbus reports the refusal as -1 with errno EMBXILVAL.
    EXPECT_EQ(modbus_write_registers(m_client.get(), 0x200, 1, bad), -1);
    EXPECT_EQ(errno, EMBXILVAL);
    EXPECT_EQ(copy->writes, 1) << "a refused write is not stored and not acted on";
    EXPECT_EQ(m_board.Log().back().outcome, SimOutcome::ExceptionReplied);
}

// Each register has one owner: a second behaviour on a range another holds
// is refused, and the board does not start, naming both; the board's own
// shares are hooked on purpose.
TEST(SimRegisterOwners, ARangeAnotherBehaviourHoldsIsRefusedAndTheBoardDoesNotStart)
{
    SimBoard board;
    // Starts as true so that a false result shows the call refused the range.
    bool added = true, again = false, shared = false;
    board.WithUnit(1, [&](SimUnit& u) {
        auto copy = std::make_shared<CopyCommand>();
        ASSERT_TRUE(u.AddBehaviour(0x200, 0x20F, copy));
        // The same behaviour on part of its own range is accepted.
        again = u.AddBehaviour(0x208, 0x208, copy); // its own range again
        // 0x20F already belongs to the copy's 0x200..0x20F, so this range overlaps it.
        added = u.AddBehaviour(0x20F, 0x210, std::make_shared<CountingStatus>());
        u.AddSharedBehaviour(0x200, 0x200, std::make_shared<CountingStatus>());
        shared = u.FindBehaviour<CountingStatus>() != nullptr;
    });
    EXPECT_TRUE(again);
    EXPECT_FALSE(added);
    EXPECT_TRUE(shared);
    EXPECT_FALSE(board.Start());
    const std::string error = board.Error();
    for (const char* part : {"CountingStatus", "0x020F-0x0210", "CopyCommand", "0x0200-0x020F"})
        EXPECT_NE(error.find(part), std::string::npos) << part << " in: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "the share is not an error: " << error;
}

// Every board type gives each register range to one service, the shares its
// profile makes on purpose aside.
TEST(SimRegisterOwners, EveryBoardTypeStarts)
{
    for (const std::string& name : BoardProfileNames()) {
        SimBoard board(name);
        EXPECT_TRUE(board.Start()) << name << ": " << board.Error();
    }
}

TEST_F(SimOnTcp, UnitFilterAndBroadcast)
{
    // Unit numbers 0 and 128 are refused, as is a profile name that does not exist.
    EXPECT_FALSE(m_board.AddUnit(0));
    EXPECT_FALSE(m_board.AddUnit(128));
    EXPECT_FALSE(m_board.AddUnit(2, "no-such-board"));
    ASSERT_TRUE(m_board.AddUnit(2, "kxr"));
    m_board.SetRegister(2, 0x605, 0x2222);
    uint16_t v = 0;
    modbus_set_slave(m_client.get(), 2);
    ASSERT_EQ(modbus_read_registers(m_client.get(), 0x605, 1, &v), 1);
    EXPECT_EQ(v, 0x2222);

    modbus_set_slave(m_client.get(), 9);
    // The board does not answer a unit it lacks, so the read ends at the 0.3 s timeout and is
    // logged as NotForUs.
    EXPECT_EQ(modbus_read_registers(m_client.get(), 0x605, 1, &v), -1) << "unit 9 is not here";
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_EQ(m_board.Log().back().outcome, SimOutcome::NotForUs);

    // Unit 0 broadcasts: the write reaches every unit and gets no reply, so its result is ignored.
    Client fresh = TcpClient(m_board.TcpPort(), 0);
    const uint16_t all[2] = {0x1111, 0x2222};
    modbus_write_registers(fresh.get(), 0x30, 2, all); // no reply comes
    // The third log entry, after the two reads, is the broadcast, waited for up to 2 s.
    ASSERT_TRUE(m_board.WaitForLog(3, 2000));
    EXPECT_EQ(m_board.Log().back().outcome, SimOutcome::Broadcast);
    EXPECT_EQ(m_board.Register(1, 0x31), 0x2222);
    EXPECT_EQ(m_board.Register(2, 0x30), 0x1111);
}

TEST_F(SimOnTcp, LogHoldsFunctionRegisterCountValuesAndTime)
{
    const uint16_t w[3] = {1, 2, 3};
    uint16_t r[10];
    ASSERT_EQ(modbus_write_registers(m_client.get(), 0x4000, 3, w), 3);
    ASSERT_EQ(modbus_read_registers(m_client.get(), 0x4001, 10, r), 10);
    EXPECT_EQ(r[0], 2);
    const auto log = m_board.Log();
    ASSERT_EQ(log.size(), 2u);
    // Function 16 writes and logs its values; function 3 reads and logs none.
    EXPECT_EQ(log[0].function, 16);
    EXPECT_EQ(log[0].first, 0x4000);
    EXPECT_EQ(log[0].count, 3);
    EXPECT_EQ(log[0].values, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(log[0].link, SimLinkKind::Tcp);
    EXPECT_EQ(log[1].function, 3);
    EXPECT_EQ(log[1].count, 10);
    EXPECT_TRUE(log[1].values.empty());
    EXPECT_LE(log[0].time, log[1].time);
    m_board.ClearLog();
    EXPECT_EQ(m_board.LogSize(), 0u);
}

TEST_F(SimOnTcp, FaultsCountDownAndCanBeLimitedToARegister)
{
    uint16_t v = 0;
    // The spec gives kind, count, exception code and register: two busy replies, only at 0x50, and
    // the read at 0x51 does not use one up.
    m_board.InjectFault({SimFault::Exception, 2, MODBUS_EXCEPTION_SLAVE_OR_SERVER_BUSY, 0x50});
    EXPECT_EQ(modbus_read_registers(m_client.get(), 0x51, 1, &v), 1) << "another register";
    EXPECT_EQ(modbus_read_registers(m_client.get(), 0x50, 1, &v), -1);
    EXPECT_EQ(errno, EMBXSBUSY);
    EXPECT_EQ(modbus_read_registers(m_client.get(), 0x50, 1, &v), -1);
    EXPECT_EQ(modbus_read_registers(m_client.get(), 0x50, 1, &v), 1) << "two were asked for";

    // The dropped connection cannot be reused, so a new client reads afterwards.
    m_board.InjectFault({SimFault::DropConnection, 1});
    EXPECT_EQ(modbus_read_registers(m_client.get(), 0x50, 1, &v), -1);
    EXPECT_EQ(m_board.Log().back().outcome, SimOutcome::Dropped);
    Client again = TcpClient(m_board.TcpPort());
    EXPECT_EQ(modbus_read_registers(again.get(), 0x50, 1, &v), 1) << "a new connection is served";

    // kAlways keeps the fault until ClearFaults.
    m_board.InjectFault({SimFault::Exception, SimFaultSpec::kAlways});
    EXPECT_EQ(modbus_read_registers(again.get(), 0x50, 1, &v), -1);
    EXPECT_EQ(modbus_read_registers(again.get(), 0x50, 1, &v), -1);
    m_board.ClearFaults();
    EXPECT_EQ(modbus_read_registers(again.get(), 0x50, 1, &v), 1);
}

// The services a download meets: the variable registers, the identification
// per board type, an old boot and an identification that cannot be read.
class SimServicesOnTcp : public ::testing::Test {
protected:
    void Start(const std::string& board, const SimServiceFaults& faults = {})
    {
        ASSERT_TRUE(m_board.AddUnit(1, board));
        // The service faults are applied to the unit before the board starts.
        m_board.WithUnit(1, [&](SimUnit& u) { ApplyServiceFaults(u, faults); });
        ASSERT_TRUE(m_board.Start({0, false})) << m_board.Error();
        m_client = TcpClient(m_board.TcpPort());
    }
    std::string Text(uint16_t reg, int registers)
    {
        std::vector<uint16_t> v(size_t(registers), 0);
        if (modbus_read_registers(m_client.get(), reg, registers, v.data()) != registers)
            return "<unreadable>";
        std::string text;
        for (uint16_t w : v)
            for (char c : {char(w >> 8), char(w & 0xFF)})
                if (c)
                    text += c;
        return text;
    }
    SimBoard m_board;
    Client m_client;
};

TEST_F(SimServicesOnTcp, VariablesAreWholePairs)
{
    Start("kxr");
    // 0x3F800000 is 1.0f, written to real variable 128.
    const uint16_t realOne[] = {0x3F80, 0x0000};
    EXPECT_EQ(modbus_write_registers(m_client.get(), 0x3200, 2, realOne), 2);
    // Pairs are high word first: {0xFFFF, 0xFFFB} is -5 and {0x0001, 0x1170} is 70000; at 0x30FE
    // the second pair lands on variable 0.
    const uint16_t two[] = {0xFFFF, 0xFFFB, 0x0001, 0x1170};
    EXPECT_EQ(modbus_write_registers(m_client.get(), 0x3100, 4, two), 4);
    EXPECT_EQ(modbus_write_registers(m_client.get(), 0x3101, 2, two), -1) << "starts inside a variable";
    EXPECT_EQ(modbus_write_registers(m_client.get(), 0x3104, 1, two), -1) << "ends inside a variable";
    EXPECT_EQ(modbus_write_registers(m_client.get(), 0x30FE, 4, two), 4) << "a pair below the block, then variable 0";
    m_board.WithUnit(1, [](SimUnit& u) {
        EXPECT_EQ(SimVariableRegisters::RealValue(u, 128), 1.0f);
        EXPECT_EQ(SimVariableRegisters::IntValue(u, 0), 0x00011170);
        EXPECT_EQ(SimVariableRegisters::IntValue(u, 1), 70000);
        EXPECT_EQ(SimVariableRegisters::IntValue(u, 2), 0) << "the refused write changed nothing";
        const auto* v = u.FindBehaviour<SimVariableRegisters>();
        // Variable 0 was written twice; with variable 1 and real 128 that makes four.
        EXPECT_EQ(v->Writes(0), 2);
        EXPECT_EQ(v->TotalWrites(), 4);
    });
}

TEST_F(SimServicesOnTcp, IdentificationPerBoardType)
{
    struct Case {
        const char* board;
        const char* ident;
        const char* name;
    };
    // The thread-winding head is an XOL00CT board: the terminal offers its panel there.
    const Case cases[] = {{"kxr", "KXR-", "KXR00"},       {"zdt", "ZDT-", "ZDT00"},
                          {"yzk", "YZK-", "YZK00"},       {"qmz", "QMZ-", "QMZ02"},
                          {"xol00ct", "XOL00CT", "XOL00_CT"}, {"tarvo", "XOL00CT", "XOL00_CT"}};
    Start("kxr");
    for (const Case& c : cases) {
        // Adding unit 1 again replaces it while the board runs, so each profile is read in turn.
        ASSERT_TRUE(m_board.AddUnit(1, c.board));
        // rfind(ident, 0) == 0 means the text begins with ident.
        EXPECT_EQ(Text(0x4088, 16).rfind(c.ident, 0), 0u) << c.board << ": " << Text(0x4088, 16);
        EXPECT_EQ(Text(0x4080, 8), c.name) << c.board;
    }
}

TEST_F(SimServicesOnTcp, OldBootAndUnreadableIdentification)
{
    SimServiceFaults faults;
    faults.oldBoot = true;
    faults.unreadableIdent = true;
    Start("kxr", faults);
    uint16_t status[2] = {};
    ASSERT_EQ(modbus_read_registers(m_client.get(), 0x4000, 2, status), 2);
    EXPECT_EQ(status[0], 0);
    EXPECT_EQ(status[1], 0x0400);
    EXPECT_EQ(Text(0x4099, 8), "KXR BOOT V 1.05");
    EXPECT_EQ(Text(0x4088, 16), "<unreadable>");
    EXPECT_EQ(Text(0x4080, 8), "KXR00") << "only the identification text is refused";
}

TEST(SimUnitBytes, ByteOrdersOfTheBoard)
{
    SimUnit u(1, "plain");
    // High word first: 0x0001 goes to 0x10 and 0x0203 to 0x11.
    u.SetValue32(0x10, 0x00010203);
    EXPECT_EQ(u.Get(0x10), 0x0001);
    EXPECT_EQ(u.Get(0x11), 0x0203);
    EXPECT_EQ(u.Value32(0x10), 0x00010203u);
    // A little-endian 32-bit value at byte 1 of the image over 0x20..0x22.
    u.SetBytesLE(0x20, 1, 4, 0xA1B2C3D4);
    // Byte 0 of the image is the high byte of 0x20, so D4 goes to its low byte, C3 and B2 fill
    // 0x21, and A1 is the high byte of 0x22.
    EXPECT_EQ(u.Get(0x20), 0x00D4);
    EXPECT_EQ(u.Get(0x21), 0xC3B2);
    EXPECT_EQ(u.Get(0x22), 0xA100);
    EXPECT_EQ(u.BytesLE(0x20, 1, 4), 0xA1B2C3D4u);
    EXPECT_EQ(u.BytesLE(0x20, 1, 2), 0xC3D4u);
    EXPECT_EQ(u.Bytes(0x21, 3), (std::vector<uint8_t>{0xC3, 0xB2, 0xA1}));
    // The second word wraps from 0xFFFF to register 0.
    u.SetValue32(0xFFFF, 0x12345678);
    EXPECT_EQ(u.Get(0xFFFF), 0x1234);
    EXPECT_EQ(u.Get(0x0000), 0x5678) << "the last register wraps to the first";
}

TEST(SimOnPty, ServesRtuAndSurvivesReopening)
{
    SimBoard board;
    // No TCP, only the pseudo-terminal.
    ASSERT_TRUE(board.Start({SimPorts::kNoTcp, true})) << board.Error();
    board.SetRegister(1, 0x10, 0xBEEF);
    // Each baud opens a new client, and the board follows the speed it hears.
    for (int baud : {19200, 115200, 9600}) {
        Client c = RtuClient(board.PtyPath(), baud);
        uint16_t v = 0;
        ASSERT_EQ(modbus_read_registers(c.get(), 0x10, 1, &v), 1) << baud;
        EXPECT_EQ(v, 0xBEEF);
        EXPECT_EQ(board.PtyBaud(), baud);
        EXPECT_TRUE(board.PtyOtherSideOpen());
    }
    // The last client was closed at the end of the loop body.
    EXPECT_FALSE(board.PtyOtherSideOpen());
    EXPECT_EQ(board.PtyBaud(), 9600) << "the last one seen";

    Client c = RtuClient(board.PtyPath(), 115200);
    board.InjectFault({SimFault::BadCrc, 1});
    uint16_t v = 0;
    EXPECT_EQ(modbus_read_registers(c.get(), 0x10, 1, &v), -1);
    EXPECT_EQ(errno, EMBBADCRC);
    // Discards leftover bytes so the next request starts clean.
    modbus_flush(c.get());
    // The reply comes from unit 5, which libmodbus rejects with EMBBADSLAVE.
    board.InjectFault({SimFault::OtherUnit, 1, 5});
    EXPECT_EQ(modbus_read_registers(c.get(), 0x10, 1, &v), -1);
    EXPECT_EQ(errno, EMBBADSLAVE);
}

TEST(SimOnPty, GarbageIsLoggedAsBadFrame)
{
    SimBoard board;
    ASSERT_TRUE(board.Start({SimPorts::kNoTcp, true}));
    Client c = RtuClient(board.PtyPath(), 115200);
    // A request with a broken CRC, raw.
    const uint8_t broken[] = {0x01, 0x03, 0x00, 0x10, 0x00, 0x01, 0x00, 0x00};
    // Written straight to the descriptor, without libmodbus framing; all 8 bytes are kept as the
    // entry's raw data.
    ASSERT_EQ(write(modbus_get_socket(c.get()), broken, sizeof broken), ssize_t(sizeof broken));
    ASSERT_TRUE(board.WaitForLog(1, 2000));
    EXPECT_EQ(board.Log().front().outcome, SimOutcome::BadFrame);
    EXPECT_EQ(board.Log().front().raw.size(), sizeof broken);
}

// Noise comes onto the line as soon as each request has come, while the late
// replies wait their turn: the board hears the second request, and its noise
// goes out, before the first reply; the replies then come in order, each its
// delay after the one before.
TEST(SimOnPty, NoiseComesAtOnceAndLateRepliesWaitTheirTurn)
{
    SimBoard board;
    ASSERT_TRUE(board.Start({SimPorts::kNoTcp, true}));
    board.SetRegister(1, 0x3006, 0x0111);
    board.SetRegister(1, 0x3007, 0x0222);
    // Two requests each get 7 bytes of noise and a reply 300 ms late.
    board.InjectFault({SimFault::Noise, 2, 7});
    board.InjectFault({SimFault::Delay, 2, 300});
    Client c = RtuClient(board.PtyPath(), 115200);
    const int fd = modbus_get_socket(c.get());
    std::vector<uint8_t> requests;
    for (const uint8_t reg : {0x06, 0x07}) {
        std::vector<uint8_t> request{0x01, 0x03, 0x30, reg, 0x00, 0x01};
        AppendRtuCrc(request);
        requests.insert(requests.end(), request.begin(), request.end());
    }
    const auto start = std::chrono::steady_clock::now();
    // Both requests go out in one write.
    ASSERT_EQ(write(fd, requests.data(), requests.size()), ssize_t(requests.size()));
    std::vector<uint8_t> heard;
    std::vector<int> atMs;
    // 28 bytes: two 7-byte noise bursts, then two replies of 5 bytes plus a 2-byte CRC.
    while (heard.size() < 28) {
        pollfd p{fd, POLLIN, 0};
        ASSERT_GT(poll(&p, 1, 3000), 0) << "heard " << heard.size() << " bytes";
        uint8_t bytes[64];
        const ssize_t got = read(fd, bytes, sizeof bytes);
        ASSERT_GT(got, 0);
        const auto since = std::chrono::steady_clock::now() - start;
        const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
        for (ssize_t i = 0; i < got; ++i) {
            heard.push_back(bytes[i]);
            atMs.push_back(ms);
        }
    }
    std::vector<uint8_t> first{0x01, 0x03, 0x02, 0x01, 0x11};
    std::vector<uint8_t> second{0x01, 0x03, 0x02, 0x02, 0x22};
    AppendRtuCrc(first);
    AppendRtuCrc(second);
    const std::vector<uint8_t> noise(heard.begin(), heard.begin() + 7);
    EXPECT_EQ(std::vector<uint8_t>(heard.begin() + 7, heard.begin() + 14), noise)
        << "the second request's noise before the first reply";
    // The noise is not delayed: all 14 bytes arrive within 250 ms.
    EXPECT_LT(atMs[13], 250);
    EXPECT_EQ(std::vector<uint8_t>(heard.begin() + 14, heard.begin() + 21), first);
    EXPECT_EQ(std::vector<uint8_t>(heard.begin() + 21, heard.end()), second);
    // The first reply waits 300 ms, the second a further 300 ms after it.
    EXPECT_GE(atMs[14], 300);
    EXPECT_GE(atMs[21], 600) << "the second reply waits its turn";
}

QString SimProgram()
{
    // MORVAN_SIM_PROGRAM is a macro holding the program's path.
    return QStringLiteral(MORVAN_SIM_PROGRAM);
}

// Starts morvan-sim with arguments and reads its output into out up to "ready":
// the TCP port it says it serves, 0 when it did not get that far.
uint16_t StartSim(QProcess& sim, const QStringList& arguments, QString& out)
{
    sim.start(SimProgram(), arguments);
    if (!sim.waitForStarted(10000))
        return 0;
    // Reads until "ready\n" appears or 10 s pass with no output.
    while (!out.contains(QLatin1String("ready\n")) && sim.waitForReadyRead(10000))
        out += QString::fromUtf8(sim.readAllStandardOutput());
    const int at = out.indexOf(QLatin1String("tcp 127.0.0.1:"));
    if (!out.contains(QLatin1String("ready\n")) || at < 0)
        return 0;
    return uint16_t(out.mid(at + 14).section(QLatin1Char('\n'), 0, 0).toUInt());
}

TEST(SimProgram, HelpDocumentsFaultsAndPorts)
{
    QProcess sim;
    sim.start(SimProgram(), {QStringLiteral("--help")});
    ASSERT_TRUE(sim.waitForFinished(10000));
    const QString help = QString::fromUtf8(sim.readAllStandardOutput());
    for (const char* option : {"--tcp", "--no-pty", "--com-link", "--unit", "--board", "--no-reply", "--bad-crc",
                               "--exception", "--other-unit", "--wrong-count", "--delay", "--noise", "--drop", "--echo",
                               "--log", "--old-boot", "--no-ident", "--block-delay", "--erase-delay", "--silent-after", "zdt",
                               "--drive-guards", "--xol-guards", "--load-cell-guard"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    EXPECT_EQ(sim.exitCode(), 0);

    QProcess bad;
    // Unit 200 is refused with a nonzero exit.
    bad.start(SimProgram(), {QStringLiteral("--unit"), QStringLiteral("200")});
    ASSERT_TRUE(bad.waitForFinished(10000));
    EXPECT_NE(bad.exitCode(), 0);

    // Each of these guard arguments must be refused with exit code 2.
    const QStringList badGuards[] = {{QStringLiteral("--xol-guards"), QStringLiteral("0x54455354")},
                                     {QStringLiteral("--xol-guards"), QStringLiteral("1:0x100000000")},
                                     {QStringLiteral("--load-cell-guard"), QStringLiteral("-1")},
                                     {QStringLiteral("--load-cell-guard"), QStringLiteral("calibrate")}};
    for (const QStringList& arguments : badGuards) {
        QProcess refused;
        refused.start(SimProgram(), arguments);
        ASSERT_TRUE(refused.waitForFinished(10000));
        EXPECT_EQ(refused.exitCode(), 2) << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(SimProgram, ServesWhatItWasToldAndLogs)
{
    QProcess sim;
    QString out;
    const uint16_t port = StartSim(sim,
                                   {QStringLiteral("--no-pty"), QStringLiteral("--unit"), QStringLiteral("3"),
                                    QStringLiteral("--set"), QStringLiteral("3:0x10=0x1234"), QStringLiteral("--exception"),
                                    QStringLiteral("2:1"), QStringLiteral("--log")},
                                   out);
    ASSERT_NE(port, 0) << out.toStdString();
    Client c = TcpClient(port, 3);
    uint16_t v = 0;
    // "2:1" gives exception code 2 for one request; libmodbus reports it as EMBXILADD, and the
    // next read succeeds.
    EXPECT_EQ(modbus_read_registers(c.get(), 0x10, 1, &v), -1) << "the exception asked for";
    EXPECT_EQ(errno, EMBXILADD);
    ASSERT_EQ(modbus_read_registers(c.get(), 0x10, 1, &v), 1);
    EXPECT_EQ(v, 0x1234);
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(10000));
    // Output written up to exit, log lines included, is collected after terminate.
    out += QString::fromUtf8(sim.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QLatin1String("tcp unit 3 fn 3 reg 0x0010 count 1 -> exception [exception]"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("tcp unit 3 fn 3 reg 0x0010 count 1 -> replied"))) << out.toStdString();
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
}

// A board that falls silent after a number of requests: those before go
// through, every one after is neither executed nor answered, until it is told
// to answer again.
TEST(SilentBoard, AnswersNRequestsThenNothingUntilToldToAnswerAgain)
{
    SimBoard board;
    ASSERT_TRUE(board.Start({0, false})) << board.Error();
    Client c = TcpClient(board.TcpPort());
    // Two requests are answered; every later one is neither executed nor answered.
    board.FallSilentAfter(2);
    const uint16_t value = 0x55;
    uint16_t v = 0;
    EXPECT_EQ(modbus_read_registers(c.get(), 0x10, 1, &v), 1);
    EXPECT_EQ(modbus_write_registers(c.get(), 0x10, 1, &value), 1);
    for (int i = 0; i < 3; ++i) {
        const uint16_t other = uint16_t(0x66 + i);
        EXPECT_EQ(modbus_write_registers(c.get(), 0x11, 1, &other), -1);
        // Clears any late bytes after each timeout.
        modbus_flush(c.get());
    }
    EXPECT_EQ(board.Register(1, 0x11), 0) << "a silent board executes nothing";
    const auto log = board.Log();
    // Five entries: the two answered requests and the three silent writes.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[1].outcome, SimOutcome::Replied);
    for (size_t i = 2; i < log.size(); ++i)
        EXPECT_EQ(log[i].outcome, SimOutcome::NoReply) << i;

    board.AnswerAgain();
    Client again = TcpClient(board.TcpPort());
    ASSERT_EQ(modbus_read_registers(again.get(), 0x10, 1, &v), 1);
    // 0x55 is the value written before the board fell silent.
    EXPECT_EQ(v, 0x55);
}

TEST(SilentBoard, SilenceTakesBackOnlyItsOwnFault)
{
    SimBoard board;
    ASSERT_TRUE(board.Start({0, false})) << board.Error();
    Client c = TcpClient(board.TcpPort());
    board.FallSilentAfter(0);
    // An exception armed on 0x20 is not taken back by AnswerAgain.
    board.InjectFault({SimFault::Exception, SimFaultSpec::kAlways, 0, 0x20});
    uint16_t v = 0;
    EXPECT_EQ(modbus_read_registers(c.get(), 0x10, 1, &v), -1);
    board.AnswerAgain();
    Client again = TcpClient(board.TcpPort());
    EXPECT_EQ(modbus_read_registers(again.get(), 0x10, 1, &v), 1);
    EXPECT_EQ(modbus_read_registers(again.get(), 0x20, 1, &v), -1) << "the exception stays armed";
}

TEST(SilentBoard, TheProgramFallsSilentAndAnswersAgainOnSigusr1)
{
    QProcess sim;
    QString out;
    const uint16_t port = StartSim(
        sim, {QStringLiteral("--no-pty"), QStringLiteral("--silent-after"), QStringLiteral("1"), QStringLiteral("--log")}, out);
    ASSERT_NE(port, 0) << out.toStdString();
    Client c = TcpClient(port);
    uint16_t v = 0;
    EXPECT_EQ(modbus_read_registers(c.get(), 0x10, 1, &v), 1);
    EXPECT_EQ(modbus_read_registers(c.get(), 0x10, 1, &v), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    ASSERT_EQ(::kill(pid_t(sim.processId()), SIGUSR1), 0);
    // The signal is taken at the program's next wake: wait for it with a generous limit.
    Client again = TcpClient(port);
    int got = -1;
    // Up to 50 attempts of 0.3 s each, about 15 s in all, while the program takes the signal.
    for (int i = 0; i < 50 && got != 1; ++i) {
        got = modbus_read_registers(again.get(), 0x10, 1, &v);
        if (got != 1)
            modbus_flush(again.get());
    }
    EXPECT_EQ(got, 1) << "the board answers again";
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(10000));
    out += QString::fromUtf8(sim.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QLatin1String("tcp unit 1 fn 3 reg 0x0010 count 1 -> no reply [no-reply]"))) << out.toStdString();
}

} // namespace
