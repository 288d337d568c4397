// Our exchange against a Modbus implementation that nobody here wrote: pymodbus
// as a Modbus TCP server and as an RTU server behind a pseudo-terminal. Reads and
// writes of 1, 2 and 100 registers, checked on both sides. When the peer cannot
// start, the test fails: it is part of CI.
#include "tests/link/LinkFixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <vector>

namespace {

// The values the peer's registers start with.
uint16_t PeerValue(int reg) { return uint16_t((reg * 7 + 3) & 0xFFFF); }

class PymodbusPeer {
public:
    ~PymodbusPeer()
    {
        m_process.closeWriteChannel(); // the peer ends when its input closes
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Starts the peer and waits for its address; false with the reason in Error().
    bool Start(const QString& kind)
    {
        m_process.start(QStringLiteral(MORVAN_PYTHON), {QStringLiteral(MORVAN_PYMODBUS_PEER), kind});
        if (!m_process.waitForStarted(10000)) {
            m_error = QStringLiteral("cannot run ") + QStringLiteral(MORVAN_PYTHON) + QStringLiteral(": ") + m_process.errorString();
            return false;
        }
        const QString first = WaitForLine(QString(), 20000);
        if (!first.startsWith(kind + QLatin1Char(' ')) || WaitForLine(QStringLiteral("ready"), 5000).isEmpty()) {
            m_error = QStringLiteral("the peer did not start: ") + first + QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
        m_address = first.mid(kind.size() + 1);
        return true;
    }
    const QString& Address() const { return m_address; }
    const QString& Error() const { return m_error; }

    // The next line of the peer's output that starts with prefix (any line for an
    // empty prefix); empty after timeoutMs.
    QString WaitForLine(const QString& prefix, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(prefix))
                    return line;
            }
            const int left = timeoutMs - int(timer.elapsed());
            if (left <= 0 || m_process.state() != QProcess::Running)
                return {};
            m_process.waitForReadyRead(left);
        }
    }

private:
    QProcess m_process;
    QString m_address;
    QString m_error;
};

class AgainstPymodbus : public ::testing::TestWithParam<Link> {
protected:
    void SetUp() override
    {
        ResetLink();
        Settings = SettingsRecord{};
        const bool tcp = GetParam() == Link::Tcp;
        ASSERT_TRUE(m_peer.Start(tcp ? QStringLiteral("tcp") : QStringLiteral("rtu"))) << m_peer.Error().toStdString();
        m_serial = std::make_unique<TSerial>();
        SerialPort = m_serial.get();
        Settings.LinkIsEthernet = tcp ? 1 : 0;
        SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
        Settings.TcpPort = tcp ? m_peer.Address().toUInt() : 502;
        Settings.ComPort = kSimComPort;
        Settings.BaudIndex = 4;
        if (!tcp) {
            ASSERT_TRUE(PointComPortAt(kSimComPort, m_peer.Address()));
        }
        ASSERT_EQ(OpenComm(), 0);
    }
    void TearDown() override
    {
        CloseComm();
        ResetLink();
        SerialPort = nullptr;
        Settings = SettingsRecord{};
    }

    PymodbusPeer m_peer;
    std::unique_ptr<TSerial> m_serial;
};

TEST_P(AgainstPymodbus, ReadsAndWritesOf1_2And100Registers)
{
    // Reads: the peer's starting values.
    ASSERT_EQ(ReadRegs(1, 0x0100, 1), 0) << LinkFailureText(LastLinkFailure).toStdString();
    EXPECT_EQ(RegValue, PeerValue(0x100));
    ASSERT_EQ(ReadRegs(1, 0x0200, 2), 0);
    EXPECT_EQ(RegValue, uint32_t(PeerValue(0x200)) << 16 | PeerValue(0x201));
    ASSERT_EQ(ReadRegs(1, 0x0300, 100), 0);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(RegBuffer[2 * i] << 8 | RegBuffer[2 * i + 1], PeerValue(0x300 + i)) << i;

    // Writes: what the peer says it received, then read back.
    const uint16_t one = 0xA55A;
    ASSERT_EQ(WriteRegs(1, 0x1000, 1, &one), 0);
    EXPECT_EQ(m_peer.WaitForLine(QStringLiteral("write"), 5000), QStringLiteral("write 4096 1 42330"));

    const uint32_t two = 0x12345678;
    ASSERT_EQ(WriteRegs(1, 0x1010, 2, &two), 0);
    EXPECT_EQ(m_peer.WaitForLine(QStringLiteral("write"), 5000), QStringLiteral("write 4112 2 4660 22136"));

    uint8_t image[200];
    QStringList expected;
    for (int i = 0; i < 100; ++i) {
        const uint16_t v = uint16_t(0x8000 + i * 13);
        image[2 * i] = uint8_t(v >> 8);
        image[2 * i + 1] = uint8_t(v);
        expected << QString::number(v);
    }
    ASSERT_EQ(WriteRegs(1, 0x2000, 100, image), 0);
    EXPECT_EQ(m_peer.WaitForLine(QStringLiteral("write"), 5000), QStringLiteral("write 8192 100 ") + expected.join(QLatin1Char(' ')));

    ASSERT_EQ(ReadRegs(1, 0x1000, 1), 0);
    EXPECT_EQ(RegValue, 0xA55Au);
    ASSERT_EQ(ReadRegs(1, 0x1010, 2), 0);
    EXPECT_EQ(RegValue, 0x12345678u);
    ASSERT_EQ(ReadRegs(1, 0x2000, 100), 0);
    EXPECT_EQ(0, memcmp(RegBuffer, image, sizeof image));
}

INSTANTIATE_TEST_SUITE_P(Links, AgainstPymodbus, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
