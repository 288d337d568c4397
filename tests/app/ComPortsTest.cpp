/*
 * Tests how a COM port number becomes a device path and a list line, and how a port is found free,
 * in use or missing. The fixed rule maps number ranges to Linux serial devices; a COM<n> entry in
 * the settings folder (a symlink or a text file holding a path) overrides it. The fixture makes a
 * pseudo-terminal pair so a real device exists without hardware.
 */
#include "platform/settings/ComPorts.h"
#include "app/Formenumeratecomport1.h"
#include "platform/settings/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

TEST(ComPortList, LineFormat)
{
    // The name is padded to six characters before " : ", so "COM12" gets one space, "COM3" two,
    // and "COM256" none.
    EXPECT_EQ(ComPortListLine(12, true), QStringLiteral("COM12  : In Use"));
    EXPECT_EQ(ComPortListLine(256, false), QStringLiteral("COM256 : Available"));
    EXPECT_EQ(ComPortListLine(3, false), QStringLiteral("COM3   : Available"));
}

TEST(ComPortDevice, DefaultRule)
{
    // Blocks of 32: 1–32 give ttyS0–31, 33–64 ttyUSB, 65–96 ttyACM; 0 and anything above 96 give
    // an empty path.
    EXPECT_EQ(ComPortDevice(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(ComPortDevice(32), QStringLiteral("/dev/ttyS31"));
    EXPECT_EQ(ComPortDevice(33), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(ComPortDevice(65), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(ComPortDevice(96), QStringLiteral("/dev/ttyACM31"));
    EXPECT_TRUE(ComPortDevice(97).isEmpty());
    EXPECT_TRUE(ComPortDevice(0).isEmpty());
    EXPECT_TRUE(ComPortDevice(257).isEmpty());
    EXPECT_EQ(ComPortDeviceByName(QStringLiteral("COM33")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(ComPortDeviceByName(QStringLiteral("/dev/pts/7")), QStringLiteral("/dev/pts/7"));
}

// A pseudo-terminal pair that the test owns, reachable as COM<n> through an entry
// in the settings folder.
class PortEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(openpty(&m_master, &m_slave, m_name, nullptr, nullptr), 0);
        QDir().mkpath(SettingsFolder());
    }
    void TearDown() override
    {
        // Both entries are removed so that none outlives the test.
        QFile::remove(Entry(200));
        QFile::remove(Entry(201));
        ::close(m_master);
        ::close(m_slave);
    }
    static QString Entry(int n) { return SettingsFolder() + QStringLiteral("/COM%1").arg(n); }

    int m_master = -1;
    int m_slave = -1;
    char m_name[256] = {};
};

TEST_F(PortEntry, SymlinkAndTextFileOverrideTheRule)
{
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(m_name), Entry(200)));
    // A symlink entry is returned as the entry's own path, not its target.
    EXPECT_EQ(ComPortDevice(200), Entry(200));
    QFile text(Entry(201));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(m_name) + "\n");
    text.close();
    EXPECT_EQ(ComPortDevice(201), QString::fromLocal8Bit(m_name));
}

TEST_F(PortEntry, CheckTellsFreeInUseAndMissing)
{
    ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(m_name), Entry(200)));
    bool inUse = true;
    EXPECT_TRUE(CheckComPort(200, &inUse));
    EXPECT_FALSE(inUse);

    // Another program holds the port the way serial programs on Linux do.
    const int holder = ::open(m_name, O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    // An exclusive, non-blocking lock is what makes the check report the port in use.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(CheckComPort(200, &inUse));
    EXPECT_TRUE(inUse);
    ::close(holder);

    // 201 is above 96, so without an entry there is no device at all.
    EXPECT_FALSE(CheckComPort(201, &inUse)); // no entry, no default device
    EXPECT_FALSE(inUse);
}

} // namespace
