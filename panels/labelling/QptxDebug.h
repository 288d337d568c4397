#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// The labelling machine's live state and manual commands (the panel's Debug page).

// Sub-pages of the Debug page: 0..4 the units, then the board and the separator.
constexpr int kQptxBoardPage = 5;
constexpr int kQptxSeparatorPage = 6;

constexpr uint16_t kQptxDebugStartRegister = 0x6128;
constexpr uint16_t kQptxGateRegister = 0x3712;
constexpr uint16_t kQptxEjectRegister = 0x3738; // + head - 1
constexpr uint16_t kQptx3RollManualRegister = 0x6168;
constexpr uint16_t kQptxSeparatorManualRegister = 0x6169;

QString QptxMachineStateText(uint32_t state);
QString QptxPhaseText(uint32_t phase);
QString QptxAlarmCodeText(uint32_t code);
// Row 0..63.
QString QptxAlarmText(int row);
// The lines of the alarm list for alarm words A (alarms 0..31) and B (32..63).
QStringList QptxAlarmLines(uint32_t wordA, uint32_t wordB);

// What one poll read. Unit data only for a unit sub-page, the board's I/O only
// for the board page, the manual word for the three-roll and separator pages.
struct QptxUnitStatus {
    uint16_t firmware = 0;
    uint16_t driveType = 0;
    uint16_t configCode = 0;
    uint32_t appVersion = 0; // halves swapped back: the second register's digits first
    uint16_t phaseIo = 0;    // high byte: phase; low byte: the I/O bits
    uint16_t alarmCode = 0;
    uint16_t driveRegister = 0;
    uint16_t errorRegister = 0;
};

struct QptxBoardIo {
    uint16_t remoteInputs = 0;
    uint16_t remoteOutputs = 0;
    uint16_t inputs = 0;
    uint16_t outputs = 0;
};

struct QptxPoll {
    uint32_t machineState = 0;
    bool alarmsChanged = false;
    QStringList alarmLines; // when alarmsChanged
    uint16_t canNodes = 0;
    std::optional<QptxUnitStatus> unit;
    std::optional<QptxBoardIo> board;
    std::optional<uint16_t> manualWord;
};

// The alarm words kept from the last poll (both 0 at program start).
struct QptxAlarmWords {
    uint32_t a = 0;
    uint32_t b = 0;
};
QptxAlarmWords& QptxLastAlarmWords();
void ResetQptxDebug();

// One poll for the visible sub-page: 0, or 1 at the first failed read.
int QptxReadPoll(int subPage, QptxPoll& poll);

// Commands: 0, or 1 on failure.
int QptxStartDebug();
int QptxSetGate(int index);
// 0x3730 := 0x8000, then 500 ms.
int QptxAlarmReset();
int QptxEjectLabel(int head);
// The manual word of the three-roll unit or of the separator: whole (the box)
// or one bit set or cleared by reading it and writing it back.
int QptxWriteManual(uint16_t reg, bool on);
enum class QptxBitResult { Done, ReadFailed, WriteFailed };
QptxBitResult QptxChangeManualBit(uint16_t reg, uint16_t bit, bool set);
int Qptx3RollStart();
int Qptx3RollStop();
int Qptx3RollPistonIn();
int Qptx3RollPistonOut();
int QptxSeparatorOpen();
int QptxSeparatorClose();
