#pragma once
// The firmware update against the simulated board, and firmware files.
#include "tests/link/ServicesFixture.h"

#include "config/firmware/FirmwareFile.h"
#include "sim/firmware/FirmwareBoot.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The system's clock for pauses of up to 200 ms (the serial port is closed and
// reopened behind the update's short pauses, so the board must really get its
// time); longer waits (the window waits for the board's reset in slices of
// 250 ms) are only counted.
class ShortWaitsClock : public Clock {
public:
    uint32_t TickMs() override
    {
        using namespace std::chrono;
        return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) + m_skipped;
    }
    void Sleep(uint32_t ms) override
    {
        if (ms <= 200)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        else
            m_skipped += ms;
    }
    // The longer waits, added up.
    uint32_t SkippedMs() const { return m_skipped; }

private:
    uint32_t m_skipped = 0;
};

inline std::vector<uint8_t> FirmwareImage(size_t n, uint8_t seed)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(seed + i * 7 + (i >> 6));
    return bytes;
}

// A firmware file: the image, the checksum low byte first, the 8-character id.
inline std::vector<uint8_t> FirmwareFileBytes(const std::vector<uint8_t>& image, uint16_t checksum, const std::string& id)
{
    std::vector<uint8_t> file = image;
    file.push_back(uint8_t(checksum & 0xFF));
    file.push_back(uint8_t(checksum >> 8));
    file.insert(file.end(), id.begin(), id.end());
    return file;
}

inline QString WriteFile(const QString& path, const std::vector<uint8_t>& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

// A board whose firmware restarts at once, so a test may go on talking to it.
class FirmwareBase : public ServicesBase {
protected:
    void StartFirmwareBoard(Link link, const std::string& board, uint32_t baudIndex = 4)
    {
        StartServices(link, board);
        CloseComm();
        Settings.BaudIndex = baudIndex;
        ASSERT_EQ(OpenComm(), 0);
        SetClock(&m_clock);
        With<SimFirmwareBoot>([](SimFirmwareBoot& boot) { boot.SetRestartMs(0); });
        m_board.ClearLog();
    }
    std::vector<uint8_t> StoredFirmware()
    {
        std::vector<uint8_t> data;
        With<SimBlockTransfer>([&](SimBlockTransfer& b) { data = b.Find(0x01)->data; });
        return data;
    }
    bool SentCommand(uint16_t command) const
    {
        for (const SimRequest& r : m_board.Log())
            if (r.function == 16 && r.first == 0x4063 && r.values.size() == 1 && r.values[0] == command)
                return true;
        return false;
    }
    ShortWaitsClock m_clock;
};
