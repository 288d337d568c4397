#pragma once
#include <array>
#include <cstdint>

// The settings record without the file and text functions around it (platform/settings/Settings.h),
// so that code without Qt (the compiler) can read it.

// The settings record. Its layout is the settings file's, byte for byte: 3188
// bytes, little-endian integers, NUL-terminated UTF-16 path fields and an 8-bit
// address field. Reserved fields keep what was loaded.
struct SettingsRecord {
    uint32_t ComPort = 1;             // 0x000 serial port number 1..256
    uint32_t TargetBoard = 0;         // 0x004 0 = KXR family, 1 = QMZ, 2 = XOL00CT
    uint32_t CanHwType = 5;           // 0x008 reserved
    uint32_t Reserved0C = 1;          // 0x00C reserved
    uint32_t UseCanInterface = 0;     // 0x010 always 0
    uint32_t BoardNodeId = 1;         // 0x014 Modbus unit id 1..127
    uint32_t BaudIndex = 3;           // 0x018 index into BaudRates
    uint32_t CanNodeId = 1;           // 0x01C reserved
    uint32_t Reserved20 = 0;          // 0x020 reserved
    uint32_t CanBaudIndex = 6;        // 0x024 reserved
    uint32_t Reserved28 = 0;          // 0x028 reserved
    uint32_t FontSize = 10;           // 0x02C editor font size 6..24
    uint32_t Rs422HalfDuplex = 0;     // 0x030 drop the local echo
    uint32_t CheckUpdatesAtStart = 0; // 0x034
    uint32_t ServiceInterface = 0;    // 0x038 service interface: 115200 baud, header checks skipped
    std::array<uint8_t, 20> Reserved3C{};   // 0x03C
    uint8_t SyntaxHighlight = 1;      // 0x050
    uint8_t AutoSaveOn = 0;           // 0x051
    std::array<uint8_t, 2> Padding52{};     // 0x052
    uint32_t AutoSaveMinutes = 10;    // 0x054 5..30
    std::array<char16_t, 512> WorkingFolder{}; // 0x058
    std::array<char16_t, 512> LastFile1{};     // 0x458
    std::array<char16_t, 512> Reserved858{};   // 0x858 a second recent-file slot
    uint8_t LinkIsEthernet = 0;       // 0xC58 1 = Modbus TCP
    std::array<char, 23> IpAddress{}; // 0xC59 dotted IPv4 text
    uint32_t TcpPort = 502;           // 0xC70 kLowestTcpPort..kHighestTcpPort
};

// The ports a board can listen on: Setup refuses any other, the link opens none.
constexpr uint32_t kLowestTcpPort = 1;
constexpr uint32_t kHighestTcpPort = 65535;

constexpr int kSettingsFileSize = 3188;
constexpr uint32_t BaudRates[7] = {9600, 19200, 38400, 57600, 115200, 230400, 460800};
// The board address used until the user sets one.
inline constexpr char kDefaultIpAddress[] = "192.168.10.100";

// The one settings record of the program.
extern SettingsRecord Settings;
