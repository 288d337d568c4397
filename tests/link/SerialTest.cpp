#include "link/Serial.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/time.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair: the port under test opens the slave by its path,
// the test plays the board on the master.
class SerialOnPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[256] = {};
        ASSERT_EQ(openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        m_path = QString::fromLocal8Bit(name);
        termios raw{};
        tcgetattr(m_master, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_master, TCSANOW, &raw);
    }
    void TearDown() override
    {
        ::close(m_master);
        ::close(m_slave);
    }
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};

TEST_F(SerialOnPty, WritesAndReads)
{
    TSerial port;
    ASSERT_TRUE(port.Open(m_path, 115200)) << port.LastErrorText().toStdString();
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.TurnaroundUs(), 13000000u / 115200u);

    const uint8_t out[] = {0x01, 0x03, 0x40, 0x00, 0x00, 0x02, 0xD1, 0xCB};
    ASSERT_TRUE(port.Write(out, sizeof out));
    uint8_t seen[8] = {};
    size_t got = 0;
    while (got < sizeof seen) {
        const ssize_t n = ::read(m_master, seen + got, sizeof seen - got);
        ASSERT_GT(n, 0);
        got += size_t(n);
    }
    EXPECT_EQ(0, memcmp(seen, out, sizeof out));

    const uint8_t reply[] = {0x11, 0x22, 0x33};
    ASSERT_EQ(::write(m_master, reply, sizeof reply), ssize_t(sizeof reply));
    uint8_t in[3] = {};
    bool ok = false;
    for (int i = 0; i < 100 && !ok; ++i) // the bytes may take a moment to cross
        ok = port.Read(in, 3);
    ASSERT_TRUE(ok);
    EXPECT_EQ(0, memcmp(in, reply, 3));

    // The pair shares its line settings: the baud rate set by Open is visible.
    termios t{};
    tcgetattr(m_master, &t);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B115200));
    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialOnPty, ReadOnEmptyQueueFailsAndReturns)
{
    TSerial port;
    ASSERT_TRUE(port.Open(m_path, 9600));
    int shortReads = 0;
    port.OnShortRead = [&](TSerial&) { ++shortReads; };
    uint8_t b = 0;
    EXPECT_FALSE(port.Read(&b, 1));
    EXPECT_EQ(shortReads, 1);
    // Two bytes asked, one there: false as well.
    const uint8_t one = 7;
    ASSERT_EQ(::write(m_master, &one, 1), 1);
    // Read until the byte has come through the pseudo-terminal (each read
    // gives up after its short time-out; a loaded machine may need several).
    uint8_t two[2] = {};
    bool whole = false;
    for (int attempt = 0; attempt < 4000 && two[0] != 7; ++attempt)
        whole |= port.Read(two, 2);
    EXPECT_FALSE(whole);
    EXPECT_EQ(two[0], 7);
}

TEST_F(SerialOnPty, ZeroByteWriteAndClosedPort)
{
    TSerial port;
    uint8_t b = 0;
    EXPECT_FALSE(port.Write(&b, 1)) << "no port open";
    EXPECT_FALSE(port.Read(&b, 1));
    EXPECT_TRUE(port.Close()) << "closing a port that is not open succeeds";
    ASSERT_TRUE(port.Open(m_path, 19200));
    EXPECT_TRUE(port.Write(nullptr, 0));
    EXPECT_TRUE(port.Write(&b, 0));
}

TEST_F(SerialOnPty, PortHeldElsewhereIsRefusedWithItsPath)
{
    TSerial first;
    ASSERT_TRUE(first.Open(m_path, 19200));
    TSerial second;
    EXPECT_FALSE(second.Open(m_path, 19200));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(second.LastErrorText().startsWith(m_path + QStringLiteral(":\n\r"))) << second.LastErrorText().toStdString();
    EXPECT_NE(second.LastErrorCode(), 0);
    first.Close();
    EXPECT_TRUE(second.Open(m_path, 19200)) << "free again once closed";
}

// Exclusive mode belongs to the open port: a pseudo-terminal keeps it after the
// descriptor is closed, and then only root could open the port again.
TEST_F(SerialOnPty, ClosingGivesUpExclusiveMode)
{
    int exclusive = -1;
    TSerial port;
    ASSERT_TRUE(port.Open(m_path, 19200));
    ASSERT_EQ(ioctl(m_slave, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    TSerial second;
    EXPECT_FALSE(second.Open(m_path, 19200)) << "held";
    ASSERT_EQ(ioctl(m_slave, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1) << "a refused open leaves the holder's mode alone";
    ASSERT_TRUE(port.Close());
    ASSERT_EQ(ioctl(m_slave, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
}

TEST(Serial, MissingDeviceAndBadBaud)
{
    TSerial port;
    int errors = 0;
    port.OnError = [&](TSerial&) { ++errors; };
    EXPECT_FALSE(port.Open(QStringLiteral("/dev/morvan-no-such-port"), 9600));
    EXPECT_TRUE(port.LastErrorText().startsWith(QStringLiteral("/dev/morvan-no-such-port:")));
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(port.Open(QStringLiteral("COM300"), 9600));
}

// A pause of no time or of a negative time does not sleep: taken as a count
// of microseconds without its sign it would last for minutes.
TEST(Serial, DelayZeroReturnsAtOnce)
{
    TSerial port;
    for (const int ms : {0, -1, -5, -100000}) {
        const auto start = std::chrono::steady_clock::now();
        port.DelaymSec(ms);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << ms;
    }
    const auto start = std::chrono::steady_clock::now();
    port.DelayuSec(-1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// A signal that interrupts the pause's sleep does not end it early: the
// pause goes on sleeping to the same end.
TEST(Serial, APauseIsNeverShortenedBySignals)
{
    struct sigaction quiet {};
    quiet.sa_handler = [](int) {};
    struct sigaction old {};
    ASSERT_EQ(sigaction(SIGALRM, &quiet, &old), 0); // no SA_RESTART: the sleep is interrupted
    itimerval every{{0, 1000}, {0, 1000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every, nullptr), 0);
    TSerial port;
    const auto start = std::chrono::steady_clock::now();
    port.DelaymSec(5);
    const auto slept = std::chrono::steady_clock::now() - start;
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &old, nullptr);
    EXPECT_GE(slept, std::chrono::milliseconds(5));
}

} // namespace
